#pragma once

#include <QDate>
#include <QList>
#include <QWidget>

// One point of a patient's course: the day it was measured, the weight and the BMI of that day.
struct PuntoEvolucion {
    QDate fecha;
    double peso = 0;
    double imc = 0;
    bool operator==(const PuntoEvolucion&) const = default;
};

// The weight (left scale, kg) and the BMI (right scale) over time, as two lines on one time
// axis. It is drawn for whatever size it is given: the ticks, the date labels and the markers
// thin out as it shrinks, and the texts follow the widget's font, so it stays readable from a
// record's corner to a maximised window. A screen reader gets the first and last values in its
// description; the values themselves are in the measurements table beside it.
class GraficoEvolucion : public QWidget
{
    Q_OBJECT
public:
    explicit GraficoEvolucion(QWidget* parent = nullptr);

    // The points in any order; they are drawn by date.
    void setPuntos(QList<PuntoEvolucion> puntos);
    const QList<PuntoEvolucion>& puntos() const { return m_puntos; }

    // The round values a scale from `minimo` to `maximo` marks, about `cuantas` of them: steps
    // of 1, 2 or 5 times a power of ten, the first at or below `minimo` and the last at or above
    // `maximo`.
    static QList<double> marcas(double minimo, double maximo, int cuantas);

    // Draws the chart in `area` of any paint device: the widget's paint and the printed summary
    // draw the same picture.
    static void dibujar(QPainter& p, const QRectF& area, const QList<PuntoEvolucion>& puntos,
                        const QFont& fuente);

    QSize sizeHint() const override { return {420, 220}; }
    QSize minimumSizeHint() const override { return {160, 100}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void describir();

    QList<PuntoEvolucion> m_puntos;
};
