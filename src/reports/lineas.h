#pragma once

#include "reports/informe.h"

#include <QFont>
#include <QTextLayout>

// A cell's text broken into lines. Laying out the pages, drawing them on the screen, on a printer
// and into a PDF all go through these lines, measured once on one surface of a fixed resolution:
// every device scales its painter to that surface, so each carries exactly the same lines at the
// same places, whatever its own resolution.
namespace informes
{

// The resolution texts are measured and drawn at (also the PDF writer's own).
inline constexpr double kPuntosPorPulgada = 1200;

inline double aPuntos(double unidades)
{
    return unidades * kPuntosPorPulgada / kUnidadesPorPulgada;
}

inline QRectF aPuntos(const QRectF& r)
{
    return {aPuntos(r.x()), aPuntos(r.y()), aPuntos(r.width()), aPuntos(r.height())};
}

// The font a cell is drawn with, sized for the measuring surface: the template's family or its
// installed stand-in (registrarFuentes), without ligatures, so that a PDF's text is searched and
// copied as it was typed.
QFont fuenteDe(const Celda& celda);
// Whether two cells are drawn with the same font.
bool mismaFuente(const Celda& a, const Celda& b);

class Lineas
{
public:
    // Breaks `texto` ('\n' between paragraphs) at the inner width of `celda`, in its font and
    // alignment; a word wider than the cell is broken where it must.
    Lineas(const Celda& celda, const QString& texto);
    Lineas(const Celda& celda, const QString& texto, const QFont& fuente);

    int cuantas() const { return m_capa.lineCount(); }
    // Where a line starts in the text; cuantas() gives the text's end.
    qsizetype inicio(int linea) const;
    // Height of lines [desde, hasta), in layout units.
    double alto(int desde, int hasta) const;
    // How many whole lines from `desde` fit in a height (layout units); at least one, so that
    // every line goes somewhere.
    int caben(int desde, double alto) const;

    // What a cell of this inner height shows: the whole lines that fit, the last one ending in
    // "…" when some text is left over.
    QStringList visibles(double alto) const;
    // Draws what visibles() tells inside the cell's rectangle (layout units) on a painter that
    // draws in pixels of kPuntosPorPulgada.
    void dibujar(QPainter& painter, const QRectF& rect) const;

private:
    struct Vista {
        int enteras = 0; // lines shown as they are
        QString recorte; // the line after them, cut to end in "…"; empty when all fit
        double alto = 0; // of the lines shown, in measuring pixels
    };
    Vista vista(double altoInterior) const;
    QString textoDeLinea(int linea) const;

    QString m_texto;
    QFont m_fuente;
    QTextOption m_opcion;
    double m_relleno; // layout units
    double m_ancho;   // inner width, in measuring pixels
    Qt::Alignment m_vertical;
    QTextLayout m_capa;
};

} // namespace informes
