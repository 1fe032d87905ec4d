#include "database/conexion.h"

#include <sqlite3.h>

namespace db
{

Conexion::Conexion(QObject* parent) : QObject(parent) {}

Conexion::~Conexion()
{
    disconnect();
}

bool Conexion::connect()
{
    if (m_db)
        return true;
    m_lastError.clear();
    sqlite3* handle = nullptr;
    const QByteArray path = m_path.toUtf8();
    // One thread uses the connection, so the engine need not lock it on every call (reading a
    // long list makes millions of them).
    int rc = sqlite3_open_v2(path.constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) {
        // Reading the schema proves the file really is a database, not just any file.
        rc = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        m_lastError = QString::fromUtf8(handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc));
        sqlite3_close(handle);
        return false;
    }
    sqlite3_busy_timeout(handle, 5000);
    // Lists read the foods in name order through the name index, which visits the table rows
    // out of order: a page cache that can hold the whole catalogue (up to 64 MB, taken only as
    // used) keeps a list of 100,000 foods from rereading the file page by page.
    sqlite3_exec(handle, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    m_db = handle;
    return true;
}

void Conexion::disconnect()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool Conexion::reconnect()
{
    disconnect();
    const bool ok = connect();
    if (ok)
        emit reconnected();
    return ok;
}

sqlite3* Conexion::handle() const
{
    if (!m_db)
        throw Error("No hay conexión con la Base de Datos");
    return m_db;
}

void Conexion::exec(const QString& sql)
{
    char* msg = nullptr;
    const int rc = sqlite3_exec(handle(), sql.toUtf8().constData(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(msg ? msg : sqlite3_errstr(rc));
        sqlite3_free(msg);
        throw Error(text.toStdString());
    }
}

Transaccion::Transaccion(Conexion& c) : m_con(c)
{
    m_con.exec("BEGIN");
}

Transaccion::~Transaccion()
{
    if (m_open) {
        try {
            m_con.exec("ROLLBACK");
        } catch (const Error&) {
            // The rollback only fails when SQLite already rolled back by itself.
        }
    }
}

void Transaccion::commit()
{
    m_con.exec("COMMIT");
    m_open = false;
}

} // namespace db
