#include "app/aplicacion.h"
#include "app/main.h"
#include "reports/informe.h"

#include <QScreen>

int main(int argc, char* argv[])
{
    Aplicacion a(argc, argv);
    informes::registrarFuentes();
    app::crearVentanas();
    // Centred on the screen the program starts on.
    if (const QScreen* pantalla = a.primaryScreen())
        f_main->move(pantalla->availableGeometry().center() - f_main->rect().center());
    f_main->show();
    f_main->activar();
    if (!f_main->conex->connected())
        return 1;
    QObject::connect(&a, &QApplication::lastWindowClosed, &a, &QApplication::quit);
    const int r = a.exec();
    delete f_main;
    return r;
}
