/*
 * Names, saves and shows the photos of foods and recipes. guardarFotoElegida lets the user pick an
 * image, gets its file name from the rule it is given and writes it as a JPEG in the photo folder;
 * the naming functions build such names from a text, an id or the chosen file.
 */
#include "photos/almacen_fotos.h"

#include "photos/caja_foto.h"
#include "photos/fpreview.h"
#include "widgets/dialogos.h"
#include "widgets/sesion.h"
#include "widgets/texto.h"

#include <QFileInfo>
#include <stdexcept>

namespace fotos
{

namespace
{

// Characters that may not stand in a file name (and control characters) become "_", so the
// file always lands directly in the photo folder.
QString sinProhibidos(QString nombre)
{
    static const QString prohibidos = QStringLiteral("\\/:*?\"<>|");
    for (QChar& c : nombre) {
        if (c.unicode() < 32 || prohibidos.contains(c))
            c = '_';
    }
    return nombre;
}

} // namespace

// "Pan 1/2 kg" becomes "pan_1_2_kg.jpg". Different texts can give the same name, as "/" and ":"
// both turn into "_".
QString nombreDesdeTexto(const QString& texto)
{
    QString nombre = texto::minusculas(texto);
    nombre.replace(' ', '_');
    return sinProhibidos(nombre) + QStringLiteral(".jpg");
}

QString nombreAlimento(const QString& nombre, int id)
{
    if (nombre.isEmpty())
        return QStringLiteral("alimento_%1.jpg").arg(id);
    return nombreDesdeTexto(nombre);
}

// Without a recipe name the chosen file's extension stays, so "Torta.PNG" gives "Torta.PNG.jpg".
QString nombreReceta(const QString& nombre, const QString& archivoElegido)
{
    if (nombre.isEmpty()) {
        // The chosen file's own name keeps its case; only unsafe characters are replaced.
        return sinProhibidos(QFileInfo(archivoElegido).fileName()) + QStringLiteral(".jpg");
    }
    return nombreDesdeTexto(nombre);
}

bool guardarFotoElegida(QWidget* parent, CajaFoto* caja, const Dialogo& dialogo,
                        const std::function<QString(const QString&)>& regla,
                        const QString& prefijoMensaje)
{
    const QString elegido =
        ui::dialogos().abrirImagen(parent, dialogo.titulo, QString(), dialogo.filtro);
    if (elegido.isEmpty())
        return false;
    caja->cargar(elegido);
    ui::foto().arch_foto = regla(elegido);
    // The two parts are joined as they are, so dir_fotos must end in a separator.
    const QString ruta = ui::foto().dir_fotos + ui::foto().arch_foto;
    ui::info(parent, prefijoMensaje + ruta);
    // RGB32 drops transparency, which JPEG cannot hold.
    if (!caja->imagen().convertToFormat(QImage::Format_RGB32).save(ruta, "JPG", 90))
        throw std::runtime_error(
            QStringLiteral("No se pudo grabar la foto en %1").arg(ruta).toStdString());
    // Loads the saved file, so the box shows the compressed photo.
    caja->cargar(ruta);
    return true;
}

void abrirVisor(QWidget* owner, const QString& ruta)
{
    auto* visor = new Tf_vpre(owner);
    visor->foto->cargar(ruta);
    mostrarModal(visor);
}

} // namespace fotos
