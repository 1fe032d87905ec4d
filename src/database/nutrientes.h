#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cmath>
#include <limits>

// The one list of the nutrients the program knows: where each is stored, how it is named and
// shown, and how a day's total of it is judged. Every column list, grid, box and target is built
// from it, so a nutrient is added here and in an upgrade that gives the tables its column.

// The nutrients, in the order the totals and targets show them.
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
    Potasio,
    // Minerals and vitamins, each stored in the unit of its column.
    Calcio,
    Hierro,
    Magnesio,
    Fosforo,
    Zinc,
    Cobre,
    Manganeso,
    Selenio,
    VitaminaC,
    Tiamina,
    Riboflavina,
    Niacina,
    AcidoPantotenico,
    VitaminaB6,
    Folato,
    Colina,
    VitaminaB12,
    VitaminaA,
    VitaminaE,
    VitaminaK
};
constexpr int kNutrientes = 34;
// The first of the vitamins and minerals: the views too narrow for every nutrient show those
// before it in one place and these in another.
constexpr Nutriente kPrimerMicronutriente = Nutriente::Calcio;
constexpr bool esMicronutriente(Nutriente n)
{
    return static_cast<int>(n) >= static_cast<int>(kPrimerMicronutriente);
}
// The minerals come first, the vitamins (choline with them) from this one on.
constexpr Nutriente kPrimeraVitamina = Nutriente::VitaminaC;
// A value of each nutrient, by position in the table.
using Valores = std::array<double, kNutrientes>;

// A value nobody measured ("sin dato"): NULL in a column, NaN in memory, so that no sum or
// comparison can take it for 0 unnoticed.
inline constexpr double kSinDato = std::numeric_limits<double>::quiet_NaN();
inline bool esSinDato(double v)
{
    return std::isnan(v);
}
// The available carbohydrate of a stored carbohydrate, which is "by difference" and counts the
// fibre in: the difference, never below 0, and unknown when either figure is.
inline double hidratosDisponibles(double hidratos, double fibra)
{
    if (esSinDato(hidratos) || esSinDato(fibra))
        return kSinDato;
    return hidratos > fibra ? hidratos - fibra : 0;
}

// How lists, boxes and reports write a value nobody measured.
inline const QString kTextoSinDato = QStringLiteral("s/d");
// Two values are the same when both are the same figure or both are unknown: a value nobody
// measured is not "changed" by reading it again.
inline bool mismoValor(double a, double b)
{
    return a == b || (esSinDato(a) && esSinDato(b));
}

// A recipe's ingredients carry every nutrient in rtemp but trans fat, which stays with the food.
constexpr bool enRecetas(Nutriente n)
{
    return n != Nutriente::Trans;
}
// A nutrient's position among those recipes carry; for kNutrientes, how many they are.
constexpr int posicionEnRecetas(int n)
{
    int p = 0;
    for (int i = 0; i < n; ++i) {
        if (enRecetas(static_cast<Nutriente>(i)))
            ++p;
    }
    return p;
}
constexpr int posicionEnRecetas(Nutriente n)
{
    return posicionEnRecetas(static_cast<int>(n));
}
constexpr int kNutrientesDeRecetas = posicionEnRecetas(kNutrientes);

// How a total is judged against its target.
enum class TipoObjetivo {
    Meta,   // a goal to reach: short of it is the warning, past it is fine
    Limite, // a limit not to pass: past it is the warning, short of it is fine
    Rango,  // an amount to keep near: too little and too much are both warnings
};

// What names a nutrient. Totals and targets are in `unidad`; a food's column holds the value in
// the unit it is stored in, which is `porUnidad` times smaller (cholesterol: grams kept, mg shown
// and targeted).
struct DatosNutriente {
    QString columnaAlimento; // in alimentos, and in rtemp when recipes carry it
    QString columnaObjetivo; // in objetivos
    QString parametro;       // the parameter a statement binds its value to
    QString nombre;
    QString unidad;
    QString abreviatura; // for a narrow column heading
    QString encabezado;  // the food list's column heading
    TipoObjetivo tipo;
    double porUnidad = 1;
    // A food keeps it as a whole number (energy in kJ, sodium, potassium); the rest with two
    // decimals.
    bool entero = false;
    // The daily reference intake for an adult, in `unidad`; 0 is none, and no default target.
    double referencia = 0;
    // How a diet's totals and targets name what they judge, when it is not the stored value
    // itself: carbohydrate is judged as its available part (the stored figure less fibre).
    QString nombreEnDietas;
    QString abreviaturaEnDietas;

    int decimales() const { return entero ? 0 : 2; }
};
const DatosNutriente& datosDe(Nutriente n);
// A value of every nutrient, position by position, the unknown ones included (see mismoValor).
bool mismosValores(const Valores& a, const Valores& b);
inline Nutriente nutriente(int i)
{
    return static_cast<Nutriente>(i);
}
inline int indice(Nutriente n)
{
    return static_cast<int>(n);
}

// Where the reference values come from, as the targets window and the README say it.
extern const QString kFuenteObjetivos;

namespace nutrientes
{
// Every nutrient, in table order.
const QList<Nutriente>& todos();
// A view's own arrangement of nutrients followed by every other one of the table, in table order:
// a nutrient added to the table shows in every view before the view gives it a place.
QList<Nutriente> conLosDemas(QList<Nutriente> ubicados);
// The nutrients a recipe's ingredients carry, in table order.
const QList<Nutriente>& deRecetas();
// How a total over `partes` parts, `sinDato` of which do not know the value, is written:
// "s/d" when none knows it, "≥ 1.234,50" when some do not (the figure is the known parts' sum),
// the figure alone otherwise; `formato` is the figure's display pattern.
QString textoTotal(double valor, int partes, int sinDato, const QString& formato);
// "1 elemento sin dato de Fibra", "3 elementos sin dato de Fibra".
QString textoSinDato(int sinDato, const QString& nombre);
// "meta", "límite", "rango": a target's kind as the windows and sheets name it.
QString textoTipo(TipoObjetivo tipo);
// The energy, macronutrients, sodium and potassium; then the vitamins and minerals, both in
// table order.
const QList<Nutriente>& principales();
const QList<Nutriente>& micronutrientes();
// The minerals, then the vitamins, among the vitamins and minerals.
QList<Nutriente> minerales();
QList<Nutriente> vitaminas();
// The columns of the given nutrients in alimentos (and rtemp), or in objetivos.
QStringList columnasAlimento(const QList<Nutriente>& lista);
QStringList columnasObjetivo();
} // namespace nutrientes
