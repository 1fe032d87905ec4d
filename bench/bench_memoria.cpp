// Memory over 100,000 foods: the food list, the recipe editor and the diet planner are opened
// from the main menu and closed again ten times each, as a user would, and the resident size is
// printed while each window is open and after it closed. A closed window must give its rows back,
// so after the first round the figures stay flat.
#include "comparar.h"
#include "fixture.h"

#include "app/main.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace
{
constexpr int kAlimentos = 100000;
constexpr int kRondas = 10;
constexpr double kMargenMb = 20;

struct Apertura {
    const char* ventana;
    void (Tf_main::*orden)();
};

const Apertura kAperturas[] = {
    {"lista de alimentos", &Tf_main::m_lstaliClick},
    {"editor de recetas", &Tf_main::m_nvarecClick},
    {"planificador", &Tf_main::m_nvadieClick},
};
// What SQLite's page cache of the program's connection holds: it fills up to its set size as
// pages are read, and is memory kept on purpose, not rows left behind.
double cachePaginasMb()
{
    int usado = 0, mayor = 0;
    sqlite3_db_status(f_main->conex->handle(), SQLITE_DBSTATUS_CACHE_USED, &usado, &mayor, 0);
    return usado / (1024.0 * 1024.0);
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Entorno e;
    e.catalogoGrande(kAlimentos, 50);
    bench::informarCarga();
    std::printf("residente antes de abrir ventana alguna: %.1f MB\n", bench::memoriaResidenteMb());

    double abierta = 0;
    e.dialogos.alMostrar = [&](QDialog*) {
        // The window paints its first rows before the figure is taken, as the user sees them.
        QApplication::processEvents();
        abierta = bench::memoriaResidenteMb();
    };
    double trasLaPrimeraRonda = 0;
    double mayor = 0;
    for (int ronda = 1; ronda <= kRondas; ++ronda) {
        for (const Apertura& a : kAperturas) {
            (f_main->*a.orden)();
            // What the program's event loop does on the way back from the closed window.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            const double cerrada = bench::memoriaResidenteMb();
            if (ronda > 1)
                mayor = std::max(mayor, cerrada - cachePaginasMb());
            std::printf("ronda %2d, %-20s abierta %7.1f MB, cerrada %7.1f MB "
                        "(caché de páginas de SQLite %5.1f MB)\n",
                        ronda, a.ventana, abierta, cerrada, cachePaginasMb());
            std::fflush(stdout);
        }
        // The first round fills the page cache and the allocator's pools; from then on every
        // round must cost nothing.
        if (ronda == 1)
            trasLaPrimeraRonda = bench::memoriaResidenteMb() - cachePaginasMb();
    }
    const double crecimiento = mayor - trasLaPrimeraRonda;
    std::printf("crecimiento tras la primera ronda, sin la caché de páginas: %.1f MB (meta: a lo "
                "sumo %.0f MB) %s; residente al final %.1f MB\n",
                crecimiento, kMargenMb, crecimiento <= kMargenMb ? "CUMPLE" : "NO CUMPLE",
                bench::memoriaResidenteMb());
    return 0;
}
