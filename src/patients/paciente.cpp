/*
 * Computes age and body mass index from the figures of a patient's record, turns its enums into
 * the Spanish words shown, and judges what was typed. Age in years is built on the completed
 * months. The checks test one thing after another and return the sentence for the first failure,
 * or an empty string when none fails; the record's check ends with the check of the energy split.
 * Nothing is stored here, and today's date comes in as an argument.
 */
#include "patients/paciente.h"

#include "base/formato.h"

#include <algorithm>
#include <cmath>

int mesesEn(const QDate& nacimiento, const QDate& hoy)
{
    // Counts calendar months whatever the day: 15 March to 10 June gives 3, and the day test below
    // brings it down to 2. A birth in a month after that of `hoy` gives a negative count.
    int meses = (hoy.year() - nacimiento.year()) * 12 + hoy.month() - nacimiento.month();
    // A month is completed on the day of the month of birth; born on the 31st, on the last day
    // of a shorter month.
    const int diaCumplido = std::min(nacimiento.day(), hoy.daysInMonth());
    if (hoy.day() < diaCumplido)
        --meses;
    return meses;
}

int edadEn(const QDate& nacimiento, const QDate& hoy)
{
    // Born 29/02/2000, on 28/02/2023 the day to reach is min(29, 28) = 28, so 276 months are
    // complete and the age is 23. The integer division drops the months left over.
    return mesesEn(nacimiento, hoy) / 12;
}

double imc(double pesoKg, double tallaCm)
{
    // 60 kg at 165 cm is 60 / 1,65² = 22,04. The height must be above zero, since its square is
    // the divisor.
    const double metros = tallaCm / 100;
    return pesoKg / (metros * metros);
}

ClaseImc claseImc(double valor)
{
    // The classes' bounds are written with one decimal: 24,96 is shown 25,0, and judged so.
    const double mostrado = fmt::roundHalfEven(valor, 1);
    // The bounds rise and each is excluded from its class, so no test repeats the lower one: 29,96
    // is rounded to 30,0, fails the first three tests and is obesidad I.
    if (mostrado < 18.5)
        return ClaseImc::BajoPeso;
    if (mostrado < 25)
        return ClaseImc::Normal;
    if (mostrado < 30)
        return ClaseImc::Sobrepeso;
    if (mostrado < 35)
        return ClaseImc::ObesidadI;
    if (mostrado < 40)
        return ClaseImc::ObesidadII;
    return ClaseImc::ObesidadIII;
}

QString textoClaseImc(ClaseImc clase)
{
    switch (clase) {
    case ClaseImc::BajoPeso:
        return QStringLiteral("bajo peso");
    case ClaseImc::Normal:
        return QStringLiteral("normal");
    case ClaseImc::Sobrepeso:
        return QStringLiteral("sobrepeso");
    case ClaseImc::ObesidadI:
        return QStringLiteral("obesidad I");
    case ClaseImc::ObesidadII:
        return QStringLiteral("obesidad II");
    case ClaseImc::ObesidadIII:
        return QStringLiteral("obesidad III");
    }
    return {};
}

QString textoSexo(Sexo sexo)
{
    return sexo == Sexo::Hombre ? QStringLiteral("Hombre") : QStringLiteral("Mujer");
}

QString textoMeta(MetaPeso meta)
{
    switch (meta) {
    case MetaPeso::Bajar:
        return QStringLiteral("bajar de peso");
    case MetaPeso::Subir:
        return QStringLiteral("subir de peso");
    // Shares the final return with a value outside the enum.
    case MetaPeso::Mantener:
        break;
    }
    return QStringLiteral("mantener el peso");
}

namespace
{

QString numero(double v)
{
    return fmt::formatFloat(QStringLiteral("#,0.##"), v);
}

// Both limits belong to the range: a height of 250 cm passes.
bool fuera(double v, double minimo, double maximo)
{
    return !(v >= minimo && v <= maximo); // NaN is outside too
}

} // namespace

QString errorReparto(const Paciente& p)
{
    // Each share is judged before the sum, which alone would accept -10, 60 and 50.
    for (double pct : {p.pctCarbohidratos, p.pctGrasas, p.pctProteinas}) {
        if (fuera(pct, 0, 100))
            return QStringLiteral(
                "Cada parte del reparto de la energía debe estar entre 0 y 100 %.");
    }
    // Three shares of 33,333 add up to 99,999 and pass; three of 33,33 give 99,99 and are refused.
    const double suma = p.pctCarbohidratos + p.pctGrasas + p.pctProteinas;
    // Shares typed with decimals may add up to 99,999...: a hundredth either way is 100.
    if (std::abs(suma - 100) > 0.005)
        return QStringLiteral("El reparto de la energía debe sumar 100 % (suma %1 %).")
            .arg(numero(suma));
    // The grams per kg are judged in this mode only, so a leftover value does not block a record
    // that uses the share of energy. `!(x > 0)` catches NaN as well, which `x <= 0` would let
    // through.
    if (p.modoProteina == ModoProteina::PorPeso &&
        (!(p.proteinaGPorKg > 0) || p.proteinaGPorKg > limites::kProteinaMaximaGPorKg))
        return QStringLiteral("Las proteínas por kg de peso deben ser más de 0 y hasta %1 g/kg.")
            .arg(numero(limites::kProteinaMaximaGPorKg));
    return {};
}

QString errorPaciente(const Paciente& p, const QDate& hoy)
{
    using namespace limites;
    if (p.nombre.trimmed().isEmpty())
        return QStringLiteral("Escriba el nombre del paciente.");
    // Validity goes first because the two comparisons after it need a real date.
    if (!p.nacimiento.isValid())
        return QStringLiteral("Escriba la fecha de nacimiento del paciente.");
    if (p.nacimiento > hoy)
        return QStringLiteral("La fecha de nacimiento no puede ser posterior a hoy.");
    if (p.nacimiento < hoy.addYears(-kEdadMaxima))
        return QStringLiteral("La fecha de nacimiento no puede ser de hace más de %1 años.")
            .arg(kEdadMaxima);
    if (fuera(p.tallaCm, kTallaMinimaCm, kTallaMaximaCm))
        return QStringLiteral("La talla debe estar entre %1 y %2 cm.")
            .arg(numero(kTallaMinimaCm), numero(kTallaMaximaCm));
    if (fuera(p.actividad, kActividadMinima, kActividadMaxima))
        return QStringLiteral("El nivel de actividad física debe estar entre %1 y %2.")
            .arg(fmt::formatFloat(QStringLiteral("0.0"), kActividadMinima),
                 fmt::formatFloat(QStringLiteral("0.0"), kActividadMaxima));
    // When the weight is to be kept, the rate is not judged, whatever it holds. For the other
    // goals 0 is still accepted.
    if (p.meta != MetaPeso::Mantener && fuera(p.kgPorSemana, 0, kKgPorSemanaMaximo))
        return QStringLiteral("El ritmo de cambio de peso debe estar entre 0 y %1 kg por semana.")
            .arg(numero(kKgPorSemanaMaximo));
    return errorReparto(p);
}

QString errorMedicion(const Medicion& m, const QDate& nacimiento)
{
    using namespace limites;
    if (!m.fecha.isValid())
        return QStringLiteral("Escriba la fecha de la medición.");
    // Left out when the birth date is not valid; a measurement on the day of birth passes.
    if (nacimiento.isValid() && m.fecha < nacimiento)
        return QStringLiteral("La medición no puede ser anterior a la fecha de nacimiento.");
    // The weight is required: left at its default of 0 it falls under the 2 kg minimum and is
    // refused.
    if (fuera(m.pesoKg, kPesoMinimoKg, kPesoMaximoKg))
        return QStringLiteral("El peso debe estar entre %1 y %2 kg.")
            .arg(numero(kPesoMinimoKg), numero(kPesoMaximoKg));
    // A waist not taken is let through before the range is looked at; body fat follows the same
    // rule.
    if (!esSinDato(m.cinturaCm) && fuera(m.cinturaCm, kCinturaMinimaCm, kCinturaMaximaCm))
        return QStringLiteral("La cintura debe estar entre %1 y %2 cm.")
            .arg(numero(kCinturaMinimaCm), numero(kCinturaMaximaCm));
    if (!esSinDato(m.grasaPct) && fuera(m.grasaPct, kGrasaMinimaPct, kGrasaMaximaPct))
        return QStringLiteral("La grasa corporal debe estar entre %1 y %2 %.")
            .arg(numero(kGrasaMinimaPct), numero(kGrasaMaximaPct));
    return {};
}
