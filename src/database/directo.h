#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>

struct sqlite3;

// Statements on a bare SQLite handle, for the work that happens outside a db::Conexion: building
// and checking schemas, upgrading a file, the in-memory copy of the program's schema. Failures
// throw db::Error with SQLite's code.
namespace db::directo
{

// Runs a script of statements without parameters.
void ejecutar(sqlite3* h, const QByteArray& guion);
// The rows of one statement, with ?1, ?2... bound to the texts.
QList<QVariantList> filas(sqlite3* h, const char* sql, const QStringList& textos = {});
// The first column of the first row, or a null value when there is no row.
QVariant valor(sqlite3* h, const char* sql, const QStringList& textos = {});

// A transaction held while this lives, rolled back when it goes unless confirmed; an error on
// the way out is then on its way already, and SQLite may have ended the transaction itself
// (a full disk, an I/O error). The one guard of every transaction the program opens.
class Transaccion
{
public:
    enum Modo {
        // Takes no lock until the first read; inside a transaction already open it does
        // nothing, leaving the outer one to decide. For a batch of reads that should see one
        // state of the file and take its lock once.
        Lectura,
        // "BEGIN": a transaction of its own that takes its locks as its statements need them.
        Diferida,
        // Takes the write lock at once ("BEGIN IMMEDIATE"), so it waits for another program's
        // lock as any statement does.
        Escritura,
    };
    // How a statement of the transaction is run: by default on the bare handle; a connection
    // passes its own way, which waits for locks and is watched by the failure tests.
    using Ejecutor = std::function<void(const char* sql)>;

    Transaccion(sqlite3* h, Modo modo, Ejecutor ejecutor = {});
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    void confirmar();
    // Rolls back now, throwing as a statement does if SQLite refuses.
    void deshacer();

private:
    void ejecutar(const char* sql);

    sqlite3* m_h;
    Ejecutor m_ejecutor;
    bool m_abierta = false;
};

} // namespace db::directo
