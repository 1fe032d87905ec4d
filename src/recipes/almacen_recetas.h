#pragma once

#include "database/query.h"
#include "recipes/ingredientes.h"

#include <QString>
#include <optional>

// A recipe's own row. The name is as the user typed it: the store gives it its stored form.
struct Receta {
    qint32 id = 0;
    QString nombre;
    QString nota;
    double tcals = 0; // of the whole recipe
    QString foto;
    // How many servings it yields: a portion of the recipe planned in a diet is one of them.
    int rinde = 1;
};

// What opening a saved recipe brings: its row, how many ingredients went into the work table
// and its step text (empty when it has none).
struct RecetaCargada {
    Receta receta;
    int ingredientes = 0;
    QString pasos;
};

// Every statement on the recipe tables (recetas, rec_detalle, rec_pasos) and on the work table
// rtemp, where the editor keeps the ingredients of the recipe being edited until it is saved.
// A write of more than one statement is one transaction: it commits whole or throws db::Error
// with nothing written. Reads that feed a grid or a lookup open the query the window hands in;
// the others return plain values.
class AlmacenRecetas
{
public:
    explicit AlmacenRecetas(db::Conexion& con) : m_con(con) {}

    // ---- Saved recipes ----

    // Every recipe, by name.
    void listar(db::Query& lista) const;
    // The recipes whose name holds every word of the typed text in any order, accents and case
    // aside, by name.
    void filtrar(db::Query& lista, const QString& texto) const;
    // The identifier a new recipe is expected to get: the largest plus 1, or 1.
    qint32 siguienteId() const;
    // Reads the recipe and puts its ingredients into the work table, in position order, with
    // their values scaled by the foods' current values. Throws when the recipe is gone.
    RecetaCargada cargar(qint32 idRec);
    // Inserts the recipe with the work table as its ingredients and, when given, the steps
    // typed while it was new; returns the identifier the database gave it. The name is stored
    // with its accents folded, in capitals, trimmed.
    qint32 guardarNueva(const Receta& receta, const std::optional<QString>& pasos);
    // Rewrites the recipe's row and, when asked, its ingredients from the work table. The name
    // is stored in capitals and trimmed; its accents stay.
    void actualizar(const Receta& receta, bool reescribirIngredientes);
    // The names of the saved diets that plan the recipe, by name.
    QStringList dietasQueLaUsan(qint32 idRec) const;
    // Deletes the recipe with its ingredients and its steps, unless a saved diet plans it: a
    // diet's figures never change without its user knowing. Returns the names of the diets
    // that keep it, empty when it was deleted.
    QStringList eliminar(qint32 idRec);

    // The recipe's stored step text, or nothing when it has none.
    std::optional<QString> pasos(qint32 idRec) const;
    // Replaces the recipe's step text.
    void guardarPasos(qint32 idRec, const QString& texto);

    // Whether the file keeps each recipe's servings: a read-only file of an older version does
    // not, and every recipe of it yields one.
    static bool conRinde(db::Conexion& con);

    // ---- The foods an ingredient is chosen from ----

    void listarAlimentos(db::Query& alimentos) const;

    // ---- The work table ----

    void vaciarTabla();
    // The rows in position order.
    void listarTabla(db::Query& lista) const;
    bool contiene(qint32 idAl) const;
    void agregar(const ingredientes::Fila& fila);
    // Adds the row and reads the table back into the grid's query, with its totals, in one
    // transaction: when the table cannot be read back the row is not kept either.
    ingredientes::Totales agregarYListar(const ingredientes::Fila& fila, db::Query& lista);
    // Removes the food and numbers the rows left 1 to n in their order.
    void quitar(qint32 idAl);
    // Swaps the food's row with the one before (-1) or after (+1) it; returns the position it
    // now holds, or nothing when it already stood at that end.
    std::optional<int> mover(qint32 idAl, int paso);
    ingredientes::Totales sumar() const;

private:
    // False on a file opened read-only at a version older than ingredients kept their unit.
    bool detalleConUnidades() const;
    void insertarFila(db::Query& q, const ingredientes::Fila& fila);
    void escribirIngredientes(db::Query& q, qint32 idRec);
    void escribirPasos(db::Query& q, qint32 idRec, const QString& texto);
    void borrarDe(db::Query& q, const QString& sql, qint32 id);
    void ponerOrden(db::Query& q, int nro, qint32 idAl);

    db::Conexion& m_con;
};
