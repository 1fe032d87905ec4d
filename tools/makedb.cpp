// Prepares the program folder given as argument, as the program itself prepares the user's data
// folder: db/dbase.sqlite with the tables and the delivered catalogue, and pics/ with the two
// default pictures. Whatever exists is left alone, so rebuilding never touches a user's data.
#include "app/programa.h"

#include <QGuiApplication>
#include <cstdio>
#include <exception>

int main(int argc, char* argv[])
{
    QGuiApplication a(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: orbel_makedb CARPETA_DEL_PROGRAMA\n");
        return 2;
    }
    try {
        app::prepararCarpeta(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
