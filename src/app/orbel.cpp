#include "app/aplicacion.h"
#include "app/salida.h"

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
    // The command line is answered before any window system is touched, so that help, version
    // and a wrong option work anywhere, a terminal without a display included.
    QStringList argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    const app::Orden orden = app::leerOrdenes(argumentos);
    switch (orden.accion) {
    case app::Orden::Ayuda:
        escribir(stdout, app::textoAyuda());
        return 0;
    case app::Orden::Version:
        escribir(stdout, app::textoVersion());
        return 0;
    case app::Orden::Error:
        escribir(stderr, QStringLiteral("orbel: %1\nPruebe «orbel --help» para ver las opciones.\n")
                             .arg(orden.error));
        return 2;
    case app::Orden::Abrir:
        break;
    }

    Aplicacion a(argc, argv);
    app::atenderSalidaDesdeFuera();
    return app::iniciar(orden.carpeta);
}
