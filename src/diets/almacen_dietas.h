#pragma once

#include "database/conexion.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace db
{
class Query;
}

// One item placed in the week: the meal and day of its cell, the text the cell shows for it and
// the kilocalories it adds to its day.
struct ItemDieta {
    int comida = 0;    // 1 (Desayuno) to 5 (Cena): the row of the week grid
    int dia = 0;       // 1 (Lunes) to 7 (Domingo): the column of the week grid
    QString nombreDia; // "Lunes" ... "Domingo": the day whose total counts the item
    QString texto;     // "NAME (1.234,5)"
    double porciones = 0;
    double kcal = 0;
    bool operator==(const ItemDieta&) const = default;
};

// A saved diet: its row of dietas and its items, in week order.
struct Dieta {
    qint32 id = 0;
    QString nombre;
    QDateTime fecha; // invalid when the stored text is not a date
    QList<ItemDieta> items;
};

// Every statement of the diets: the saved diets (dietas and their items in die_detalle), the
// planner's work table dtemp, and the recipes and foods the planner offers. A write of several
// statements is one transaction: it is done whole or it throws db::Error having changed nothing.
// The week is always read in grid order: meal, then day, then the order the items were placed.
class AlmacenDietas
{
public:
    explicit AlmacenDietas(db::Conexion& conexion);

    // Lists read into the caller's query, which feeds a grid or a lookup box.
    // Every diet by name: id_die, dnom.
    void abrirLista(db::Query& q) const;
    // What the planner offers by name: recipes (id_rec, rnom, tcals), foods (id_al, anom, porc,
    // cal).
    void abrirRecetas(db::Query& q) const;
    void abrirAlimentos(db::Query& q) const;

    // The diet with its items; none when no diet has that identifier.
    std::optional<Dieta> cargar(qint32 id) const;
    // Writes a new diet with its items; returns the identifier the database gave it.
    qint32 insertar(const QString& nombre, const QDateTime& fecha, const QList<ItemDieta>& items);
    // Rewrites the name and date of a saved diet, and its items too when they are given.
    void actualizar(qint32 id, const QString& nombre, const QDateTime& fecha,
                    const std::optional<QList<ItemDieta>>& items = std::nullopt);
    // The diet and its items.
    void eliminar(qint32 id);

    // The work table holds the week being edited. Each change returns or leaves the week as the
    // table holds it, so what the planner shows is read from where it is saved from.
    // Empties it and places the given items: the week the planner starts from.
    QList<ItemDieta> iniciarSemana(const QList<ItemDieta>& items);
    void agregarItem(const ItemDieta& item);
    // Removes every item of one cell; returns the week that is left.
    QList<ItemDieta> quitarCelda(int comida, int dia);
    QList<ItemDieta> semana() const;

private:
    db::Conexion& m_con;
};
