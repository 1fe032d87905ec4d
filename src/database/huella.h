#pragma once

#include <QString>

// Checking every page of a database takes time in proportion to its size: 40 ms at 100,000
// foods, far longer than the rest of the program's start. A file the program checked, used and
// closed cleanly, and that nothing has written since, need not be checked again. The program
// remembers such a file by what the file system says of it (file, size, times of change) and by
// the count of changes SQLite keeps in its header, in a small file beside it.
namespace db
{

// Whether the file is still as the program left it the last time it closed it cleanly.
bool comoLoDejoElPrograma(const QString& path);

// Remembers the file, just closed cleanly by the program, as it is now. A file written less than
// a moment ago is not remembered: the file system's clock is too coarse to tell a write that
// comes right after from the program's own last one, so that file is checked at the next opening.
void recordarComoLoDejo(const QString& path);

// The file beside the database where it is remembered.
QString archivoDeHuella(const QString& path);

} // namespace db
