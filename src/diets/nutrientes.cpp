/*
 * Holds the nutrient table and the arithmetic that the printed week, the nutrient panel and the
 * targets window share. Values travel as arrays indexed by the Nutriente enum, and datosDe gives
 * the captions, units and column names for the same index. A value and its target go through
 * porcentajeDe, its result through bandaDe, and the band through palabraDe to become a word. A
 * target of 0 ends that path at the first step, with no percentage and so no band.
 */
#include "diets/nutrientes.h"

#include "widgets/formato.h"

const QString kFuenteObjetivos =
    QStringLiteral("Ingestas de referencia para un adulto: Reglamento (UE) 1169/2011, anexo XIII "
                   "(energía, grasas, saturadas, hidratos, azúcares, proteínas, sal como sodio, "
                   "potasio); fibra: EFSA; colesterol: límite de uso común.");

// The entries are found by position, so they must stand in the order of the enum, and a nutrient
// added there needs its entry here at the same place. Energy is the case where the two column
// names differ: "cal" and "kcal", "ene" and "kj". The table is static, so the returned reference
// stays valid after the call.
const DatosNutriente& datosDe(Nutriente n)
{
    static const std::array<DatosNutriente, kNutrientes> datos = {{
        {QStringLiteral("cal"), QStringLiteral("kcal"), QStringLiteral("Energía"),
         QStringLiteral("kcal"), QStringLiteral("Energía")},
        {QStringLiteral("ene"), QStringLiteral("kj"), QStringLiteral("Energía"),
         QStringLiteral("kJ"), QStringLiteral("Energía")},
        {QStringLiteral("ch"), QStringLiteral("ch"), QStringLiteral("Hidratos de C."),
         QStringLiteral("g"), QStringLiteral("Hidratos")},
        {QStringLiteral("azu"), QStringLiteral("azu"), QStringLiteral("Azúcares"),
         QStringLiteral("g"), QStringLiteral("Azúcares")},
        {QStringLiteral("pro"), QStringLiteral("pro"), QStringLiteral("Proteínas"),
         QStringLiteral("g"), QStringLiteral("Proteínas")},
        {QStringLiteral("gto"), QStringLiteral("gto"), QStringLiteral("Grasas totales"),
         QStringLiteral("g"), QStringLiteral("Grasas")},
        {QStringLiteral("gsa"), QStringLiteral("gsa"), QStringLiteral("Saturadas"),
         QStringLiteral("g"), QStringLiteral("Saturadas")},
        {QStringLiteral("gmo"), QStringLiteral("gmo"), QStringLiteral("Monoinsaturadas"),
         QStringLiteral("g"), QStringLiteral("Monoinsat.")},
        {QStringLiteral("gpo"), QStringLiteral("gpo"), QStringLiteral("Poliinsaturadas"),
         QStringLiteral("g"), QStringLiteral("Poliinsat.")},
        {QStringLiteral("gtr"), QStringLiteral("gtr"), QStringLiteral("Grasas trans"),
         QStringLiteral("g"), QStringLiteral("Trans")},
        {QStringLiteral("col"), QStringLiteral("col"), QStringLiteral("Colesterol"),
         QStringLiteral("mg"), QStringLiteral("Colesterol")},
        {QStringLiteral("fib"), QStringLiteral("fib"), QStringLiteral("Fibra"), QStringLiteral("g"),
         QStringLiteral("Fibra")},
        {QStringLiteral("sod"), QStringLiteral("sod"), QStringLiteral("Sodio"),
         QStringLiteral("mg"), QStringLiteral("Sodio")},
        {QStringLiteral("pot"), QStringLiteral("pot"), QStringLiteral("Potasio"),
         QStringLiteral("mg"), QStringLiteral("Potasio")},
    }};
    return datos[static_cast<int>(n)];
}

// Days without items count as zero and still divide: 7000 kcal planned on a single day average
// 1000. sinValores is summed but not divided, so 2 items on one day and 1 on another give 3, the
// number missing from the whole week.
TotalDia promedioDiario(const TotalesSemana& semana)
{
    TotalDia promedio;
    for (const TotalDia& dia : semana) {
        for (int i = 0; i < kNutrientes; ++i)
            promedio.valores[i] += dia.valores[i];
        promedio.sinValores += dia.sinValores;
    }
    for (double& v : promedio.valores)
        v /= 7;
    return promedio;
}

// "Miercoles" and "Sabado" carry no accent on purpose of matching: the printed grid compares these
// texts with the day name stored in each item, so a changed spelling would drop those items from
// the day totals.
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
    // Starting from zeros leaves the nutrients not set below, mono- and polyunsaturated and trans
    // fat, without a target.
    Objetivos o{};
    const auto fijar = [&o](Nutriente n, double v) { o[static_cast<int>(n)] = v; };
    fijar(Nutriente::Kcal, 2000);
    fijar(Nutriente::KJ, 8400);
    fijar(Nutriente::Carbohidratos, 260);
    fijar(Nutriente::Azucares, 90);
    fijar(Nutriente::Proteinas, 50);
    fijar(Nutriente::Grasas, 70);
    fijar(Nutriente::Saturadas, 20);
    fijar(Nutriente::Colesterol, 300);
    fijar(Nutriente::Fibra, 25);
    fijar(Nutriente::Sodio, 2400);
    fijar(Nutriente::Potasio, 2000);
    return o;
}

Banda bandaDe(double porcentaje)
{
    // The band of the percentage as the user reads it: "90 %" is never called below 90 %.
    const double mostrado = fmt::roundHalfEven(porcentaje, 0);
    // Both limits belong to the middle band. 89.6 is rounded to 90 and is within, 89.4 becomes 89
    // and is below, and 110.4 becomes 110 and is still within.
    if (mostrado < kLimiteBajo)
        return Banda::Bajo;
    if (mostrado > kLimiteAlto)
        return Banda::Sobre;
    return Banda::Dentro;
}

QString palabraDe(Banda b)
{
    switch (b) {
    case Banda::Bajo:
        return QStringLiteral("bajo");
    case Banda::Dentro:
        return QStringLiteral("dentro");
    case Banda::Sobre:
        return QStringLiteral("sobre");
    }
    // Reached only with a value outside the enum, which gives an empty word.
    return {};
}

std::optional<double> porcentajeDe(double valor, double objetivo)
{
    // A target of 0 means none, and leaving here also avoids dividing by it. With a target, 1800
    // against 2000 gives 90.
    if (objetivo <= 0)
        return std::nullopt;
    return valor * 100 / objetivo;
}
