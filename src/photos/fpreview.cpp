#include "photos/fpreview.h"

#include "widgets/caja_numero.h"

namespace
{
// The note under a photo stretched to the box, with its real size.
QString textoAjuste(QSize tamano)
{
    return QStringLiteral("Foto redimensionada para adaptarse al contenedor. (%1x%2)")
        .arg(tamano.width())
        .arg(tamano.height());
}
} // namespace

Tf_vpre::Tf_vpre(QWidget* owner) : Ventana(owner)
{
    setWindowTitle(QStringLiteral("Visualizador de Foto Real"));
    foto = new CajaFoto(this);
    foto->setGeometry(0, 0, kAncho, kAlto);
    foto->setFrameShape(QFrame::NoFrame);
    foto->setEstirar(false);
    nombrar(foto, QStringLiteral("Foto"));
    iinf = new QLabel(QStringLiteral("[...]"), this);
    // Below the picture the note of a resized photo is read whole: at a large font it wraps and
    // the window grows down for it.
    iinf->setWordWrap(true);
    // Measured with sizes as wide as any photo's.
    const QRect nota(4, kAlto, kAncho - 8, 20);
    const int alto = iinf->fontMetrics()
                         .boundingRect(QRect(QPoint(), nota.size()), Qt::TextWordWrap,
                                       textoAjuste(QSize(99999, 99999)))
                         .height();
    iinf->setGeometry(nota.adjusted(0, 0, 0, std::max(0, alto - nota.height())));
    setFixedSize(kAncho, iinf->geometry().bottom() + 1);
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
    iinf->setText(textoAjuste(tamano));
}

namespace fotos
{

void abrirVisor(QWidget* owner, const QString& ruta)
{
    auto* visor = new Tf_vpre(owner);
    visor->foto->cargar(ruta);
    mostrarModal(visor);
}

} // namespace fotos
