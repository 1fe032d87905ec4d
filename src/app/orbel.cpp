#include "app/aplicacion.h"

#include <cstdio>

namespace
{

void escribir(std::FILE* salida, const QString& texto)
{
    std::fputs(texto.toLocal8Bit().constData(), salida);
}

} // namespace

int main(int argc, char* argv[])
{
    app::nombrarPrograma();
    // Help and version answer before any window system is touched, so they work anywhere.
    QStringList argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    const app::Orden previa = app::leerOrdenes(argumentos);
    if (previa.accion == app::Orden::Ayuda) {
        escribir(stdout, app::textoAyuda());
        return 0;
    }
    if (previa.accion == app::Orden::Version) {
        escribir(stdout, app::textoVersion());
        return 0;
    }

    Aplicacion a(argc, argv);
    // Qt has taken its own options (-platform, -style, ...) out of the arguments by now.
    const app::Orden orden = app::leerOrdenes(a.arguments().mid(1));
    if (orden.accion == app::Orden::Error) {
        escribir(stderr, QStringLiteral("orbel: %1\nPruebe «orbel --help» para ver las opciones.\n")
                             .arg(orden.error));
        return 2;
    }
    return app::iniciar(orden.carpeta);
}
