#include "diets/nutrientes.h"

#include "widgets/formato.h"

#include <algorithm>

const QString kFuenteObjetivos =
    QStringLiteral("Ingestas de referencia para un adulto: Reglamento (UE) 1169/2011, anexo XIII "
                   "(energía, grasas, saturadas, hidratos, azúcares, proteínas, sal como sodio, "
                   "potasio); fibra: EFSA; colesterol: límite de uso común.");

const DatosNutriente& datosDe(Nutriente n)
{
    static const std::array<DatosNutriente, kNutrientes> datos = {{
        {QStringLiteral("cal"), QStringLiteral("kcal"), QStringLiteral("Energía"),
         QStringLiteral("kcal"), QStringLiteral("Energía"), TipoObjetivo::Rango},
        {QStringLiteral("ene"), QStringLiteral("kj"), QStringLiteral("Energía"),
         QStringLiteral("kJ"), QStringLiteral("Energía"), TipoObjetivo::Rango},
        {QStringLiteral("ch"), QStringLiteral("ch"), QStringLiteral("Hidratos de C."),
         QStringLiteral("g"), QStringLiteral("Hidratos"), TipoObjetivo::Rango},
        {QStringLiteral("azu"), QStringLiteral("azu"), QStringLiteral("Azúcares"),
         QStringLiteral("g"), QStringLiteral("Azúcares"), TipoObjetivo::Limite},
        {QStringLiteral("pro"), QStringLiteral("pro"), QStringLiteral("Proteínas"),
         QStringLiteral("g"), QStringLiteral("Proteínas"), TipoObjetivo::Meta},
        {QStringLiteral("gto"), QStringLiteral("gto"), QStringLiteral("Grasas totales"),
         QStringLiteral("g"), QStringLiteral("Grasas"), TipoObjetivo::Rango},
        {QStringLiteral("gsa"), QStringLiteral("gsa"), QStringLiteral("Saturadas"),
         QStringLiteral("g"), QStringLiteral("Saturadas"), TipoObjetivo::Limite},
        {QStringLiteral("gmo"), QStringLiteral("gmo"), QStringLiteral("Monoinsaturadas"),
         QStringLiteral("g"), QStringLiteral("Monoinsat."), TipoObjetivo::Rango},
        {QStringLiteral("gpo"), QStringLiteral("gpo"), QStringLiteral("Poliinsaturadas"),
         QStringLiteral("g"), QStringLiteral("Poliinsat."), TipoObjetivo::Rango},
        {QStringLiteral("gtr"), QStringLiteral("gtr"), QStringLiteral("Grasas trans"),
         QStringLiteral("g"), QStringLiteral("Trans"), TipoObjetivo::Limite},
        {QStringLiteral("col"), QStringLiteral("col"), QStringLiteral("Colesterol"),
         QStringLiteral("mg"), QStringLiteral("Colesterol"), TipoObjetivo::Limite, 1000},
        {QStringLiteral("fib"), QStringLiteral("fib"), QStringLiteral("Fibra"), QStringLiteral("g"),
         QStringLiteral("Fibra"), TipoObjetivo::Meta},
        {QStringLiteral("sod"), QStringLiteral("sod"), QStringLiteral("Sodio"),
         QStringLiteral("mg"), QStringLiteral("Sodio"), TipoObjetivo::Limite},
        {QStringLiteral("pot"), QStringLiteral("pot"), QStringLiteral("Potasio"),
         QStringLiteral("mg"), QStringLiteral("Potasio"), TipoObjetivo::Meta},
}};
    return datos[static_cast<int>(n)];
}

int diasPlanificados(const TotalesSemana& semana)
{
    return static_cast<int>(
        std::count_if(semana.begin(), semana.end(), [](const TotalDia& d) { return d.items > 0; }));
}

// A day left empty is a day not planned yet, not a day of fasting: it does not lower the average.
TotalDia promedioDiario(const TotalesSemana& semana)
{
    TotalDia promedio;
    for (const TotalDia& dia : semana) {
        for (int i = 0; i < kNutrientes; ++i)
            promedio.valores[i] += dia.valores[i];
        promedio.sinValores += dia.sinValores;
        promedio.items += dia.items;
    }
    const int dias = diasPlanificados(semana);
    if (dias > 0) {
        for (double& v : promedio.valores)
            v /= dias;
    }
    return promedio;
}

const QStringList& diasDeLaSemana()
{
    static const QStringList dias = {QStringLiteral("Lunes"),     QStringLiteral("Martes"),
                                     QStringLiteral("Miercoles"), QStringLiteral("Jueves"),
                                     QStringLiteral("Viernes"),   QStringLiteral("Sabado"),
                                     QStringLiteral("Domingo")};
    return dias;
}

Objetivos objetivosDeReferencia()
{
    Objetivos o{};
    const auto fijar = [&o](Nutriente n, double v) { o[static_cast<int>(n)] = v; };
    fijar(Nutriente::Kcal, 2000);
    fijar(Nutriente::Carbohidratos, 260);
    fijar(Nutriente::Azucares, 90);
    fijar(Nutriente::Proteinas, 50);
    fijar(Nutriente::Grasas, 70);
    fijar(Nutriente::Saturadas, 20);
    fijar(Nutriente::Colesterol, 300);
    fijar(Nutriente::Fibra, 25);
    fijar(Nutriente::Sodio, 2400);
    fijar(Nutriente::Potasio, 2000);
    return conUnaEnergia(o);
}

Objetivos conUnaEnergia(Objetivos o)
{
    o[static_cast<int>(Nutriente::KJ)] = o[static_cast<int>(Nutriente::Kcal)] * kKjPorKcal;
    return o;
}

Banda bandaDe(double porcentaje, TipoObjetivo tipo)
{
    // The band of the percentage as the user reads it: "90 %" is never called below 90 %.
    const double mostrado = fmt::roundHalfEven(porcentaje, 0);
    switch (tipo) {
    case TipoObjetivo::Meta:
        return mostrado < kLimiteMeta ? Banda::Bajo : Banda::Dentro;
    case TipoObjetivo::Limite:
        return mostrado > kLimiteMeta ? Banda::Sobre : Banda::Dentro;
    case TipoObjetivo::Rango:
        break;
    }
    if (mostrado < kLimiteBajo)
        return Banda::Bajo;
    if (mostrado > kLimiteAlto)
        return Banda::Sobre;
    return Banda::Dentro;
}

QString palabraDe(Banda b, TipoObjetivo tipo)
{
    switch (tipo) {
    case TipoObjetivo::Meta:
        return b == Banda::Bajo ? QStringLiteral("falta") : QStringLiteral("alcanzado");
    case TipoObjetivo::Limite:
        return b == Banda::Sobre ? QStringLiteral("excede") : QStringLiteral("dentro del límite");
    case TipoObjetivo::Rango:
        break;
    }
    switch (b) {
    case Banda::Bajo:
        return QStringLiteral("bajo");
    case Banda::Dentro:
        return QStringLiteral("dentro");
    case Banda::Sobre:
        return QStringLiteral("sobre");
    }
    return {};
}

QString textoBanda(double porcentaje, TipoObjetivo tipo)
{
    return fmt::formatFloat(QStringLiteral("#,0"), porcentaje) + QStringLiteral(" % ") +
           palabraDe(bandaDe(porcentaje, tipo), tipo);
}

std::optional<double> porcentajeDe(double valor, double objetivo)
{
    if (objetivo <= 0)
        return std::nullopt;
    return valor * 100 / objetivo;
}
