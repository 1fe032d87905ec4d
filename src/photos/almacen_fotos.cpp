#include "photos/almacen_fotos.h"

#include "base/texto.h"

#include <QFileInfo>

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

} // namespace fotos
