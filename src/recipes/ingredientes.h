#pragma once

#include "database/query.h"

#include <QString>
#include <array>

// The recipe editor's ingredients live in the work table rtemp until the recipe is saved. This
// module holds the statements on that table and the nutrient arithmetic; the window only shows
// the results.
namespace ingredientes
{

// The thirteen nutrient values a recipe carries (trans fats stay with the food).
enum Nutriente { Ene, Cal, Ch, Azu, Pro, Col, Gto, Gsa, Gmo, Gpo, Fib, Sod, Pot, kNutrientes };
using Valores = std::array<double, kNutrientes>;

// The column of alimentos and rtemp that holds each nutrient.
const std::array<QString, kNutrientes>& columnas();

// The values of the query's current row, read from the columns named prefix + column ("t" reads
// the scaled columns of the recipe load). NULL reads as 0.
Valores valoresDe(const db::Query& q, const QString& prefijo = {});

// Values for a quantity q of a food whose values hold for its reference quantity g: (q × v) / g,
// product first. A food with reference quantity 0 cannot be scaled and gives zeros.
Valores escalar(const Valores& propios, double q, double g);

// One row of the work table.
struct Fila {
    int nro = 0;
    qint32 idAl = 0;
    QString anom;
    double grs = 0;
    Valores valores{};
    // Rows added in the editor hold whole sodium and potassium; loaded rows keep the quotient.
    bool sodPotEnteros = true;
};

// The sums shown under the grid; fibre, sodium and potassium as whole numbers.
struct Totales {
    double cal = 0, ch = 0, azu = 0, pro = 0, gto = 0, gsa = 0, gmo = 0, gpo = 0, col = 0;
    qint32 fib = 0, sod = 0, pot = 0;
};

// Positions are small numbers from 1; a recipe holds at most this many ingredients.
inline constexpr int kMaxOrden = 255;

// Inserts one row into rtemp.
void insertar(db::Query& qexe, const Fila& fila);

// Copies the rows of an opened recipe load (rec_detalle joined with alimentos, with the "t"
// scaled columns) into rtemp, numbered from 1 in the order read. Returns how many.
int copiarDesdeCarga(const db::Query& carga, db::Query& qexe);

// The statements on rtemp, run on the editor's list query and command query. Loops of writes
// leave the transaction to the caller, who groups them with the rest of the command.
class Tabla
{
public:
    Tabla(db::Query& lista, db::Query& exe) : m_lista(lista), m_exe(exe) {}

    void vaciar();
    // Opens the list query over rtemp in position order.
    void listar();
    Totales sumar();
    bool contiene(qint32 idAl);
    void quitar(qint32 idAl);
    // Numbers the listed rows 1 to n in their order.
    void renumerar();
    // Swaps the current row with the previous (-1) or next (+1) one; false when it is at that
    // end. The moved row stays current.
    bool mover(int paso);
    // Writes the listed rows as the ingredients of a recipe, in position order.
    void copiarA(qint32 idRec);

private:
    void ponerOrden(int nro, qint32 idAl);
    db::Query& m_lista;
    db::Query& m_exe;
};

} // namespace ingredientes
