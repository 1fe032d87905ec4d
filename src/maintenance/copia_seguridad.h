#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

struct sqlite3;
class QTemporaryFile;

// Backup and restore of the database file, on SQLite connections of their own beside the
// program's main one. Every file is first written under a temporary name in the destination's
// folder and only takes its final name once complete, so an interrupted copy never leaves a
// partial file that looks like a backup.
namespace copia
{

// A plain SQLite connection to one file, closed when it goes.
class ConexionDirecta
{
public:
    ConexionDirecta() = default;
    ~ConexionDirecta() { cerrar(); }
    ConexionDirecta(const ConexionDirecta&) = delete;
    ConexionDirecta& operator=(const ConexionDirecta&) = delete;

    // Opens the file with the given SQLite flags; an open connection stays as it is.
    bool abrir(const QString& archivo, int flags);
    void cerrar();
    bool abierta() const { return m_db != nullptr; }
    sqlite3* handle() const { return m_db; }
    QString ultimoError() const { return m_error; }

private:
    sqlite3* m_db = nullptr;
    QString m_error;
};

// How far a copy is, told after every step and, while another program holds the database
// locked, at every pause of the wait.
struct Avance {
    int copiadas = 0; // pages
    int total = 0;
    bool esperando = false;
};

// Told of every advance; returns false to give the copy up.
using Progreso = std::function<bool(const Avance&)>;

enum class Fin {
    Hecha,
    Cancelada, // given up by the caller while copying
    EnUso,     // another program kept the database locked (the wait ran out or was given up)
    Fallida,
};

struct Resultado {
    Fin fin = Fin::Hecha;
    QString error;   // why it failed, for Fallida, in the user's words
    QString archivo; // the file written
    QString detalle; // the technical text behind `error` (SQLite's, the system's), for support
    bool ok() const { return fin == Fin::Hecha; }
};

struct Ajustes {
    // Pages per step: a block small enough to stay in the processor's cache between reading and
    // writing it (1 MB of 4 KB pages), and a caller that hears of the copy (and can give it up)
    // many times a second.
    int paginasPorPaso = 256;
    // How long a copy waits for another program's lock before it gives up.
    int esperaMaximaMs = 30000;
};

// "BK_yyyyMMdd_HHmm.sql": the name of a backup made at that moment.
QString nombreCopia(const QDateTime& cuando);
// "ANTES_DE_RESTAURAR_yyyyMMdd_HHmmss.sql": the copy of the data a restore is about to replace.
QString nombreCopiaPrevia(const QDateTime& cuando);
// When a backup was made: read from its name when the program named it, otherwise the file's
// last change.
QDateTime fechaDeCopia(const QString& archivo);

// Removes the temporary files that a copy killed half way left in the folder.
void limpiarRestos(const QString& carpeta);

// How many copies of the data restores replaced are kept: enough to go back over the last few
// restores, not so many that they fill the disk (each is as large as the database).
constexpr int kCopiasPreviasGuardadas = 5;
// Removes the oldest copies made before a restore, so that `guardadas` are left; `reciente`,
// the one just made, is always among them. Backups are never removed.
void podarCopiasPrevias(const QString& carpeta, const QString& reciente,
                        int guardadas = kCopiasPreviasGuardadas);

// The first value of each statement (integers, without parameters), read in one read transaction
// of `db`, waiting for another program's lock as a copy does.
Resultado leerEnteros(sqlite3* db, const QStringList& sentencias, QList<qint64>& valores,
                      const Progreso& progreso = {}, const Ajustes& ajustes = {});

// Copies the "main" database of `origen` into a new file of `carpeta` called `nombre`, or, when
// that name is taken, the same name with "_2", "_3"... before the extension: an earlier file is
// never overwritten. The copy reads one consistent state of the database, however much another
// program writes meanwhile, and is on disk when this returns; Resultado::archivo names it.
Resultado respaldar(sqlite3* origen, const QString& carpeta, const QString& nombre,
                    const Progreso& progreso = {}, const Ajustes& ajustes = {});

// Why the file cannot be restored (not an SQLite database, not one of this program, damaged),
// or empty when it is a sound database of this program. Leaves the file as it was.
QString motivoRechazo(const QString& archivo);

class Preparada;

// Copies the chosen file beside the database open on `destino` and checks the copy, so what is
// restored is exactly what was checked. Leaves the chosen file as it was, without journal files
// beside it. Refuses the live database itself.
Resultado preparar(const QString& archivo, sqlite3* destino, Preparada& preparada,
                   const Progreso& progreso = {}, const Ajustes& ajustes = {});
// The same for the database file `base`, which need not exist nor be readable.
Resultado preparar(const QString& archivo, const QString& base, Preparada& preparada,
                   const Progreso& progreso = {}, const Ajustes& ajustes = {});

// A chosen backup, copied and checked, waiting to be restored; its temporary copy goes with it.
class Preparada
{
public:
    Preparada();
    ~Preparada();
    QString archivo() const { return m_archivo; } // the file the user chose
    QString temporal() const;                     // the checked copy that will be restored

private:
    friend Resultado preparar(const QString&, const QString&, Preparada&, const Progreso&,
                              const Ajustes&);
    friend Resultado ponerEnLugar(Preparada&, const QString&, const QString&);
    QString m_archivo;
    std::unique_ptr<QTemporaryFile> m_temporal;
};

// "DANADA_yyyyMMdd_HHmmss.sqlite": the name a database file that could not be opened is kept
// under once a backup took its place.
QString nombreApartada(const QDateTime& cuando);
// The newest backup or copy made before a restore in the folder that is a sound database of this
// program; empty when there is none.
QString copiaSanaMasReciente(const QString& carpeta);
// Puts the prepared copy in the place of the database file `base`, which no connection has open,
// by renaming: `base` and its journal files, when there, first take the name `apartada` (and
// its journal files theirs). When the copy cannot take the place, `base` is put back.
// Resultado::archivo names the file set aside, empty when `base` did not exist.
Resultado ponerEnLugar(Preparada& preparada, const QString& base, const QString& apartada);

// Puts the prepared copy over the "main" database of `destino` in one step: the database is
// either replaced whole or left as it was, and keeps its own journal mode.
Resultado restaurar(const Preparada& preparada, sqlite3* destino, const Progreso& progreso = {},
                    const Ajustes& ajustes = {});

} // namespace copia
