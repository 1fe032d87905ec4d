#include "widgets/dialogo_imagen.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>

VistaPrevia::VistaPrevia(QWidget* parent) : QLabel(parent)
{
    setFixedSize(kLado, kLado);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    setAccessibleName(QStringLiteral("Vista previa"));
    mostrar({});
}

void VistaPrevia::mostrar(const QString& archivo)
{
    const QSize caja = contentsRect().size();
    QImage imagen;
    if (QFileInfo(archivo).isFile()) {
        QImageReader lector(archivo);
        lector.setAutoTransform(true);
        // A large photo is decoded straight at the pane's size, which is much quicker than
        // decoding it whole; a small one is shown as it is, never enlarged.
        const QSize tamano = lector.size();
        if (tamano.isValid() && (tamano.width() > caja.width() || tamano.height() > caja.height()))
            lector.setScaledSize(tamano.scaled(caja, Qt::KeepAspectRatio));
        imagen = lector.read();
        if (!imagen.isNull() && (imagen.width() > caja.width() || imagen.height() > caja.height()))
            imagen = imagen.scaled(caja, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (imagen.isNull()) {
        setPixmap({});
        setText(kSinVista);
        setAccessibleDescription(kSinVista);
        return;
    }
    setPixmap(QPixmap::fromImage(imagen));
    setAccessibleDescription(QFileInfo(archivo).fileName());
}

DialogoImagen::DialogoImagen(QWidget* parent, const QString& titulo, const QString& carpeta,
                             const QString& filtro)
    : QDialog(parent)
{
    setWindowTitle(titulo);
    setSizeGripEnabled(true);
    // Qt's own file dialog, held inside this one, so the preview can stand beside its list.
    m_archivos = new QFileDialog(this, titulo, carpeta, filtro);
    m_archivos->setWindowFlags(Qt::Widget);
    m_archivos->setSizeGripEnabled(false); // the outer dialog has the one grip
    m_archivos->setOption(QFileDialog::DontUseNativeDialog);
    m_archivos->setFileMode(QFileDialog::ExistingFile);
    m_archivos->setAcceptMode(QFileDialog::AcceptOpen);
    m_vista = new VistaPrevia(this);

    auto* lay = new QHBoxLayout(this);
    lay->addWidget(m_archivos, 1);
    lay->addWidget(m_vista, 0, Qt::AlignTop);

    connect(m_archivos, &QFileDialog::currentChanged, m_vista, &VistaPrevia::mostrar);
    connect(m_archivos, &QDialog::accepted, this, &QDialog::accept);
    connect(m_archivos, &QDialog::rejected, this, &QDialog::reject);
}

QString DialogoImagen::elegido() const
{
    const QStringList elegidos = m_archivos->selectedFiles();
    return result() == Accepted && !elegidos.isEmpty() ? elegidos.first() : QString();
}
