#pragma once

#include "intercambio/csv.h"
#include "intercambio/recetario.h"

#include <QString>
#include <functional>

class QWidget;

// The exchanges as the windows start them: what is asked of the user, and the messages.
namespace intercambio
{

// Asks how to separate the columns (the Spanish form first) and where to save, then writes the
// table the function gives. Nothing is written when the user cancels either question; a failure
// to write is told, and leaves whatever file was there. True once written.
bool exportarPlanilla(QWidget* parent, const QString& nombrePropuesto,
                      const std::function<csv::Tabla()>& tabla);

enum class FormatoReceta { MealMaster, JsonLd };
// Asks where to save and writes the recipes the function gives in the format. True once written.
bool exportarRecetas(QWidget* parent, const QString& nombrePropuesto, FormatoReceta formato,
                     const std::function<QList<recetario::Receta>()>& recetas);

// A file name from a title: the letters, digits, blanks and dashes it holds ("Dieta 12 -
// INVIERNO.csv").
QString nombreDeArchivo(const QString& titulo, const QString& extension);

} // namespace intercambio
