#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>

struct sqlite3;

namespace db
{

// Raised by every failing database operation; the general error report shows its text.
class Error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The program's connection to one SQLite file. Opening never creates the file: a missing or
// foreign file must fail the connection instead of leaving the program on an empty database.
class Conexion : public QObject
{
    Q_OBJECT
public:
    explicit Conexion(QObject* parent = nullptr);
    ~Conexion() override;

    void setDatabase(const QString& path) { m_path = path; }
    QString database() const { return m_path; }

    // Opens the file; true when connected. An open connection stays as it is.
    bool connect();
    void disconnect();
    // Closes and opens again, so every later statement reads the file as it now is.
    bool reconnect();
    bool connected() const { return m_db != nullptr; }
    QString lastError() const { return m_lastError; }

    sqlite3* handle() const;
    // Runs a statement without parameters or results (BEGIN, COMMIT, ...).
    void exec(const QString& sql);

signals:
    void reconnected();

private:
    QString m_path;
    QString m_lastError;
    sqlite3* m_db = nullptr;
};

// All-or-nothing group of statements: begun on construction, rolled back on destruction unless
// committed, so an error thrown half way leaves the database as it was.
class Transaccion
{
public:
    explicit Transaccion(Conexion& c);
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;
    void commit();

private:
    Conexion& m_con;
    bool m_open = true;
};

} // namespace db
