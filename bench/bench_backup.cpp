// A backup of a database of about 200 MB, as the maintenance window makes it, beside `cp` of the
// file followed by `sync` of the copy and its folder: the same bytes, equally on disk. The
// database is measured in its own rollback-journal mode and, for the record, in WAL mode, which
// goes through SQLite's online backup.
#include "comparar.h"
#include "database/esquema.h"
#include "maintenance/copia_seguridad.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <unistd.h>

namespace
{

void ejecutar(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error ? error : "error");
        std::exit(1);
    }
}

// 100,000 foods and enough random blobs to bring the file to about 200 MB, in one transaction.
void llenar(const QString& archivo)
{
    db::crearBaseDeDatos(archivo, db::Contenido::SoloTablas);
    copia::ConexionDirecta c;
    if (!c.abrir(archivo, SQLITE_OPEN_READWRITE))
        std::exit(1);
    ejecutar(c.handle(), "BEGIN");
    ejecutar(c.handle(),
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
             "INSERT INTO alimentos(id_mar, anom, porc, grs, cal, ch, pro) "
             "SELECT 1, 'ALIMENTO ' || i, '1 porción', 100, i % 900, i % 80, i % 40 FROM n");
    ejecutar(c.handle(), "CREATE TABLE relleno(id INTEGER PRIMARY KEY, datos BLOB)");
    ejecutar(c.handle(),
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 48000) "
             "INSERT INTO relleno(datos) SELECT randomblob(4000) FROM n");
    ejecutar(c.handle(), "COMMIT");
}

void correr(const QString& programa, const QStringList& argumentos)
{
    if (QProcess::execute(programa, argumentos) != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(programa));
        std::exit(1);
    }
}

// The program's backup, on a second connection to the live file as the window opens it.
void respaldar(const QString& base, const QString& carpeta)
{
    copia::ConexionDirecta segunda;
    if (!segunda.abrir(base, SQLITE_OPEN_READWRITE))
        std::exit(1);
    const copia::Resultado r =
        copia::respaldar(segunda.handle(), carpeta, QStringLiteral("BK_bench.sql"));
    if (!r.ok()) {
        std::fprintf(stderr, "backup failed: %s\n", qPrintable(r.error));
        std::exit(1);
    }
}

void medir(const QString& medida, const QString& base, const QString& carpeta, int pares)
{
    const QString copiaPrograma = carpeta + QStringLiteral("BK_bench.sql");
    const QString copiaCp = carpeta + QStringLiteral("cp.sql");
    const auto c = bench::comparar([&] { respaldar(base, carpeta); },
                                   [&] {
                                       correr(QStringLiteral("cp"), {base, copiaCp});
                                       correr(QStringLiteral("sync"), {copiaCp, carpeta});
                                   },
                                   pares, bench::Reloj::Pared,
                                   [&] {
                                       QFile::remove(copiaPrograma);
                                       QFile::remove(copiaCp);
                                   });
    bench::informar(medida, c);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int pares = argc > 1 ? std::max(10, std::atoi(argv[1])) : 12;
    QTemporaryDir dir;
    const QString carpeta = dir.path() + QLatin1Char('/');
    const QString base = carpeta + QStringLiteral("dbase.sqlite");
    llenar(base);
    std::printf("base de datos: %.1f MB\n", QFileInfo(base).size() / 1e6);
    bench::informarCarga();

    medir(QStringLiteral("copia de seguridad / cp + sync"), base, carpeta, pares);
    {
        copia::ConexionDirecta c;
        c.abrir(base, SQLITE_OPEN_READWRITE);
        ejecutar(c.handle(), "PRAGMA journal_mode=WAL");
    }
    medir(QStringLiteral("copia de seguridad, base en WAL / cp + sync"), base, carpeta, pares);
    bench::informarCarga();
    return 0;
}
