#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Checking every page of a database takes time in proportion to its size: 40 ms at 100,000
// foods, far longer than the rest of the program's start. A file the program checked, used and
// closed cleanly, and that nothing has written since, need not be checked again. The program
// remembers such a file by what the file system says of it (file, size, times of change) and by
// the count of changes SQLite keeps in its header, in a small file beside it.
namespace db
{

// Which file a path names: its device and its number there. A file renamed over the path is
// another file, whatever it holds.
struct Identidad {
    quint64 dispositivo;
    quint64 nodo;
    bool operator==(const Identidad&) const = default;
};

// The file the path names now; none when there is no such file.
std::optional<Identidad> identidadDe(const QString& path);

// Whether the file is still as the program left it the last time it closed it cleanly.
bool comoLoDejoElPrograma(const QString& path);

// Remembers the file, just closed cleanly by the program, as it is now. A file written less than
// a moment ago is not remembered: the file system's clock is too coarse to tell a write that
// comes right after from the program's own last one, so that file is checked at the next opening.
// Only the very file the program had open is remembered: `cerrado` is that file, and a path that
// names another one by now is left to be checked.
void recordarComoLoDejo(const QString& path, const Identidad& cerrado);

// The file beside the database where it is remembered.
QString archivoDeHuella(const QString& path);

} // namespace db
