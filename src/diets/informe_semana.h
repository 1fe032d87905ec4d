#pragma once

#include "diets/almacen_dietas.h"
#include "reports/almacen_impresion.h"
#include "reports/informe.h"

// The printed week of a diet: a landscape sheet with the diet's name, date and number (and the
// patient's name when it has one), the grid of meals by days with each cell's items and their
// portions, the kilocalories of each day, and then every nutrient per day and the week's daily
// average against the targets.
namespace semana_impresa
{

// How the week is printed: the user's printing choices and the patient it is for.
struct Opciones {
    impresion::Opciones impresion;
    QString paciente; // printed under the diet's name; empty for a diet of nobody in particular
};

// The user's printing choices as kept, for a week of no patient.
Opciones guardadas(db::Conexion& con);

// "Dieta 12 - SEMANA DE INVIERNO"; a diet not saved yet has no number.
QString titulo(qint32 id, const QString& nombre);

informes::Informe preparar(const Dieta& dieta, const TotalesSemana& totales,
                           const Objetivos& objetivos, const Opciones& opciones = {});

} // namespace semana_impresa
