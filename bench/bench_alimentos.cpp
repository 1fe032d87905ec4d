// Times the food list over 100,000 foods: opening it, one keystroke in the name filter and one
// nutrient sort. Prints milliseconds per step (best of several runs).
#include "fixture.h"

#include "app/main.h"
#include "database/query.h"
#include "foods/lista_alim.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <ctime>
#include <functional>

namespace
{
constexpr int kAlimentos = 100000;
constexpr int kVueltas = 5;

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Medida {
    double reloj = 1e9; // wall time
    double cpu = 1e9;   // processor time of this process: steadier on a shared machine
};

// Best of several runs.
Medida medir(const std::function<void()>& paso)
{
    Medida m;
    for (int i = 0; i < kVueltas; ++i) {
        QElapsedTimer reloj;
        const double cpu0 = cpuMs();
        reloj.start();
        paso();
        m.reloj = std::min(m.reloj, reloj.nsecsElapsed() / 1e6);
        m.cpu = std::min(m.cpu, cpuMs() - cpu0);
    }
    return m;
}

void informar(const char* paso, const Medida& m)
{
    std::printf("%-45s %8.1f ms (cpu %.1f ms), %s filas\n", paso, m.reloj, m.cpu,
                qPrintable(f_lst->acan->text()));
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Entorno e;
    QElapsedTimer reloj;
    reloj.start();
    e.catalogoGrande(kAlimentos, 50);
    std::printf("carga de %d alimentos (una transacción): %.0f ms\n", kAlimentos,
                reloj.nsecsElapsed() / 1e6);
    // One food in five carries another name, which the name filter searches too.
    e.ejecutar(QStringLiteral("INSERT INTO sinonimos(id_al,snom) SELECT id_al, 'OTRO ' || anom "
                              "FROM alimentos WHERE id_al % 5 = 0"));

    f_lst = new Tf_lst(f_main);
    f_lst->resize(840, 500);
    f_lst->show();
    informar("abrir la lista (FormActivate)", medir([] {
                 f_lst->activar();
                 QApplication::processEvents();
             }));

    int n = 0;
    informar("una tecla en el filtro por nombre", medir([&] {
                 f_lst->xnom->setText(n++ % 2 ? QStringLiteral("ALIMENTO 1")
                                              : QStringLiteral("ALIMENTO 12"));
                 QApplication::processEvents();
             }));
    informar("una tecla en el filtro, todo coincide", medir([&] {
                 f_lst->xnom->setText(n++ % 2 ? QStringLiteral("limo") : QStringLiteral("limon"));
                 QApplication::processEvents();
             }));

    f_lst->lst_valor->setCurrentIndex(11); // PROTEINAS
    informar("ordenar por un nutriente (PROTEINAS)", medir([] {
                 f_lst->lst_valorSelect();
                 QApplication::processEvents();
             }));
    return 0;
}
