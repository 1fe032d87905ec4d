#include "app/aplicacion.h"
#include "app/main.h"

int main(int argc, char* argv[])
{
    Aplicacion a(argc, argv);
    app::crearVentanas();
    f_main->show();
    f_main->activar();
    if (!f_main->conex->connected())
        return 1;
    QObject::connect(&a, &QApplication::lastWindowClosed, &a, &QApplication::quit);
    const int r = a.exec();
    delete f_main;
    return r;
}
