#pragma once

#include "database/conexion.h"
#include "diets/nutrientes.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace db
{
class Query;
}

// How an item's quantity counts (the values are those stored in the item's uni column).
enum class Unidad {
    Desconocida = 0,   // saved before items knew their food or recipe, and not matched since
    PorcionReceta = 1, // portions of a recipe; one portion is one of the servings it yields
    Referencia = 2,    // the food's reference quantity (its grs: "100 g")
    Medida = 3,        // one of the food's household measures
    Gramos = 4,        // grams, or ml for a food measured in ml
};

// One item placed in the week: the meal and day of its cell, the text the cell shows for it, the
// kilocalories it adds to its day, and what it is: a recipe or a food, in which unit, how much.
struct ItemDieta {
    int comida = 0;       // 1 (Desayuno) to 5 (Cena): the row of the week grid
    int dia = 0;          // 1 (Lunes) to 7 (Domingo): the column of the week grid
    QString nombreDia;    // "Lunes" ... "Domingo": the day whose total counts the item
    QString texto;        // "NAME 1 cucharadita (33,7)"; items saved before units: "NAME (1.234,5)"
    double porciones = 0; // the quantity, in units of `unidad`, at full precision
    double kcal = 0;
    Unidad unidad = Unidad::Desconocida;
    qint32 idAlimento = 0;
    qint32 idReceta = 0;
    qint32 idMedida = 0;
    // The weight of one unit in the food's reference unit (grams or ml) when it was placed.
    double gramosUnidad = 0;
    bool operator==(const ItemDieta&) const = default;
};

// One choice of the planner's unit box for a food.
struct UnidadAlimento {
    Unidad unidad = Unidad::Referencia;
    qint32 idMedida = 0;
    QString rotulo;    // as the box lists it: "100 g", "cucharadita (4,7 g)", "g"
    QString enTexto;   // as an item's text names it: "x 100 g", "cucharadita", "g"
    double gramos = 0; // one unit in the food's reference unit
    bool operator==(const UnidadAlimento&) const = default;
};

// The food the planner offers, with what its kilocalories are counted on.
struct AlimentoPlan {
    qint32 id = 0;
    QString nombre;
    QString porcion; // what its values are for: "100 g"
    double gramos = 0;
    double kcal = 0;
};

// A cell of the week grid: a meal (its row) of a day (its column).
struct Celda {
    int comida = 0; // 1 (Desayuno) to 5 (Cena)
    int dia = 0;    // 1 (Lunes) to 7 (Domingo)
    bool operator==(const Celda&) const = default;
};

// A diet's notes: the week's directions ("Indicaciones") at 0, then one per day, Monday at 1.
using NotasDieta = std::array<QString, 8>;
constexpr int kNotaSemana = 0;

// A saved diet: its row of dietas and its items, in week order.
struct Dieta {
    qint32 id = 0;
    QString nombre;
    QDateTime fecha; // invalid when the stored text is not a date
    QList<ItemDieta> items;
    NotasDieta notas{};
    // Some item's kilocalories were not those its food or recipe gives now: the items carry the
    // present ones, the saved rows still the old.
    bool puestaAlDia = false;
};

// One food to buy for a week: everything of it planned, directly or inside a planned recipe,
// summed in its reference unit; and its first household measure, when it has one.
struct Compra {
    qint32 idAlimento = 0;
    QString nombre;
    QString marca;       // empty for a food without brand
    double cantidad = 0; // grams, or ml for a food measured in ml
    QString base;        // "g" or "ml"
    QString medida;      // "unidad mediana"; empty when the food has none
    double gramosMedida = 0;
    bool operator==(const Compra&) const = default;
};

// A planned item whose food is not known (saved before items knew it, its food or recipe since
// deleted, or a recipe ingredient whose food is gone): it cannot be bought by weight.
struct CompraDesconocida {
    QString texto; // the item as its cell shows it
    int veces = 0; // items or ingredients of the week with that text
    bool operator==(const CompraDesconocida&) const = default;
};

// A food as the shopping list would buy it, with none of it yet, and its protein per gram (or
// ml): what tells how much raw food a cooked one took.
struct AlimentoCompra {
    Compra compra;
    double proteina = 0;
};

struct ListaCompras {
    QList<Compra> compras; // by name
    QList<CompraDesconocida> desconocidas;
};

// An item's text with the kilocalories it ends in ("NAME 1 taza (144,0)") replaced; a text that
// ends in none is kept.
QString textoConKcal(const QString& texto, double kcal);
// The item's text without the kilocalories it ends in ("NAME 1 taza"); a text that ends in none
// is kept.
QString textoSinKcal(const QString& texto);

// Every statement of the diets: the saved diets (dietas and their items in die_detalle), the
// planner's work table dtemp, and the recipes and foods the planner offers. A write of several
// statements is one transaction: it is done whole or it throws db::Error having changed nothing.
// The week is always read in grid order: meal, then day, then the order the items were placed.
// The week being planned as the planner shows it.
struct EstadoSemana {
    QList<ItemDieta> items;
    TotalesSemana totales;
    Objetivos objetivos;
    // The same totals, meal by meal (Desayuno first), and the share of the day's energy each meal
    // should bring.
    TotalesComidas comidas{};
    RepartoComidas reparto = repartoPorDefecto();
};

class AlmacenDietas
{
public:
    explicit AlmacenDietas(db::Conexion& conexion);

    // Lists read into the caller's query, which feeds a grid or a lookup box.
    // Every diet by name: id_die, dnom.
    void abrirLista(db::Query& q) const;
    // What the planner offers by name: recipes (id_rec, rnom, tcals), foods (id_al, anom, porc,
    // grs, cal).
    void abrirRecetas(db::Query& q) const;
    void abrirAlimentos(db::Query& q) const;

    // The diet with its items; none when no diet has that identifier. Items whose food or recipe
    // is known carry its present kilocalories, in their value and their text.
    std::optional<Dieta> cargar(qint32 id) const;
    // A diet's name as it is stored, whoever writes it: on one line, blanks and control
    // characters trimmed, every letter in capitals.
    static QString nombreDieta(const QString& texto);
    // Writes a new diet with its items, its own targets when it has them and the patient it is
    // for (0: none); returns the identifier the database gave it.
    qint32 insertar(const QString& nombre, const QDateTime& fecha, const QList<ItemDieta>& items,
                    const std::optional<Objetivos>& objetivos = std::nullopt,
                    const NotasDieta& notas = {}, qint32 idPaciente = 0);
    // Rewrites the name and date of a saved diet, and its items and its notes too when they are
    // given.
    void actualizar(qint32 id, const QString& nombre, const QDateTime& fecha,
                    const std::optional<QList<ItemDieta>>& items = std::nullopt,
                    const std::optional<NotasDieta>& notas = std::nullopt);
    // The diet and its items.
    void eliminar(qint32 id);

    // The work table holds the week being edited. Each change returns the week as the table
    // holds it, with its totals and the targets of the diet `idDieta`, all read in the change's
    // own transaction: what the planner shows is read from where it is saved from, and a change
    // that fails leaves both the table and the display as they were.
    // Empties it and places the given items: the week the planner starts from.
    EstadoSemana iniciarSemana(const QList<ItemDieta>& items, qint32 idDieta);
    EstadoSemana agregarItem(const ItemDieta& item, qint32 idDieta);
    // Removes every item of one cell.
    EstadoSemana quitarCelda(int comida, int dia, qint32 idDieta);
    // Empties the given cells and places the items (each in its own cell, in the order given):
    // one change of the planner, a paste, a cut, a repetition or its undoing.
    EstadoSemana ponerCeldas(const QList<Celda>& celdas, const QList<ItemDieta>& items,
                             qint32 idDieta);
    QList<ItemDieta> semana() const;

    // The units a food can be placed in: its reference quantity, each of its measures (none on
    // a database older than measures), and grams (ml when its reference is in ml).
    QList<UnidadAlimento> unidadesDe(const AlimentoPlan& alimento) const;

    // Every nutrient per day (Monday first), counted from the items' foods and recipes: of the
    // week in the work table, or of a saved diet.
    TotalesSemana totalesSemana() const;
    TotalesSemana totalesDieta(qint32 id) const;

    // What to buy for the week in the work table, or for a saved diet: each food once, by name.
    ListaCompras comprasSemana() const;
    ListaCompras comprasDieta(qint32 id) const;
    // The food of that identifier, or (with id 0) the first of that stored name; none when there
    // is no such food with a reference weight.
    std::optional<AlimentoCompra> alimentoCompra(qint32 id, const QString& nombre) const;

    // The daily targets a diet is checked against: its own when it has them, else the defaults
    // (id 0), else the reference intakes.
    Objetivos objetivos(qint32 idDieta) const;
    bool tieneObjetivosPropios(qint32 idDieta) const;
    // Stores a diet's own targets, or the defaults with id 0, and with them, when given, the
    // share of the energy every diet expects of each meal.
    void guardarObjetivos(qint32 idDieta, const Objetivos& objetivos,
                          const std::optional<RepartoComidas>& reparto = std::nullopt);
    // The share of the day's energy each meal should bring: as stored, else the program's own.
    RepartoComidas reparto() const;
    // A diet follows the defaults again; the defaults, the reference intakes.
    void quitarObjetivos(qint32 idDieta);

private:
    EstadoSemana estadoEnCurso(db::Query& q, qint32 idDieta);
    NotasDieta notas(db::Query& q, qint32 id) const;
    void escribirNotas(db::Query& q, qint32 id, const NotasDieta& notas);
    void escribirObjetivos(db::Query& q, qint32 idDieta, const Objetivos& objetivos);
    bool tieneTabla(const QString& tabla) const;
    bool itemsConUnidad(const QString& tabla) const;
    // The servings of a recipe r in a statement: 1 on a read-only file older than servings.
    QString rinde() const;
    TotalesSemana totales(const QString& items, const QString& filtro, qint32 id,
                          TotalesComidas* comidas = nullptr) const;
    TotalesSemana kcalGuardadas(qint32 id) const;
    ListaCompras compras(const QString& items, const QString& filtro, qint32 id) const;

    db::Conexion& m_con;
};
