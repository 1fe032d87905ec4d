#include "app/programa.h"

#include "database/esquema.h"
#include "photos/sin_foto.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <stdexcept>

#include <sys/stat.h>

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

// The program folder beside the program that was passed over, said once for each such folder.
QString avisoDeCarpetaSinUsar(const CarpetaElegida& elegida, QSettings& avisados)
{
    if (elegida.juntoSinUsar.isEmpty())
        return {};
    QStringList avisadas = avisados.value(QStringLiteral("carpetas_sin_usar")).toStringList();
    if (avisadas.contains(elegida.juntoSinUsar))
        return {};
    avisadas << elegida.juntoSinUsar;
    avisados.setValue(QStringLiteral("carpetas_sin_usar"), avisadas);
    const QString junto = QDir::toNativeSeparators(elegida.juntoSinUsar);
    const bool hayDb = QFileInfo(QDir(junto).filePath(QStringLiteral("db"))).exists();
    const QString porque =
        hayDb ? QStringLiteral("en su carpeta db/ no se puede escribir.\rPara trabajar con esos "
                               "datos, permita escribir en %1 o inicie «orbel --carpeta» con una "
                               "copia de la carpeta.")
                    .arg(QDir::toNativeSeparators(QDir(junto).filePath(QStringLiteral("db"))))
              : QStringLiteral("no tiene la carpeta db/.\rSi sus datos están en otra carpeta, "
                               "inicie «orbel --carpeta CARPETA».");
    return QStringLiteral("ORBEL trabaja con los datos de la carpeta del usuario:\r%1\rno con "
                          "los de la carpeta del programa %2, porque %3")
        .arg(QDir::toNativeSeparators(elegida.ruta), junto, porque);
}

// A data folder others may enter, said once: the program leaves the folder's rights as they are.
QString avisoDePermisos(const CarpetaElegida& elegida, QSettings& avisados)
{
    const QFile::Permissions ajenos = QFile::ReadGroup | QFile::ExeGroup | QFile::WriteGroup |
                                      QFile::ReadOther | QFile::ExeOther | QFile::WriteOther;
    if (!(QFileInfo(elegida.ruta).permissions() & ajenos) ||
        avisados.value(QStringLiteral("permisos_avisados")).toBool())
        return {};
    avisados.setValue(QStringLiteral("permisos_avisados"), true);
    return QStringLiteral("Otros usuarios de este equipo pueden entrar en la carpeta de datos:\r"
                          "%1\rGuarda las dietas de sus pacientes, que son datos de salud. Para "
                          "que solo usted pueda leerla, quite los permisos de los demás (chmod "
                          "700 %1).\rEste aviso no se repetirá.")
        .arg(QDir::toNativeSeparators(elegida.ruta));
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
    // An installed program has neither beside it; a program folder has both, unless its db/ was
    // lost or moved.
    const bool carpetaDePrograma =
        db.exists() || QFileInfo(QDir(junto).filePath(QStringLiteral("pics"))).isDir();
    return {datosUsuario, CarpetaElegida::DatosDelUsuario, carpetaDePrograma ? junto : QString()};
}

CarpetaElegida elegirCarpeta(const QString& pedida)
{
    return elegirCarpeta(pedida, QCoreApplication::applicationDirPath(), carpetaDatosUsuario());
}

void crearSoloParaElUsuario()
{
    ::umask(S_IRWXG | S_IRWXO);
}

QStringList avisosDeCarpeta(const CarpetaElegida& elegida)
{
    if (elegida.origen != CarpetaElegida::DatosDelUsuario)
        return {};
    QSettings avisados(QDir(elegida.ruta).filePath(QStringLiteral("avisos.ini")),
                       QSettings::IniFormat);
    QStringList avisos;
    if (const QString aviso = avisoDeCarpetaSinUsar(elegida, avisados); !aviso.isEmpty())
        avisos << aviso;
    if (const QString aviso = avisoDePermisos(elegida, avisados); !aviso.isEmpty())
        avisos << aviso;
    avisados.sync();
    return avisos;
}

QString textoCarpetaEnUso(const CarpetaElegida& elegida)
{
    if (elegida.origen == CarpetaElegida::JuntoAlPrograma)
        return {};
    return QStringLiteral("Datos en %1").arg(QDir::toNativeSeparators(elegida.ruta));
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
