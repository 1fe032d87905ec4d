#pragma once

#include "database/nutrientes.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// A day's totals, in each nutrient's unit. Items whose food or recipe is not known (saved before
// items knew it, or since deleted) add only their stored kilocalories: every other value is then a
// part of the day's and sinValores says how many items are missing from it.
// Carbohydrate is counted as its available part, the stored figure less fibre. Of the known
// items, sinDato says for each nutrient how many do not know it (their food, or an ingredient of
// their recipe): the value is then the sum of what is known. sinNingunDato counts those of them
// that know no part of it (a food, or a recipe none of whose ingredients knows it).
struct TotalDia {
    Valores valores{};
    int sinValores = 0;
    int items = 0; // every item of the day, known or not
    std::array<int, kNutrientes> sinDato{};
    std::array<int, kNutrientes> sinNingunDato{};
    double operator[](Nutriente n) const { return valores[static_cast<int>(n)]; }
    int sinDatoDe(Nutriente n) const { return sinDato[static_cast<int>(n)]; }
    // No known item knows the nutrient: its total is unknown, "s/d".
    bool desconocido(Nutriente n) const;
    // The total leaves something out, unknown items or values: it is a lower bound, "≥".
    bool parcial(Nutriente n) const;
    // "12,3", "≥ 12,3" or "s/d", with the figure in `formato`.
    QString texto(Nutriente n, const QString& formato) const;
};
using TotalesSemana = std::array<TotalDia, 7>;
// The totals of each meal of each day, Desayuno first.
using TotalesComidas = std::array<TotalesSemana, 5>;

// The share of the day's energy each meal should bring, in percent, Desayuno first.
using RepartoComidas = std::array<double, 5>;
// Desayuno 20 %, Colación 10 %, Almuerzo 30 %, Merienda 15 %, Cena 25 %.
RepartoComidas repartoPorDefecto();
// A meal's share is judged as a range: within when it is no more than this many points of the
// day's energy from its target share. A relative band (90 % to 110 % of the share) would ask a
// 10 % snack to bring between 9 % and 11 % of the day, closer than anyone plans a meal; five
// points either side lets the main meals and the snacks move as much as a planned day does.
constexpr double kToleranciaComida = 5;

// The week's daily average: the sum of the days that hold items over how many they are (none
// planned: all 0).
TotalDia promedioDiario(const TotalesSemana& semana);
int diasPlanificados(const TotalesSemana& semana);

// The energy of the available carbohydrate, protein, fat and fibre in a day, in kcal, by the
// factors of Regulation (EU) No 1169/2011, Annex XIV: 4, 4, 9 and 2 kcal per gram.
std::array<double, 4> energiaPorOrigen(const TotalDia& dia);

// Day names, Monday first, as the planner shows them and the diets store them.
const QStringList& diasDeLaSemana();
// The five meals of a day, Desayuno first, as the planner names them and its grid orders them.
const QStringList& nombresDeComidas();

// Daily targets: a value of 0 is no target for that nutrient.
using Objetivos = Valores;

// The reference intakes of the nutrient table: an adult's daily targets.
Objetivos objetivosDeReferencia();
// One energy target: the kJ are those of the kcal.
Objetivos conUnaEnergia(Objetivos o);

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
// The band of a meal's share of the day's energy against its target share, both in percent.
Banda bandaDeComida(double parte, double objetivo);
