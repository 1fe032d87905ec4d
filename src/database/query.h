#pragma once

#include "database/conexion.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

struct sqlite3_stmt;

namespace db
{

// A value read from the current row, with the conversions the windows use.
class Field
{
public:
    explicit Field(QVariant v = {}) : m_value(std::move(v)) {}
    bool isNull() const { return m_value.isNull(); }
    // Whole numbers read from reals are rounded to the nearest, halves to the even neighbour.
    qint32 asInteger() const;
    double asFloat() const;
    // A nutrient's value: NULL, nobody measured it, reads as kSinDato.
    double asValor() const;
    QString asString() const;
    QVariant value() const { return m_value; }

private:
    QVariant m_value;
};

// A run of plain values that grows at its end without initialising what it adds. Large runs
// grow by realloc, which moves pages instead of copying them, and give their memory back when
// released.
template <typename T> class Tramo
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    Tramo() = default;
    ~Tramo() { std::free(m_datos); }
    Tramo(const Tramo&) = delete;
    Tramo& operator=(const Tramo&) = delete;

    // Room for n more values at the end, to be written by the caller.
    T* alargar(qsizetype n)
    {
        if (m_tam + n > m_capacidad)
            crecer(m_tam + n);
        T* fin = m_datos + m_tam;
        m_tam += n;
        return fin;
    }
    void anadir(const T* desde, qsizetype n)
    {
        if (n > 0) // an empty blob comes as a null pointer
            std::memcpy(alargar(n), desde, n * sizeof(T));
    }
    void liberar()
    {
        std::free(m_datos);
        m_datos = nullptr;
        m_tam = m_capacidad = 0;
    }
    // Empty, keeping the memory for the values that come next.
    void vaciar() { m_tam = 0; }
    // Gives back most of the room a much longer run left unused.
    void ajustar()
    {
        constexpr qsizetype kHolgura = (64 << 10) / sizeof(T);
        if (m_capacidad - m_tam > std::max(3 * m_tam, kHolgura))
            redimensionar(std::max(m_tam, qsizetype(1)));
    }
    const T* datos() const { return m_datos; }
    qsizetype tam() const { return m_tam; }
    bool vacio() const { return m_tam == 0; }
    T at(qsizetype i) const
    {
        Q_ASSERT(i >= 0 && i < m_tam);
        return m_datos[i];
    }

private:
    void crecer(qsizetype necesario)
    {
        redimensionar(std::max({necesario, 2 * m_capacidad, qsizetype(4096 / sizeof(T))}));
    }
    void redimensionar(qsizetype capacidad)
    {
        void* nuevos = std::realloc(m_datos, size_t(capacidad) * sizeof(T));
        if (!nuevos)
            throw std::bad_alloc();
        m_datos = static_cast<T*>(nuevos);
        m_capacidad = capacidad;
    }

    T* m_datos = nullptr;
    qsizetype m_tam = 0;
    qsizetype m_capacidad = 0;
};

// One statement at a time on the shared connection, used the same way everywhere: close, set
// the SQL text, bind each named parameter through its typed setter, then open (a SELECT) or
// execute (anything else). Parameters are always bound, never spliced into the text. An opened
// query holds its rows and a current row, which grids and lookups show and move.
class Query : public QObject
{
    Q_OBJECT
public:
    explicit Query(Conexion& con, QObject* parent = nullptr);

    void close();
    void setSQL(const QString& sql);
    QString sql() const { return m_sql; }

    void paramInteger(const QString& name, qint32 v);
    void paramSmallInt(const QString& name, qint16 v);
    void paramFloat(const QString& name, double v);
    // A nutrient's value: kSinDato is bound as NULL.
    void paramValor(const QString& name, double v);
    void paramString(const QString& name, const QString& v);
    void paramDateTime(const QString& name, const QDateTime& v);
    // The value bound to a parameter (an invalid QVariant when none is), so the same statement
    // can be run elsewhere with the same values: benchmarks step it through SQLite's own API.
    QVariant parametro(const QString& name) const;

    // Rows read by key, for long lists of which a view shows a few rows at a time. The
    // statement set by setSQL then gives only each row's key (an integer, its first column) and
    // the values kept beside it (those a lookup searches, say), under the names the row
    // statement gives them; so opening steps no more than the list needs. The row statement
    // reads one row's columns from its key (the parameter :K), and names the list's columns;
    // the values not kept are read by it when first asked for, and the last rows read are kept.
    // A row whose key is gone since shows its kept values and nothing else. Set after setSQL,
    // which goes back to keeping every value of its own statement. `sqlEntera`, when given, is
    // the list's own statement with all its columns (same parameters), for abrirEntera.
    void leerPorClave(const QString& sqlFila, const QString& sqlEntera = {});
    // Opens `entera` on the same rows with the same parameters, every value read at once: for a
    // reader of every row (a report), which would otherwise read them one by one by key.
    void abrirEntera(Query& entera) const;

    void open();
    void execSQL();
    // Runs the same statement with the same parameters again, staying on the same row number
    // when it still exists.
    void refresh();

    bool active() const { return m_active; }
    int recordCount() const { return m_rows; }
    bool isEmpty() const { return m_rows == 0; }

    int recNo() const { return m_row; }
    void setRecNo(int row);
    void first() { setRecNo(0); }
    void last() { setRecNo(m_rows - 1); }
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    // Moves to the first row whose field equals the value (numbers compared as numbers);
    // false and no move when there is none.
    bool locate(const QString& field, const QVariant& value);

    Field fieldByName(const QString& name) const;
    Field operator[](const QString& name) const { return fieldByName(name); }

    // Access for grids and reports, which read rows as they need them.
    int fieldCount() const { return m_names.size(); }
    int fieldIndex(const QString& name) const;
    QVariant value(int row, int column) const;

signals:
    // The rows are about to be replaced (opened, closed or refreshed), and have been replaced.
    // Views bracket their model reset with these two, so they never read rows mid-change.
    void aboutToReset();
    void reset();
    void currentRowChanged(int row);

private:
    // A bound parameter. The SQL text of a query rarely changes between executions (a loop of
    // inserts sets the same text each time), so its parameters keep their place in the statement
    // and only their values change.
    struct Param {
        enum Type : quint8 { Unset, Null, Integer, Real, Text };
        QString name;
        int index = 0; // position in the statement; 0 until looked up
        Type type = Unset;
        qint64 integer = 0;
        double real = 0;
        QByteArray text; // a text value, in UTF-8 as SQLite takes it
    };
    Param& param(const QString& name);
    void run(bool wantRows);
    void bindParams(sqlite3_stmt* st);
    void readRows(sqlite3_stmt* st, int rc);
    // Conservar keeps the rows' memory for the rows about to be read in their place.
    enum class Memoria { Liberar, Conservar };
    void closeRows(Memoria memoria);
    void clearRows(Memoria memoria);
    // The list's column names, from its own statement or, read by key, from the row statement.
    void nombrarColumnas(sqlite3_stmt* st);
    // Which columns each row keeps: all of them, or the key and the kept ones.
    void elegirColumnas(sqlite3_stmt* st);
    const QVector<QVariant>& filaPorClave(int row) const;
    QVector<QVariant> leerFila(sqlite3_stmt* st, int row) const;
    const QVector<QVariant>& recordar(int row, const QVector<QVariant>& valores) const;
    QVariant guardado(int row, int posicion) const;

    Conexion& m_con;
    QString m_sql;
    QByteArray m_sqlUtf8;
    QVector<Param> m_params;
    qsizetype m_nextParam = 0; // where the next parameter bound is looked for first
    QStringList m_names;
    QHash<QString, int> m_index; // lower-cased name -> first column of that name
    // The rows are kept compact, row after row: for each value a type byte and a word (the
    // integer, the real's bits, or where its bytes lie), and every text in one UTF-8 buffer,
    // turned into a QVariant only when read. Opening a long list then costs no allocation per
    // value, and only the rows a grid shows are ever converted. Closing the query gives the
    // memory back.
    enum Type : char { Null, Integer, Real, Text, Blob };
    quint64 appendBytes(const void* data, qsizetype size);
    QByteArray bytesAt(quint64 word) const;

    Tramo<char> m_types;
    Tramo<quint64> m_words;
    Tramo<char> m_bytes;
    // Reading by key: the one-row statement, the key's column once opened, and the rows read so
    // far by their row number.
    QByteArray m_sqlFila;
    QString m_sqlEntera;
    int m_clave = -1;
    // The columns each row keeps, in the order kept, and the place of each column among them
    // (-1 for one read by key).
    QVector<int> m_guardadas;
    QVector<int> m_posicion;
    mutable QHash<int, QVector<QVariant>> m_filasLeidas;
    // The row read last, valid until rows are next read or dropped.
    struct UltimaLeida {
        int fila = -1;
        const QVector<QVariant>* valores = nullptr;
    };
    mutable UltimaLeida m_ultimaLeida;

    int m_rows = 0;
    int m_row = -1;
    bool m_active = false;
    bool m_eof = true;
    bool m_bof = true;
};

} // namespace db
