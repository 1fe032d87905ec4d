/*
 * Ties each nutrient's index to its column name, so reading and scaling are plain loops over the
 * enum.
 */
#include "recipes/ingredientes.h"

namespace ingredientes
{

const std::array<QString, kNutrientes>& columnas()
{
    static const std::array<QString, kNutrientes> c = {
        "ene", "cal", "ch", "azu", "pro", "col", "gto", "gsa", "gmo", "gpo", "fib", "sod", "pot"};
    return c;
}

Valores valoresDe(const db::Query& q, const QString& prefijo)
{
    Valores v{};
    for (int i = 0; i < kNutrientes; ++i)
        v[i] = q.fieldByName(prefijo + columnas()[i]).asFloat();
    return v;
}

Valores escalar(const Valores& propios, double q, double g)
{
    Valores v{};
    if (g == 0)
        return v;
    // With 50 per 100 g, a quantity of 30 gives 30 × 50 / 100 = 15.
    for (int i = 0; i < kNutrientes; ++i)
        v[i] = (q * propios[i]) / g;
    return v;
}

} // namespace ingredientes
