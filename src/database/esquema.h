#pragma once

#include <QString>

namespace db
{

enum class Contenido { SoloTablas, ConCatalogo };

// Creates a new database file with every table of the program, and the delivered catalogue of
// foods and brands when asked. Throws db::Error when the file exists or a statement fails.
void crearBaseDeDatos(const QString& path, Contenido contenido);

} // namespace db
