#pragma once

#include "foods/almacen_alimentos.h"

#include <QList>
#include <QString>

// The units a quantity of a food can be given in: its reference quantity (the one its values
// are for), each of its household measures, and its reference unit itself (grams, or ml).
namespace unidades
{

// What a unit is. The numbers are those a recipe ingredient stores for the unit it was entered
// in, the same the planner stores for an item of a food; 0 is an ingredient stored before
// ingredients kept their unit, an amount in the reference unit.
enum class Tipo { SinIndicar = 0, Referencia = 2, Medida = 3, Base = 4 };

struct Unidad {
    QString texto;  // as a unit box shows it: "100 g", "cucharadita (4,7 g)", "g"
    double grs = 0; // weight of one unit in the food's reference unit
    Tipo tipo = Tipo::Base;
    qint32 idMedida = 0; // the measure's id_med; 0 for the other units
    QString nombre;      // what one unit is called: "cucharadita", "100 g", "1 taza grande", "g"
};

// A measure as lists show it: "cucharadita (4,7 g)".
QString textoMedida(const Medida& medida, const QString& base);

// "ml" when the portion names millilitres, "g" otherwise.
QString unidadBase(const QString& porcion);

// The reference quantity first (left out when it is 0: nothing can be scaled by it), then the
// measures in the order given, then the reference unit.
QList<Unidad> unidadesDe(double grs, const QString& porcion, const QList<Medida>& medidas);

} // namespace unidades
