#pragma once

#include "reports/informe.h"

#include <QMarginsF>
#include <algorithm>

// A report template as read from its data file: page set-up and four bands of cells. A cell's
// text mixes fixed text with values in brackets: [fila] the row number, [campo name] a field of
// the data (a prefix such as "qlista." is ignored), [var NAME] a report variable, [suma name]
// the sum of a field over the printed rows, [sitio] the maker's web address. Every page ends in
// its number.
namespace informes
{

struct Pieza {
    enum Tipo { Literal, Fila, Campo, Variable, Suma, Sitio };
    Tipo tipo = Literal;
    QString texto; // the fixed text, or the name of the field or variable
};

struct CeldaPlantilla {
    Celda modelo; // rect relative to the band's top-left corner; no text
    QList<Pieza> piezas;
    QString formato;    // number pattern for the values, empty for text as it is
    double escala = 1;  // a formatted number is printed times this: grams stored, mg printed
    bool crece = false; // grows downwards (and on over the next pages) to hold all its text
    // A page header's cell that heads the data rows: pages that only carry on the closing
    // band's text leave it out, and that text starts where it was.
    bool soloConFilas = false;
    // A report variable whose value divides the cell's numbers (a recipe's totals per serving);
    // empty for none.
    QString entre;
};

struct Banda {
    double alto = 0;
    QList<CeldaPlantilla> celdas;
    bool presente() const { return alto > 0; }
    bool crece() const
    {
        return std::any_of(celdas.begin(), celdas.end(),
                           [](const CeldaPlantilla& c) { return c.crece; });
    }
};

struct Plantilla {
    QString nombre;
    QPageLayout::Orientation orientacion = QPageLayout::Portrait;
    QMarginsF margenesMm;
    bool sinFilasNoImprime = false; // an empty list prints nothing
    Banda cabecera;                 // top of every page
    Banda datos;                    // once per row
    Banda resumen;                  // once after the last row
    Banda pie;                      // bottom of every page
};

// Reads a built-in template by name; throws Error when there is none or it is malformed.
Plantilla cargarPlantilla(const QString& nombre);
// Parses a template's text; `nombre` only names it in error messages.
Plantilla leerPlantilla(const QByteArray& json, const QString& nombre);

} // namespace informes
