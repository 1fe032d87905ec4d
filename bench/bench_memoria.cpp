// Memory of the food list over 100,000 foods: the list is opened from the main menu and closed
// again ten times, as a user would, and the resident size is printed while each list is open and
// after it closed. A closed list must give its rows back, so the figures stay flat.
#include "comparar.h"
#include "fixture.h"

#include "app/main.h"
#include "foods/lista_alim.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>

namespace
{
constexpr int kAlimentos = 100000;
constexpr int kAperturas = 10;
constexpr double kMargenMb = 20;
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Entorno e;
    e.catalogoGrande(kAlimentos, 50);
    bench::informarCarga();
    std::printf("residente antes de abrir la lista: %.1f MB\n", bench::memoriaResidenteMb());

    double abierta = 0;
    QString filas;
    e.dialogos.alMostrar = [&](QDialog* ventana) {
        // The grid paints its first rows before the figure is taken, as the user sees them.
        ventana->resize(840, 500);
        QApplication::processEvents();
        abierta = bench::memoriaResidenteMb();
        filas = static_cast<Tf_lst*>(ventana)->acan->text();
    };
    double primera = 0;
    double mayor = 0;
    for (int i = 1; i <= kAperturas; ++i) {
        f_main->m_lstaliClick();
        // What the program's event loop does on the way back from the closed window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        const double cerrada = bench::memoriaResidenteMb();
        if (i == 1)
            primera = abierta;
        mayor = std::max({mayor, abierta, cerrada});
        std::printf("apertura %2d: %s filas; abierta %7.1f MB, cerrada %7.1f MB\n", i,
                    qPrintable(filas), abierta, cerrada);
        std::fflush(stdout);
    }
    const double crecimiento = mayor - primera;
    std::printf("crecimiento sobre la primera apertura: %.1f MB (meta: a lo sumo %.0f MB) %s\n",
                crecimiento, kMargenMb, crecimiento <= kMargenMb ? "CUMPLE" : "NO CUMPLE");
    return 0;
}
