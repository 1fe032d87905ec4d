/*
 * The photo must already be in foto when FormActivate runs, because its size decides there whether
 * it stays natural or is stretched.
 */
#include "photos/fpreview.h"

#include "widgets/caja_numero.h"

Tf_vpre::Tf_vpre(QWidget* owner) : Ventana(owner)
{
    setWindowTitle(QStringLiteral("Visualizador de Foto Real"));
    setFixedSize(500, 500);
    foto = new CajaFoto(this);
    foto->setGeometry(0, 0, kAncho, kAlto);
    foto->setFrameShape(QFrame::NoFrame);
    foto->setEstirar(false);
    nombrar(foto, QStringLiteral("Foto"));
    iinf = new QLabel(QStringLiteral("[...]"), this);
    iinf->setGeometry(4, kAlto, kAncho - 8, 20);
}

bool Tf_vpre::requiereAjuste(QSize tamano)
{
    // One side over the limit is enough: 500x480 stays natural, 501x100 is stretched.
    return tamano.width() > kAncho || tamano.height() > kAlto;
}

void Tf_vpre::FormActivate()
{
    const QSize tamano = foto->imagen().size();
    if (!requiereAjuste(tamano))
        return;
    foto->setEstirar(true);
    iinf->setText(QStringLiteral("Foto redimensionada para adaptarse al contenedor. (%1x%2)")
                      .arg(tamano.width())
                      .arg(tamano.height()));
}
