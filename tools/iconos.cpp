// Writes the program's icon, drawn by the program itself, at every size of the desktop's icon
// theme: CARPETA/NxN/apps/ID.png, the layout of the hicolor theme the install copies it into.
#include "app/logo.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication a(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "uso: orbel_iconos CARPETA ID\n");
        return 2;
    }
    const QDir carpeta(QString::fromLocal8Bit(argv[1]));
    const QString id = QString::fromLocal8Bit(argv[2]);
    for (int lado : app::tamanosIcono()) {
        const QString sub = QStringLiteral("%1x%1/apps").arg(lado);
        const QString archivo = carpeta.filePath(sub + '/' + id + QStringLiteral(".png"));
        if (!carpeta.mkpath(sub) || !app::dibujarIcono(lado).save(archivo, "PNG")) {
            std::fprintf(stderr, "no se pudo escribir %s\n", archivo.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
