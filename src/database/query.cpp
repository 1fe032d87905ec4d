#include "database/query.h"

#include "widgets/formato.h"

#include <sqlite3.h>

namespace db
{

namespace
{

void bindValue(sqlite3_stmt* st, int index, const QVariant& v)
{
    int rc = SQLITE_OK;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
        rc = sqlite3_bind_int64(st, index, v.toLongLong());
        break;
    case QMetaType::Double:
        rc = sqlite3_bind_double(st, index, v.toDouble());
        break;
    case QMetaType::UnknownType:
        rc = sqlite3_bind_null(st, index);
        break;
    default: {
        const QByteArray text = v.toString().toUtf8();
        rc = sqlite3_bind_text(st, index, text.constData(), text.size(), SQLITE_TRANSIENT);
    }
    }
    if (rc != SQLITE_OK)
        throw Error(sqlite3_errstr(rc));
}

struct Statement {
    sqlite3_stmt* st = nullptr;
    ~Statement() { sqlite3_finalize(st); }
};

} // namespace

qint32 Field::asInteger() const
{
    if (m_value.typeId() == QMetaType::Double)
        return static_cast<qint32>(fmt::roundToInt(m_value.toDouble()));
    if (m_value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = m_value.toString().trimmed().toDouble(&ok);
        return ok ? static_cast<qint32>(fmt::roundToInt(d)) : 0;
    }
    return m_value.toInt();
}

double Field::asFloat() const
{
    return m_value.toDouble();
}

QString Field::asString() const
{
    if (m_value.typeId() == QMetaType::Double)
        return fmt::plainNumber(m_value.toDouble(), 15);
    return m_value.toString();
}

Query::Query(Conexion& con, QObject* parent) : QObject(parent), m_con(con) {}

void Query::close()
{
    const bool wasActive = m_active || m_rows > 0;
    if (wasActive)
        emit aboutToReset();
    clearRows();
    if (wasActive)
        emit reset();
}

void Query::clearRows()
{
    m_active = false;
    m_names.clear();
    m_index.clear();
    // clear() keeps the capacity, so reopening a list of the same size allocates nothing.
    m_cells.clear();
    m_bytes.clear();
    m_rows = 0;
    m_row = -1;
    m_eof = m_bof = true;
}

void Query::setSQL(const QString& sql)
{
    close();
    m_sql = sql;
    m_params.clear();
}

void Query::bind(const QString& name, QVariant value)
{
    for (Param& p : m_params) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
            p.value = std::move(value);
            return;
        }
    }
    m_params.push_back({name, std::move(value)});
}

void Query::paramInteger(const QString& name, qint32 v)
{
    bind(name, QVariant(v));
}
void Query::paramSmallInt(const QString& name, qint16 v)
{
    bind(name, QVariant::fromValue(v));
}
void Query::paramFloat(const QString& name, double v)
{
    bind(name, QVariant(v));
}
void Query::paramString(const QString& name, const QString& v)
{
    bind(name, QVariant(v));
}

void Query::paramDateTime(const QString& name, const QDateTime& v)
{
    bind(name, QVariant(v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
}

void Query::run(bool wantRows)
{
    close();
    sqlite3* h = m_con.handle();
    Statement s;
    const QByteArray text = m_sql.toUtf8();
    if (sqlite3_prepare_v2(h, text.constData(), text.size(), &s.st, nullptr) != SQLITE_OK)
        throw Error(sqlite3_errmsg(h));
    if (!s.st)
        throw Error("Sentencia SQL vacía");
    for (const Param& p : m_params) {
        const int index = sqlite3_bind_parameter_index(s.st, (":" + p.name).toUtf8().constData());
        if (index == 0)
            throw Error(QStringLiteral("Parámetro desconocido: %1").arg(p.name).toStdString());
        bindValue(s.st, index, p.value);
    }
    if (!wantRows) {
        int rc;
        while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            throw Error(sqlite3_errmsg(h));
        return;
    }
    emit aboutToReset();
    try {
        const int n = sqlite3_column_count(s.st);
        for (int c = 0; c < n; ++c) {
            const QString name = QString::fromUtf8(sqlite3_column_name(s.st, c));
            m_names << name;
            m_index.insert(name.toLower(), m_index.value(name.toLower(), c));
        }
        int rc;
        while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
            for (int c = 0; c < m_names.size(); ++c)
                appendCell(s.st, c);
            ++m_rows;
        }
        if (rc != SQLITE_DONE)
            throw Error(sqlite3_errmsg(h));
    } catch (...) {
        clearRows();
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

void Query::appendCell(sqlite3_stmt* st, int col)
{
    Cell cell;
    const int type = sqlite3_column_type(st, col);
    switch (type) {
    case SQLITE_INTEGER:
        cell.type = Cell::Integer;
        cell.integer = sqlite3_column_int64(st, col);
        break;
    case SQLITE_FLOAT:
        cell.type = Cell::Real;
        cell.real = sqlite3_column_double(st, col);
        break;
    case SQLITE_NULL:
        break;
    default: {
        const bool blob = type == SQLITE_BLOB;
        const char* data = blob ? static_cast<const char*>(sqlite3_column_blob(st, col))
                                : reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        cell.type = blob ? Cell::Blob : Cell::Text;
        cell.size = static_cast<quint32>(sqlite3_column_bytes(st, col));
        cell.offset = m_bytes.size();
        m_bytes.append(data, cell.size);
    }
    }
    m_cells.push_back(cell);
}

QVariant Query::value(int row, int column) const
{
    const Cell& cell = m_cells.at(qsizetype(row) * m_names.size() + column);
    switch (cell.type) {
    case Cell::Integer:
        return QVariant(static_cast<qlonglong>(cell.integer));
    case Cell::Real:
        return QVariant(cell.real);
    case Cell::Text:
        return QVariant(QString::fromUtf8(m_bytes.constData() + cell.offset, cell.size));
    case Cell::Blob:
        return QVariant(QByteArray(m_bytes.constData() + cell.offset, cell.size));
    case Cell::Null:
        break;
    }
    return QVariant();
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
