#include "app/programa.h"

#include "database/esquema.h"
#include "photos/sin_foto.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <stdexcept>

namespace app
{

namespace
{

QString g_carpeta;

[[noreturn]] void fallar(const QString& texto)
{
    throw std::runtime_error(texto.toStdString());
}

// Built beside its final name and renamed into place, so a start cut short never leaves a
// half-made database that the next start would take for the user's own.
void crearBaseEntregada(const QString& destino)
{
    const QString nueva = destino + QStringLiteral(".nueva");
    // A start cut short may have left the file and its journal, which SQLite would otherwise
    // replay into the new file.
    for (const char* resto : {"", "-journal", "-wal", "-shm"})
        QFile::remove(nueva + QLatin1String(resto));
    db::crearBaseDeDatos(nueva, db::Contenido::ConCatalogo);
    if (!QFile::rename(nueva, destino)) {
        QFile::remove(nueva);
        fallar(QStringLiteral("No se pudo crear la Base de Datos %1").arg(destino));
    }
}

// The default pictures are drawn at four times their 100 × 100 design, so that the picture boxes
// (up to 200 pixels) show them sharp on screens of twice the usual density.
void crearFotoPorDefecto(const QString& ruta)
{
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly) ||
        !fotos::imagenSinFoto(QSize(100, 100), 4).save(&archivo, "JPG", 90) || !archivo.commit())
        fallar(QStringLiteral("No se pudo crear la imagen %1").arg(ruta));
}

} // namespace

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

QString archivoCandado(const QString& carpeta)
{
    return QDir(carpeta).filePath(QStringLiteral("db/orbel.lock"));
}

QString carpetaDatosUsuario()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

CarpetaElegida elegirCarpeta(const QString& pedida, const QString& junto,
                             const QString& datosUsuario)
{
    if (!pedida.isEmpty())
        return {QDir(pedida).absolutePath(), CarpetaElegida::Pedida};
    const QFileInfo db(QDir(junto).filePath(QStringLiteral("db")));
    if (db.isDir() && db.isWritable())
        return {junto, CarpetaElegida::JuntoAlPrograma};
    return {datosUsuario, CarpetaElegida::DatosDelUsuario};
}

CarpetaElegida elegirCarpeta(const QString& pedida)
{
    return elegirCarpeta(pedida, QCoreApplication::applicationDirPath(), carpetaDatosUsuario());
}

void prepararCarpeta(const QString& carpeta)
{
    const QDir dir(carpeta);
    for (const char* sub : {"db", "pics"}) {
        if (!dir.mkpath(QLatin1String(sub)))
            fallar(QStringLiteral("No se pudo crear la carpeta %1")
                       .arg(dir.filePath(QLatin1String(sub))));
    }
    const QString base = dir.filePath(QStringLiteral("db/dbase.sqlite"));
    if (!QFileInfo::exists(base))
        crearBaseEntregada(base);
    for (const char* foto : {"pics/sin_foto.jpg", "pics/sin_foto_rec.jpg"}) {
        const QString ruta = dir.filePath(QLatin1String(foto));
        if (!QFileInfo::exists(ruta))
            crearFotoPorDefecto(ruta);
    }
}

} // namespace app
