// Times the online backup of a database of about 200 MB next to a plain file copy, and the check
// a restore makes before copying a file back.
#include "database/esquema.h"
#include "maintenance/copia_seguridad.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sqlite3.h>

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

int paginasDe(const QString& archivo)
{
    copia::ConexionDirecta c;
    c.abrir(archivo, SQLITE_OPEN_READONLY);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(c.handle(), "PRAGMA page_count", -1, &st, nullptr);
    const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
    sqlite3_finalize(st);
    return n;
}

double segundos(const std::function<void()>& tarea)
{
    QElapsedTimer t;
    t.start();
    tarea();
    return t.nsecsElapsed() / 1e9;
}

void respaldo(const QString& origen, const QString& destino, int paginasPorPaso)
{
    copia::ConexionDirecta c;
    c.abrir(origen, SQLITE_OPEN_READWRITE);
    copia::Ajustes ajustes;
    ajustes.paginasPorPaso = paginasPorPaso;
    const copia::Resultado r = copia::respaldar(c.handle(), destino, {}, ajustes);
    if (!r.ok()) {
        std::fprintf(stderr, "backup failed: %s\n", qPrintable(r.error));
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir carpeta;
    const QString base = carpeta.filePath(QStringLiteral("dbase.sqlite"));
    const QString copia = carpeta.filePath(QStringLiteral("BK_bench.sql"));

    const double llenado = segundos([&] { llenar(base); });
    const double mb = QFileInfo(base).size() / 1e6;
    std::printf("database: %.1f MB (built in %.2f s)\n", mb, llenado);

    const double cp = segundos([&] { QProcess::execute(QStringLiteral("cp"), {base, copia}); });
    std::printf("cp                          : %6.3f s\n", cp);
    QFile::remove(copia);
    const double copyFile = segundos([&] {
        std::filesystem::copy_file(base.toStdString(), copia.toStdString(),
                                   std::filesystem::copy_options::overwrite_existing);
    });
    std::printf("std::filesystem::copy_file  : %6.3f s\n", copyFile);

    const copia::Ajustes porDefecto;
    for (const int paginas : {1024, porDefecto.paginasPorPaso, -1}) {
        const double t = segundos([&] { respaldo(base, copia, paginas); });
        std::printf("online backup, %5d pages/step%s: %6.3f s (%.1fx cp)\n", paginas,
                    paginas == porDefecto.paginasPorPaso ? " (program)" : "", t, t / cp);
    }
    std::printf("online backup, 10 pages/step + 100 ms pause: about %.0f s (estimated from "
                "the page count)\n",
                paginasDe(base) / 10 * 0.1);

    const double chequeo = segundos([&] {
        const QString motivo = copia::motivoRechazo(copia);
        if (!motivo.isEmpty())
            std::fprintf(stderr, "check refused the copy: %s\n", qPrintable(motivo));
    });
    std::printf("restore check (tables + integrity_check): %6.3f s\n", chequeo);
    return 0;
}
