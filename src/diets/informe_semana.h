#pragma once

#include "diets/almacen_dietas.h"
#include "reports/informe.h"

// The printed week of a diet: a landscape sheet with the diet's name, date and number, the grid
// of meals by days with each cell's items and their portions, the kilocalories of each day, and
// then every nutrient per day and the week's daily average against the targets.
namespace semana_impresa
{

// "Dieta 12 - SEMANA DE INVIERNO"; a diet not saved yet has no number.
QString titulo(qint32 id, const QString& nombre);

informes::Informe preparar(const Dieta& dieta, const TotalesSemana& totales,
                           const Objetivos& objetivos);

} // namespace semana_impresa
