#pragma once

#include <QSize>
#include <QTableWidget>

// Sizes that share a week grid's area among the seven days and the five meals; the title column
// and the title row keep their own fixed size.
struct MedidasSemana {
    int anchoDia;
    int altoComida;
};
inline constexpr int kAnchoTitulos = 72;
inline constexpr int kAltoTitulos = 30;
MedidasSemana medidasSemana(QSize rejilla);

// The week grid: eight columns (meal labels, then Monday to Sunday) by six rows (day titles, then
// the five meals). The first row and column are fixed title cells that cannot be selected; a cell
// shows its text over several lines, breaking at its line breaks and wrapping long lines. The user
// resizes a column by dragging its divider in the title row, a row by dragging its divider in the
// title column, and a double click on a divider fits that column or row to its content.
class RejillaSemana : public QTableWidget
{
    Q_OBJECT
public:
    explicit RejillaSemana(QWidget* parent = nullptr);

    // Cells are addressed as (column, row): (day, meal) for the day cells.
    QString celda(int columna, int fila) const;
    void setCelda(int columna, int fila, const QString& texto);

    // Shares the grid's present size among the days and meals.
    void ajustarMedidas();

signals:
    void redimensionada();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    QModelIndex moveCursor(CursorAction accion, Qt::KeyboardModifiers mods) override;

private:
    struct Divisor {
        Qt::Orientation orientacion = Qt::Horizontal;
        int seccion = -1;
        bool valido() const { return seccion >= 0; }
    };
    Divisor divisorEn(const QPoint& p) const;
    bool enTitulos(const QPoint& p) const;

    Divisor m_arrastre;
    int m_inicioArrastre = 0;
    int m_tamInicial = 0;
};
