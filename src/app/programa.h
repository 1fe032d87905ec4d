#pragma once

#include <QString>

// Where the program's folder is, with db/ and pics/ in it: the folder beside the executable when
// the program runs from a folder of its own (the build folder, a copied folder), the user's data
// folder when it is installed where it cannot write, or a folder named on the command line.
// Tests point it at a temporary copy.
namespace app
{

QString carpetaPrograma(); // with a trailing separator
void setCarpetaPrograma(const QString& carpeta);
QString archivoBaseDatos(); // db/dbase.sqlite in the program's folder
QString carpetaDb();        // db/ with a trailing separator
QString carpetaFotos();     // pics/ with a trailing separator

// The file whose lock lets one copy of the program at a time work on a program folder.
QString archivoCandado(const QString& carpeta);

// The user's own data folder (on Linux ~/.local/share/orbel).
QString carpetaDatosUsuario();

struct CarpetaElegida {
    enum Origen { Pedida, JuntoAlPrograma, DatosDelUsuario };
    QString ruta;
    Origen origen;
};

// The folder to work in: the one asked for when there is one; else `junto` (the executable's
// folder) when it holds db/ and db/ can be written; else `datosUsuario`.
CarpetaElegida elegirCarpeta(const QString& pedida, const QString& junto,
                             const QString& datosUsuario);
CarpetaElegida elegirCarpeta(const QString& pedida);

// Creates whatever a program folder lacks: db/dbase.sqlite with the tables and the delivered
// catalogue, pics/ with the two default pictures. What exists is never overwritten, and a
// database is either there whole or not at all. Throws std::runtime_error on failure.
void prepararCarpeta(const QString& carpeta);

} // namespace app
