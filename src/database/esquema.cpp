#include "database/esquema.h"

#include "database/conexion.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

// Resources compiled into a static library must be registered by hand before their first use.
static void registrarRecursos()
{
    Q_INIT_RESOURCE(database);
}

namespace db
{

namespace
{

QByteArray resource(const QString& name)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Falta el recurso %1").arg(name).toStdString());
    return f.readAll();
}

void runScript(sqlite3* h, const QByteArray& script)
{
    char* msg = nullptr;
    if (sqlite3_exec(h, script.constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
        const std::string text = msg ? msg : "error";
        sqlite3_free(msg);
        throw Error(text);
    }
}

} // namespace

void crearBaseDeDatos(const QString& path, Contenido contenido)
{
    if (QFileInfo::exists(path))
        throw Error(QStringLiteral("Ya existe %1").arg(path).toStdString());
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        const std::string text = h ? sqlite3_errmsg(h) : "sqlite";
        sqlite3_close(h);
        throw Error(text);
    }
    registrarRecursos();
    try {
        runScript(h, resource(QStringLiteral(":/sql/schema.sql")));
        if (contenido == Contenido::ConCatalogo)
            runScript(h, resource(QStringLiteral(":/sql/catalogo.sql")));
    } catch (...) {
        sqlite3_close(h);
        QFile::remove(path);
        throw;
    }
    sqlite3_close(h);
}

} // namespace db
