#include "app/programa.h"

#include <QCoreApplication>
#include <QDir>

namespace app
{

namespace
{
QString g_carpeta;
}

QString carpetaPrograma()
{
    QString c = g_carpeta.isEmpty() ? QCoreApplication::applicationDirPath() : g_carpeta;
    if (!c.endsWith('/'))
        c += '/';
    return c;
}

void setCarpetaPrograma(const QString& carpeta)
{
    g_carpeta = QDir::cleanPath(carpeta);
}

QString archivoBaseDatos()
{
    return carpetaDb() + QStringLiteral("dbase.sqlite");
}

QString carpetaDb()
{
    return carpetaPrograma() + QStringLiteral("db/");
}

QString carpetaFotos()
{
    return carpetaPrograma() + QStringLiteral("pics/");
}

} // namespace app
