#pragma once

#include <QString>

// Where the program's folder is: beside the executable, with db/ and pics/ in it. Tests point it
// at a temporary copy.
namespace app
{

QString carpetaPrograma(); // with a trailing separator
void setCarpetaPrograma(const QString& carpeta);
QString archivoBaseDatos(); // db/dbase.sqlite in the program's folder
QString carpetaDb();        // db/ with a trailing separator
QString carpetaFotos();     // pics/ with a trailing separator

} // namespace app
