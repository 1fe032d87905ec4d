#include "database/conexion.h"

#include "database/ajustes.h"
#include "database/coincide.h"
#include "database/directo.h"
#include "database/esquema.h"
#include "database/fallos.h"
#include "database/huella.h"
#include "database/nombres_pais.h"
#include "database/nutrientes.h"

#include <QDir>
#include <QFileInfo>
#include <future>
#include <optional>
#include <utility>

#include <sqlite3.h>

namespace db
{

namespace
{

// Statements kept prepared on a connection; the windows use a few dozen texts, so the limit is
// only reached by code that builds texts on the fly, and then the oldest goes.
constexpr int kMaxSentencias = 200;

// The work tables: editors write them while a record is open, also on a database that cannot be
// saved to.
const char* const kTablasDeTrabajo[] = {"rtemp", "dtemp"};

// A failure while opening, with its kind.
struct Rechazo {
    Fallo fallo;
    QString motivo;
};

Fallo falloDe(const Error& e)
{
    switch (e.codigo() & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Fallo::EnUso;
    case SQLITE_CORRUPT:
        return Fallo::Danada;
    case SQLITE_NOTADB:
        return Fallo::Ajena;
    default:
        return Fallo::OtroFallo;
    }
}

// The kinds of failure that mean the file or its folder cannot be written.
bool esNoEscribible(const Error& e)
{
    switch (e.codigo() & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return true;
    default:
        return false;
    }
}

// SQLite's count of the commits other connections (of this or another program) made to the file
// since this one opened it; -1 when it cannot be read. Closing calls it too, and must not throw:
// a count that cannot be read only leaves the file to be checked whole at its next opening.
qint64 versionDeDatos(sqlite3* h)
{
    try {
        return directo::valor(h, "PRAGMA data_version").toLongLong();
    } catch (const Error&) {
        return -1;
    }
}

// Proves the file can be written: a write to its header inside a transaction that is rolled
// back. A read-only file refuses the transaction; a read-only folder refuses the journal.
void sondearEscritura(sqlite3* h)
{
    directo::Transaccion t(h, directo::Transaccion::Escritura);
    const int actual = directo::valor(h, "PRAGMA user_version").toInt();
    directo::ejecutar(h, "PRAGMA user_version = " + QByteArray::number(actual));
    t.deshacer();
}

} // namespace

Error::Error(const std::string& texto, int codigo, const QString& detalle)
    : std::runtime_error(texto), m_codigo(codigo), m_detalle(detalle)
{
}

QString textoEnEspanol(int codigo)
{
    // Not the file's permissions: the file the connection has open is no longer at its place.
    if (codigo == SQLITE_READONLY_DBMOVED)
        return QStringLiteral("El archivo de la base de datos fue movido o borrado mientras ORBEL "
                              "estaba abierto: no se puede guardar nada. Cierre ORBEL y vuelva a "
                              "abrirlo.");
    switch (codigo & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("La base de datos está en uso por otro programa. Espere a que "
                              "termine y vuelva a intentarlo.");
    case SQLITE_READONLY:
        return QStringLiteral("La base de datos es de solo lectura: no se puede guardar ningún "
                              "cambio.");
    case SQLITE_FULL:
        return QStringLiteral("El disco está lleno: no se pudo guardar en la base de datos. "
                              "Libere espacio y vuelva a intentarlo.");
    case SQLITE_NOTADB:
        return QStringLiteral("El archivo no es una base de datos.");
    case SQLITE_CORRUPT:
        return QStringLiteral("La base de datos está dañada. Restaure una copia de seguridad.");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("El dato no se pudo guardar: no cumple una regla de la base de "
                              "datos.");
    case SQLITE_IOERR:
        return QStringLiteral("No se pudo leer o escribir el archivo de la base de datos (error "
                              "del disco).");
    case SQLITE_CANTOPEN:
        return QStringLiteral("No se pudo abrir el archivo de la base de datos.");
    case SQLITE_NOMEM:
        return QStringLiteral("No hay memoria suficiente para la base de datos.");
    default:
        return {};
    }
}

Error Error::deSqlite(int codigo, const QString& original)
{
    // A trigger's RAISE text is written for people already: it is the message as it stands.
    if (codigo == SQLITE_CONSTRAINT_TRIGGER)
        return Error(original.toStdString(), codigo);
    // SQLite's own words go to the details: the person reads what happened in Spanish.
    QString espanol = textoEnEspanol(codigo);
    if (espanol.isEmpty())
        espanol = QStringLiteral("La base de datos no pudo hacer lo pedido. Si vuelve a pasar, "
                                 "cierre ORBEL y vuelva a abrirlo.");
    return Error(espanol.toStdString(), codigo, original);
}

Error Error::deSqlite(sqlite3* h, int codigo)
{
    if (!h)
        return deSqlite(codigo, QString::fromUtf8(sqlite3_errstr(codigo)));
    // The connection's extended code is more precise when it is about the same failure.
    const int extendido = sqlite3_extended_errcode(h);
    if ((extendido & 0xff) == (codigo & 0xff))
        codigo = extendido;
    return deSqlite(codigo, QString::fromUtf8(sqlite3_errmsg(h)));
}

// ---- Conexion -----------------------------------------------------------------------------------

Conexion::Sentencia::~Sentencia()
{
    if (!m_st)
        return;
    if (m_propia) {
        sqlite3_finalize(m_st);
    } else {
        sqlite3_reset(m_st);
        sqlite3_clear_bindings(m_st);
    }
}

void Conexion::setEsperaMs(int ms)
{
    m_esperaMs = ms;
    if (m_db)
        sqlite3_busy_timeout(m_db, ms);
}

// ---- Opening a file ---------------------------------------------------------------------------

namespace
{

sqlite3* abrirArchivo(const QString& path, bool soloLectura, int esperaMs)
{
    const int flags = (soloLectura ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                      // One thread at a time uses the connection, so the engine need not lock it
                      // on every call (reading a long list makes millions of them).
                      SQLITE_OPEN_NOMUTEX;
    sqlite3* h = nullptr;
    // Never SQLITE_OPEN_CREATE: a missing file fails instead of leaving an empty database.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &h, flags, nullptr);
    if (rc != SQLITE_OK) {
        const Error e = Error::deSqlite(h, rc);
        sqlite3_close(h);
        throw e;
    }
    // Before any statement: a file another program holds is waited for, not failed at once.
    sqlite3_busy_timeout(h, esperaMs);
    sqlite3_extended_result_codes(h, 1);
    // The file is not trusted until checked: no schema trick may run functions or rewrite the
    // schema behind the program's back.
    sqlite3_db_config(h, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(h, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    try {
        registrarCoincide(h);
        // Lists read the foods in name order through the name index, which visits the table rows
        // out of order: a page cache that can hold the whole catalogue (up to 64 MB, taken only
        // as used) keeps a list of 100,000 foods from rereading the file page by page. The pragma
        // reads the file's header: a file that is no database fails here, and its handle goes.
        directo::ejecutar(h, "PRAGMA cache_size=-65536");
    } catch (...) {
        sqlite3_close_v2(h);
        throw;
    }
    return h;
}

void pasarTablasDeTrabajoAMemoria(sqlite3* h)
{
    directo::ejecutar(h, "PRAGMA temp_store = MEMORY");
    for (const char* tabla : kTablasDeTrabajo) {
        // The program's own statement for the table, made temporary: a temporary table hides the
        // file's table of the same name from every statement of this connection.
        QByteArray sql = sqlDeTabla(QString::fromLatin1(tabla));
        sql.replace("CREATE TABLE", "CREATE TEMP TABLE");
        directo::ejecutar(h, sql);
        // A file of an older version has fewer columns than the program's table: its rows are
        // copied by the columns it has, the others take their defaults.
        QStringList columnas;
        for (const QVariantList& c : directo::filas(
                 h, "SELECT name FROM pragma_table_info(?1, 'main')", {QString::fromLatin1(tabla)}))
            columnas << c[0].toString();
        const QByteArray lista = columnas.join(QLatin1Char(',')).toUtf8();
        directo::ejecutar(h, QByteArray("INSERT INTO temp.") + tabla + "(" + lista + ") SELECT " +
                                 lista + " FROM main." + tabla);
    }
}

// A file older than some nutrient columns, opened read-only, cannot be given them: a temporary
// view of each table that lacks any (which hides the file's table from every statement of this
// connection) adds them as the upgrade would have, so every read of the program finds its
// columns. A food's missing value is one nobody measured; a missing target is the reference.
void completarNutrientes(sqlite3* h)
{
    struct Tabla {
        const char* nombre;
        QString (*columna)(Nutriente);
        QString (*valor)(Nutriente);
    };
    const Tabla tablas[] = {
        {"alimentos", [](Nutriente n) { return datosDe(n).columnaAlimento; },
         [](Nutriente) { return QStringLiteral("NULL"); }},
        {"objetivos", [](Nutriente n) { return datosDe(n).columnaObjetivo; },
         [](Nutriente n) { return QString::number(datosDe(n).referencia, 'g', 17); }},
    };
    for (const Tabla& t : tablas) {
        QStringList tiene;
        for (const QVariantList& c :
             directo::filas(h, "SELECT name FROM pragma_table_info(?1, 'main')",
                            {QString::fromLatin1(t.nombre)}))
            tiene << c[0].toString();
        if (tiene.isEmpty())
            continue;
        QStringList agregadas;
        for (Nutriente n : nutrientes::todos()) {
            if (!tiene.contains(t.columna(n)))
                agregadas << t.valor(n) + QStringLiteral(" AS ") + t.columna(n);
        }
        if (agregadas.isEmpty())
            continue;
        directo::ejecutar(h,
                          QStringLiteral("CREATE TEMP VIEW %1 AS SELECT *,%2 FROM main.%1")
                              .arg(QString::fromLatin1(t.nombre), agregadas.join(QLatin1Char(',')))
                              .toUtf8());
    }
}

// Whether the path still names the very file the handle has open (SQLite compares the two).
bool sigueEnSuSitio(sqlite3* h)
{
    int movido = 1;
    return sqlite3_file_control(h, "main", SQLITE_FCNTL_HAS_MOVED, &movido) == SQLITE_OK && !movido;
}

// The file the handle has open, as its path names it: the path is read first and SQLite then
// confirms it still names the open file, so a file renamed over it in between is not taken for
// it. None when the path names another file by now, or none at all.
std::optional<Identidad> identidadAbierta(sqlite3* h, const QString& path)
{
    const std::optional<Identidad> identidad = identidadDe(path);
    return identidad && sigueEnSuSitio(h) ? identidad : std::nullopt;
}

// What opening a file gave: the checked handle, or why there is none.
struct Apertura {
    sqlite3* h = nullptr;
    std::optional<Identidad> identidad; // the file the handle opened
    bool soloLectura = false;
    Fallo fallo = Fallo::Ninguno;
    QString motivo;
};

// The checks on a file just opened: readable, sound pages, the program's schema; then an older
// schema is brought up to date, and a file that cannot be written is opened again read-only.
void comprobarYActualizar(Apertura& a, const QString& path, int esperaMs)
{
    // The first read of the file: a locked, foreign or damaged file fails here.
    const int version = versionDe(a.h);
    if (version > versionDelPrograma())
        throw Rechazo{Fallo::MasNueva, motivoRechazoEsquema(a.h)};
    // A schema of another making is told as such before the pages are checked: a rule of its own
    // on a column would have the check report the rows it rejects as damage.
    if (const QString motivo = motivoRechazoEsquema(a.h); !motivo.isEmpty())
        throw Rechazo{Fallo::Ajena, motivo};
    // Every page is checked, unless the file is as the program left it after such a check. The
    // header has been read by now, so a journal left by a crash has been rolled back into the
    // file, which then no longer counts as left so.
    if (!comoLoDejoElPrograma(path)) {
        const QVariant revision = directo::valor(a.h, "PRAGMA quick_check");
        if (revision.toString() != QLatin1String("ok"))
            throw Rechazo{Fallo::Danada,
                          QStringLiteral("La base de datos está dañada (%1). Restaure una copia "
                                         "de seguridad.")
                              .arg(revision.toString())};
    }
    try {
        if (version < versionDelPrograma())
            actualizar(a.h);
        else
            sondearEscritura(a.h);
    } catch (const Error& e) {
        if (!esNoEscribible(e))
            throw;
        // Everything can still be read: open it read-only, so every write fails plainly as
        // read-only, and keep the work tables in memory.
        sqlite3_close_v2(a.h);
        a.h = nullptr;
        a.h = abrirArchivo(path, true, esperaMs);
        a.soloLectura = true;
        pasarTablasDeTrabajoAMemoria(a.h);
        completarNutrientes(a.h);
    }
}

// Opens and checks the file. Touches nothing but the file and its own handle, so it may run on
// another thread while the caller goes on.
Apertura abrirYComprobar(const QString& path, int esperaMs)
{
    Apertura a;
    try {
        if (!QFileInfo(path).isFile())
            throw Rechazo{Fallo::Falta,
                          QStringLiteral("No se encuentra el archivo de la base de datos: ") +
                              QDir::toNativeSeparators(path)};
        a.h = abrirArchivo(path, false, esperaMs);
        a.identidad = identidadAbierta(a.h, path);
        comprobarYActualizar(a, path, esperaMs);
        return a;
    } catch (const Rechazo& r) {
        a.fallo = r.fallo;
        a.motivo = r.motivo;
    } catch (const Error& e) {
        a.fallo = falloDe(e);
        a.motivo = a.fallo == Fallo::Ajena
                       ? QStringLiteral("No es una Base de Datos de ORBEL: el archivo no es una "
                                        "base de datos SQLite.")
                       : QString::fromUtf8(e.what());
    }
    sqlite3_close_v2(a.h);
    a.h = nullptr;
    a.soloLectura = false;
    return a;
}

} // namespace

// An opening under way on another thread, and what it was asked.
struct Conexion::AperturaPendiente {
    QString path;
    int esperaMs;
    std::future<Apertura> resultado;

    // Waits for it and closes what it opened: nobody wants the result any more, so neither what
    // it opened nor a failure of it has anywhere to go.
    ~AperturaPendiente()
    {
        try {
            if (resultado.valid())
                sqlite3_close_v2(resultado.get().h);
        } catch (...) {
        }
    }
};

Conexion::Conexion(QObject* parent) : QObject(parent) {}

Conexion::~Conexion()
{
    desconectar();
}

void Conexion::conectarEnSegundoPlano()
{
    if (m_db || m_pendiente)
        return;
    m_pendiente.reset(new AperturaPendiente{
        m_path, m_esperaMs, std::async(std::launch::async, abrirYComprobar, m_path, m_esperaMs)});
}

bool Conexion::conectar()
{
    if (m_db)
        return true;
    Apertura a;
    if (m_pendiente && m_pendiente->path == m_path && m_pendiente->esperaMs == m_esperaMs) {
        a = m_pendiente->resultado.get();
        m_pendiente.reset();
    } else {
        m_pendiente.reset(); // asked for another file or another wait: opened again below
        a = abrirYComprobar(m_path, m_esperaMs);
    }
    m_db = a.h;
    m_identidad = a.identidad;
    m_soloLectura = a.soloLectura;
    m_fallo = a.fallo;
    m_lastError = a.motivo;
    m_versionDeDatos = m_db ? versionDeDatos(m_db) : -1;
    if (m_db)
        cargarNombresPais();
    return m_db != nullptr;
}

void Conexion::cargarNombresPais()
{
    // Registered here, on the thread that runs the statements, over names that live as long as
    // the connection object: a restore reopens the file and reads them again.
    if (!m_nombresPais)
        m_nombresPais = std::make_unique<NombresPais>();
    try {
        registrarNombrePais(m_db, m_nombresPais.get());
        m_nombresPais->cargar(m_db);
    } catch (...) {
        cerrar();
        throw;
    }
}

QString Conexion::pais() const
{
    return m_nombresPais ? m_nombresPais->pais() : paisPorDefecto();
}

void Conexion::elegirPais(const QString& codigo)
{
    ajustes::guardar(*this, clavePais(), codigo);
    m_nombresPais->cargar(handle());
}

void Conexion::desconectar()
{
    cerrar();
}

void Conexion::cerrar()
{
    m_pendiente.reset();
    olvidarSentencias();
    // Only a file no other connection wrote while this one had it open, and still the one the path
    // names: this one checked (or knew) what it opened, not what another wrote or what was renamed
    // over it meanwhile.
    const std::optional<Identidad> identidad = std::exchange(m_identidad, std::nullopt);
    bool recordar = m_db && !m_soloLectura && m_versionDeDatos >= 0 &&
                    versionDeDatos(m_db) == m_versionDeDatos && identidad &&
                    identidadAbierta(m_db, m_path) == identidad;
    m_soloLectura = false;
    if (m_db) {
        // A statement still held elsewhere keeps the file open: it is closed when that goes, and
        // the file is not taken as closed cleanly.
        if (sqlite3_close(m_db) != SQLITE_OK) {
            sqlite3_close_v2(m_db);
            recordar = false;
        }
        m_db = nullptr;
    }
    // A file checked (or known) when opened, now closed cleanly: the next opening may trust it.
    if (recordar)
        recordarComoLoDejo(m_path, *identidad);
}

void Conexion::olvidarSentencias()
{
    for (sqlite3_stmt* st : std::as_const(m_sentencias))
        sqlite3_finalize(st);
    m_sentencias.clear();
    m_ordenSentencias.clear();
}

bool Conexion::reconnect()
{
    desconectar();
    const bool ok = conectar();
    if (ok)
        emit reconnected();
    return ok;
}

sqlite3* Conexion::handle() const
{
    if (!m_db)
        throw Error("No hay conexión con la Base de Datos");
    return m_db;
}

bool Conexion::tieneColumna(const char* tabla, const char* columna) const
{
    return m_db && sqlite3_table_column_metadata(m_db, "main", tabla, columna, nullptr, nullptr,
                                                 nullptr, nullptr, nullptr) == SQLITE_OK;
}

Conexion::Sentencia Conexion::preparar(const QByteArray& sql)
{
    sqlite3* h = handle();
    if (sqlite3_stmt* st = m_sentencias.value(sql); st && !sqlite3_stmt_busy(st))
        return Sentencia(st, false);
    sqlite3_stmt* st = nullptr;
    const char* resto = nullptr;
    const int rc = sqlite3_prepare_v3(h, sql.constData(), int(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &st, &resto);
    if (rc != SQLITE_OK)
        fallar(rc);
    if (!st)
        throw Error("Sentencia SQL vacía");
    // Only the first statement of a text runs: a second one would be silently ignored.
    for (; resto && *resto; ++resto) {
        if (!QChar::isSpace(uchar(*resto)) && *resto != ';') {
            sqlite3_finalize(st);
            throw Error(QStringLiteral("Más de una sentencia en un mismo texto: %1")
                            .arg(QString::fromUtf8(sql))
                            .toStdString());
        }
    }
    if (m_sentencias.contains(sql))
        return Sentencia(st, true); // the kept one is in use: this one is for this use only
    if (m_sentencias.size() >= kMaxSentencias) {
        const QByteArray vieja = m_ordenSentencias.takeFirst();
        if (sqlite3_stmt_busy(m_sentencias.value(vieja)))
            m_ordenSentencias.append(vieja); // in use now: it goes another time
        else
            sqlite3_finalize(m_sentencias.take(vieja));
    }
    m_sentencias.insert(sql, st);
    m_ordenSentencias.append(sql);
    return Sentencia(st, false);
}

int Conexion::primerPaso(sqlite3_stmt* st)
{
    if (const int codigo = pruebas::detalle::contarSentencia())
        throw Error::deSqlite(codigo, QString::fromUtf8(sqlite3_errstr(codigo)));
    return sqlite3_step(st);
}

void Conexion::fallar(int codigo) const
{
    throw Error::deSqlite(m_db, codigo);
}

void Conexion::exec(const QString& sql)
{
    Sentencia s = preparar(sql.toUtf8());
    int rc = primerPaso(s.get());
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(s.get());
    if (rc != SQLITE_DONE)
        fallar(rc);
}

// ---- Transaccion --------------------------------------------------------------------------------

Transaccion::Transaccion(Conexion& c)
    // A save takes the write lock at once, so it waits for another program's lock like any
    // statement. On a read-only file only the work tables (in memory) can be written, which a
    // plain transaction allows. Its statements go through the connection, which waits for locks.
    : m_transaccion(c.handle(),
                    c.soloLectura() ? directo::Transaccion::Diferida
                                    : directo::Transaccion::Escritura,
                    [&c](const char* sql) { c.exec(QString::fromUtf8(sql)); })
{
}

} // namespace db
