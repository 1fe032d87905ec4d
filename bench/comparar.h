#pragma once

// Measures the program's work (A) beside a yardstick doing the same work by the shortest honest
// path (B): the two alternate, the order flipped every other pair, and the ratio A/B is taken
// pair by pair, so a change in the machine's load touches both sides of a pair alike.

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace bench
{

enum class Reloj { Pared, Cpu };

struct Comparacion {
    std::vector<double> a; // milliseconds of each run of A
    std::vector<double> b;
    std::vector<double> razones; // a[i] / b[i]
};

inline double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

inline double minimo(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

inline double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Milliseconds one run of the task takes on the chosen clock.
inline double medir(const std::function<void()>& tarea, Reloj reloj)
{
    if (reloj == Reloj::Cpu) {
        const double antes = cpuMs();
        tarea();
        return cpuMs() - antes;
    }
    QElapsedTimer t;
    t.start();
    tarea();
    return t.nsecsElapsed() / 1e6;
}

// Runs A and B `pares` times each (at least 10), alternating. `preparar`, when given, runs
// untimed before every run of either, to put back what the last run changed (a file it wrote).
inline Comparacion comparar(const std::function<void()>& a, const std::function<void()>& b,
                            int pares = 15, Reloj reloj = Reloj::Pared,
                            const std::function<void()>& preparar = {})
{
    pares = std::max(pares, 10);
    const auto correr = [&](const std::function<void()>& tarea) {
        if (preparar)
            preparar();
        return medir(tarea, reloj);
    };
    Comparacion c;
    for (int i = 0; i < pares; ++i) {
        double ta, tb;
        if (i % 2 == 0) {
            ta = correr(a);
            tb = correr(b);
        } else {
            tb = correr(b);
            ta = correr(a);
        }
        c.a.push_back(ta);
        c.b.push_back(tb);
        c.razones.push_back(tb > 0 ? ta / tb : 0);
    }
    return c;
}

// One line per measure: the ratio's minimum and median, then the medians of A and B.
inline void informar(const QString& medida, const Comparacion& c, const char* unidad = "ms")
{
    std::printf("%-58s razón mín %5.2fx  mediana %5.2fx   A %9.2f %s  B %9.2f %s  (%zu pares)\n",
                qPrintable(medida), minimo(c.razones), mediana(c.razones), mediana(c.a), unidad,
                mediana(c.b), unidad, c.razones.size());
    std::fflush(stdout);
}

// The machine's load when the figures were taken, to be written beside them.
inline void informarCarga()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    const QByteArray carga = f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : "?";
    std::printf("carga de la máquina (1, 5, 15 min): %s\n", carga.constData());
    std::fflush(stdout);
}

// Resident memory of this process in MB.
inline double memoriaResidenteMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> campos = f.readAll().split(' ');
    return campos.size() > 1 ? campos[1].toDouble() * 4096 / (1024.0 * 1024.0) : 0;
}

} // namespace bench
