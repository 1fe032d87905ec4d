#include "database/lectura_por_clave.h"

#include "database/directo.h"

#include <sqlite3.h>
#include <utility>

namespace db
{

namespace
{

QVariant valorDe(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB: {
        const char* datos = static_cast<const char*>(sqlite3_value_blob(v));
        return QVariant(QByteArray(datos, sqlite3_value_bytes(v)));
    }
    default: {
        const char* texto = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return QVariant(QString::fromUtf8(texto, sqlite3_value_bytes(v)));
    }
    }
}

// The rows a view shows at once, and a good many more around them, stay read; past that the
// kept rows are dropped and read again when shown.
constexpr qsizetype kFilasLeidas = 1024;
// Rows missing are read this many at a time, from the one asked for on: a view asks for the rows
// below it next, and a report for every row in turn.
constexpr int kFilasPorLectura = 64;

} // namespace

void LecturaPorClave::olvidar() const
{
    m_leidas.clear();
    m_ultima = {};
}

const QVector<QVariant>& LecturaPorClave::fila(int fila, int filas, int columnas,
                                               const std::function<qint64(int)>& claveDe) const
{
    // A row is asked for cell by cell: the last one found is kept at hand.
    if (fila == m_ultima.fila)
        return *m_ultima.valores;
    if (const auto leida = m_leidas.constFind(fila); leida != m_leidas.cend())
        return recordar(fila, *leida);
    m_ultima = {};
    if (m_leidas.size() + kFilasPorLectura > kFilasLeidas)
        m_leidas.clear();
    // One read of the file for the whole batch: each statement on its own would take the file's
    // lock and give it back, a few system calls that cost more than reading the row itself.
    directo::Transaccion lectura(m_con.handle(), directo::Transaccion::Lectura);
    Conexion::Sentencia sentencia = m_con.preparar(m_sql);
    const int hasta = std::min(filas, fila + kFilasPorLectura);
    for (int r = fila; r < hasta; ++r) {
        if (!m_leidas.contains(r))
            m_leidas.insert(r, leer(sentencia.get(), claveDe(r), columnas));
    }
    lectura.confirmar();
    return recordar(fila, *m_leidas.constFind(fila));
}

const QVector<QVariant>& LecturaPorClave::recordar(int fila, const QVector<QVariant>& valores) const
{
    m_ultima = {fila, &valores};
    return valores;
}

// One row's values by its key; a row deleted since the list was read gives only nulls here.
QVector<QVariant> LecturaPorClave::leer(sqlite3_stmt* st, qint64 clave, int columnas) const
{
    if (const int rc = sqlite3_bind_int64(st, sqlite3_bind_parameter_index(st, ":K"), clave);
        rc != SQLITE_OK)
        m_con.fallar(rc);
    QVector<QVariant> valores(columnas);
    const int rc = m_con.primerPaso(st);
    if (rc == SQLITE_ROW) {
        // Checked after the step, which compiles a kept statement again if the tables changed.
        if (sqlite3_column_count(st) != columnas)
            throw Error("La sentencia de una fila no da las columnas de la lista");
        for (int col = 0; col < columnas; ++col)
            valores[col] = valorDe(sqlite3_column_value(st, col));
    } else if (rc != SQLITE_DONE) {
        m_con.fallar(rc);
    }
    sqlite3_reset(st);
    return valores;
}

} // namespace db
