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

// How a total is judged against its target.
enum class TipoObjetivo {
    Meta,   // a goal to reach: short of it is the warning, past it is fine
    Limite, // a limit not to pass: past it is the warning, short of it is fine
    Rango,  // an amount to keep near: too little and too much are both warnings
};

// What names a nutrient: its column in alimentos and in objetivos, its caption and its unit, how
// its target is judged. Totals and targets are in `unidad`; a food's column holds the value in
// the unit of the food editor, which is `porUnidad` times smaller (cholesterol: grams kept, mg
// shown and targeted).
struct DatosNutriente {
    QString columnaAlimento;
    QString columnaObjetivo;
    QString nombre;
    QString unidad;
    QString abreviatura; // for a narrow column heading
    TipoObjetivo tipo;
    double porUnidad = 1;
};
const DatosNutriente& datosDe(Nutriente n);
inline Nutriente nutriente(int i)
{
    return static_cast<Nutriente>(i);
}

using Valores = std::array<double, kNutrientes>;

// A day's totals, in each nutrient's unit. Items whose food or recipe is not known (saved before items knew it, or since
// deleted) add only their stored kilocalories: every other value is then a part of the day's and
// sinValores says how many items are missing from it.
struct TotalDia {
    Valores valores{};
    int sinValores = 0;
    int items = 0; // every item of the day, known or not
    double operator[](Nutriente n) const { return valores[static_cast<int>(n)]; }
};
using TotalesSemana = std::array<TotalDia, 7>;

// The week's daily average: the sum of the days that hold items over how many they are (none
// planned: all 0).
TotalDia promedioDiario(const TotalesSemana& semana);
int diasPlanificados(const TotalesSemana& semana);

// Day names, Monday first, as the planner shows them and the diets store them.
const QStringList& diasDeLaSemana();

// Daily targets: a value of 0 is no target for that nutrient.
using Objetivos = Valores;

// The adult reference intakes of Regulation (EU) No 1169/2011, Annex XIII: Part B for energy
// (2.000 kcal; kJ follow at 4,184 kJ per kcal, so both columns judge one energy), fat 70 g, saturates 20 g, carbohydrate 260 g, sugars 90 g, protein
// 50 g, and salt 6 g, which is sodium 2.400 mg (salt = sodium x 2,5); Part A for potassium
// 2.000 mg. Fibre 25 g is EFSA's adequate intake for adults; cholesterol 300 mg is the commonly
// used daily limit. Mono-, polyunsaturated and trans fat have no reference: no target.
Objetivos objetivosDeReferencia();
// One energy target: the kJ are those of the kcal.
Objetivos conUnaEnergia(Objetivos o);
// Where the reference values come from, as the targets window and the README say it.
extern const QString kFuenteObjetivos;

// Kilojoules of a number of kilocalories, as the food editor derives them.
constexpr double kKjPorKcal = 4.184;

// How a value stands against its target: short of what it should be, fine, or past it.
enum class Banda { Bajo, Dentro, Sobre };
// The limits, in percent of the target, for the percentage rounded to a whole number as it is
// shown: a range is within from 90 % to 110 %, both included; a goal is reached at 100 %; a
// limit is passed above 100 %.
constexpr double kLimiteBajo = 90;
constexpr double kLimiteAlto = 110;
constexpr double kLimiteMeta = 100;
Banda bandaDe(double porcentaje, TipoObjetivo tipo);
// The word of a band for a kind of target: "falta"/"alcanzado" for a goal, "dentro del
// límite"/"excede" for a limit, "bajo"/"dentro"/"sobre" for a range.
QString palabraDe(Banda b, TipoObjetivo tipo);
// "73 % falta": the percentage as shown and the word of its band.
QString textoBanda(double porcentaje, TipoObjetivo tipo);
// The value in percent of its target; none when there is no target.
std::optional<double> porcentajeDe(double valor, double objetivo);
