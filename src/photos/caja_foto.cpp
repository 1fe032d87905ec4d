/*
 * Shows a picture in a label and stores a picture the user chooses as a photo. The box keeps the
 * full-size image in m_imagen and mostrar derives the pixmap from it, so repeated resizing does
 * not degrade the picture. A new image, a change of stretch mode and, while stretched, a resize
 * all lead to mostrar. guardarFotoElegida loads, saves and reloads through the same box.
 */
#include "photos/caja_foto.h"

#include "widgets/dialogos.h"
#include "widgets/sesion.h"

#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <stdexcept>

CajaFoto::CajaFoto(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
}

void CajaFoto::cargar(const QString& ruta)
{
    QImageReader lector(ruta);
    // Applies the orientation stored in the file, so a photo taken with the camera turned comes
    // out upright.
    lector.setAutoTransform(true);
    const QImage img = lector.read();
    if (img.isNull()) {
        throw std::runtime_error(QStringLiteral("No se pudo leer la imagen %1: %2")
                                     .arg(ruta, lector.errorString())
                                     .toStdString());
    }
    setImagen(img);
}

void CajaFoto::setImagen(const QImage& imagen)
{
    m_imagen = imagen;
    mostrar();
}

void CajaFoto::setEstirar(bool estirar)
{
    m_estirar = estirar;
    mostrar();
}

void CajaFoto::mostrar()
{
    if (m_imagen.isNull()) {
        clear();
        return;
    }
    if (!m_estirar) {
        setPixmap(QPixmap::fromImage(m_imagen));
        return;
    }
    // Scaled to the box's device pixels, not its logical size, so that a high-density screen
    // shows the picture as sharp as it is instead of enlarging a small copy.
    const qreal ratio = devicePixelRatioF();
    QImage img = m_imagen.scaled((QSizeF(contentsRect().size()) * ratio).toSize(),
                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // For a box of 200 x 100 at ratio 1.5 the image has 300 x 150 pixels, and this makes the label
    // lay it out as 200 x 100 again.
    img.setDevicePixelRatio(ratio);
    setPixmap(QPixmap::fromImage(img));
}

void CajaFoto::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    if (m_estirar)
        mostrar();
}

void CajaFoto::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton)
        emit clic();
}

void CajaFoto::keyPressEvent(QKeyEvent* e)
{
    // Space or Enter act as a click, so the picture is usable from the keyboard.
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        emit clic();
        return;
    }
    QLabel::keyPressEvent(e);
}

namespace fotos
{

bool guardarFotoElegida(QWidget* parent, CajaFoto* caja, const Dialogo& dialogo,
                        const std::function<QString(const QString&)>& regla,
                        const QString& prefijoMensaje)
{
    const QString elegido =
        ui::dialogos().abrirImagen(parent, dialogo.titulo, QString(), dialogo.filtro);
    if (elegido.isEmpty())
        return false;
    // Loaded first, so an unreadable file throws before arch_foto changes.
    caja->cargar(elegido);
    ui::foto().arch_foto = regla(elegido);
    const QString ruta = ui::foto().dir_fotos + ui::foto().arch_foto;
    ui::info(parent, prefijoMensaje + ruta);
    // JPEG has no transparency, so the image goes to a format without alpha before it is written
    // at quality 90.
    if (!caja->imagen().convertToFormat(QImage::Format_RGB32).save(ruta, "JPG", 90))
        throw std::runtime_error(
            QStringLiteral("No se pudo grabar la foto en %1").arg(ruta).toStdString());
    // Read back so that the box holds the compressed picture as stored, not the one chosen.
    caja->cargar(ruta);
    return true;
}

} // namespace fotos
