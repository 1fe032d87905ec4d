/*
 * Runs SQL on a bare SQLite handle and turns each failure into a thrown Error. Scripts go through
 * sqlite3_exec; single statements are prepared, bound, stepped to the end and finalized, their
 * rows copied out as variants. The transaction guard issues its BEGIN, COMMIT and ROLLBACK through
 * the caller's executor when there is one, and otherwise through the script runner here.
 */
#include "database/directo.h"

#include "database/conexion.h"

#include <sqlite3.h>

namespace db::directo
{

namespace
{

// The type comes from the value stored in this row, not from the column's declaration; a blob is
// read as UTF-8 text.
QVariant valorDeColumna(sqlite3_stmt* st, int c)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, c));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                          sqlite3_column_bytes(st, c)));
    }
}

} // namespace

void ejecutar(sqlite3* h, const QByteArray& guion)
{
    char* msg = nullptr;
    const int rc = sqlite3_exec(h, guion.constData(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        const QString original = QString::fromUtf8(msg ? msg : sqlite3_errstr(rc));
        sqlite3_free(msg);
        throw Error::deSqlite(sqlite3_extended_errcode(h), original);
    }
}

QList<QVariantList> filas(sqlite3* h, const char* sql, const QStringList& textos)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK)
        throw Error::deSqlite(h, rc);
    QList<QVariantList> resultado;
    // textos[0] goes to ?1, textos[1] to ?2. A failed bind ends the loop and skips the stepping,
    // so the check for SQLITE_DONE below throws it.
    for (int i = 0; i < textos.size() && rc == SQLITE_OK; ++i) {
        const QByteArray t = textos[i].toUtf8();
        // SQLite must take its own copy, since t is gone before the statement is stepped.
        rc = sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    if (rc == SQLITE_OK) {
        const int columnas = sqlite3_column_count(st);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QVariantList fila;
            for (int c = 0; c < columnas; ++c)
                fila << valorDeColumna(st, c);
            resultado << fila;
        }
    }
    if (rc != SQLITE_DONE) {
        // Built before finalizing, while the handle still holds this failure's message.
        const Error e = Error::deSqlite(h, rc);
        sqlite3_finalize(st);
        throw e;
    }
    sqlite3_finalize(st);
    return resultado;
}

QVariant valor(sqlite3* h, const char* sql, const QStringList& textos)
{
    const QList<QVariantList> f = filas(h, sql, textos);
    return f.isEmpty() || f.first().isEmpty() ? QVariant() : f.first().first();
}

Transaccion::Transaccion(sqlite3* h, Modo modo, Ejecutor ejecutor)
    : m_h(h), m_ejecutor(std::move(ejecutor))
{
    // m_abierta stays false here, so confirming, undoing and destroying this guard leave the outer
    // transaction alone.
    if (modo == Lectura && !sqlite3_get_autocommit(h))
        return;
    ejecutar(modo == Escritura ? "BEGIN IMMEDIATE" : "BEGIN");
    m_abierta = true;
}

Transaccion::~Transaccion()
{
    if (m_abierta && !sqlite3_get_autocommit(m_h))
        sqlite3_exec(m_h, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaccion::confirmar()
{
    if (!m_abierta)
        return;
    ejecutar("COMMIT");
    // Reached only if COMMIT succeeded; after a failed one the destructor still rolls back.
    m_abierta = false;
}

void Transaccion::deshacer()
{
    if (!m_abierta)
        return;
    m_abierta = false;
    ejecutar("ROLLBACK");
}

void Transaccion::ejecutar(const char* sql)
{
    if (m_ejecutor)
        m_ejecutor(sql);
    else
        directo::ejecutar(m_h, sql);
}

} // namespace db::directo
