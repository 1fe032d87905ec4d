#include "maintenance/copia_seguridad.h"

#include "database/directo.h"
#include "database/esquema.h"
#include "database/fallos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

namespace copia
{

namespace
{

// How long SQLite goes on trying while another program holds the database locked, before the
// caller hears of the wait; and the breath between two such pauses.
constexpr int kPausaMs = 100;
constexpr int kRespiroMs = 5;
// The most a copy reads at once, whatever the pages per step.
constexpr int kBytesMaximosPorPaso = 16 * 1024 * 1024;

// Every temporary file of a copy begins so, which is how what a killed copy left is found.
const QString kPrefijoTemporal = QStringLiteral("copia_en_curso_");

const QString kPrefijoCopiaPrevia = QStringLiteral("ANTES_DE_RESTAURAR_");

// The files SQLite may create beside a database it opens.
const QStringList kSufijosDiario = {QStringLiteral("-journal"), QStringLiteral("-wal"),
                                    QStringLiteral("-shm")};

QString mensajeDe(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

QString rutaDe(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_db_filename(db, "main"));
}

Resultado fallida(const QString& error, const QString& detalle = {})
{
    return {Fin::Fallida, error, {}, detalle};
}

// A failure of SQLite said in the user's words, with SQLite's own text as the detail.
Resultado motivoDeFallo(int rc, sqlite3* db)
{
    const QString detalle = db ? mensajeDe(db) : QString::fromUtf8(sqlite3_errstr(rc));
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        return fallida(QStringLiteral("No es una Base de Datos SQLite."), detalle);
    case SQLITE_CORRUPT:
        return fallida(QStringLiteral("La copia está dañada."), detalle);
    case SQLITE_READONLY:
        return fallida(QStringLiteral("No se puede escribir en la Base de Datos."), detalle);
    case SQLITE_FULL:
        return fallida(QStringLiteral("El disco está lleno. Libere espacio y vuelva a "
                                      "intentarlo."),
                       detalle);
    default:
        return fallida(QStringLiteral("No se pudo leer el archivo."), detalle);
    }
}

// A failed write of a copy into `carpeta`, from the system's error number.
Resultado falloDeEscritura(int error, const QString& carpeta)
{
    const QString donde = QDir::toNativeSeparators(carpeta);
    const QString detalle = QString::fromLocal8Bit(std::strerror(error));
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return fallida(QStringLiteral("El disco está lleno: la copia no cabe en %1. Libere "
                                      "espacio y vuelva a intentarlo.")
                           .arg(donde),
                       detalle);
    case EFBIG:
        return fallida(
            QStringLiteral("La copia es más grande de lo que admite el disco de %1.").arg(donde),
            detalle);
    case EIO:
        return fallida(QStringLiteral("Error del disco al escribir la copia en %1.").arg(donde),
                       detalle);
    default:
        return fallida(QStringLiteral("No se pudo escribir la copia en %1.").arg(donde), detalle);
    }
}

// Writes all the bytes at the file's position; the system's error number when it cannot.
int escribirTodo(QFile& f, const char* datos, qint64 bytes)
{
    while (bytes > 0) {
        const ssize_t n = ::write(f.handle(), datos, static_cast<size_t>(bytes));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        datos += n;
        bytes -= n;
    }
    return 0;
}

// The first column of every row of a statement without parameters into `filas`; the reason, in
// the user's words, when the file cannot be read.
Resultado leerColumna(sqlite3* db, const char* sql, QStringList& filas)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            filas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    if (rc == SQLITE_OK || rc == SQLITE_DONE)
        return {};
    return motivoDeFallo(rc, db);
}

// The first value a statement reads, as text; empty when it reads nothing.
QString valorDe(sqlite3* db, const char* sql)
{
    QStringList filas;
    leerColumna(db, sql, filas);
    return filas.value(0);
}

bool ocupado(int rc)
{
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// Tells the caller; false when it gives the copy up.
bool avisar(const Progreso& progreso, const Avance& avance)
{
    return !progreso || progreso(avance);
}

// Waiting for another program's lock. Within each pause SQLite itself tries again every few
// milliseconds (a program that commits continuously leaves only short gaps between its
// commits); between pauses the caller hears of the wait and may give it up.
class Espera
{
public:
    explicit Espera(std::initializer_list<sqlite3*> conexiones) : m_conexiones(conexiones)
    {
        for (sqlite3* db : m_conexiones)
            sqlite3_busy_timeout(db, kPausaMs);
    }
    ~Espera()
    {
        for (sqlite3* db : m_conexiones)
            sqlite3_busy_timeout(db, 0);
    }
    Espera(const Espera&) = delete;
    Espera& operator=(const Espera&) = delete;

    // After an attempt that found the database busy: false when the copy must give up, because
    // the wait ran out or the caller gave it up.
    bool seguir(const Progreso& progreso, Avance avance, const Ajustes& ajustes)
    {
        if (!m_reloj.isValid())
            m_reloj.start();
        avance.esperando = true;
        if (m_reloj.elapsed() >= ajustes.esperaMaximaMs || !avisar(progreso, avance))
            return false;
        // SQLite answers at once, without pausing, when waiting could not help it.
        sqlite3_sleep(kRespiroMs);
        return true;
    }
    // The database answered: a later wait starts from nothing.
    void reiniciar() { m_reloj.invalidate(); }

private:
    QList<sqlite3*> m_conexiones;
    QElapsedTimer m_reloj;
};

// A read transaction held while this lives. In rollback-journal mode no other program can change
// the file meanwhile; in WAL mode the connection goes on reading the state it began with. Either
// way a copy made inside it is one consistent state, and finishes however much others write.
class Lectura
{
public:
    explicit Lectura(sqlite3* db) : m_db(db) {}

    Resultado comenzar(const Progreso& progreso, const Ajustes& ajustes)
    {
        try {
            m_transaccion.emplace(m_db, db::directo::Transaccion::Diferida);
        } catch (const std::exception&) {
            return fallida(QStringLiteral("No se pudo leer la Base de Datos."), mensajeDe(m_db));
        }
        Espera espera{m_db};
        for (;;) {
            // BEGIN takes no lock; the first read does.
            const int rc =
                sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK)
                return {};
            if (!ocupado(rc))
                return motivoDeFallo(rc, m_db);
            if (!espera.seguir(progreso, {}, ajustes))
                return {Fin::EnUso, {}, {}};
        }
    }

private:
    sqlite3* m_db;
    std::optional<db::directo::Transaccion> m_transaccion;
};

// The journal files that opening a database may create beside it: those that were not there
// before are removed when this goes (after the connection that made them closed).
class RastroDeDiario
{
public:
    explicit RastroDeDiario(const QString& archivo)
    {
        for (const QString& sufijo : kSufijosDiario)
            if (!QFileInfo::exists(archivo + sufijo))
                m_nuevos << archivo + sufijo;
    }
    ~RastroDeDiario()
    {
        for (const QString& f : m_nuevos)
            QFile::remove(f);
    }
    RastroDeDiario(const RastroDeDiario&) = delete;
    RastroDeDiario& operator=(const RastroDeDiario&) = delete;

private:
    QStringList m_nuevos;
};

// Starts writing a block of the file to the disk at once, without waiting: the copy reaches the
// disk while it is still being read, and the final flush has little left to wait for.
void adelantarEscritura(QFile& f, qint64 desde, qint64 bytes)
{
#ifdef __linux__
    f.flush();
    ::sync_file_range(f.handle(), desde, bytes, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(f);
    Q_UNUSED(desde);
    Q_UNUSED(bytes);
#endif
}

// Flushes a file or a folder (a renamed file's new name) to the disk; the system's error number
// when it cannot.
int sincronizar(const QString& ruta)
{
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

// Copies every page of the source's "main" database into the destination's with SQLite's online
// backup, `paginas` pages per step (-1: all in one), waiting while another program holds either.
Resultado copiarPaginas(sqlite3* origen, sqlite3* destino, int paginas, const Progreso& progreso,
                        const Ajustes& ajustes)
{
    sqlite3_backup* copia = sqlite3_backup_init(destino, "main", origen, "main");
    if (!copia)
        return motivoDeFallo(sqlite3_errcode(destino), destino);
    Resultado r;
    Avance avance;
    int rc = SQLITE_OK;
    Espera espera{origen, destino};
    for (;;) {
        rc = sqlite3_backup_step(copia, paginas);
        if (ocupado(rc)) {
            if (!espera.seguir(progreso, avance, ajustes)) {
                r.fin = Fin::EnUso;
                break;
            }
            continue;
        }
        if (rc != SQLITE_OK && rc != SQLITE_DONE)
            break;
        espera.reiniciar();
        avance.total = sqlite3_backup_pagecount(copia);
        avance.copiadas = avance.total - sqlite3_backup_remaining(copia);
        const bool seguir = avisar(progreso, avance);
        if (rc == SQLITE_DONE)
            break;
        if (!seguir) {
            r.fin = Fin::Cancelada;
            break;
        }
    }
    const int fin = sqlite3_backup_finish(copia);
    if (r.fin != Fin::Hecha)
        return r;
    if (rc == SQLITE_DONE && fin == SQLITE_OK)
        return r;
    return motivoDeFallo(fin != SQLITE_OK ? fin : rc, fin != SQLITE_OK ? destino : nullptr);
}

// A WAL database through the online backup, inside the reader's snapshot. The copy is written
// once and thrown away whole when interrupted, so it needs no journal of its own.
Resultado copiarEnLinea(sqlite3* origen, const QString& destino, const Progreso& progreso,
                        const Ajustes& ajustes)
{
    ConexionDirecta copia;
    if (!copia.abrir(destino, SQLITE_OPEN_READWRITE))
        return fallida(QStringLiteral("No se pudo abrir la copia."), copia.ultimoError());
    sqlite3_exec(copia.handle(), "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr,
                 nullptr, nullptr);
    const Resultado r =
        copiarPaginas(origen, copia.handle(), ajustes.paginasPorPaso, progreso, ajustes);
    if (!r.ok())
        return r;
    // The source's header says WAL, and the copy took it over: made an ordinary file again, the
    // copy never starts a WAL beside itself, nor beside a database it is restored into.
    if (valorDe(copia.handle(), "PRAGMA journal_mode=DELETE") != QLatin1String("delete"))
        return fallida(QStringLiteral("No se pudo completar la copia."), mensajeDe(copia.handle()));
    return r;
}

// A rollback-journal database, read from its own file while the reader's lock keeps every writer
// out: the same bytes the online backup would copy one page at a time, at the speed of a file
// copy. The file is read through the connection's own handle, because opening and closing
// another descriptor of it would drop the connection's locks.
Resultado copiarArchivo(sqlite3* origen, QFile& destino, const Progreso& progreso,
                        const Ajustes& ajustes)
{
    sqlite3_file* archivo = nullptr;
    if (sqlite3_file_control(origen, "main", SQLITE_FCNTL_FILE_POINTER, &archivo) != SQLITE_OK ||
        !archivo || !archivo->pMethods)
        return fallida(QStringLiteral("No se pudo leer la Base de Datos."));
    QStringList paginasYTamano;
    for (const char* sql : {"PRAGMA page_count", "PRAGMA page_size"})
        if (Resultado r = leerColumna(origen, sql, paginasYTamano); !r.ok())
            return r;
    const int paginas = paginasYTamano.value(0).toInt();
    const int tamPagina = paginasYTamano.value(1).toInt();
    if (tamPagina <= 0)
        return fallida(QStringLiteral("No se pudo leer la Base de Datos."));
    const int porPaso =
        std::clamp(ajustes.paginasPorPaso, 1, std::max(1, kBytesMaximosPorPaso / tamPagina));
    std::vector<char> bloque(static_cast<size_t>(porPaso) * tamPagina);
    for (int hechas = 0; hechas < paginas;) {
        const int n = std::min(porPaso, paginas - hechas);
        const int bytes = n * tamPagina;
        const int rc = archivo->pMethods->xRead(archivo, bloque.data(), bytes,
                                                static_cast<sqlite3_int64>(hechas) * tamPagina);
        if (rc != SQLITE_OK)
            return motivoDeFallo(rc, nullptr);
        if (const int error = escribirTodo(destino, bloque.data(), bytes))
            return falloDeEscritura(error, QFileInfo(destino.fileName()).path());
        adelantarEscritura(destino, static_cast<qint64>(hechas) * tamPagina, bytes);
        hechas += n;
        if (!avisar(progreso, {hechas, paginas, false}))
            return {Fin::Cancelada, {}, {}};
    }
    return Resultado{};
}

// Copies the "main" database of `origen`, as one consistent state, into a new temporary file of
// the folder, flushed to the disk. The file goes with `temporal` unless it is kept.
Resultado copiarATemporal(sqlite3* origen, const QString& carpeta, const Progreso& progreso,
                          const Ajustes& ajustes, std::unique_ptr<QTemporaryFile>& temporal)
{
    Lectura lectura(origen);
    if (Resultado r = lectura.comenzar(progreso, ajustes); !r.ok())
        return r;
    temporal = std::make_unique<QTemporaryFile>(
        QDir(carpeta).filePath(kPrefijoTemporal + QStringLiteral("XXXXXX.tmp")));
    if (!temporal->open())
        return fallida(QStringLiteral("No se pudo crear la copia en %1.")
                           .arg(QDir::toNativeSeparators(carpeta)),
                       temporal->errorString());
    // Whoever may read the database may read its copy, as with a copy made by hand.
    temporal->setPermissions(QFileInfo(rutaDe(origen)).permissions());
    Resultado r;
    if (valorDe(origen, "PRAGMA journal_mode") == QLatin1String("wal")) {
        temporal->close();
        r = copiarEnLinea(origen, temporal->fileName(), progreso, ajustes);
    } else {
        r = copiarArchivo(origen, *temporal, progreso, ajustes);
        temporal->close();
    }
    if (r.ok()) {
        if (const int error = sincronizar(temporal->fileName()))
            return falloDeEscritura(error, carpeta);
    }
    return r;
}

// Gives the complete temporary copy its name in the folder, or the first free one with a
// number: the rename never replaces an existing file, even one that appears meanwhile.
Resultado nombrar(QTemporaryFile& temporal, const QString& carpeta, const QString& nombre)
{
    const QFileInfo info(nombre);
    const QDir dir(carpeta);
    for (int n = 1; n < 1000; ++n) {
        const QString candidato = dir.filePath(n == 1 ? nombre
                                                      : QStringLiteral("%1_%2.%3")
                                                            .arg(info.completeBaseName())
                                                            .arg(n)
                                                            .arg(info.suffix()));
        if (QFileInfo::exists(candidato))
            continue;
        if (QFile::rename(temporal.fileName(), candidato)) {
            temporal.setAutoRemove(false);
            sincronizar(carpeta);
            return {Fin::Hecha, {}, candidato};
        }
        if (!QFileInfo::exists(candidato))
            return fallida(QStringLiteral("No se pudo guardar la copia como ") + candidato);
    }
    return fallida(QStringLiteral("No queda un nombre libre para la copia en ") + carpeta);
}

bool mismoArchivo(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Why the database open on `db` is not a sound database of this program, or empty: its pages
// first, then its schema, which must be exactly the program's own for its version.
Resultado rechazoDe(sqlite3* db)
{
    QStringList informe;
    if (Resultado r = leerColumna(db, "PRAGMA integrity_check", informe); !r.ok())
        return r;
    if (informe != QStringList{QStringLiteral("ok")})
        return fallida(QStringLiteral("La copia está dañada."), informe.join(QLatin1Char('\n')));
    const QString motivo = db::motivoRechazoEsquema(db);
    return motivo.isEmpty() ? Resultado{} : fallida(motivo);
}

// Opens an existing, non-empty file read-only (or, for a copy of the program's own, writable);
// the reason when it cannot be. Only a regular file is opened: reading a pipe or a device would
// never end, or never begin.
Resultado abrirSoloLectura(const QString& archivo, ConexionDirecta& c, bool escribible = false)
{
    const QFileInfo info(archivo);
    if (!info.exists())
        return fallida(QStringLiteral("El archivo no existe."));
    if (!info.isFile())
        return fallida(QStringLiteral("%1 no es un archivo de Copia de Seguridad, sino una "
                                      "carpeta, un dispositivo o una tubería.")
                           .arg(QDir::toNativeSeparators(archivo)));
    if (info.size() == 0)
        return fallida(QStringLiteral("El archivo está vacío."));
    if (!c.abrir(archivo, escribible ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY))
        return fallida(QStringLiteral("No se pudo abrir el archivo."), c.ultimoError());
    return {};
}

// A chosen file with a journal beside it, left by a program that did not finish writing: the file
// alone is not what that program last committed, and only a connection that may write can bring
// it back to that. So the file and its journals are copied into the folder, where SQLite does it
// on the copy, and the chosen files stay as they were. Everything goes with this object, and a
// killed copy leaves only names that limpiarRestos() removes.
class ConDiario
{
public:
    ConDiario() = default;
    ~ConDiario()
    {
        for (const QString& sufijo : kSufijosDiario)
            if (m_copia)
                QFile::remove(m_copia->fileName() + sufijo);
    }
    ConDiario(const ConDiario&) = delete;
    ConDiario& operator=(const ConDiario&) = delete;

    // Nothing to do when the file has no journal beside it.
    Resultado preparar(const QString& archivo, const QString& carpeta)
    {
        const QStringList diarios = {QStringLiteral("-journal"), QStringLiteral("-wal")};
        if (std::none_of(diarios.begin(), diarios.end(),
                         [&](const QString& s) { return QFileInfo(archivo + s).size() > 0; }))
            return {};
        if (!QFileInfo(archivo).isFile())
            return {};
        m_copia = std::make_unique<QTemporaryFile>(
            QDir(carpeta).filePath(kPrefijoTemporal + QStringLiteral("XXXXXX.tmp")));
        if (!m_copia->open())
            return fallida(QStringLiteral("No se pudo crear la copia en %1.")
                               .arg(QDir::toNativeSeparators(carpeta)),
                           m_copia->errorString());
        if (Resultado r = copiarBytes(archivo, *m_copia); !r.ok())
            return r;
        m_copia->close();
        for (const QString& sufijo : diarios) {
            if (!QFileInfo::exists(archivo + sufijo))
                continue;
            QFile diario(ruta() + sufijo);
            if (!diario.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return fallida(QStringLiteral("No se pudo crear la copia en %1.")
                                   .arg(QDir::toNativeSeparators(carpeta)),
                               diario.errorString());
            if (Resultado r = copiarBytes(archivo + sufijo, diario); !r.ok())
                return r;
        }
        return {};
    }
    bool activo() const { return m_copia != nullptr; }
    QString ruta() const { return m_copia ? m_copia->fileName() : QString(); }

private:
    static Resultado copiarBytes(const QString& desde, QFile& hacia)
    {
        QFile origen(desde);
        if (!origen.open(QIODevice::ReadOnly))
            return fallida(QStringLiteral("No se pudo leer el archivo."), origen.errorString());
        std::vector<char> bloque(1 << 20);
        for (;;) {
            const qint64 n = origen.read(bloque.data(), qint64(bloque.size()));
            if (n < 0)
                return fallida(QStringLiteral("No se pudo leer el archivo."), origen.errorString());
            if (n == 0)
                return {};
            if (const int error = escribirTodo(hacia, bloque.data(), n))
                return falloDeEscritura(error, QFileInfo(hacia.fileName()).path());
        }
    }

    std::unique_ptr<QTemporaryFile> m_copia;
};

} // namespace

bool ConexionDirecta::abrir(const QString& archivo, int flags)
{
    if (m_db)
        return true;
    m_error.clear();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(archivo.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        m_error = db ? mensajeDe(db) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        return false;
    }
    m_db = db;
    return true;
}

void ConexionDirecta::cerrar()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

QString nombreCopia(const QDateTime& cuando)
{
    return QStringLiteral("BK_") + cuando.toString(QStringLiteral("yyyyMMdd_HHmm")) +
           QStringLiteral(".sql");
}

QString nombreCopiaPrevia(const QDateTime& cuando)
{
    return kPrefijoCopiaPrevia + cuando.toString(QStringLiteral("yyyyMMdd_HHmmss")) +
           QStringLiteral(".sql");
}

QDateTime fechaDeCopia(const QString& archivo)
{
    static const QRegularExpression kNombreConFecha(
        QStringLiteral("^(?:BK|ANTES_DE_RESTAURAR)_(\\d{8}_\\d{4}(?:\\d{2})?)"));
    const QFileInfo info(archivo);
    const QRegularExpressionMatch m = kNombreConFecha.match(info.fileName());
    if (m.hasMatch()) {
        const QString fecha = m.captured(1);
        const QDateTime d =
            QDateTime::fromString(fecha, fecha.size() == 13 ? QStringLiteral("yyyyMMdd_HHmm")
                                                            : QStringLiteral("yyyyMMdd_HHmmss"));
        if (d.isValid())
            return d;
    }
    return info.lastModified();
}

void limpiarRestos(const QString& carpeta)
{
    QDir dir(carpeta);
    for (const QString& f : dir.entryList({kPrefijoTemporal + QStringLiteral("*")}, QDir::Files))
        dir.remove(f);
}

Resultado leerEnteros(sqlite3* db, const QStringList& sentencias, QList<qint64>& valores,
                      const Progreso& progreso, const Ajustes& ajustes)
{
    Lectura lectura(db);
    if (Resultado r = lectura.comenzar(progreso, ajustes); !r.ok())
        return r;
    valores.clear();
    for (const QString& sql : sentencias) {
        // Statements of the program's own, which its fault injection reaches as it reaches
        // those of the program's connection.
        if (const int codigo = db::pruebas::detalle::contarSentencia())
            return motivoDeFallo(codigo, nullptr);
        QStringList filas;
        if (Resultado r = leerColumna(db, sql.toUtf8().constData(), filas); !r.ok())
            return r;
        valores << filas.value(0).toLongLong();
    }
    return {};
}

void podarCopiasPrevias(const QString& carpeta, const QString& reciente, int guardadas)
{
    QDir dir(carpeta);
    // Their names carry the moment they were made, so the newest sort last.
    QStringList viejas = dir.entryList({kPrefijoCopiaPrevia + QStringLiteral("*.sql")}, QDir::Files,
                                       QDir::Name | QDir::Reversed);
    viejas.removeAll(QFileInfo(reciente).fileName());
    for (qsizetype i = std::max(0, guardadas - 1); i < viejas.size(); ++i)
        dir.remove(viejas.at(i));
}

Resultado respaldar(sqlite3* origen, const QString& carpeta, const QString& nombre,
                    const Progreso& progreso, const Ajustes& ajustes)
{
    std::unique_ptr<QTemporaryFile> temporal;
    const Resultado r = copiarATemporal(origen, carpeta, progreso, ajustes, temporal);
    return r.ok() ? nombrar(*temporal, carpeta, nombre) : r;
}

QString motivoRechazo(const QString& archivo)
{
    const RastroDeDiario rastro(archivo);
    ConexionDirecta c;
    const Resultado abierto = abrirSoloLectura(archivo, c);
    return abierto.ok() ? rechazoDe(c.handle()).error : abierto.error;
}

Preparada::Preparada() = default;
Preparada::~Preparada() = default;

QString Preparada::temporal() const
{
    return m_temporal ? m_temporal->fileName() : QString();
}

Resultado preparar(const QString& archivo, sqlite3* destino, Preparada& preparada,
                   const Progreso& progreso, const Ajustes& ajustes)
{
    return preparar(archivo, rutaDe(destino), preparada, progreso, ajustes);
}

Resultado preparar(const QString& archivo, const QString& base, Preparada& preparada,
                   const Progreso& progreso, const Ajustes& ajustes)
{
    preparada.m_temporal.reset();
    if (mismoArchivo(archivo, base))
        return fallida(QStringLiteral("El archivo elegido es la Base de Datos en uso."));
    std::unique_ptr<QTemporaryFile> temporal;
    const QString carpeta = QFileInfo(base).path();
    {
        ConDiario conDiario;
        if (Resultado r = conDiario.preparar(archivo, carpeta); !r.ok())
            return r;
        const QString fuente = conDiario.activo() ? conDiario.ruta() : archivo;
        const RastroDeDiario rastro(fuente);
        ConexionDirecta origen;
        if (Resultado r = abrirSoloLectura(fuente, origen, conDiario.activo()); !r.ok())
            return r;
        const Resultado r = copiarATemporal(origen.handle(), carpeta, progreso, ajustes, temporal);
        if (!r.ok())
            return r;
    }
    ConexionDirecta copia;
    if (!copia.abrir(temporal->fileName(), SQLITE_OPEN_READONLY))
        return fallida(QStringLiteral("No se pudo abrir la copia."), copia.ultimoError());
    if (Resultado r = rechazoDe(copia.handle()); !r.ok())
        return r;
    preparada.m_archivo = archivo;
    preparada.m_temporal = std::move(temporal);
    return {};
}

QString nombreApartada(const QDateTime& cuando)
{
    return QStringLiteral("DANADA_") + cuando.toString(QStringLiteral("yyyyMMdd_HHmmss")) +
           QStringLiteral(".sqlite");
}

QString copiaSanaMasReciente(const QString& carpeta)
{
    const QDir dir(carpeta);
    QFileInfoList copias = dir.entryInfoList(
        {QStringLiteral("BK_*.sql"), kPrefijoCopiaPrevia + QStringLiteral("*.sql")}, QDir::Files);
    std::stable_sort(copias.begin(), copias.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return fechaDeCopia(a.filePath()) > fechaDeCopia(b.filePath());
    });
    for (const QFileInfo& c : copias)
        if (motivoRechazo(c.filePath()).isEmpty())
            return c.filePath();
    return {};
}

Resultado ponerEnLugar(Preparada& preparada, const QString& base, const QString& apartada)
{
    if (!preparada.m_temporal)
        return fallida(QStringLiteral("La copia a restaurar ya no está disponible."));
    QStringList movidos; // of base, its journal files after it
    const auto devolver = [&] {
        for (const QString& f : movidos)
            QFile::rename(apartada + f.mid(base.size()), f);
    };
    for (const QString& sufijo : QStringList{QString()} + kSufijosDiario) {
        if (!QFileInfo::exists(base + sufijo))
            continue;
        if (!QFile::rename(base + sufijo, apartada + sufijo)) {
            devolver();
            return fallida(QStringLiteral("No se pudo apartar el archivo %1 para poner la copia "
                                          "en su lugar.")
                               .arg(QDir::toNativeSeparators(base + sufijo)));
        }
        movidos << base + sufijo;
    }
    QTemporaryFile& temporal = *preparada.m_temporal;
    if (!movidos.isEmpty())
        temporal.setPermissions(QFileInfo(apartada).permissions());
    if (!QFile::rename(temporal.fileName(), base)) {
        devolver();
        return fallida(QStringLiteral("No se pudo poner la copia en el lugar de %1.")
                           .arg(QDir::toNativeSeparators(base)));
    }
    temporal.setAutoRemove(false);
    preparada.m_temporal.reset();
    sincronizar(QFileInfo(base).path());
    return {Fin::Hecha, {}, movidos.isEmpty() ? QString() : apartada};
}

Resultado restaurar(const Preparada& preparada, sqlite3* destino, const Progreso& progreso,
                    const Ajustes& ajustes)
{
    ConexionDirecta origen;
    if (preparada.temporal().isEmpty() || !origen.abrir(preparada.temporal(), SQLITE_OPEN_READONLY))
        return fallida(QStringLiteral("La copia a restaurar ya no está disponible."));
    return copiarPaginas(origen.handle(), destino, -1, progreso, ajustes);
}

} // namespace copia
