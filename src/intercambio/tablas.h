#pragma once

#include "diets/almacen_dietas.h"
#include "diets/nutrientes.h"
#include "intercambio/csv.h"
#include "patients/paciente.h"

#include <QList>
#include <QStringList>

// The diets' tables for a spreadsheet, from the plain values the diets store gives.
namespace tablas
{

// Every item of the week in grid order (day, meal, item, kilocalories), each day closed by a row
// of its total.
csv::Tabla semana(const QList<ItemDieta>& items, const TotalesSemana& totales,
                  const QStringList& comidas);
// A row per nutrient: its total on each day, the daily average and the target. A day missing
// some item's values is at least its figure, and its heading says so.
csv::Tabla nutrientesPorDia(const TotalesSemana& totales, const Objetivos& objetivos);
// A row per food to buy, then the items of unknown food.
csv::Tabla compras(const ListaCompras& lista);
// A row per measurement, oldest first: the date, the weight, the waist and the body fat when
// taken, and the body mass index at the patient's height with its class.
csv::Tabla mediciones(const QList<Medicion>& mediciones, double tallaCm);

} // namespace tablas
