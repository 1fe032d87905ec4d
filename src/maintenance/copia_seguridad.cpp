#include "maintenance/copia_seguridad.h"

#include "database/esquema.h"

#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>
#include <filesystem>
#include <sqlite3.h>

namespace copia
{

namespace
{

// Pause between two attempts while the source or the destination is busy.
constexpr int kPausaMs = 100;

QString mensajeDe(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

std::filesystem::path rutaDe(const QString& archivo)
{
    return std::filesystem::path(archivo.toStdU16String());
}

// The first column of every row of a statement without parameters into `filas`; the reason, in
// the user's words, when the file cannot be read.
QString leerColumna(sqlite3* db, const char* sql, QStringList& filas)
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
    const QString detalle = mensajeDe(db);
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        return QStringLiteral("No es una Base de Datos SQLite: ") + detalle;
    case SQLITE_CORRUPT:
        return QStringLiteral("La copia está dañada: ") + detalle;
    default:
        return QStringLiteral("No se pudo leer el archivo: ") + detalle;
    }
}

bool ocupado(int rc)
{
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// Copies every page of the source's "main" database into the destination's, `paginas` pages per
// step (-1: all in one), waiting only while either side is busy.
Resultado copiarPaginas(sqlite3* origen, sqlite3* destino, int paginas, const Progreso& progreso,
                        int esperaMaximaMs)
{
    sqlite3_backup* copia = sqlite3_backup_init(destino, "main", origen, "main");
    if (!copia)
        return {mensajeDe(destino)};
    int rc = SQLITE_OK;
    int esperado = 0;
    do {
        rc = sqlite3_backup_step(copia, paginas);
        if (ocupado(rc)) {
            if (esperado >= esperaMaximaMs)
                break;
            sqlite3_sleep(kPausaMs);
            esperado += kPausaMs;
            continue;
        }
        esperado = 0;
        if (progreso && (rc == SQLITE_OK || rc == SQLITE_DONE)) {
            const int total = sqlite3_backup_pagecount(copia);
            progreso(total - sqlite3_backup_remaining(copia), total);
        }
    } while (rc == SQLITE_OK || ocupado(rc));
    const int fin = sqlite3_backup_finish(copia);
    if (rc == SQLITE_DONE && fin == SQLITE_OK)
        return {};
    return {fin != SQLITE_OK ? mensajeDe(destino) : QString::fromUtf8(sqlite3_errstr(rc))};
}

bool mismoArchivo(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Why the database open on `db` is not a sound database of this program, or empty: its pages
// first, then its schema, which must be exactly the program's own for its version.
QString motivoRechazoDe(sqlite3* db)
{
    QStringList informe;
    if (QString motivo = leerColumna(db, "PRAGMA integrity_check", informe); !motivo.isEmpty())
        return motivo;
    if (informe != QStringList{QStringLiteral("ok")})
        return QStringLiteral("La copia está dañada: ") + informe.value(0);
    return db::motivoRechazoEsquema(db);
}

// Opens an existing, non-empty file read-only; the reason when it cannot be.
QString abrirSoloLectura(const QString& archivo, ConexionDirecta& c)
{
    const QFileInfo info(archivo);
    if (!info.isFile())
        return QStringLiteral("El archivo no existe.");
    if (info.size() == 0)
        return QStringLiteral("El archivo está vacío.");
    if (!c.abrir(archivo, SQLITE_OPEN_READONLY))
        return QStringLiteral("No se pudo abrir el archivo: ") + c.ultimoError();
    return {};
}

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

Resultado respaldar(sqlite3* origen, const QString& destino, const Progreso& progreso,
                    const Ajustes& ajustes)
{
    const QFileInfo final(destino);
    QTemporaryFile temporal(final.absolutePath() + QStringLiteral("/") + final.completeBaseName() +
                            QStringLiteral("_XXXXXX.tmp"));
    if (!temporal.open())
        return {temporal.errorString()};
    temporal.close();

    ConexionDirecta copia;
    if (!copia.abrir(temporal.fileName(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
        return {copia.ultimoError()};
    const Resultado r = copiarPaginas(origen, copia.handle(), ajustes.paginasPorPaso, progreso,
                                      ajustes.esperaMaximaMs);
    copia.cerrar();
    if (!r.ok())
        return r;

    std::error_code ec;
    std::filesystem::rename(rutaDe(temporal.fileName()), rutaDe(destino), ec);
    if (ec)
        return {QString::fromStdString(ec.message()) + QStringLiteral(": ") + destino};
    temporal.setAutoRemove(false);
    return {};
}

QString motivoRechazo(const QString& archivo)
{
    ConexionDirecta c;
    const QString motivo = abrirSoloLectura(archivo, c);
    return motivo.isEmpty() ? motivoRechazoDe(c.handle()) : motivo;
}

Resultado restaurar(const QString& archivo, sqlite3* destino, const Ajustes& ajustes)
{
    if (mismoArchivo(archivo, QString::fromUtf8(sqlite3_db_filename(destino, "main"))))
        return {QStringLiteral("El archivo elegido es la Base de Datos en uso.")};
    ConexionDirecta origen;
    if (const QString motivo = abrirSoloLectura(archivo, origen); !motivo.isEmpty())
        return {motivo};
    // One read transaction for the check and the copy, so what is copied is what was checked.
    if (sqlite3_exec(origen.handle(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return {mensajeDe(origen.handle())};
    const QString motivo = motivoRechazoDe(origen.handle());
    const Resultado r =
        motivo.isEmpty() ? copiarPaginas(origen.handle(), destino, -1, {}, ajustes.esperaMaximaMs)
                         : Resultado{motivo};
    sqlite3_exec(origen.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    return r;
}

} // namespace copia
