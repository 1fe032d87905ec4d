#pragma once

#include <QString>
#include <QStringList>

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
    // The folder beside the program when it is a program folder (it holds db/ or pics/) that was
    // passed over for the user's data folder: its data, if any, are not the ones shown.
    QString juntoSinUsar = {};
};

// The folder to work in: the one asked for when there is one; else `junto` (the executable's
// folder) when it holds db/ and db/ can be written; else `datosUsuario`.
CarpetaElegida elegirCarpeta(const QString& pedida, const QString& junto,
                             const QString& datosUsuario);
CarpetaElegida elegirCarpeta(const QString& pedida);

// Diets of patients are health data: every folder and file the program creates from now on
// (data folder, database and its journal, backups, lock, photos, reports) is for the user alone.
void crearSoloParaElUsuario();

// What to tell the user about the folder chosen, each notice once for that folder (remembered
// in its avisos.ini): that the data are not the ones beside the program although a program
// folder stands there, and that others may read the user's data folder.
QStringList avisosDeCarpeta(const CarpetaElegida& elegida);
// The status bar's note of the folder in use; empty for the one beside the program.
QString textoCarpetaEnUso(const CarpetaElegida& elegida);

// Creates whatever a program folder lacks: db/dbase.sqlite with the tables and the delivered
// catalogue, pics/ with the two default pictures. What exists is never overwritten, and a
// database is either there whole or not at all. Throws std::runtime_error on failure.
void prepararCarpeta(const QString& carpeta);

} // namespace app
