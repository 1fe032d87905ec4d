// Prepares the program folder given as argument: db/dbase.sqlite with the tables and the
// delivered catalogue, and pics/ with the two default pictures. Whatever exists is left alone,
// so rebuilding never touches a user's data.
#include "database/esquema.h"
#include "photos/sin_foto.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication a(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: orbel_makedb CARPETA_DEL_PROGRAMA\n");
        return 2;
    }
    const QDir carpeta(QString::fromLocal8Bit(argv[1]));
    if (!carpeta.mkpath(QStringLiteral("db")) || !carpeta.mkpath(QStringLiteral("pics"))) {
        std::fprintf(stderr, "no se pudo crear db/ o pics/\n");
        return 1;
    }
    const QString base = carpeta.filePath(QStringLiteral("db/dbase.sqlite"));
    if (!QFileInfo::exists(base)) {
        try {
            db::crearBaseDeDatos(base, db::Contenido::ConCatalogo);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    for (const char* nombre : {"pics/sin_foto.jpg", "pics/sin_foto_rec.jpg"}) {
        const QString ruta = carpeta.filePath(QString::fromLatin1(nombre));
        if (!QFileInfo::exists(ruta) && !fotos::imagenSinFoto().save(ruta, "JPG", 90)) {
            std::fprintf(stderr, "no se pudo escribir %s\n", nombre);
            return 1;
        }
    }
    return 0;
}
