#pragma once

#include "foods/almacen_alimentos.h"

#include <QList>
#include <QString>

// The units a quantity of a food can be given in: its reference quantity (the one its values
// are for), each of its household measures, and its reference unit itself (grams, or ml).
namespace unidades
{

struct Unidad {
    QString texto;  // as a unit box shows it: "100 g", "cucharadita (4,7 g)", "g"
    double grs = 0; // weight of one unit in the food's reference unit
};

// A measure as lists show it: "cucharadita (4,7 g)".
QString textoMedida(const Medida& medida, const QString& base);

// "ml" when the portion names millilitres, "g" otherwise.
QString unidadBase(const QString& porcion);

// The reference quantity first (left out when it is 0: nothing can be scaled by it), then the
// measures in the order given, then the reference unit.
QList<Unidad> unidadesDe(double grs, const QString& porcion, const QList<Medida>& medidas);

} // namespace unidades
