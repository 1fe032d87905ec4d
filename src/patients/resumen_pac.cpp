/*
 * Lays out a patient's record, measurements, energy needs and daily targets as a printable report.
 * One Hoja is created and handed by reference to one function per section, each adding its rows to
 * it, so the order of the calls is the order of the sections; closing the Hoja then yields the
 * report. The columns of a row are placed by hand, with an x and a width worked out from the left
 * edge and the usable width. Energy and targets arrive already derived and are only formatted
 * here.
 */
#include "patients/resumen_pac.h"

#include "base/formato.h"
#include "base/texto.h"
#include "diets/hoja.h"
#include "patients/grafico_evolucion.h"

#include <QFont>
#include <QPainter>

namespace resumen_paciente
{

namespace
{

using Columna = Hoja::Columna;
// Passed where a cell should have no border. A cell that leaves this argument out takes the
// default of Columna instead, as the cells of the measurements table do.
constexpr int kSinMarco = 0;
constexpr auto kNumero = Qt::AlignRight | Qt::AlignVCenter;

QString uno(double v)
{
    return fmt::formatFloat(QStringLiteral("#,0.0"), v);
}

QString fecha(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("sin fecha");
}

void seccion(Hoja& hoja, const QString& texto)
{
    hoja.espacio(6);
    hoja.fila({{hoja.izquierda(), hoja.ancho(), texto, true, Qt::AlignLeft, informes::Abajo, 10}});
}

// Label and value pairs side by side, two pairs a row.
void pares(Hoja& hoja, const QList<std::pair<QString, QString>>& datos)
{
    // Each half holds a label of 110 and a value in what remains, so the usable width must exceed
    // 220.
    const double mitad = hoja.ancho() / 2;
    for (int i = 0; i < datos.size(); i += 2) {
        QList<Columna> fila;
        // The bound keeps an odd last pair from reading past the end: with five pairs the third
        // row has only its left half.
        for (int j = i; j < std::min<qsizetype>(i + 2, datos.size()); ++j) {
            const double x = hoja.izquierda() + (j - i) * mitad;
            fila.append({x, 110, datos.at(j).first, true, Qt::AlignLeft, kSinMarco});
            fila.append(
                {x + 110, mitad - 110, datos.at(j).second, false, Qt::AlignLeft, kSinMarco});
        }
        hoja.fila(fila);
    }
}

// The age is counted on `hoy`, the same date printed as the sheet's own, so the two agree even
// when the sheet is made for another day.
void ficha(Hoja& hoja, const Paciente& p, const QDate& hoy, const QString& profesional)
{
    const double x = hoja.izquierda();
    hoja.fila({{x, hoja.ancho(), QStringLiteral("ORBEL - Resumen del Paciente"), true,
                Qt::AlignLeft, kSinMarco, 11}});
    hoja.fila(
        {{x, hoja.ancho(), texto::mayusculas(p.nombre), true, Qt::AlignLeft, informes::Abajo, 14}});
    hoja.fila({{x, hoja.ancho(), QStringLiteral("Fecha: ") + fecha(hoy), false, Qt::AlignLeft,
                kSinMarco, 9}});
    if (!profesional.isEmpty())
        hoja.fila({{x, hoja.ancho(), profesional, false, Qt::AlignLeft, kSinMarco, 9}});
    seccion(hoja, QStringLiteral("Ficha"));
    pares(hoja,
          {{QStringLiteral("Sexo:"), textoSexo(p.sexo)},
           {QStringLiteral("Nacimiento:"),
            QStringLiteral("%1 (%2 años)").arg(fecha(p.nacimiento)).arg(edadEn(p.nacimiento, hoy))},
           {QStringLiteral("Talla:"), uno(p.tallaCm) + QStringLiteral(" cm")},
           {QStringLiteral("Contacto:"), p.contacto},
           {QStringLiteral("Actividad física:"),
            QStringLiteral("%1 (%2)").arg(fmt::formatFloat(QStringLiteral("#,0.00"), p.actividad),
                                          nivelDeActividad(p.actividad))},
           {QStringLiteral("Objetivo:"),
            p.meta == MetaPeso::Mantener
                ? textoMeta(p.meta)
                : QStringLiteral("%1, %2 kg por semana")
                      .arg(textoMeta(p.meta),
                           fmt::formatFloat(QStringLiteral("#,0.00"), p.kgPorSemana))}});
    const QList<std::pair<QString, QString>> notas = {
        {QStringLiteral("Patologías:"), p.patologias},
        {QStringLiteral("Alergias:"), p.alergias},
        {QStringLiteral("Intolerancias:"), p.intolerancias},
        {QStringLiteral("Preferencias:"), p.preferencias}};
    // Each note gets a row of its own across the full width, unlike the short data above, and a
    // blank one leaves no empty label behind.
    for (const auto& [rotulo, nota] : notas) {
        if (nota.trimmed().isEmpty())
            continue;
        hoja.fila({{x, 110, rotulo, true, Qt::AlignLeft, kSinMarco},
                   {x + 110, hoja.ancho() - 110, nota.trimmed(), false, Qt::AlignLeft, kSinMarco}});
    }
}

// The list is taken in the order given, and its end is treated as the latest, so the caller must
// pass it from oldest to newest.
void mediciones(Hoja& hoja, const QList<Medicion>& lista, double tallaCm)
{
    seccion(hoja, QStringLiteral("Últimas mediciones"));
    if (lista.isEmpty()) {
        hoja.fila({{hoja.izquierda(), hoja.ancho(), QStringLiteral("Sin mediciones."), false,
                    Qt::AlignLeft, kSinMarco}});
        // With no measurements, neither the table nor the chart is added.
        return;
    }
    const QStringList titulos = {QStringLiteral("Fecha"),        QStringLiteral("Peso (kg)"),
                                 QStringLiteral("Cintura (cm)"), QStringLiteral("Grasa (%)"),
                                 QStringLiteral("IMC"),          QStringLiteral("Clase")};
    const double ancho = hoja.ancho() / titulos.size();
    const auto xDe = [&](int c) { return hoja.izquierda() + c * ancho; };
    QList<Columna> encabezado;
    for (int c = 0; c < titulos.size(); ++c)
        encabezado.append({xDe(c), ancho, titulos.at(c), true, Qt::AlignHCenter});
    hoja.fila(encabezado);
    const auto opcional = [](double v) { return esSinDato(v) ? kTextoSinDato : uno(v); };
    // Ten measurements start at index 4 and list 4 to 9. With three, 3 - 6 is negative, which the
    // signed size allows, and the maximum brings the start back to 0.
    for (qsizetype i = std::max<qsizetype>(0, lista.size() - kUltimasMediciones); i < lista.size();
         ++i) {
        const Medicion& m = lista.at(i);
        // The record holds a single height, so old measurements get their index from the present
        // one, here and in the chart.
        const double indice = imc(m.pesoKg, tallaCm);
        hoja.fila({{xDe(0), ancho, fecha(m.fecha), false, Qt::AlignHCenter},
                   {xDe(1), ancho, uno(m.pesoKg), false, kNumero},
                   {xDe(2), ancho, opcional(m.cinturaCm), false, kNumero},
                   {xDe(3), ancho, opcional(m.grasaPct), false, kNumero},
                   {xDe(4), ancho, uno(indice), false, kNumero},
                   {xDe(5), ancho, textoClaseImc(claseImc(indice)), false, Qt::AlignHCenter}});
    }
    // Built from the whole list, not only from the rows shown above.
    QList<PuntoEvolucion> puntos;
    for (const Medicion& m : lista)
        puntos.append({m.fecha, m.pesoKg, imc(m.pesoKg, tallaCm)});
    hoja.espacio(4);
    // The points are captured by copy, so the drawing does not depend on this function's local
    // list still existing when it runs.
    hoja.figura(170, [puntos](QPainter& p, const QRectF& area) {
        QFont fuente(QStringLiteral("Tahoma"));
        fuente.setPixelSize(7);
        GraficoEvolucion::dibujar(p, area, puntos, fuente);
    });
}

void energia(Hoja& hoja, const ObjetivosPaciente& o)
{
    seccion(hoja, QStringLiteral("Necesidades de energía"));
    const double x = hoja.izquierda();
    // Without an energy calculation there are no steps to show, so the notices take their place,
    // one per line.
    if (!o.energia) {
        hoja.fila(
            {{x, hoja.ancho(), o.avisos.join(QLatin1Char('\n')), false, Qt::AlignLeft, kSinMarco}});
        return;
    }
    hoja.fila({{x, hoja.ancho(), QStringLiteral("Ecuación: ") + nombreEcuacion(o.energia->ecuacion),
                false, Qt::AlignLeft, kSinMarco}});
    // The three widths fill the row exactly: 140 + (width - 220) + 80.
    for (const PasoEnergia& paso : o.energia->pasos)
        hoja.fila({{x, 140, paso.titulo, true, Qt::AlignLeft},
                   {x + 140, hoja.ancho() - 220, paso.calculo, false, Qt::AlignLeft},
                   {x + hoja.ancho() - 80, 80,
                    fmt::formatFloat(QStringLiteral("#,0"), paso.kcal) + QStringLiteral(" kcal"),
                    true, kNumero}});
    if (!o.energia->aviso.isEmpty())
        hoja.fila({{x, hoja.ancho(), o.energia->aviso, true, Qt::AlignLeft, kSinMarco}});
}

// The targets in two columns of nutrient, value and kind; a target set by hand is marked.
void objetivos(Hoja& hoja, const ObjetivosPaciente& o)
{
    seccion(hoja, QStringLiteral("Objetivos diarios (* fijado a mano)"));
    // Pointers into `o.objetivos`, which stays alive and unchanged for the whole call, so no
    // target is copied.
    QList<const ObjetivoPaciente*> conValor;
    for (const ObjetivoPaciente& obj : o.objetivos)
        if (obj.valor > 0)
            conValor.append(&obj);
    const double mitad = hoja.ancho() / 2;
    // Rounds up so that an odd count still fits: 7 targets need 4 rows.
    const int filas = int((conValor.size() + 1) / 2);
    for (int f = 0; f < filas; ++f) {
        QList<Columna> fila;
        for (int lado = 0; lado < 2; ++lado) {
            // The targets run down the left half and go on in the right one. With 7 in 4 rows, the
            // first row holds 0 and 4, and the last holds 3 alone, because 7 is past the end.
            const int i = f + lado * filas;
            if (i >= conValor.size())
                break;
            const ObjetivoPaciente& obj = *conValor.at(i);
            const DatosNutriente& d = datosDe(obj.nutriente);
            const double x = hoja.izquierda() + lado * mitad;
            // Name, value and kind take (half - 150) + 90 + 55, which leaves a gap of 5 before the
            // other half.
            fila.append({x, mitad - 150,
                         QStringLiteral("%1%2").arg(d.nombre,
                                                    obj.editado ? QStringLiteral(" *") : QString()),
                         false, Qt::AlignLeft, kSinMarco, 7});
            fila.append({x + mitad - 150, 90, QStringLiteral("%1 %2").arg(uno(obj.valor), d.unidad),
                         false, kNumero, kSinMarco, 7});
            fila.append({x + mitad - 60, 55, nutrientes::textoTipo(obj.tipo), false, Qt::AlignLeft,
                         kSinMarco, 7});
        }
        hoja.fila(fila);
    }
}

} // namespace

QString titulo(const Paciente& p)
{
    // The name goes in last, so a "%1" typed in it is printed as it stands and not taken for a
    // place to fill.
    return QStringLiteral("Paciente %1 - %2").arg(p.id).arg(texto::mayusculas(p.nombre));
}

// `o` must have been derived for this same patient; nothing here compares the two. The height in
// `p` divides in each index, so it must be above zero when there are measurements.
informes::Informe preparar(const Paciente& p, const QList<Medicion>& lista,
                           const ObjetivosPaciente& o, const QDate& hoy, const QString& profesional)
{
    Hoja hoja(titulo(p), QPageLayout::Portrait);
    ficha(hoja, p, hoy, profesional);
    mediciones(hoja, lista, p.tallaCm);
    energia(hoja, o);
    objetivos(hoja, o);
    // Comes last, once the four sections have added their rows.
    return hoja.terminar();
}

} // namespace resumen_paciente
