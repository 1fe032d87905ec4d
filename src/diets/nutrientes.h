#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The nutrients a planned week is counted in, in the order the totals show them.
enum class Nutriente {
    Kcal,
    KJ,
    Carbohidratos,
    Azucares,
    Proteinas,
    Grasas,
    Saturadas,
    Monoinsaturadas,
    Poliinsaturadas,
    Trans,
    Colesterol,
    Fibra,
    Sodio,
    Potasio
};
constexpr int kNutrientes = 14;

// What names a nutrient: its column in alimentos and in objetivos, its caption and its unit.
struct DatosNutriente {
    QString columnaAlimento;
    QString columnaObjetivo;
    QString nombre;
    QString unidad;
    QString abreviatura; // for a narrow column heading
};
const DatosNutriente& datosDe(Nutriente n);
inline Nutriente nutriente(int i)
{
    return static_cast<Nutriente>(i);
}

using Valores = std::array<double, kNutrientes>;

// A day's totals. Items whose food or recipe is not known (saved before items knew it, or since
// deleted) add only their stored kilocalories: every other value is then a part of the day's and
// sinValores says how many items are missing from it.
struct TotalDia {
    Valores valores{};
    int sinValores = 0;
    double operator[](Nutriente n) const { return valores[static_cast<int>(n)]; }
};
using TotalesSemana = std::array<TotalDia, 7>;

// The week's daily average: the sum of the seven days over seven.
TotalDia promedioDiario(const TotalesSemana& semana);

// Day names, Monday first, as the planner shows them and the diets store them.
const QStringList& diasDeLaSemana();

// Daily targets: a value of 0 is no target for that nutrient.
using Objetivos = Valores;

// The adult reference intakes of Regulation (EU) No 1169/2011, Annex XIII: Part B for energy
// (8.400 kJ / 2.000 kcal), fat 70 g, saturates 20 g, carbohydrate 260 g, sugars 90 g, protein
// 50 g, and salt 6 g, which is sodium 2.400 mg (salt = sodium x 2,5); Part A for potassium
// 2.000 mg. Fibre 25 g is EFSA's adequate intake for adults; cholesterol 300 mg is the commonly
// used daily limit. Mono-, polyunsaturated and trans fat have no reference: no target.
Objetivos objetivosDeReferencia();
// Where the reference values come from, as the targets window and the README say it.
extern const QString kFuenteObjetivos;

// How a value stands against its target.
enum class Banda { Bajo, Dentro, Sobre };
// The band limits, in percent of the target: within is from 90 % to 110 %, both included, for
// the percentage rounded to a whole number as it is shown.
constexpr double kLimiteBajo = 90;
constexpr double kLimiteAlto = 110;
Banda bandaDe(double porcentaje);
// "bajo", "dentro", "sobre"
QString palabraDe(Banda b);
// The value in percent of its target; none when there is no target.
std::optional<double> porcentajeDe(double valor, double objetivo);
