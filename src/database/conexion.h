#pragma once

#include "database/directo.h"
#include "database/huella.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace db
{

// Raised by every failing database operation; the general error report shows its text. An error
// that comes from SQLite carries SQLite's result code, and its text is said in Spanish for the
// kinds a user can meet (busy, read-only, disk full, damaged...), with SQLite's own text kept as
// the detail.
class Error : public std::runtime_error
{
public:
    explicit Error(const std::string& texto, int codigo = 0, const QString& detalle = {});
    // The error for a SQLite result code and SQLite's own text of it.
    static Error deSqlite(int codigo, const QString& original);
    // The error of the last failing call on the connection.
    static Error deSqlite(sqlite3* h, int codigo);

    // SQLite's extended result code; 0 for an error of the program itself.
    int codigo() const { return m_codigo; }
    // SQLite's original text, when the message is a Spanish rendering of it; empty otherwise.
    QString detalle() const { return m_detalle; }

private:
    int m_codigo = 0;
    QString m_detalle;
};

// The Spanish sentence for a SQLite result code a user can meet; empty for the others.
QString textoEnEspanol(int codigo);

// Why a connection could not be opened.
enum class Fallo {
    Ninguno,
    Falta,     // the file does not exist
    EnUso,     // another program holds it locked
    Danada,    // not readable as a database, or its pages are damaged
    Ajena,     // not a database of this program
    MasNueva,  // written by a newer version of the program
    OtroFallo, // anything else (the reason says what)
};

// The program's connection to one SQLite file. Opening never creates the file, and trusts only a
// sound database of this program: it checks the pages and the schema, brings an older schema up
// to date, and opens a file that cannot be written read-only. Prepared statements are kept on the
// connection, one per SQL text, and reused.
class NombresPais;

class Conexion : public QObject
{
    Q_OBJECT
public:
    explicit Conexion(QObject* parent = nullptr);
    ~Conexion() override;

    void setDatabase(const QString& path) { m_path = path; }
    QString database() const { return m_path; }
    // How long a statement waits for another program's lock before it fails (default 5 s).
    void setEsperaMs(int ms);

    // Opens the file; true when connected. An open connection stays as it is. On failure,
    // lastError() says why in Spanish and fallo() tells the kind.
    bool conectar();
    // Starts opening and checking the file on another thread, so that work overlaps whatever the
    // caller does next; conectar() then waits for it and takes it, unless the file or the wait
    // were changed meanwhile (then it opens again).
    void conectarEnSegundoPlano();
    void desconectar();
    // Closes and opens again, so every later statement reads the file as it now is.
    bool reconnect();
    bool connected() const { return m_db != nullptr; }
    QString lastError() const { return m_lastError; }
    Fallo fallo() const { return m_fallo; }
    // True when the file could not be written: everything can be read, nothing saved. The work
    // tables (rtemp, dtemp) are then kept in memory, so editors can still open records.
    bool soloLectura() const { return m_soloLectura; }

    sqlite3* handle() const;
    // Whether the file's table has the column (a read-only file of an older version lacks the
    // later ones), from the schema SQLite already holds: no statement runs.
    bool tieneColumna(const char* tabla, const char* columna) const;
    // The country whose names of the foods the statements give (nombre_pais), as kept in the
    // database; choosing one keeps it there and gives its names from the next statement on.
    QString pais() const;
    void elegirPais(const QString& codigo);
    // Runs one statement without parameters or results (BEGIN, COMMIT, PRAGMA ...).
    void exec(const QString& sql);

signals:
    void reconnected();

private:
    friend class LecturaPorClave;
    friend class Query;
    // The kept prepared statement of an SQL text, ready to bind and step; reset when it goes.
    class Sentencia
    {
    public:
        Sentencia(Sentencia&& o) noexcept : m_st(o.m_st), m_propia(o.m_propia) { o.m_st = nullptr; }
        ~Sentencia();
        Sentencia(const Sentencia&) = delete;
        Sentencia& operator=(const Sentencia&) = delete;
        Sentencia& operator=(Sentencia&&) = delete;
        sqlite3_stmt* get() const { return m_st; }

    private:
        friend class Conexion;
        Sentencia(sqlite3_stmt* st, bool propia) : m_st(st), m_propia(propia) {}
        sqlite3_stmt* m_st;
        bool m_propia; // prepared for this use only: finalized instead of reset
    };
    Sentencia preparar(const QByteArray& sql);
    // Steps a statement for the first time, through the fault-injection seam; returns SQLite's
    // result code. Every statement the program executes starts here.
    int primerPaso(sqlite3_stmt* st);
    // Throws the error of a failed call, with the connection's text for it.
    [[noreturn]] void fallar(int codigo) const;

    struct AperturaPendiente;
    void cerrar();
    void cargarNombresPais();
    void olvidarSentencias();

    QString m_path;
    QString m_lastError;
    Fallo m_fallo = Fallo::Ninguno;
    int m_esperaMs = 5000;
    bool m_soloLectura = false;
    qint64 m_versionDeDatos = -1;         // SQLite's data_version when the file was opened
    std::optional<Identidad> m_identidad; // the file opened, while the path still named it
    sqlite3* m_db = nullptr;
    QHash<QByteArray, sqlite3_stmt*> m_sentencias;
    QList<QByteArray> m_ordenSentencias; // oldest first, to drop one when there are too many
    std::unique_ptr<AperturaPendiente> m_pendiente;
    std::unique_ptr<NombresPais> m_nombresPais;
};

// All-or-nothing group of statements: begun on construction, rolled back on destruction unless
// committed, so an error thrown half way leaves the database as it was.
class Transaccion
{
public:
    explicit Transaccion(Conexion& c);
    void commit() { m_transaccion.confirmar(); }

private:
    directo::Transaccion m_transaccion;
};

} // namespace db
