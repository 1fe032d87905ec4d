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
    if (std::isnan(v))
        return 0;
    constexpr double kMax = std::numeric_limits<qint32>::max();
    constexpr double kMin = std::numeric_limits<qint32>::min();
    return static_cast<qint32>(std::clamp(std::nearbyint(v), kMin, kMax));
}

// A stored real as plain text with the decimal comma: at most 15 significant digits, so binary
// noise (0,30000000000000004) does not show, trailing zeros dropped, never an exponent.
QString textoDeReal(double v)
{
    if (!std::isfinite(v))
        return QString::number(v);
    const int enteros = v == 0 ? 1 : std::max(1, int(std::floor(std::log10(std::abs(v)))) + 1);
    QString t = QString::number(v, 'f', std::max(0, 15 - enteros));
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t.replace(u'.', u',');
}

} // namespace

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

Query::Query(Conexion& con, QObject* parent) : QObject(parent), m_con(con) {}

void Query::close()
{
    closeRows(Memoria::Liberar);
}

void Query::closeRows(Memoria memoria)
{
    const bool wasActive = m_active || m_rows > 0;
    if (wasActive)
        emit aboutToReset();
    clearRows(memoria);
    if (wasActive)
        emit reset();
}

void Query::clearRows(Memoria memoria)
{
    if (!m_active && m_names.isEmpty() && m_words.vacio() && memoria == Memoria::Conservar)
        return; // nothing held: a statement without rows, executed in a loop
    m_active = false;
    m_names.clear();
    m_index.clear();
    if (memoria == Memoria::Liberar) {
        // Give the memory back, not just empty it: a closed list of 100,000 foods would
        // otherwise keep tens of megabytes for as long as its window lives.
        m_types.liberar();
        m_words.liberar();
        m_bytes.liberar();
    } else {
        // Rows are read again at once (the next keystroke of a filter): the memory the last
        // rows filled takes them without being asked for and faulted in anew.
        m_types.vaciar();
        m_words.vaciar();
        m_bytes.vaciar();
    }
    m_clave = -1;
    m_guardadas.clear();
    m_posicion.clear();
    m_filasLeidas.clear();
    m_ultimaLeida = {};
    m_rows = 0;
    m_row = -1;
    m_eof = m_bof = true;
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
    m_sqlFila.clear();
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
    p.text.resize(utf8.requiredSpace(v.size()));
    char* fin = utf8.appendToBuffer(p.text.data(), v);
    p.text.truncate(fin - p.text.constData());
}

void Query::paramDateTime(const QString& name, const QDateTime& v)
{
    paramString(name, v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void Query::bindParams(sqlite3_stmt* st)
{
    for (Param& p : m_params) {
        if (p.type == Param::Unset)
            continue;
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
        nombrarColumnas(m_sqlFila.isEmpty() ? st : m_con.preparar(m_sqlFila).get());
        elegirColumnas(st);
        readRows(st, rc);
    } catch (...) {
        clearRows(Memoria::Liberar);
        emit reset();
        throw;
    }
    m_active = true;
    m_row = m_rows > 0 ? 0 : -1;
    m_bof = true;
    m_eof = m_rows == 0;
    emit reset();
    emit currentRowChanged(m_row);
}

namespace
{

// Where a text or blob lies in the buffer: its offset in the low 40 bits, its size in the high 24.
// A size that does not fit is written in the 8 bytes before the value instead.
constexpr int kBitsOffset = 40;
constexpr quint64 kOffsetMask = (quint64(1) << kBitsOffset) - 1;
constexpr quint64 kSizeLarge = (quint64(1) << (64 - kBitsOffset)) - 1;

} // namespace

quint64 Query::appendBytes(const void* data, qsizetype size)
{
    quint64 sizeField = quint64(size);
    if (sizeField >= kSizeLarge) {
        const qint64 large = size;
        m_bytes.anadir(reinterpret_cast<const char*>(&large), sizeof large);
        sizeField = kSizeLarge;
    }
    const quint64 word = quint64(m_bytes.tam()) | sizeField << kBitsOffset;
    m_bytes.anadir(static_cast<const char*>(data), size);
    return word;
}

QByteArray Query::bytesAt(quint64 word) const
{
    const qsizetype offset = qsizetype(word & kOffsetMask);
    qint64 size = qint64(word >> kBitsOffset);
    if (quint64(size) == kSizeLarge)
        std::memcpy(&size, m_bytes.datos() + offset - sizeof size, sizeof size);
    return QByteArray::fromRawData(m_bytes.datos() + offset, size);
}

void Query::nombrarColumnas(sqlite3_stmt* st)
{
    const int n = sqlite3_column_count(st);
    for (int c = 0; c < n; ++c) {
        const QString name = QString::fromUtf8(sqlite3_column_name(st, c));
        m_names << name;
        m_index.insert(name.toLower(), m_index.value(name.toLower(), c));
    }
}

// The columns the rows keep: every one, or, read by key, those the stepped statement gives,
// found among the row statement's by name.
void Query::elegirColumnas(sqlite3_stmt* st)
{
    const int columnas = int(m_names.size());
    m_posicion.fill(-1, columnas);
    if (m_sqlFila.isEmpty()) {
        for (int col = 0; col < columnas; ++col) {
            m_posicion[col] = col;
            m_guardadas << col;
        }
        return;
    }
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
        const QString nombre = QString::fromUtf8(sqlite3_column_name(st, c));
        const int col = fieldIndex(nombre);
        if (col < 0 || m_posicion[col] >= 0)
            throw Error(QStringLiteral("Campo desconocido: %1").arg(nombre).toStdString());
        m_posicion[col] = int(m_guardadas.size());
        m_guardadas << col;
    }
    if (m_guardadas.isEmpty())
        throw Error("La lista no da la clave de sus filas");
    m_clave = m_guardadas.first();
}

void Query::readRows(sqlite3_stmt* st, int rc)
{
    const int n = int(m_guardadas.size());
    while (rc == SQLITE_ROW) {
        quint64* word = m_words.alargar(n);
        char* type = m_types.alargar(n);
        for (int col = 0; col < n; ++col) {
            // One call into the statement per value, then the value's own accessors, which skip
            // the statement's bookkeeping; safe here because one thread uses the connection.
            sqlite3_value* v = sqlite3_column_value(st, col);
            switch (sqlite3_value_type(v)) {
            case SQLITE_INTEGER:
                type[col] = Integer;
                word[col] = quint64(sqlite3_value_int64(v));
                break;
            case SQLITE_FLOAT: {
                const double real = sqlite3_value_double(v);
                type[col] = Real;
                std::memcpy(&word[col], &real, sizeof real);
                break;
            }
            case SQLITE_NULL:
                type[col] = Null;
                word[col] = 0;
                break;
            case SQLITE_BLOB: {
                const void* datos = sqlite3_value_blob(v);
                type[col] = Blob;
                word[col] = appendBytes(datos, sqlite3_value_bytes(v));
                break;
            }
            default: {
                // The text first, then its length: the length of the UTF-8 form just read.
                const unsigned char* texto = sqlite3_value_text(v);
                type[col] = Text;
                word[col] = appendBytes(texto, sqlite3_value_bytes(v));
            }
            }
        }
        ++m_rows;
        rc = sqlite3_step(st);
    }
    m_types.ajustar();
    m_words.ajustar();
    m_bytes.ajustar();
    if (rc != SQLITE_DONE)
        m_con.fallar(rc);
}

void Query::leerPorClave(const QString& sqlFila, const QString& sqlEntera)
{
    closeRows(Memoria::Conservar);
    m_sqlFila = sqlFila.toUtf8();
    m_sqlEntera = sqlEntera;
}

void Query::abrirEntera(Query& entera) const
{
    entera.close();
    entera.setSQL(m_sqlEntera.isEmpty() ? m_sql : m_sqlEntera);
    if (m_sqlEntera.isEmpty() && !m_sqlFila.isEmpty())
        entera.leerPorClave(QString::fromUtf8(m_sqlFila));
    entera.m_params = m_params;
    for (Param& p : entera.m_params)
        p.index = 0; // its place in the other statement is found again
    entera.open();
}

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

// One read of the file for a batch of statements. Each statement on its own would take the
// file's lock and give it back, a few system calls that cost more than reading the row itself.
// Inside a transaction already open there is nothing to do.
class LecturaUnica
{
public:
    explicit LecturaUnica(sqlite3* h) : m_h(sqlite3_get_autocommit(h) ? h : nullptr)
    {
        if (m_h)
            directo::ejecutar(m_h, "BEGIN");
    }
    ~LecturaUnica()
    {
        // Only reads happened: ending the transaction either way loses nothing, and an error
        // thrown by them is on its way already.
        if (m_h)
            sqlite3_exec(m_h, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void terminar()
    {
        if (m_h)
            directo::ejecutar(std::exchange(m_h, nullptr), "COMMIT");
    }
    LecturaUnica(const LecturaUnica&) = delete;
    LecturaUnica& operator=(const LecturaUnica&) = delete;

private:
    sqlite3* m_h;
};

} // namespace

const QVector<QVariant>& Query::filaPorClave(int row) const
{
    // A row is asked for cell by cell: the last one found is kept at hand.
    if (row == m_ultimaLeida.fila)
        return *m_ultimaLeida.valores;
    if (const auto leida = m_filasLeidas.constFind(row); leida != m_filasLeidas.cend())
        return recordar(row, *leida);
    m_ultimaLeida = {};
    if (m_filasLeidas.size() + kFilasPorLectura > kFilasLeidas)
        m_filasLeidas.clear();
    LecturaUnica lectura(m_con.handle());
    Conexion::Sentencia sentencia = m_con.preparar(m_sqlFila);
    const int hasta = std::min(m_rows, row + kFilasPorLectura);
    for (int r = row; r < hasta; ++r) {
        if (!m_filasLeidas.contains(r))
            m_filasLeidas.insert(r, leerFila(sentencia.get(), r));
    }
    lectura.terminar();
    return recordar(row, *m_filasLeidas.constFind(row));
}

const QVector<QVariant>& Query::recordar(int row, const QVector<QVariant>& valores) const
{
    m_ultimaLeida = {row, &valores};
    return valores;
}

// One row's values by its key; a row deleted since the list was read gives only nulls here.
QVector<QVariant> Query::leerFila(sqlite3_stmt* st, int row) const
{
    const qint64 clave = guardado(row, m_posicion[m_clave]).toLongLong();
    if (const int rc = sqlite3_bind_int64(st, sqlite3_bind_parameter_index(st, ":K"), clave);
        rc != SQLITE_OK)
        m_con.fallar(rc);
    QVector<QVariant> valores(m_names.size());
    const int rc = m_con.primerPaso(st);
    if (rc == SQLITE_ROW) {
        // Checked after the step, which compiles a kept statement again if the tables changed.
        if (sqlite3_column_count(st) != int(m_names.size()))
            throw Error("La sentencia de una fila no da las columnas de la lista");
        for (int col = 0; col < valores.size(); ++col)
            valores[col] = valorDe(sqlite3_column_value(st, col));
    } else if (rc != SQLITE_DONE) {
        m_con.fallar(rc);
    }
    sqlite3_reset(st);
    return valores;
}

QVariant Query::value(int row, int column) const
{
    const int posicion = m_posicion.value(column, -1);
    if (posicion >= 0)
        return guardado(row, posicion);
    if (m_clave >= 0 && column < m_names.size())
        return filaPorClave(row).at(column);
    return QVariant(); // no such column
}

QVariant Query::guardado(int row, int posicion) const
{
    const qsizetype i = qsizetype(row) * m_guardadas.size() + posicion;
    const quint64 word = m_words.at(i);
    switch (m_types.at(i)) {
    case Integer:
        return QVariant(static_cast<qlonglong>(word));
    case Real: {
        double real;
        std::memcpy(&real, &word, sizeof real);
        return QVariant(real);
    }
    case Text: {
        const QByteArray bytes = bytesAt(word);
        return QVariant(QString::fromUtf8(bytes.constData(), bytes.size()));
    }
    case Blob: {
        const QByteArray bytes = bytesAt(word);
        return QVariant(QByteArray(bytes.constData(), bytes.size()));
    }
    default:
        return QVariant();
    }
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
    const int row = m_row;
    run(true);
    if (row >= 0 && row < m_rows)
        setRecNo(row);
}

void Query::setRecNo(int row)
{
    if (m_rows == 0) {
        m_row = -1;
        m_bof = m_eof = true;
        return;
    }
    m_row = std::clamp(row, 0, m_rows - 1);
    m_bof = false;
    m_eof = false;
    emit currentRowChanged(m_row);
}

void Query::next()
{
    if (m_row + 1 >= m_rows) {
        m_eof = true;
        return;
    }
    setRecNo(m_row + 1);
}

void Query::prior()
{
    if (m_row <= 0) {
        m_bof = true;
        return;
    }
    setRecNo(m_row - 1);
}

int Query::fieldIndex(const QString& name) const
{
    return m_index.value(name.toLower(), -1);
}

bool Query::locate(const QString& field, const QVariant& value)
{
    const int col = fieldIndex(field);
    if (col < 0)
        throw Error(QStringLiteral("Campo desconocido: %1").arg(field).toStdString());
    const bool numeric = value.typeId() != QMetaType::QString;
    for (int r = 0; r < m_rows; ++r) {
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

Field Query::fieldByName(const QString& name) const
{
    const int col = fieldIndex(name);
    if (col < 0)
        throw Error(QStringLiteral("Campo desconocido: %1").arg(name).toStdString());
    if (m_row < 0)
        return Field();
    return Field(value(m_row, col));
}

} // namespace db
