#pragma once

#include "database/conexion.h"

#include <QByteArray>
#include <QHash>
#include <QVariant>
#include <QVector>
#include <functional>

struct sqlite3_stmt;

namespace db
{

// The rows of a long list read one by one from their keys, by a statement that reads one row's
// columns from the parameter :K. The rows a view shows, and a good many around them, stay read.
class LecturaPorClave
{
public:
    explicit LecturaPorClave(Conexion& con) : m_con(con) {}

    void setSentencia(const QByteArray& sqlFila) { m_sql = sqlFila; }
    const QByteArray& sentencia() const { return m_sql; }
    bool activa() const { return !m_sql.isEmpty(); }
    // Forgets every row read: the list is about to be read again.
    void olvidar() const;

    // The `columnas` values of row `fila`; when it is not kept, it and the rows after it (up to
    // `filas`) are read by the keys `claveDe` gives. A row whose key is gone gives nulls.
    const QVector<QVariant>& fila(int fila, int filas, int columnas,
                                  const std::function<qint64(int)>& claveDe) const;

private:
    QVector<QVariant> leer(sqlite3_stmt* st, qint64 clave, int columnas) const;
    const QVector<QVariant>& recordar(int fila, const QVector<QVariant>& valores) const;

    Conexion& m_con;
    QByteArray m_sql;
    mutable QHash<int, QVector<QVariant>> m_leidas;
    // The row read last, valid until rows are next read or forgotten.
    struct UltimaLeida {
        int fila = -1;
        const QVector<QVariant>* valores = nullptr;
    };
    mutable UltimaLeida m_ultima;
};

} // namespace db
