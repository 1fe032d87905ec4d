#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

struct sqlite3;

// Backup and restore of the database file through SQLite's online backup, on connections of
// their own beside the program's main one.
namespace copia
{

// A plain SQLite connection to one file, closed when it goes.
class ConexionDirecta
{
public:
    ConexionDirecta() = default;
    ~ConexionDirecta() { cerrar(); }
    ConexionDirecta(const ConexionDirecta&) = delete;
    ConexionDirecta& operator=(const ConexionDirecta&) = delete;

    // Opens the file with the given SQLite flags; an open connection stays as it is.
    bool abrir(const QString& archivo, int flags);
    void cerrar();
    bool abierta() const { return m_db != nullptr; }
    sqlite3* handle() const { return m_db; }
    QString ultimoError() const { return m_error; }

private:
    sqlite3* m_db = nullptr;
    QString m_error;
};

// How a copy ended: an empty error means every page was copied.
struct Resultado {
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Told the pages copied so far and the pages in all, after every step.
using Progreso = std::function<void(int copiadas, int total)>;

struct Ajustes {
    // Pages per step: large enough to be fast, small enough that the main connection can write
    // between steps.
    int paginasPorPaso = 4096;
    // How long the copy may keep finding the source busy or locked before it gives up.
    int esperaMaximaMs = 30000;
};

// "BK_yyyyMMdd_HHmm.sql" for the given moment.
QString nombreCopia(const QDateTime& cuando);

// Copies the "main" database of the source connection into the file `destino`. The pages go
// into a temporary file beside it, which replaces `destino` only once the copy is complete, so
// a failed copy never leaves a partial file under the final name.
Resultado respaldar(sqlite3* origen, const QString& destino, const Progreso& progreso = {},
                    const Ajustes& ajustes = {});

// Why the file cannot be restored (not an SQLite database, without this program's tables,
// damaged), or empty when it is a sound database of this program. Reads it without writing.
QString motivoRechazo(const QString& archivo);

// Checks the file and, when sound, copies it over the "main" database of `destino` in one step,
// so the destination is either replaced whole or left as it was.
Resultado restaurar(const QString& archivo, sqlite3* destino, const Ajustes& ajustes = {});

} // namespace copia
