#pragma once

// The large week the diet benchmarks measure: a catalogue of 100,000 foods, and a week of 35
// cells of 5 items each (three recipes of 50 ingredients, a food by a household measure and one
// by grams).
#include "fixture.h"

#include "database/nutrientes.h"
#include "diets/almacen_dietas.h"
#include "diets/dieta.h"

namespace semana_grande
{
constexpr int kAlimentos = 100000;
constexpr int kRecetas = 35;
constexpr int kIngredientes = 50;
constexpr int kCeldas = 35;

// Recipes of ingredients spread over the whole catalogue, and a measure for every food placed.
inline void prepararRecetas(Entorno& e)
{
    e.ejecutar(QStringLiteral(
                   "WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM r WHERE i<%1) "
                   "INSERT INTO recetas(id_rec,rnom,tcals) SELECT i, 'RECETA ' || i, 500 FROM r")
                   .arg(kRecetas));
    e.ejecutar(
        QStringLiteral("WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM r WHERE i<%1), "
                       "g(j) AS (SELECT 1 UNION ALL SELECT j+1 FROM g WHERE j<%2) "
                       "INSERT INTO rec_detalle(id_rec,id_al,ord,can) "
                       "SELECT i, 1 + (i*7919 + j*104729) % %3, j, 10 + j FROM r, g")
            .arg(kRecetas)
            .arg(kIngredientes)
            .arg(kAlimentos));
    e.ejecutar(
        QStringLiteral("INSERT INTO medidas(id_med,id_al,nom,grs) "
                       "SELECT id_al, id_al, 'taza', 240 FROM alimentos WHERE id_al % 997 = 1"));
}

inline QList<ItemDieta> semanaLlena()
{
    QList<ItemDieta> items;
    for (int c = 0; c < kCeldas; ++c) {
        const int dia = c % 7 + 1;
        const int comida = c / 7 + 1;
        for (int k = 0; k < 3; ++k) {
            ItemDieta i{
                comida, dia, Tf_diet::kDias.at(dia - 1), QStringLiteral("RECETA 1 porción (500,0)"),
                1.5,    750};
            i.unidad = Unidad::PorcionReceta;
            i.idReceta = 1 + (c * 3 + k) % kRecetas;
            i.gramosUnidad = 1;
            items.append(i);
        }
        ItemDieta taza{
            comida, dia, Tf_diet::kDias.at(dia - 1), QStringLiteral("ALIMENTO 1 taza (100,0)"),
            1,      100};
        taza.unidad = Unidad::Medida;
        taza.idAlimento = 1 + 997 * (c % 100);
        taza.idMedida = taza.idAlimento;
        taza.gramosUnidad = 240;
        items.append(taza);
        ItemDieta gramos{
            comida, dia, Tf_diet::kDias.at(dia - 1), QStringLiteral("ALIMENTO 150 g (50,0)"),
            150,    50};
        gramos.unidad = Unidad::Gramos;
        gramos.idAlimento = 1 + (c * 3001) % kAlimentos;
        gramos.gramosUnidad = 1;
        items.append(gramos);
    }
    return items;
}

// The yardsticks' select list: each nutrient summed over the rows of a join, scaled by the
// quantity q over the food's grs.
inline QByteArray sumas(const char* prefijo, const char* q)
{
    // Every nutrient the program totals, as the panel and the printed week show them all.
    QByteArray texto;
    for (const QString& columna : nutrientes::columnasAlimento(nutrientes::todos())) {
        const QByteArray c = columna.toLatin1();
        texto += QByteArray(", SUM(") + prefijo + c + "*" + q + ") AS " + c;
    }
    return texto;
}

} // namespace semana_grande
