#pragma once

#include "database/nutrientes.h"
#include "database/query.h"
#include "foods/unidades.h"

#include <QString>
#include <array>

// The nutrient arithmetic of a recipe's ingredients and the rows of the work table rtemp, where
// the recipe editor keeps them until the recipe is saved (the statements are the recipe store's).
namespace ingredientes
{

// The nutrient values a recipe carries: those of the nutrient table its ingredients carry, in
// the table's order (trans fats stay with the food).
enum Nutriente {
    Cal = posicionEnRecetas(::Nutriente::Kcal),
    Ene = posicionEnRecetas(::Nutriente::KJ),
    Ch = posicionEnRecetas(::Nutriente::Carbohidratos),
    Azu = posicionEnRecetas(::Nutriente::Azucares),
    Pro = posicionEnRecetas(::Nutriente::Proteinas),
    Gto = posicionEnRecetas(::Nutriente::Grasas),
    Gsa = posicionEnRecetas(::Nutriente::Saturadas),
    Gmo = posicionEnRecetas(::Nutriente::Monoinsaturadas),
    Gpo = posicionEnRecetas(::Nutriente::Poliinsaturadas),
    Col = posicionEnRecetas(::Nutriente::Colesterol),
    Fib = posicionEnRecetas(::Nutriente::Fibra),
    Sod = posicionEnRecetas(::Nutriente::Sodio),
    Pot = posicionEnRecetas(::Nutriente::Potasio),
    kNutrientes = kNutrientesDeRecetas
};
using Valores = std::array<double, kNutrientes>;

// The nutrient of the table at each position.
::Nutriente deLaTabla(int n);

// The column of alimentos and rtemp that holds each nutrient.
const std::array<QString, kNutrientes>& columnas();

// A value is read as its stored figure times this: cholesterol is kept in grams, as every value
// of a food, and read in mg; the rest as they are kept.
double escalaVista(int n);

// The values of the query's current row, read from the columns named prefix + column ("t" reads
// the scaled columns of the recipe load). NULL, a value nobody measured, reads as kSinDato.
Valores valoresDe(const db::Query& q, const QString& prefijo = {});

// Values for a quantity q of a food whose values hold for its reference quantity g: (q × v) / g,
// product first. A food with reference quantity 0 cannot be scaled and gives zeros.
Valores escalar(const Valores& propios, double q, double g);

// One row of the work table.
struct Fila {
    int nro = 0;
    qint32 idAl = 0;
    QString anom;
    double grs = 0; // the amount, in the food's reference unit: what every value is scaled to
    Valores valores{};
    // Rows added in the editor hold whole sodium and potassium; loaded rows keep the quotient.
    bool sodPotEnteros = true;
    // The unit the amount was entered in, as it was then: a measure renamed, reweighed or
    // removed later leaves the ingredient as the user entered it.
    unidades::Tipo unidad = unidades::Tipo::SinIndicar;
    qint32 idMedida = 0;
    QString nombreUnidad;               // "taza"; the portion ("100 g") for the reference quantity
    double grsUnidad = 0;               // one unit in the food's reference unit
    QString base = QStringLiteral("g"); // the food's reference unit: "g" or "ml"
};

// The amount as the recipe shows and prints it, in the unit it was entered in: "2 tazas (250 g)",
// "2 x 100 g (200 g)", "33,3 g".
QString textoCantidad(const Fila& fila);

// The plural of a household measure's name: its noun and the adjectives after it, up to the
// first word that starts a complement ("taza picada" → "tazas picadas", "porción de dos
// cucharadas" → "porciones de dos cucharadas").
QString plural(const QString& medida);

// The sums shown under the grid, by position, in the unit the table keeps each nutrient in; the
// nutrients the table keeps whole, and fibre, as whole numbers.
struct Totales {
    Valores valores{};
    double operator[](int n) const { return valores[n]; }
};
// True when the sums give the nutrient as a whole number.
bool totalEntero(int n);

// Positions are small numbers from 1; a recipe holds at most this many ingredients.
inline constexpr int kMaxOrden = 255;

// A recipe counts as one portion: ten kilograms (or litres, or units) of one ingredient is more
// than any portion holds, so a larger quantity is a typing slip.
inline constexpr double kMaxCantidad = 10000;
// The multiplier counts reference quantities of the food (its portions): a hundred of them is as
// far as a recipe of one portion goes.
inline constexpr int kMaxMultiplicador = 100;

} // namespace ingredientes
