/*
 * Runs one SQL statement at a time on a SQLite connection and keeps the rows of a SELECT in memory
 * with a current row. The text given to setSQL is prepared in run, where the parameters are bound
 * by name and the statement is stepped to its end; value, fieldByName and locate then read the
 * stored rows, not the statement. After leerPorClave the store holds only some columns and the
 * rest are read by key when asked for. setSQL comes first, because it drops the row statement and
 * the parameter values set before it. Every replacement of rows is bracketed by aboutToReset and
 * reset.
 */
#include "database/query.h"

#include "database/directo.h"
#include "database/nutrientes.h"

#include <QStringEncoder>
#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <sqlite3.h>
#include <utility>

namespace db
{

namespace
{

// Nearest whole number, an exact half to the even neighbour (the default rounding mode), held
// within what an int holds rather than wrapped.
qint32 enteroMasCercano(double v)
{
    // NaN would pass through the clamp unchanged, and converting it to an integer is undefined.
    if (std::isnan(v))
        return 0;
    constexpr double kMax = std::numeric_limits<qint32>::max();
    constexpr double kMin = std::numeric_limits<qint32>::min();
    // Clamped before the cast, since a double out of range has no defined conversion: 3e9 gives
    // 2147483647, while 2.5 gives 2 and 3.5 gives 4.
    return static_cast<qint32>(std::clamp(std::nearbyint(v), kMin, kMax));
}

// A stored real as plain text with the decimal comma: at most 15 significant digits, so binary
// noise (0,30000000000000004) does not show, trailing zeros dropped, never an exponent.
QString textoDeReal(double v)
{
    if (!std::isfinite(v))
        return QString::number(v);
    // Digits before the decimal point: 1234.5 has a log10 of about 3.09, so 4, which leaves 11
    // decimals. Anything below 1 counts one digit, and zero is set apart because its logarithm is
    // minus infinity.
    const int enteros = v == 0 ? 1 : std::max(1, int(std::floor(std::log10(std::abs(v)))) + 1);
    QString t = QString::number(v, 'f', std::max(0, 15 - enteros));
    // Zeros are trimmed only after a decimal point; a whole number of 15 digits or more is written
    // without one, and its final zeros count.
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    // A tiny negative such as -1e-20 rounds to zero but keeps its sign.
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t.replace(u'.', u',');
}

} // namespace

// Reals and numeric texts share the same rounding, so 2.5 and "2.5" both give 2. Text is parsed
// with a decimal point whatever the locale; text that is no number gives 0, and so does NULL.
qint32 Field::asInteger() const
{
    if (m_value.typeId() == QMetaType::Double)
        return enteroMasCercano(m_value.toDouble());
    if (m_value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = m_value.toString().trimmed().toDouble(&ok);
        return ok ? enteroMasCercano(d) : 0;
    }
    return m_value.toInt();
}

// NULL reads as 0 here, the same as a stored zero; asValor keeps the two apart.
double Field::asFloat() const
{
    return m_value.toDouble();
}

double Field::asValor() const
{
    return m_value.isNull() ? kSinDato : m_value.toDouble();
}

QString Field::asString() const
{
    if (m_value.typeId() == QMetaType::Double)
        return textoDeReal(m_value.toDouble());
    return m_value.toString();
}

// The connection is held by reference, so it must outlive the query.
Query::Query(Conexion& con, QObject* parent) : QObject(parent), m_con(con), m_porClave(con) {}

// The SQL text and the bound parameters stay, so the query can be opened again without setting
// them.
void Query::close()
{
    closeRows(Memoria::Liberar);
}

void Query::closeRows(Memoria memoria)
{
    // Decided before clearing, which resets both. An open query without rows still has columns
    // that views may show, so it signals too.
    const bool wasActive = m_active || m_filas.filas() > 0;
    if (wasActive)
        emit aboutToReset();
    clearRows(memoria);
    if (wasActive)
        emit reset();
}

// Emits nothing itself: the caller must bracket it with the two reset signals if views may be
// looking.
void Query::clearRows(Memoria memoria)
{
    if (!m_active && m_names.isEmpty() && m_filas.sinMemoria() && memoria == Memoria::Conservar)
        return; // nothing held: a statement without rows, executed in a loop
    m_active = false;
    m_names.clear();
    m_index.clear();
    m_filas.vaciar(memoria);
    m_clave = -1;
    m_guardadas.clear();
    m_posicion.clear();
    m_porClave.olvidar();
    m_cursor.empezar(0);
}

namespace
{

// Equal texts; the same characters in memory (the same literal set again in a loop) are found
// equal without comparing them.
bool mismoTexto(const QString& a, const QString& b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

} // namespace

void Query::setSQL(const QString& sql)
{
    closeRows(Memoria::Conservar);
    m_porClave.setSentencia({});
    m_sqlEntera.clear();
    if (mismoTexto(sql, m_sql)) {
        // The same statement again: its parameters keep their places, without values.
        for (Param& p : m_params)
            p.type = Param::Unset;
        m_nextParam = 0;
        return;
    }
    m_sql = sql;
    m_sqlUtf8 = sql.toUtf8();
    m_params.clear();
    m_nextParam = 0;
}

// The reference is good only until the next call, which may append and move the whole vector; the
// setters fill it at once.
Query::Param& Query::param(const QString& name)
{
    // Parameters are bound in the same order at every execution: the one after the last found
    // is tried first.
    if (m_nextParam < m_params.size() && mismoTexto(m_params[m_nextParam].name, name))
        return m_params[m_nextParam++];
    for (qsizetype i = 0; i < m_params.size(); ++i) {
        if (mismoTexto(m_params[i].name, name)) {
            m_nextParam = i + 1;
            return m_params[i];
        }
    }
    // Names differing only in case share one parameter, which keeps the spelling first used.
    // SQLite compares parameter names exactly, so that first spelling must be the statement's.
    for (Param& p : m_params)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    m_params.push_back(Param{name});
    m_nextParam = m_params.size();
    return m_params.last();
}

QVariant Query::parametro(const QString& name) const
{
    for (const Param& p : m_params) {
        if (p.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        switch (p.type) {
        case Param::Integer:
            return QVariant(p.integer);
        case Param::Real:
            return QVariant(p.real);
        case Param::Text:
            return QVariant(QString::fromUtf8(p.text));
        // A null string variant, still valid, so a bound NULL can be told from a parameter with no
        // value.
        case Param::Null:
            return QVariant(QMetaType(QMetaType::QString));
        default:
            return {};
        }
    }
    return {};
}

void Query::paramInteger(const QString& name, qint32 v)
{
    Param& p = param(name);
    p.type = Param::Integer;
    p.integer = v;
}

void Query::paramSmallInt(const QString& name, qint16 v)
{
    paramInteger(name, v);
}

void Query::paramFloat(const QString& name, double v)
{
    Param& p = param(name);
    p.type = Param::Real;
    p.real = v;
}

void Query::paramValor(const QString& name, double v)
{
    Param& p = param(name);
    p.type = esSinDato(v) ? Param::Null : Param::Real;
    p.real = v;
}

void Query::paramString(const QString& name, const QString& v)
{
    Param& p = param(name);
    p.type = Param::Text;
    // Into the parameter's own buffer: a loop of inserts converts its texts without allocating.
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    // Room for the longest possible encoding, then cut to the bytes written: "año" has 3
    // characters but takes 4 bytes.
    p.text.resize(utf8.requiredSpace(v.size()));
    char* fin = utf8.appendToBuffer(p.text.data(), v);
    p.text.truncate(fin - p.text.constData());
}

// Stored as text whose alphabetical order is also its order in time; milliseconds and time zone
// are dropped, and an invalid date becomes an empty text.
void Query::paramDateTime(const QString& name, const QDateTime& v)
{
    paramString(name, v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void Query::bindParams(sqlite3_stmt* st)
{
    for (Param& p : m_params) {
        if (p.type == Param::Unset)
            continue;
        // SQLite numbers parameters from 1, so 0 can mean not looked up yet. The place stays right
        // for later runs because setSQL discards the parameters when the text changes.
        if (p.index == 0) {
            p.index = sqlite3_bind_parameter_index(st, (":" + p.name).toUtf8().constData());
            if (p.index == 0)
                throw Error(QStringLiteral("Parámetro desconocido: %1").arg(p.name).toStdString());
        }
        int rc = SQLITE_OK;
        switch (p.type) {
        case Param::Integer:
            rc = sqlite3_bind_int64(st, p.index, p.integer);
            break;
        case Param::Real:
            rc = sqlite3_bind_double(st, p.index, p.real);
            break;
        case Param::Text:
            // The bytes stay in the parameter until the statement is reset after this run.
            rc = sqlite3_bind_text(st, p.index, p.text.constData(), int(p.text.size()),
                                   SQLITE_STATIC);
            break;
        default:
            rc = sqlite3_bind_null(st, p.index);
        }
        if (rc != SQLITE_OK)
            m_con.fallar(rc);
    }
}

// The old rows go before anything is prepared, so a failure in preparing or binding leaves the
// query closed, not showing stale rows. Opening over an open query therefore sends two reset
// pairs: one for the closing, one for the new rows.
void Query::run(bool wantRows)
{
    // A statement without rows keeps no memory for rows it will never read.
    if (wantRows)
        closeRows(Memoria::Conservar);
    else
        close();
    Conexion::Sentencia sentencia = m_con.preparar(m_sqlUtf8);
    sqlite3_stmt* st = sentencia.get();
    bindParams(st);
    if (!wantRows) {
        int rc = m_con.primerPaso(st);
        // Rows that such a statement gives are stepped over and dropped; it has done its work only
        // once it reaches SQLITE_DONE.
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(st);
        if (rc != SQLITE_DONE)
            m_con.fallar(rc);
        return;
    }
    emit aboutToReset();
    try {
        // The columns are read after the first step: a kept statement is compiled again there
        // when the tables changed since, and "SELECT *" may then have other columns.
        const int rc = m_con.primerPaso(st);
        // The row statement is prepared just for its column names and not stepped; the temporary
        // lasts until the call returns.
        nombrarColumnas(m_porClave.activa() ? m_con.preparar(m_porClave.sentencia()).get() : st);
        elegirColumnas(st);
        readRows(st, rc);
    } catch (...) {
        // The aboutToReset already sent must get its reset even on failure, and views must then
        // find no half-read rows.
        clearRows(Memoria::Liberar);
        emit reset();
        throw;
    }
    // State and cursor are set before the signals, so a listener that reads the query from its
    // slot finds it open. currentRowChanged is sent even for an empty result.
    m_active = true;
    m_cursor.empezar(m_filas.filas());
    emit reset();
    emit currentRowChanged(m_cursor.fila());
}

void Query::nombrarColumnas(sqlite3_stmt* st)
{
    const int n = sqlite3_column_count(st);
    for (int c = 0; c < n; ++c) {
        const QString name = QString::fromUtf8(sqlite3_column_name(st, c));
        m_names << name;
        // The lookup returns the column already noted, if there is one: with "id" at columns 0 and
        // 2, column 2 writes 0 back.
        m_index.insert(name.toLower(), m_index.value(name.toLower(), c));
    }
}

// The columns the rows keep: every one, or, read by key, those the stepped statement gives,
// found among the row statement's by name.
void Query::elegirColumnas(sqlite3_stmt* st)
{
    const int columnas = int(m_names.size());
    m_posicion.fill(-1, columnas);
    if (!m_porClave.activa()) {
        for (int col = 0; col < columnas; ++col) {
            m_posicion[col] = col;
            m_guardadas << col;
        }
        return;
    }
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
        const QString nombre = QString::fromUtf8(sqlite3_column_name(st, c));
        const int col = fieldIndex(nombre);
        // A name the row statement lacks has nowhere to go, and one given twice would need two
        // places for a single column.
        if (col < 0 || m_posicion[col] >= 0)
            throw Error(QStringLiteral("Campo desconocido: %1").arg(nombre).toStdString());
        // For a row statement giving id_al, anom, porc, grs, cal and a list giving id_al, cal,
        // m_guardadas ends as 0, 4 and m_posicion as 0, -1, -1, -1, 1.
        m_posicion[col] = int(m_guardadas.size());
        m_guardadas << col;
    }
    if (m_guardadas.isEmpty())
        throw Error("La lista no da la clave de sus filas");
    m_clave = m_guardadas.first();
}

// `rc` is the result of a first step already taken, so each row is stored before stepping on;
// stepping first would lose the first row.
void Query::readRows(sqlite3_stmt* st, int rc)
{
    m_filas.vaciar(Memoria::Conservar, int(m_guardadas.size()));
    while (rc == SQLITE_ROW) {
        m_filas.anadir(st);
        rc = sqlite3_step(st);
    }
    m_filas.ajustar();
    if (rc != SQLITE_DONE)
        m_con.fallar(rc);
}

// Runs nothing: it only notes the statements for the next open, and leaves the parameters already
// bound as they are.
void Query::leerPorClave(const QString& sqlFila, const QString& sqlEntera)
{
    closeRows(Memoria::Conservar);
    m_porClave.setSentencia(sqlFila.toUtf8());
    m_sqlEntera = sqlEntera;
}

void Query::abrirEntera(Query& entera) const
{
    entera.close();
    entera.setSQL(m_sqlEntera.isEmpty() ? m_sql : m_sqlEntera);
    // Without a whole statement the copy reads by key as well. This must follow setSQL, which
    // would drop the row statement; the parameters are copied after it for the same reason.
    if (m_sqlEntera.isEmpty() && m_porClave.activa())
        entera.leerPorClave(QString::fromUtf8(m_porClave.sentencia()));
    entera.m_params = m_params;
    for (Param& p : entera.m_params)
        p.index = 0; // its place in the other statement is found again
    entera.open();
}

QVariant Query::value(int row, int column) const
{
    // -1 comes back both for a column not stored and for one past the end; the test against
    // m_names below separates them.
    const int posicion = m_posicion.value(column, -1);
    if (posicion >= 0)
        return m_filas.valor(row, posicion);
    if (m_clave >= 0 && column < m_names.size()) {
        const int clave = m_posicion[m_clave];
        const auto claveDe = [this, clave](int r) { return m_filas.valor(r, clave).toLongLong(); };
        return m_porClave.fila(row, m_filas.filas(), int(m_names.size()), claveDe).at(column);
    }
    return QVariant(); // no such column
}

void Query::open()
{
    run(true);
}

void Query::execSQL()
{
    run(false);
}

void Query::refresh()
{
    // Taken before run, which starts the cursor afresh. The place is kept by number, not by key: a
    // row inserted above leaves another record current.
    const int row = m_cursor.fila();
    run(true);
    if (row >= 0 && row < m_filas.filas())
        setRecNo(row);
}

void Query::setRecNo(int row)
{
    if (m_cursor.ir(row))
        emit currentRowChanged(m_cursor.fila());
}

void Query::next()
{
    if (m_cursor.siguiente())
        emit currentRowChanged(m_cursor.fila());
}

void Query::prior()
{
    if (m_cursor.anterior())
        emit currentRowChanged(m_cursor.fila());
}

int Query::fieldIndex(const QString& name) const
{
    return m_index.value(name.toLower(), -1);
}

// Scans from the first row through value, so on a list read by key a column that is not kept costs
// reads by key; search the kept ones.
bool Query::locate(const QString& field, const QVariant& value)
{
    const int col = fieldIndex(field);
    if (col < 0)
        throw Error(QStringLiteral("Campo desconocido: %1").arg(field).toStdString());
    // The type of the sought value decides, not the column's. Sought as a number, 0 does not stop
    // at a NULL; sought as text, an empty string does, and case matters.
    const bool numeric = value.typeId() != QMetaType::QString;
    for (int r = 0; r < m_filas.filas(); ++r) {
        const QVariant v = this->value(r, col);
        const bool same = numeric ? (!v.isNull() && v.toDouble() == value.toDouble())
                                  : v.toString() == value.toString();
        if (same) {
            setRecNo(r);
            return true;
        }
    }
    return false;
}

// An unknown name throws even when there are no rows, so a misspelling shows at once; without a
// current row the field is null and reads as 0 or an empty text.
Field Query::fieldByName(const QString& name) const
{
    const int col = fieldIndex(name);
    if (col < 0)
        throw Error(QStringLiteral("Campo desconocido: %1").arg(name).toStdString());
    if (m_cursor.fila() < 0)
        return Field();
    return Field(value(m_cursor.fila(), col));
}

} // namespace db
