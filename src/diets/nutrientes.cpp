/*
 * Turns a week's totals into the figures and words that the diets show: the daily average, the
 * text of a total that may be incomplete, and how a value stands against its target. A value goes
 * through porcentajeDe to a percentage, bandaDe judges that percentage by the kind of target, and
 * palabraDe puts the band into words. Bands are judged on rounded percentages, so that the verdict
 * agrees with the number on screen. The functions keep no state apart from two constant lists of
 * names.
 */
#include "diets/nutrientes.h"

#include "base/formato.h"

#include <algorithm>

int diasPlanificados(const TotalesSemana& semana)
{
    return static_cast<int>(
        std::count_if(semana.begin(), semana.end(), [](const TotalDia& d) { return d.items > 0; }));
}

// A day left empty is a day not planned yet, not a day of fasting: it does not lower the average.
TotalDia promedioDiario(const TotalesSemana& semana)
{
    // Sums the whole week first, then divides the values by the planned days alone: 2000 and 1800
    // kcal with five empty days give 3800 / 2 = 1900. The counts of items and of missing data stay
    // sums, so desconocido and parcial answer for the week as a whole. With no planned day the
    // division is skipped, which would be 0 / 0.
    TotalDia promedio;
    for (const TotalDia& dia : semana) {
        for (int i = 0; i < kNutrientes; ++i)
            promedio.valores[i] += dia.valores[i];
        promedio.sinValores += dia.sinValores;
        promedio.items += dia.items;
        for (int i = 0; i < kNutrientes; ++i) {
            promedio.sinDato[i] += dia.sinDato[i];
            promedio.sinNingunDato[i] += dia.sinNingunDato[i];
        }
    }
    const int dias = diasPlanificados(semana);
    if (dias > 0) {
        for (double& v : promedio.valores)
            v /= dias;
    }
    return promedio;
}

bool TotalDia::desconocido(Nutriente n) const
{
    // With 5 items of which 2 are unknown, 3 are known, and the nutrient is "s/d" when all 3 lack
    // it. With no known item the answer is false: an empty day is a plain 0, and a day of unknown
    // items alone is left to parcial.
    const int conocidos = items - sinValores;
    return conocidos > 0 && sinNingunDato[static_cast<int>(n)] >= conocidos;
}

bool TotalDia::parcial(Nutriente n) const
{
    // Unknown items add their stored kilocalories, so only the energy in kcal is whole with them.
    return sinDatoDe(n) > 0 || (sinValores > 0 && n != Nutriente::Kcal);
}

QString TotalDia::texto(Nutriente n, const QString& formato) const
{
    // Asked before parcial, because a nutrient that no known item knows is also incomplete and
    // would otherwise read "≥ 0".
    if (desconocido(n))
        return kTextoSinDato;
    const QString cifra = fmt::formatFloat(formato, (*this)[n]);
    return parcial(n) ? QStringLiteral("≥ ") + cifra : cifra;
}

std::array<double, 4> energiaPorOrigen(const TotalDia& dia)
{
    // Carbohydrate here excludes fibre, so fibre's own term does not count it twice. 200 g of
    // carbohydrate give 800 kcal and 70 g of fat give 630.
    return {dia[Nutriente::Carbohidratos] * 4, dia[Nutriente::Proteinas] * 4,
            dia[Nutriente::Grasas] * 9, dia[Nutriente::Fibra] * 2};
}

const QStringList& diasDeLaSemana()
{
    // Built once and shared by reference. Diets are stored with these names, so a changed
    // spelling, even an accent, would no longer match the saved ones.
    static const QStringList dias = {QStringLiteral("Lunes"),     QStringLiteral("Martes"),
                                     QStringLiteral("Miercoles"), QStringLiteral("Jueves"),
                                     QStringLiteral("Viernes"),   QStringLiteral("Sabado"),
                                     QStringLiteral("Domingo")};
    return dias;
}

const QStringList& nombresDeComidas()
{
    // The position is the meal's index in RepartoComidas and TotalesComidas, so the order must
    // change in all of them or in none.
    static const QStringList comidas = {QStringLiteral("Desayuno"), QStringLiteral("Colación"),
                                        QStringLiteral("Almuerzo"), QStringLiteral("Merienda"),
                                        QStringLiteral("Cena")};
    return comidas;
}

Objetivos objetivosDeReferencia()
{
    Objetivos o{};
    for (int i = 0; i < kNutrientes; ++i)
        o[i] = datosDe(nutriente(i)).referencia;
    // The table's kJ figure is replaced by the one derived from its kcal, so the two energy
    // targets cannot disagree.
    return conUnaEnergia(o);
}

Objetivos conUnaEnergia(Objetivos o)
{
    // Whatever kJ came in is overwritten: 2000 kcal give 8368 kJ, and 0 kcal give 0, no target for
    // either.
    o[static_cast<int>(Nutriente::KJ)] = o[static_cast<int>(Nutriente::Kcal)] * kKjPorKcal;
    return o;
}

Banda bandaDe(double porcentaje, TipoObjetivo tipo)
{
    // The band of the percentage as the user reads it: "90 %" is never called below 90 %.
    const double mostrado = fmt::roundHalfEven(porcentaje, 0);
    // 89.6 is shown as 90 and is within a range, 89.4 as 89 and is below it. A goal never gives
    // Sobre and a limit never gives Bajo; a range leaves the switch for the two-sided test below.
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
    // No target means no percentage, which also keeps the division away from zero. 45 against 60
    // gives 75.
    if (objetivo <= 0)
        return std::nullopt;
    return valor * 100 / objetivo;
}

RepartoComidas repartoPorDefecto()
{
    // These add up to 100, as Tf_obj requires of the shares before it saves them.
    return {20, 10, 30, 15, 25};
}

Banda bandaDeComida(double parte, double objetivo)
{
    // Judged on the share as it is shown, a whole number, as every other band is.
    const double mostrada = fmt::roundHalfEven(parte, 0);
    // The share is rounded but its target is not: against 30, shares shown as 25 to 35 are within;
    // against 12.5, those shown as 8 to 17.
    if (mostrada < objetivo - kToleranciaComida)
        return Banda::Bajo;
    if (mostrada > objetivo + kToleranciaComida)
        return Banda::Sobre;
    return Banda::Dentro;
}
