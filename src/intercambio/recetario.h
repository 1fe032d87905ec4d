#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Recipes in the files recipe programs exchange: MealMaster text (desktop recipe managers) and
// schema.org Recipe in JSON-LD (web recipe managers). Only the text of each format: which food
// an ingredient line names is the store's to find.
namespace recetario
{

// An ingredient line as the file writes it, and what it says once read: a quantity (NaN when the
// line gives none), a unit as written ("g", "tb", "tazas"; empty when none) and the rest.
struct Linea {
    QString texto;
    double cantidad = 0;
    QString unidad;
    QString nombre;
    bool operator==(const Linea&) const = default;
};

struct Receta {
    QString titulo;
    int porciones = 1;
    QList<Linea> ingredientes;
    QString pasos;
    // Totals of the whole recipe, for the formats that carry them (JSON-LD's nutrition), each
    // with its unit: {"calories", "350 kcal"}.
    QList<QPair<QString, QString>> nutricion;
};

// Reads every recipe of a MealMaster file: each starts at a header line of five "-" or "M" and
// the word Meal-Master (or at its "Title:" line), gives its servings in a "Servings:" or "Yield:"
// line, its ingredients in the fixed columns (quantity in 1 to 7, unit code in 9 and 10, text
// from 12; a text starting with "-" goes on from the line before; "MMMMM-----title-----" heads a
// group) and its directions in the lines that are no ingredient, up to a line of dashes or Ms.
QList<Receta> leerMealMaster(const QString& texto);
QString escribirMealMaster(const QList<Receta>& recetas);

// Every Recipe of a JSON-LD document: the top object, an array of them, or a @graph; name,
// recipeYield (a number or a text holding one), recipeIngredient (or the older ingredients)
// and recipeInstructions (a text, texts, HowToSteps or HowToSections). Nothing when the text is
// no JSON or holds no Recipe.
QList<Receta> leerJsonLd(const QString& texto);
QByteArray escribirJsonLd(const QList<Receta>& recetas);

// A line of free text ("1 1/2 cups flour", "200 g de harina", "½ taza de leche") split into
// quantity, unit and name; a word is a unit when the table of units knows it.
Linea leerLinea(const QString& texto);
// A quantity as recipes write it: "2", "1.5", "1,5", "1/4", "1 1/2", "½"; NaN when it is none.
double leerCantidad(const QString& texto);

// What a unit written in a recipe means: grams or millilitres per unit (`gramos`), or a
// household measure the food's own measures are looked for by (`medida`: "taza", "cucharada",
// "cucharadita", "unidad"), or nothing known (both empty).
struct Unidad {
    double gramos = 0;
    QString medida;
};
Unidad unidad(const QString& escrita);

} // namespace recetario
