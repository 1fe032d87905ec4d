/*
 * Lays out a diet's week as a landscape report in two parts: the grid with its notes, then, on a
 * new page, the nutrients against their targets. preparar drives it, passing one Hoja through the
 * section functions, each of which writes below what the one before it left. Both tables register
 * their headings to be repeated and take them back at their end, so the order of those calls
 * decides which rows carry them. Day totals and nutrients come from the totals handed in; only a
 * meal's kilocalories and the week's count of items without values are added up here.
 */
#include "diets/informe_semana.h"

#include "base/formato.h"
#include "base/texto.h"
#include "diets/dieta.h"
#include "diets/hoja.h"

namespace semana_impresa
{

namespace
{

using Columna = Hoja::Columna;

constexpr auto kCentro = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr auto kNumero = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kSinMarco = 0;
// Opens each item of a cell, so that an item wrapped over two lines is not read as two.
const QString kVineta = QStringLiteral("• ");
// The lines an item wraps onto start under its text, past the bullet.
constexpr double kSangria = 7;
// The grid's text: easy to read at arm's length on A4 or Legal.
constexpr double kPuntosRejilla = 9;
const QString kSinNombre = QStringLiteral("Nueva dieta, sin nombre");

const QString kFormatoValor = QStringLiteral("#,0.0");

QString numero(double v)
{
    return fmt::formatFloat(kFormatoValor, v);
}

// The name in quotes, or, for a diet not named yet, what it is.
QString nombreImpreso(const QString& nombre)
{
    const QString impreso = texto::mayusculas(nombre).simplified();
    return impreso.isEmpty() ? kSinNombre : QStringLiteral("\"%1\"").arg(impreso);
}

// Opens both parts, so a nutrients page on its own still tells its diet and patient. An id of 0
// prints as a diet not saved yet.
void encabezado(Hoja& hoja, const Dieta& dieta, const QString& paciente)
{
    const double x = hoja.izquierda();
    const QString numeroDieta = dieta.id > 0 ? QStringLiteral("ORBEL - Dieta Nº %1").arg(dieta.id)
                                             : QStringLiteral("ORBEL - Dieta sin guardar");
    hoja.fila({{x, hoja.ancho(), numeroDieta, true, Qt::AlignLeft, kSinMarco, 11}});
    hoja.fila(
        {{x, hoja.ancho(), nombreImpreso(dieta.nombre), true, Qt::AlignLeft, informes::Abajo, 14}});
    const QString fecha = dieta.fecha.isValid() ? dieta.fecha.toString(QStringLiteral("dd/MM/yyyy"))
                                                : QStringLiteral("sin fecha");
    if (!paciente.trimmed().isEmpty())
        hoja.fila({{x, hoja.ancho(), QStringLiteral("Paciente: ") + paciente.simplified(), true,
                    Qt::AlignLeft, kSinMarco, 10}});
    hoja.fila(
        {{x, hoja.ancho(), QStringLiteral("Fecha: ") + fecha, false, Qt::AlignLeft, kSinMarco, 9}});
    hoja.espacio(8);
}

// A cell of the grid: its items one under another, each with or without its kilocalories, and
// the meal's kilocalories under them when the professional wants them.
QString textoCelda(const QList<const ItemDieta*>& items, const impresion::Opciones& opciones)
{
    QStringList textos;
    double kcal = 0;
    for (const ItemDieta* item : items) {
        textos.append(kVineta + (opciones.kcalPorItem ? item->texto : textoSinKcal(item->texto)));
        kcal += item->kcal;
    }
    // The sum is kept even when the items print without their kilocalories: items of 33,7 and 120
    // give "Total: 153,7 kcal". A cell without items stays empty instead of showing a total of
    // zero.
    if (opciones.totalesPorComida && !items.isEmpty())
        textos.append(QStringLiteral("Total: %1 kcal").arg(numero(kcal)));
    return textos.join(QLatin1Char('\n'));
}

// The week grid: meals down, days across, each cell its items one under another.
void rejilla(Hoja& hoja, const Dieta& dieta, const TotalesSemana& totalesSemana,
             const impresion::Opciones& opciones)
{
    constexpr double kAnchoComida = 90;
    // The meal column is fixed and the seven days share the rest, so the grid fills the width of
    // either paper: in a room of 1140 units each day gets (1140 - 90) / 7 = 150.
    const double anchoDia = (hoja.ancho() - kAnchoComida) / 7;
    const auto xDia = [&](int d) { return hoja.izquierda() + kAnchoComida + d * anchoDia; };

    QList<Columna> titulos{{hoja.izquierda(), kAnchoComida, QString(), true, kCentro}};
    for (int d = 0; d < 7; ++d)
        titulos.append({xDia(d), anchoDia, Tf_diet::kDias[d], true, kCentro});
    hoja.fila(titulos, 18);
    // Registered only after the first heading row is placed: if that row itself moved to a new
    // page, it would otherwise find its own copy above it.
    hoja.repetir(titulos);

    // Meals and days count from 1 in the items but from 0 in the name lists, hence comida - 1 here
    // and d + 1 below.
    for (int comida = 1; comida <= Tf_diet::kComidas.size(); ++comida) {
        QList<Columna> fila{{hoja.izquierda(), kAnchoComida, Tf_diet::kComidas[comida - 1], true,
                             Qt::AlignLeft | Qt::AlignVCenter}};
        for (int d = 0; d < 7; ++d) {
            // Pointers into dieta.items, which stays unchanged while the cell's text is built; the
            // items keep the diet's order.
            QList<const ItemDieta*> items;
            for (const ItemDieta& item : dieta.items)
                if (item.comida == comida && item.dia == d + 1)
                    items.append(&item);
            Columna celda{xDia(d), anchoDia, textoCelda(items, opciones)};
            celda.sangria = kSangria;
            fila.append(celda);
        }
        // 30 is the least height, so a meal with nothing planned all week still has a visible row;
        // one long cell makes all seven days grow with it.
        hoja.fila(fila, 30);
    }
    // The day totals are those of the nutrients' page, as the planner's total boxes are.
    QList<Columna> totales{{hoja.izquierda(), kAnchoComida, QStringLiteral("Kcal del día"), true,
                            Qt::AlignLeft | Qt::AlignVCenter}};
    for (int d = 0; d < 7; ++d)
        totales.append(
            {xDia(d), anchoDia, numero(totalesSemana[d][Nutriente::Kcal]), true, kNumero});
    hoja.fila(totales, 18);
    // Without this, a note that runs onto a new page would find the day names above it.
    hoja.quitarRepetida();
}

// The week's directions and each day's note, under the grid, as a caption and its text; a diet
// without notes prints nothing here.
void notas(Hoja& hoja, const Dieta& dieta)
{
    constexpr double kAnchoRotulo = 90;
    const double x = hoja.izquierda();
    bool primera = true;
    // Slot kNotaSemana holds the directions and the others the days, so notas[1] takes kDias[0],
    // Monday.
    for (int i = 0; i < static_cast<int>(dieta.notas.size()); ++i) {
        const QString nota = dieta.notas[i].trimmed();
        if (nota.isEmpty())
            continue;
        // The gap goes in before the first printed note only, so a diet without notes adds no
        // room.
        if (primera)
            hoja.espacio(8);
        primera = false;
        const QString rotulo =
            i == kNotaSemana ? QStringLiteral("Indicaciones") : Tf_diet::kDias[i - 1];
        // Caption and text are one row, so a wrapped note pushes the next caption down.
        hoja.fila({{x, kAnchoRotulo, rotulo + QLatin1Char(':'), true, Qt::AlignLeft, kSinMarco},
                   {x + kAnchoRotulo, hoja.ancho() - kAnchoRotulo, nota, false, Qt::AlignLeft,
                    kSinMarco}});
    }
}

// Over how many days the average is taken: the days that hold items.
QString promedioDe(int dias)
{
    if (dias == 0)
        return QStringLiteral("Ningún día de la semana tiene elementos.");
    if (dias == 1)
        return QStringLiteral("Promedio diario de 1 día planificado.");
    return QStringLiteral("Promedio diario de los %1 días planificados.").arg(dias);
}

// Without a percentage a dash is shown, not 0 %, which would read as a nutrient wholly lacking.
QString textoPorcentaje(const std::optional<double>& porcentaje)
{
    return porcentaje ? fmt::formatFloat(QStringLiteral("#,0"), *porcentaje) + QStringLiteral(" %")
                      : QStringLiteral("-");
}

// Every nutrient per day, the daily average, its target, the average in percent of the target
// and the band it falls in.
void nutrientes(Hoja& hoja, const TotalesSemana& totales, const Objetivos& objetivos)
{
    constexpr double kAnchoNombre = 190;
    constexpr double kAltoFila = 12;
    constexpr double kAnchoValor = 92;
    const double x0 = hoja.izquierda();
    // Value columns by index: 0 to 6 the days, 7 the average, 8 the target, 9 the percentage and
    // 10 the band. Column 7 starts 190 + 7 * 92 = 834 units from the left edge.
    const auto x = [&](int i) { return x0 + kAnchoNombre + i * kAnchoValor; };

    hoja.fila(
        {{x0, hoja.ancho(), QStringLiteral("Nutrientes por día y promedio diario de la semana"),
          true, Qt::AlignLeft, kSinMarco, 12}});
    hoja.espacio(4);
    QList<Columna> titulos{{x0, kAnchoNombre, QStringLiteral("Nutriente"), true, kCentro}};
    for (int d = 0; d < 7; ++d)
        titulos.append({x(d), kAnchoValor, Tf_diet::kDias[d], true, kCentro});
    const QStringList finales{QStringLiteral("Promedio"), QStringLiteral("Objetivo"),
                              QStringLiteral("% objetivo"), QStringLiteral("Banda")};
    for (int i = 0; i < finales.size(); ++i)
        titulos.append({x(7 + i), kAnchoValor, finales[i], true, kCentro});
    hoja.fila(titulos, 18);
    hoja.repetir(titulos);

    const TotalDia promedio = promedioDiario(totales);
    const int dias = diasPlanificados(totales);
    // The same n picks the name, the average and the target, so valores and the targets must keep
    // the order of nutriente(n).
    for (int n = 0; n < kNutrientes; ++n) {
        const DatosNutriente& datos = datosDe(nutriente(n));
        const Nutriente nut = nutriente(n);
        QList<Columna> fila{{x0, kAnchoNombre,
                             QStringLiteral("%1 (%2)").arg(datos.nombreEnDietas, datos.unidad),
                             false, Qt::AlignLeft | Qt::AlignVCenter}};
        for (int d = 0; d < 7; ++d)
            fila.append({x(d), kAnchoValor, totales[d].texto(nut, kFormatoValor), false, kNumero});
        // An average nobody knows is not judged.
        const std::optional<double> porcentaje =
            promedio.desconocido(nut) ? std::nullopt
                                      : porcentajeDe(promedio.valores[n], objetivos[n]);
        fila.append({x(7), kAnchoValor, promedio.texto(nut, kFormatoValor), true, kNumero});
        // A target of 0 counts as none and prints as a dash.
        fila.append({x(8), kAnchoValor,
                     objetivos[n] > 0 ? numero(objetivos[n]) : QStringLiteral("-"), false,
                     kNumero});
        fila.append({x(9), kAnchoValor, textoPorcentaje(porcentaje), false, kNumero});
        // The band is taken from the unrounded percentage, while the column beside it shows no
        // decimals.
        fila.append({x(10), kAnchoValor,
                     porcentaje ? palabraDe(bandaDe(*porcentaje, datos.tipo), datos.tipo)
                                : QStringLiteral("-"),
                     false, kCentro});
        // The vitamins and minerals take the page too: every row is as tall as its text needs.
        hoja.fila(fila, kAltoFila);
    }
    // The lines below explain the table and need no column headings if they reach a new page.
    hoja.quitarRepetida();
    hoja.espacio(4);
    hoja.fila({{x0, hoja.ancho(), promedioDe(dias), false, Qt::AlignLeft, kSinMarco}});
    // The missing values are counted from the average, which stands for the whole week here; a
    // nutrient with none missing is left out.
    QStringList sinDato;
    for (Nutriente n : nutrientes::todos()) {
        if (promedio.sinDatoDe(n) > 0)
            sinDato << nutrientes::textoSinDato(promedio.sinDatoDe(n), datosDe(n).nombreEnDietas);
    }
    if (!sinDato.isEmpty())
        hoja.fila({{x0, hoja.ancho(),
                    QStringLiteral("Sin dato (s/d) en la semana: %1. Un total con \"≥\" suma sólo "
                                   "los valores conocidos.")
                        .arg(sinDato.join(QStringLiteral("; "))),
                    false, Qt::AlignLeft, kSinMarco}});

    // With 2 such items on Monday and 1 on Thursday, the row shows 2, 0, 0, 1, 0, 0, 0 and the
    // sentence under it says 3; with none in the week, both are left out.
    int sinValores = 0;
    for (const TotalDia& dia : totales)
        sinValores += dia.sinValores;
    if (sinValores == 0)
        return;
    QList<Columna> faltan{{x0, kAnchoNombre, QStringLiteral("Elementos sin valores"), false,
                           Qt::AlignLeft | Qt::AlignVCenter}};
    for (int d = 0; d < 7; ++d)
        faltan.append({x(d), kAnchoValor, QString::number(totales[d].sinValores), false, kNumero});
    hoja.fila(faltan, 16);
    hoja.espacio(4);
    hoja.fila({{x0, hoja.ancho(),
                QStringLiteral("Valores no disponibles: %1 elementos de la semana no dicen de qué "
                               "alimento o receta son; sólo cuentan sus kilocalorías guardadas.")
                    .arg(sinValores),
                false, Qt::AlignLeft, kSinMarco}});
}

} // namespace

// Also the file name proposed when the sheet is saved as PDF. Diet 12 named "  MENU   A " gives
// "Dieta 12 - MENU A", and an unsaved one without a name just "Dieta".
QString titulo(qint32 id, const QString& nombre)
{
    const QString base = id > 0 ? QStringLiteral("Dieta %1").arg(id) : QStringLiteral("Dieta");
    const QString impreso = texto::mayusculas(nombre).simplified();
    return impreso.isEmpty() ? base : base + QStringLiteral(" - ") + impreso;
}

// The patient is not among the stored options and stays empty, which leaves the patient line out
// of the heading; a caller with a patient fills it in before preparar.
Opciones guardadas(db::Conexion& con)
{
    return {impresion::leer(con), {}};
}

informes::Informe preparar(const Dieta& dieta, const TotalesSemana& totales,
                           const Objetivos& objetivos, const Opciones& opciones)
{
    Hoja hoja(titulo(dieta.id, dieta.nombre), QPageLayout::Landscape, kPuntosRejilla,
              tamanoDe(opciones.impresion.papel));
    encabezado(hoja, dieta, opciones.paciente);
    rejilla(hoja, dieta, totales, opciones.impresion);
    notas(hoja, dieta);
    // saltarPagina places no repeated row, so the second part opens with encabezado at the top of
    // its page.
    hoja.saltarPagina();
    encabezado(hoja, dieta, opciones.paciente);
    nutrientes(hoja, totales, objetivos);
    // terminar numbers the pages and gives the report away, so every row must be in by now.
    informes::Informe informe = hoja.terminar();
    informe.plantilla = QStringLiteral("semana");
    return informe;
}

} // namespace semana_impresa
