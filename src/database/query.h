#pragma once

#include "database/conexion.h"
#include "database/cursor.h"
#include "database/filas.h"
#include "database/lectura_por_clave.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>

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
    int recordCount() const { return m_filas.filas(); }
    bool isEmpty() const { return m_filas.filas() == 0; }

    int recNo() const { return m_cursor.fila(); }
    void setRecNo(int row);
    void first() { setRecNo(0); }
    void last() { setRecNo(m_filas.filas() - 1); }
    void next();
    void prior();
    bool eof() const { return m_cursor.eof(); }
    bool bof() const { return m_cursor.bof(); }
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
    using Memoria = FilasCompactas::Memoria;
    void closeRows(Memoria memoria);
    void clearRows(Memoria memoria);
    // The list's column names, from its own statement or, read by key, from the row statement.
    void nombrarColumnas(sqlite3_stmt* st);
    // Which columns each row keeps: all of them, or the key and the kept ones.
    void elegirColumnas(sqlite3_stmt* st);

    Conexion& m_con;
    QString m_sql;
    QByteArray m_sqlUtf8;
    QVector<Param> m_params;
    qsizetype m_nextParam = 0; // where the next parameter bound is looked for first
    QStringList m_names;
    QHash<QString, int> m_index; // lower-cased name -> first column of that name
    // The rows read, of the columns kept; the memory goes back when the query is closed.
    FilasCompactas m_filas;
    // Reading by key: the one-row reads, the list's whole statement, and the key's column
    // once opened.
    LecturaPorClave m_porClave;
    QString m_sqlEntera;
    int m_clave = -1;
    // The columns each row keeps, in the order kept, and the place of each column among them
    // (-1 for one read by key).
    QVector<int> m_guardadas;
    QVector<int> m_posicion;

    Cursor m_cursor;
    bool m_active = false;
};

} // namespace db
