#pragma once

#include "reports/almacen_impresion.h"
#include "reports/informe.h"

#include <QList>
#include <QString>
#include <functional>

class QWidget;

// Lays out a sheet built by code rather than by a template: rows of cells that wrap their text
// and grow together, put one under another and carried to a new page (with the row repeated at
// the top of every page, such as a grid's headings) when the next row does not fit. Texts are
// measured with the report engine's lines, so what the preview shows, the printer prints and
// the PDF holds is the whole text of every cell.
class Hoja
{
public:
    // A cell of a row: its left edge and width in layout units and how its text looks; the row
    // gives it its top and height.
    struct Columna {
        double x = 0;
        double ancho = 0;
        QString texto;
        bool negrita = false;
        Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignTop;
        int marcos = informes::Izquierda | informes::Arriba | informes::Derecha | informes::Abajo;
        double puntos = 0; // 0: the sheet's size
        // How far in the lines that carry on one of the text's paragraphs start.
        double sangria = 0;
    };

    // The room between a cell's frame and its text, in layout units: about a millimetre.
    static constexpr double kRelleno = 4;

    Hoja(const QString& titulo, QPageLayout::Orientation orientacion, double puntos = 8,
         QPageSize::PageSizeId tamano = QPageSize::Legal);

    // Left and right edges of the room the rows are laid in.
    double izquierda() const { return kMargen; }
    double derecha() const { return m_informe.papel.width() - kMargen; }
    double ancho() const { return derecha() - izquierda(); }

    // A row as tall as its tallest text (never lower than `minimo`), on the current page when it
    // fits, else at the top of a new one after the repeated headings.
    void fila(const QList<Columna>& columnas, double minimo = 0);
    // The row that opens every page from the next one on; none after quitarRepetida().
    void repetir(const QList<Columna>& columnas) { m_repetida = columnas; }
    void quitarRepetida() { m_repetida.clear(); }
    // A picture as wide as the room and `alto` high, drawn by `dibujar` into its rectangle; on
    // a new page when it does not fit on this one.
    void figura(double alto, std::function<void(QPainter&, const QRectF&)> dibujar);
    // Room left empty before the next row.
    void espacio(double alto) { m_y += alto; }
    // The next rows start on a new page.
    void saltarPagina();

    // The sheet laid out, every page numbered.
    informes::Informe terminar();

    static constexpr double kMargen = 36; // layout units: about a centimetre

private:
    double alturaDe(const QList<Columna>& columnas, QList<informes::Celda>& celdas) const;
    void colocar(QList<informes::Celda> celdas, double alto);
    void nuevaPagina();

    informes::Informe m_informe;
    double m_puntos;
    double m_y = kMargen;
    QList<Columna> m_repetida;
};

// The paper a sheet prints on.
QPageSize::PageSizeId tamanoDe(impresion::Papel papel);

// The preview of a prepared sheet, shown modally: print and save as PDF from there.
void mostrarHoja(QWidget* parent, informes::Informe informe);
// Asks where to save a prepared sheet as PDF, proposing its title as the file's name (the
// preview's own save, with its messages), and saves it.
void exportarHoja(QWidget* parent, informes::Informe informe);
