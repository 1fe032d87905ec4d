#pragma once

#include "database/conexion.h"
#include "database/nutrientes.h"
#include "foods/almacen_alimentos.h"
#include "foods/unidades.h"
#include "intercambio/csv.h"
#include "intercambio/recetario.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace db
{
class Query;
}

// Bringing foods in from a spreadsheet and taking the program's lists out to one.
namespace intercambio
{

// Where a column of an imported file goes.
struct Destino {
    enum Clase { Ninguno, Nombre, Marca, Porcion, Cantidad, Valor, Medida };
    Clase clase = Ninguno;
    Nutriente nutriente = Nutriente::Kcal; // for Valor

    // Every place a column can go, "no importar" first, then the food's own fields, every
    // nutrient of the table and the household measure.
    static QList<Destino> todos();
    // What the mapping's box shows: "Proteínas (g)".
    QString titulo() const;
    // The name it is remembered by: stays when the table grows or its captions change.
    QString clave() const;
    static Destino deClave(const QString& clave);
    bool operator==(const Destino&) const = default;
};

// A row of the file that is not imported, and why.
struct Rechazo {
    int linea = 0;
    QString columna; // the header of the column at fault; empty for the whole row
    QString motivo;
    bool operator==(const Rechazo&) const = default;
};

// A food as it will be stored, with the line of the file it comes from.
struct AlimentoLeido {
    int linea = 0;
    Alimento alimento; // its brand by name: `marca`
    QList<Medida> medidas;
};

struct Lectura {
    QList<AlimentoLeido> alimentos;
    QList<Rechazo> rechazos;
};

// What is done with a food whose name and brand one stored already has.
enum class SiExiste { Omitir, Reemplazar, Duplicar };

struct Resultado {
    int agregados = 0;
    int reemplazados = 0;
    int omitidos = 0;
};

// The largest value a column takes: a reference quantity beyond this is no food's, and no
// nutrient of a food reaches it in its unit.
inline constexpr double kMaxCantidad = 10000;
inline constexpr double kMaxValor = 100000;

// The file's rows read with the mapping, one destination per column (a missing one is not
// imported): each row a food or a rejection. An empty cell is a value nobody measured; a
// missing reference quantity is 100 g, a missing portion says that quantity.
Lectura leerAlimentos(const csv::Documento& documento, const QList<Destino>& mapeo);

// An ingredient line of a recipe file and the catalogue food it is taken for, in the unit the
// line gave when the food has it (a household measure of that name, or grams).
struct Ingrediente {
    recetario::Linea linea;
    qint32 idAl = 0; // 0: no food chosen, the line is left out
    QString alimento;
    double gramos = 0; // the amount, in the food's reference unit
    unidades::Tipo unidad = unidades::Tipo::Base;
    qint32 idMedida = 0;
    QString nombreUnidad = QStringLiteral("g");
    double grsUnidad = 1;
    // True when the food and the amount were both found; the others are for the user to pick.
    bool encontrado = false;
    // Foods the user may pick for it: those named by some word of the line, by name.
    QList<QPair<qint32, QString>> candidatos;
};

struct RecetaLeida {
    recetario::Receta receta;
    QList<Ingrediente> ingredientes;
};

// A food's values for an amount, from its values for its reference quantity.
double escalado(double valor, double cantidad, double referencia);

} // namespace intercambio

// The statements of the exchanges: the import of foods (one transaction), the mappings it
// remembers, and the reads the exports need beyond the other stores'.
class AlmacenIntercambio
{
public:
    explicit AlmacenIntercambio(db::Conexion& con) : m_con(con), m_alimentos(con) {}

    // The destination of each header: the one last chosen for a header of that name, else the
    // one its name says ("Proteínas (g)", "pro", "Nombre"...), else none.
    QList<intercambio::Destino> mapeo(const QStringList& encabezados) const;
    // Remembers the destination chosen for each header, beside those of other files.
    void recordarMapeo(const QStringList& encabezados, const QList<intercambio::Destino>& mapeo);

    // Stores the foods in one transaction, every one or none; brands named and not stored are
    // added. A food whose stored name and brand are those of a stored one is skipped, replaces
    // its values (its key, photo and other measures stay; a measure of the same name is
    // reweighed), or is added beside it. Throws db::Error having changed nothing.
    intercambio::Resultado importarAlimentos(const QList<intercambio::AlimentoLeido>& alimentos,
                                             intercambio::SiExiste siExiste);

    // The foods of a list as it stands (its filter and order), in the columns an import maps by
    // themselves: name, brand, portion, reference quantity and every nutrient in the unit shown.
    csv::Tabla tablaAlimentos(const db::Query& lista) const;

    // Recipes.
    // Each line matched to the first food the name search gives for its words, and its amount
    // to grams: by the unit's weight, or by the food's household measure of the unit's name
    // ("taza", "cucharada"; a count without unit by its measure "unidad..."). A line with no
    // food found, or no amount that can be weighed, is left for the user, with candidates.
    intercambio::RecetaLeida emparejar(const recetario::Receta& receta) const;
    // Stores the recipes with the ingredients that have a food, in one transaction; their keys.
    QList<qint32> guardarRecetas(const QList<intercambio::RecetaLeida>& recetas);
    // Every saved recipe's key, by name.
    QList<qint32> recetas() const;
    // A saved recipe as a recipe file writes it: each ingredient in grams (ml for a food
    // measured so), its steps, and the totals of the nutrients JSON-LD names. Throws db::Error
    // when it is gone.
    recetario::Receta receta(qint32 idRec) const;
    // A recipe's ingredients with their amounts and nutrients, and the totals under them.
    csv::Tabla tablaReceta(qint32 idRec) const;
    // The recipes of a list as it stands, with their kilocalories.
    csv::Tabla tablaRecetas(const db::Query& lista) const;

private:
    db::Conexion& m_con;
    AlmacenAlimentos m_alimentos;
};
