#pragma once

#include <QSize>
#include <QTableWidget>

class QLabel;

// Sizes that share a week grid's area among the seven days and the five meals; the title column
// and the title row keep their own size: the drawn one, or what their titles need at a larger
// font.
struct MedidasSemana {
    int anchoDia;
    int altoComida;
};
inline constexpr int kAnchoTitulos = 72;
inline constexpr int kAltoTitulos = 30;
MedidasSemana medidasSemana(QSize rejilla, QSize titulos = QSize(kAnchoTitulos, kAltoTitulos));

// The week grid: the day titles (LUNES ... DOMINGO) across the top, the meal labels down the left
// side and a day cell for every meal of every day. The titles are the grid's headers, so they stay
// in place whatever the cells scroll to, and they cannot be selected. A cell shows its text over
// several lines, breaking at its line breaks and wrapping long lines. The user resizes a column by
// dragging its divider in the title row, a row by dragging its divider in the title column, and a
// double click on a divider fits that column or row to its content.
//
// The corner title is a label of the grid's parent (the grid's own when it has none), so that the
// accessibility bus shows it: give the grid a parent of its own, such as a page, not a stack of
// pages. A day cell's tooltip and accessible text name every item it holds.
//
// Cells are addressed as (column, row), the titles at column 0 and row 0: (day, meal) for the day
// cells, (0, meal) for a meal label, (day, 0) for a day title.
class RejillaSemana : public QTableWidget
{
    Q_OBJECT
public:
    explicit RejillaSemana(QWidget* parent = nullptr);

    QString celda(int columna, int fila) const;
    void setCelda(int columna, int fila, const QString& texto);
    // The day cell with the focus: its day and meal, or 0 when there is none.
    int diaActual() const;
    int comidaActual() const;
    // The model index of a day cell.
    QModelIndex indice(int dia, int comida) const;
    // Width of a column and height of a row, the titles' at 0.
    int anchoColumna(int columna) const;
    int altoFila(int fila) const;

    // Shares the grid's present size among the days and meals.
    void ajustarMedidas();

    // Never so small that a meal cannot show three lines or a day its title.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void updateGeometries() override;
    void moveEvent(QMoveEvent* e) override;

private:
    void colocarEsquina();
    // Widens the title column and heightens the title row to their texts, never below their
    // drawn size.
    void ajustarTitulos();

    QLabel* m_esquina = nullptr;
};
