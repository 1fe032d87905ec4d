/*
 * Turns the week's plan, its nutrient totals, the shopping list and a patient's measurements into
 * rows of cells under headings. Each function builds its table from its arguments alone and
 * returns it by value, so they share no state and can be called in any order. Totals come already
 * computed from the caller; only the daily average, the household measures and the body mass index
 * are worked out on the way.
 */
#include "intercambio/tablas.h"

#include <algorithm>

namespace tablas
{

csv::Tabla semana(const QList<ItemDieta>& items, const TotalesSemana& totales,
                  const QStringList& comidas)
{
    csv::Tabla t{{QStringLiteral("Día"), QStringLiteral("Comida"), QStringLiteral("Ítem"),
                  QStringLiteral("Energía (kcal)")},
                 {}};
    QList<ItemDieta> ordenados = items;
    // Only the day is compared, and the stable sort leaves items of one day in the order they
    // came, so the order of meals within a day is the caller's.
    std::stable_sort(ordenados.begin(), ordenados.end(),
                     [](const ItemDieta& a, const ItemDieta& b) { return a.dia < b.dia; });
    const QStringList& dias = diasDeLaSemana();
    // Days count from 1 in the items but from 0 in the names and totals: day 3 reads position 2.
    // An item whose day falls outside 1 to 7 gets no row.
    for (int d = 1; d <= 7; ++d) {
        bool alguno = false;
        for (const ItemDieta& i : ordenados) {
            if (i.dia != d)
                continue;
            alguno = true;
            t.filas << csv::Fila{csv::Celda::de(dias.value(d - 1)),
                                 csv::Celda::de(comidas.value(i.comida - 1)),
                                 csv::Celda::de(i.texto), csv::Celda::de(i.kcal, 1)};
        }
        // A day without items gets no total row either. The figure is taken from the totals given,
        // not summed from the rows above.
        if (alguno)
            t.filas << csv::Fila{
                csv::Celda::de(dias.value(d - 1)), csv::Celda::de(QStringLiteral("Total del día")),
                csv::Celda::de(QString()), csv::Celda::de(totales[d - 1][Nutriente::Kcal], 1)};
    }
    return t;
}

csv::Tabla nutrientesPorDia(const TotalesSemana& totales, const Objetivos& objetivos)
{
    csv::Tabla t;
    t.encabezados << QStringLiteral("Nutriente");
    const QStringList& dias = diasDeLaSemana();
    // Headings and rows are filled separately and must keep the same order: name, seven days,
    // average, target.
    for (int d = 0; d < 7; ++d)
        t.encabezados << (totales[d].sinValores > 0
                              ? dias[d] + QStringLiteral(" (al menos: faltan datos)")
                              : dias[d]);
    t.encabezados << QStringLiteral("Promedio diario") << QStringLiteral("Objetivo");
    const TotalDia promedio = promedioDiario(totales);
    for (Nutriente n : nutrientes::todos()) {
        const DatosNutriente& dn = datosDe(n);
        csv::Fila f{
            csv::Celda::de(dn.nombre + QStringLiteral(" (") + dn.unidad + QLatin1Char(')'))};
        for (int d = 0; d < 7; ++d)
            f << csv::Celda::de(totales[d][n], dn.decimales());
        f << csv::Celda::de(promedio[n], dn.decimales());
        const double objetivo = objetivos[indice(n)];
        // A target of zero or less leaves an empty cell, which keeps the row as long as the
        // headings.
        f << (objetivo > 0 ? csv::Celda::de(objetivo, dn.decimales()) : csv::Celda::de(QString()));
        t.filas << f;
    }
    return t;
}

csv::Tabla compras(const ListaCompras& lista)
{
    csv::Tabla t{{QStringLiteral("Alimento"), QStringLiteral("Marca"), QStringLiteral("Cantidad"),
                  QStringLiteral("Unidad"), QStringLiteral("Medida casera"),
                  QStringLiteral("Cantidad en medidas")},
                 {}};
    for (const Compra& c : lista.compras) {
        // The check on the grams also guards the division below: 500 g with a measure of 200 g
        // gives 2.5, and without a usable measure the cell stays empty.
        const bool conMedida = !c.medida.isEmpty() && c.gramosMedida > 0;
        t.filas << csv::Fila{csv::Celda::de(c.nombre),
                             csv::Celda::de(c.marca),
                             csv::Celda::de(c.cantidad, 0),
                             csv::Celda::de(c.base),
                             csv::Celda::de(c.medida),
                             conMedida ? csv::Celda::de(c.cantidad / c.gramosMedida, 1)
                                       : csv::Celda::de(QString())};
    }
    // An unknown food has no weight to add up, so its quantity is the number of times it appears,
    // with "veces" as the unit.
    for (const CompraDesconocida& d : lista.desconocidas)
        t.filas << csv::Fila{csv::Celda::de(d.texto),    csv::Celda::de(QString()),
                             csv::Celda::de(d.veces, 0), csv::Celda::de(QStringLiteral("veces")),
                             csv::Celda::de(QString()),  csv::Celda::de(QString())};
    return t;
}

csv::Tabla mediciones(const QList<Medicion>& mediciones, double tallaCm)
{
    csv::Tabla t;
    t.encabezados = {QStringLiteral("Fecha"),        QStringLiteral("Peso (kg)"),
                     QStringLiteral("Cintura (cm)"), QStringLiteral("Grasa corporal (%)"),
                     QStringLiteral("IMC (kg/m²)"),  QStringLiteral("Clase")};
    // Rows follow the order of the list received; nothing is sorted here.
    for (const Medicion& m : mediciones) {
        // The class is decided on the full index, before the cell limits it to one decimal.
        const double indice = imc(m.pesoKg, tallaCm);
        t.filas.append({csv::Celda::de(m.fecha.toString(QStringLiteral("dd/MM/yyyy"))),
                        csv::Celda::de(m.pesoKg, 1), csv::Celda::de(m.cinturaCm, 1),
                        csv::Celda::de(m.grasaPct, 1), csv::Celda::de(indice, 1),
                        csv::Celda::de(textoClaseImc(claseImc(indice)))});
    }
    return t;
}

} // namespace tablas
