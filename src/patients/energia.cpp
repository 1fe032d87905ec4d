/*
 * Turns a patient's figures into a daily energy target and writes each step out as text beside its
 * number. The control path is `calcularEnergia`, which asks `reposo` for the resting energy,
 * multiplies it by the activity level and adds what `ajusteDiario` gives for the weight goal.
 * `reposo` checks the equation against the age and hands over to one of three private functions,
 * which build their sum through `ecuacionLineal`. Nothing is kept between calls: the results
 * depend on the arguments alone. A caller holding an equation that may not suit the age passes it
 * through `ecuacionPara` first, since `reposo` throws otherwise.
 */
#include "patients/energia.h"

#include "base/formato.h"
#include "database/conexion.h"

#include <cmath>

namespace
{

QString numero(double v)
{
    return fmt::formatFloat(QStringLiteral("#,0.###"), v);
}
QString kcal(double v)
{
    return fmt::formatFloat(QStringLiteral("#,0"), v);
}

// a + b·kg + c·cm − d·years, written out as the equation reads: "10 × 60 + 6,25 × 165 − 5 × 30
// − 161". Terms with a factor of 0 are left out.
struct Termino {
    // Signed: the sign becomes the operator in the text and also counts in the sum, so age enters
    // with a negative factor.
    double factor;
    double dato;
};
// Builds the text and the value in one pass, so they can't drift apart. For a woman of 60 kg, 165
// cm and 30 years, Mifflin gives 600 + 1031.25 − 150 − 161 = 1320.25.
PasoEnergia ecuacionLineal(const QString& titulo, double constante,
                           std::initializer_list<Termino> terminos, bool constanteAlFinal)
{
    PasoEnergia paso{titulo, {}, 0};
    QStringList partes;
    // The first part carries only a minus sign, attached to its number; later ones carry their
    // operator and a space. The text comes without a sign, hence the `std::abs` at the calls.
    auto sumar = [&partes](double v, const QString& texto) {
        if (partes.isEmpty())
            partes << (v < 0 ? QStringLiteral("−") + texto : texto);
        else
            partes << (v < 0 ? QStringLiteral("− ") : QStringLiteral("+ ")) + texto;
    };
    if (!constanteAlFinal)
        sumar(constante, numero(std::abs(constante)));
    for (const Termino& t : terminos) {
        if (t.factor == 0)
            continue;
        sumar(t.factor, numero(std::abs(t.factor)) + QStringLiteral(" × ") + numero(t.dato));
        paso.kcal += t.factor * t.dato;
    }
    if (constanteAlFinal)
        sumar(constante, numero(std::abs(constante)));
    paso.kcal += constante;
    paso.calculo = partes.join(QLatin1Char(' '));
    return paso;
}

PasoEnergia mifflin(const DatosEnergia& d)
{
    // Mifflin MD, St Jeor ST et al., Am J Clin Nutr 1990;51:241-7.
    const double constante = d.sexo == Sexo::Hombre ? 5 : -161;
    return ecuacionLineal(QStringLiteral("Gasto en reposo (Mifflin-St Jeor)"), constante,
                          {{10, d.pesoKg}, {6.25, d.tallaCm}, {-5, double(d.edad)}}, true);
}

PasoEnergia harrisBenedict(const DatosEnergia& d)
{
    // Roza AM, Shizgal HM, Am J Clin Nutr 1984;40:168-82.
    const QString titulo = QStringLiteral("Gasto en reposo (Harris-Benedict revisada)");
    if (d.sexo == Sexo::Hombre)
        return ecuacionLineal(titulo, 88.362,
                              {{13.397, d.pesoKg}, {4.799, d.tallaCm}, {-5.677, double(d.edad)}},
                              false);
    return ecuacionLineal(titulo, 447.593,
                          {{9.247, d.pesoKg}, {3.098, d.tallaCm}, {-4.330, double(d.edad)}}, false);
}

// FAO/WHO/UNU, Human energy requirements (2004), table 5.2: basal metabolic rate in kcal/day
// from the weight, by sex and age band.
struct Banda {
    int hastaEdad; // the band holds ages under it
    double factor;
    double constante;
    const char* nombre;
};
// Rows go by rising age, because `faoOmsUnu` takes the first whose bound is above the age. Both
// tables need the same number of rows: one reference there is bound to either.
constexpr Banda kBandasHombre[] = {
    {3, 59.512, -30.4, "menos de 3 años"}, {10, 22.706, 504.3, "3 a 9 años"},
    {18, 17.686, 658.2, "10 a 17 años"},   {30, 15.057, 692.2, "18 a 29 años"},
    {60, 11.472, 873.1, "30 a 59 años"},   {1000, 11.711, 587.7, "60 años o más"},
};
constexpr Banda kBandasMujer[] = {
    {3, 58.317, -31.1, "menos de 3 años"}, {10, 20.315, 485.9, "3 a 9 años"},
    {18, 13.384, 692.6, "10 a 17 años"},   {30, 14.818, 486.6, "18 a 29 años"},
    {60, 8.126, 845.6, "30 a 59 años"},    {1000, 9.082, 658.5, "60 años o más"},
};

PasoEnergia faoOmsUnu(const DatosEnergia& d)
{
    const auto& bandas = d.sexo == Sexo::Hombre ? kBandasHombre : kBandasMujer;
    for (const Banda& b : bandas) {
        // The bound is exclusive: at 30 the row with bound 30 fails and the one with 60 is taken,
        // so a man of 70 kg gets 11.472 × 70 + 873.1 = 1676.14.
        if (d.edad < b.hastaEdad)
            return ecuacionLineal(QStringLiteral("Gasto en reposo (FAO/OMS/UNU, %1)")
                                      .arg(QString::fromUtf8(b.nombre)),
                                  b.constante, {{b.factor, d.pesoKg}}, true);
    }
    // An age of 1000 or more would get here, which is undefined behaviour: the last bound must
    // stay above whatever age can come in.
    Q_UNREACHABLE();
}

} // namespace

DatosEnergia datosEnergia(const Paciente& p, double pesoKg, const QDate& hoy)
{
    // Positional: the values follow the order of the fields in `DatosEnergia`.
    return {p.sexo,       edadEn(p.nacimiento, hoy), pesoKg, p.tallaCm, p.actividad, p.meta,
            p.kgPorSemana};
}

QString nombreEcuacion(Ecuacion e)
{
    switch (e) {
    case Ecuacion::MifflinStJeor:
        return QStringLiteral("Mifflin-St Jeor");
    case Ecuacion::HarrisBenedict:
        return QStringLiteral("Harris-Benedict (Roza y Shizgal, 1984)");
    case Ecuacion::FaoOmsUnu:
        return QStringLiteral("FAO/OMS/UNU (2004)");
    }
    // Reached only with a value outside the enumerators, such as one cast from an integer.
    return {};
}

QList<Ecuacion> ecuacionesPara(int edad)
{
    if (edad < kEdadAdulta)
        return {Ecuacion::FaoOmsUnu};
    return {Ecuacion::MifflinStJeor, Ecuacion::HarrisBenedict, Ecuacion::FaoOmsUnu};
}

Ecuacion ecuacionPara(Ecuacion elegida, int edad)
{
    // At 16 a chosen Mifflin-St Jeor becomes FAO/OMS/UNU; at 18 it stands.
    const QList<Ecuacion> validas = ecuacionesPara(edad);
    return validas.contains(elegida) ? elegida : validas.first();
}

PasoEnergia reposo(Ecuacion e, const DatosEnergia& d)
{
    if (!ecuacionesPara(d.edad).contains(e))
        throw db::Error(QStringLiteral("La ecuación %1 no vale para una edad de %2 años.")
                            .arg(nombreEcuacion(e))
                            .arg(d.edad)
                            .toStdString());
    switch (e) {
    case Ecuacion::MifflinStJeor:
        return mifflin(d);
    case Ecuacion::HarrisBenedict:
        return harrisBenedict(d);
    case Ecuacion::FaoOmsUnu:
        break;
    }
    return faoOmsUnu(d);
}

QString nivelDeActividad(double actividad)
{
    // The lifestyles of FAO/WHO/UNU (2004), table 5.3, bounds as written with two decimals.
    const double v = fmt::roundHalfEven(actividad, 2);
    if (v < 1.40)
        return QStringLiteral("por debajo de sedentario");
    if (v < 1.70)
        return QStringLiteral("sedentario o ligero");
    if (v < 2.00)
        return QStringLiteral("activo");
    if (v <= 2.40)
        return QStringLiteral("vigoroso");
    return QStringLiteral("por encima de vigoroso");
}

double ajusteDiario(MetaPeso meta, double kgPorSemana)
{
    // Half a kilogram a week is 0.5 × 7700 / 7 = 550 kcal a day. The rate comes unsigned; the goal
    // gives the direction.
    const double porDia = kgPorSemana * kKcalPorKg / 7;
    switch (meta) {
    case MetaPeso::Bajar:
        return -porDia;
    case MetaPeso::Subir:
        return porDia;
    case MetaPeso::Mantener:
        break;
    }
    return 0;
}

Energia calcularEnergia(Ecuacion e, const DatosEnergia& d)
{
    Energia r;
    r.ecuacion = e;
    PasoEnergia enReposo = reposo(e, d);
    r.reposo = enReposo.kcal;
    r.actividad = d.actividad;
    // The sums use the unrounded figures; only the texts round to whole kcal, so a line redone by
    // hand from its text can differ slightly.
    r.total = r.reposo * r.actividad;
    r.ajuste = ajusteDiario(d.meta, d.kgPorSemana);
    r.objetivo = r.total + r.ajuste;
    r.pasos << enReposo
            << PasoEnergia{
                   QStringLiteral("Gasto total (actividad %1)").arg(nivelDeActividad(d.actividad)),
                   kcal(r.reposo) + QStringLiteral(" × ") + numero(d.actividad), r.total};
    QString meta = textoMeta(d.meta);
    // Writes to the first character, so `textoMeta` must give a text that is not empty.
    meta[0] = meta[0].toUpper();
    if (d.meta == MetaPeso::Mantener)
        r.pasos << PasoEnergia{meta, kcal(r.total), r.objetivo};
    else
        r.pasos << PasoEnergia{
            QStringLiteral("%1 (%2 kg por semana)").arg(meta, numero(d.kgPorSemana)),
            QStringLiteral("%1 %2 %3 × %4 / 7")
                .arg(kcal(r.total), r.ajuste < 0 ? QStringLiteral("−") : QStringLiteral("+"),
                     numero(d.kgPorSemana), kcal(kKcalPorKg)),
            r.objetivo};
    // A resting energy of 1320.25 at activity 1.40 totals 1848.35; losing half a kilogram a week
    // leaves 1298.35, under the resting figure, so the warning is set and the target is kept.
    if (r.objetivo < r.reposo) {
        r.bajoReposo = true;
        r.aviso = QStringLiteral("La energía del objetivo (%1 kcal) es menor que el gasto en "
                                 "reposo (%2 kcal): conviene un ritmo de cambio más lento.")
                      .arg(kcal(r.objetivo), kcal(r.reposo));
    }
    return r;
}
