/*
 * Draws weight and BMI against one date axis, with a vertical scale of its own for either series.
 * setPuntos sorts the points by date, stores them, rewrites the accessible description and asks
 * for a repaint. paintEvent then hands the stored points to dibujar, which works from its
 * arguments alone and so serves other paint devices too. dibujar relies on the date order: it
 * takes the first and last points as the ends of the axis. The round marks worked out by marcas
 * also fix the limits of the scales, so the outer marks fall on the frame.
 */
#include "patients/grafico_evolucion.h"

#include "base/formato.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace
{

const QColor kColorPeso(0x1F, 0x5F, 0xAF);
const QColor kColorImc(0xC0, 0x50, 0x10);

// The two limits must differ, since the plotting divides by the distance between them.
struct Escala {
    double minimo = 0;
    double maximo = 1;
    QList<double> marcas;
};

// A scale for the values with room above and below, so a flat line is not drawn on an edge.
Escala escalaDe(const QList<double>& valores, int cuantas)
{
    // The list must not be empty, or these iterators point at nothing; dibujar returns before this
    // when there are no points.
    const auto [menor, mayor] = std::minmax_element(valores.begin(), valores.end());
    double minimo = *menor;
    double maximo = *mayor;
    // A span under 1 gains 1 at both ends: a constant 70 becomes 69 to 71, and 70.2 to 70.6
    // becomes 69.2 to 71.6.
    if (maximo - minimo < 1) {
        minimo -= 1;
        maximo += 1;
    }
    Escala e;
    e.marcas = GraficoEvolucion::marcas(minimo, maximo, cuantas);
    e.minimo = e.marcas.first();
    e.maximo = e.marcas.last();
    return e;
}

QString textoMarca(double v)
{
    // The tolerance lets a mark that is whole but for rounding print without decimals. One decimal
    // is enough otherwise: the span is at least 1 and at most 8 marks are asked for, so the finest
    // raw step, 1/7, goes up to 0.2.
    return fmt::formatFloat(
        std::abs(v - std::round(v)) < 1e-9 ? QStringLiteral("#,0") : QStringLiteral("#,0.0"), v);
}

} // namespace

GraficoEvolucion::GraficoEvolucion(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("Gráfico de peso e IMC"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Gives a screen reader the "no measurements" text before any points are set.
    describir();
}

void GraficoEvolucion::setPuntos(QList<PuntoEvolucion> puntos)
{
    // The stable sort leaves measurements of the same day in the order they were given.
    std::stable_sort(
        puntos.begin(), puntos.end(),
        [](const PuntoEvolucion& a, const PuntoEvolucion& b) { return a.fecha < b.fecha; });
    m_puntos = std::move(puntos);
    describir();
    update();
}

void GraficoEvolucion::describir()
{
    if (m_puntos.isEmpty()) {
        setAccessibleDescription(QStringLiteral("Sin mediciones"));
        return;
    }
    const auto punto = [](const PuntoEvolucion& m) {
        return QStringLiteral("%1: %2 kg, IMC %3")
            .arg(m.fecha.toString(QStringLiteral("dd/MM/yyyy")),
                 fmt::formatFloat(QStringLiteral("#,0.0"), m.peso),
                 fmt::formatFloat(QStringLiteral("#,0.0"), m.imc));
    };
    QString texto = QStringLiteral("%1 mediciones. Primera %2")
                        .arg(m_puntos.size())
                        .arg(punto(m_puntos.first()));
    // With one point the first is also the last, so it is read out once.
    if (m_puntos.size() > 1)
        texto += QStringLiteral("; última %1").arg(punto(m_puntos.last()));
    setAccessibleDescription(texto + QStringLiteral(". Los valores están en la tabla."));
}

QList<double> GraficoEvolucion::marcas(double minimo, double maximo, int cuantas)
{
    // Equal or reversed limits become a span of 1, which keeps the logarithm below away from zero.
    // The negated test also catches a maximum that is not a number.
    if (!(maximo > minimo))
        maximo = minimo + 1;
    cuantas = std::max(cuantas, 2);
    // For 68 to 75 with 5 marks the raw step is 7/4 = 1.75 and the power of ten is 1, so the step
    // becomes 2 and the marks are 68, 70, 72, 74 and 76.
    const double bruto = (maximo - minimo) / (cuantas - 1);
    const double potencia = std::pow(10.0, std::floor(std::log10(bruto)));
    // Holds when the raw step is above 5 times the power: 7 gives a step of 10.
    double paso = 10 * potencia;
    // A step a rounding error above a round one is that round one.
    for (double f : {1.0, 2.0, 5.0})
        if (f * potencia >= bruto * (1 - 1e-9)) {
            paso = f * potencia;
            break;
        }
    // The small margins keep a limit that already is a mark from moving a step outwards: 0.3 / 0.1
    // comes out just under 3, and a plain floor would start the scale at 0.2.
    const double primero = std::floor(minimo / paso + 1e-9) * paso;
    const double ultimo = std::ceil(maximo / paso - 1e-9) * paso;
    QList<double> valores;
    // Each mark from the first by whole steps, so no rounding piles up along the scale.
    const int pasos = int(std::lround((ultimo - primero) / paso));
    for (int i = 0; i <= pasos; ++i)
        valores.append(primero + i * paso);
    return valores;
}

void GraficoEvolucion::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    dibujar(p, QRectF(rect()), m_puntos, font());
    // Drawn after the chart to lie on top of it, and inset by 1 so the pen of width 2 stays inside
    // the widget.
    if (hasFocus()) {
        p.setPen(QPen(palette().highlight(), 2));
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void GraficoEvolucion::dibujar(QPainter& p, const QRectF& area, const QList<PuntoEvolucion>& puntos,
                               const QFont& fuente)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(fuente);
    // Measured for the painter's own device, as the same font takes a different number of units on
    // a printer than on a screen.
    const QFontMetricsF fm(fuente, p.device());
    const double linea = fm.height();
    if (puntos.isEmpty()) {
        p.setPen(Qt::darkGray);
        p.drawText(area, Qt::AlignCenter, QStringLiteral("Sin mediciones"));
        p.restore();
        return;
    }

    QList<double> pesos;
    QList<double> imcs;
    for (const PuntoEvolucion& m : puntos) {
        pesos.append(m.peso);
        imcs.append(m.imc);
    }
    // About one tick per two lines of text on the vertical scales.
    const int cuantas = std::clamp(int((area.height() - 3 * linea) / (2 * linea)), 2, 8);
    const Escala ePeso = escalaDe(pesos, cuantas);
    const Escala eImc = escalaDe(imcs, cuantas);

    double anchoIzq = fm.horizontalAdvance(QStringLiteral("kg"));
    for (double v : ePeso.marcas)
        anchoIzq = std::max(anchoIzq, fm.horizontalAdvance(textoMarca(v)));
    double anchoDer = fm.horizontalAdvance(QStringLiteral("IMC"));
    for (double v : eImc.marcas)
        anchoDer = std::max(anchoDer, fm.horizontalAdvance(textoMarca(v)));
    const double hueco = fm.averageCharWidth();
    // The side margins hold the widest label of their scale, the top one the titles, and the
    // bottom one the dates, which start 0.3 of a line below the frame.
    const QRectF trazo =
        area.adjusted(anchoIzq + 2 * hueco, 1.5 * linea, -(anchoDer + 2 * hueco), -1.8 * linea);
    if (trazo.width() < 10 || trazo.height() < 10) {
        p.restore();
        return;
    }

    const QDate desde = puntos.first().fecha;
    // At least one day, so that measurements all taken on one date do not divide by zero.
    const qint64 dias = std::max<qint64>(desde.daysTo(puntos.last().fecha), 1);
    const auto x = [&](const QDate& d) {
        return puntos.size() == 1 ? trazo.center().x()
                                  : trazo.left() + trazo.width() * desde.daysTo(d) / double(dias);
    };
    // Paint coordinates grow downwards, so the scale's minimum lies on the bottom edge and its
    // maximum on the top.
    const auto y = [&](const Escala& e, double v) {
        return trazo.bottom() - trazo.height() * (v - e.minimo) / (e.maximo - e.minimo);
    };

    // The grid and both scales, the weight's on the left, the BMI's on the right.
    p.setPen(QPen(QColor(0xDD, 0xDD, 0xDD), 0));
    for (double v : ePeso.marcas)
        p.drawLine(QPointF(trazo.left(), y(ePeso, v)), QPointF(trazo.right(), y(ePeso, v)));
    p.setPen(QPen(Qt::gray, 0));
    p.drawRect(trazo);
    p.setPen(kColorPeso);
    for (double v : ePeso.marcas)
        p.drawText(QRectF(area.left(), y(ePeso, v) - linea / 2, anchoIzq + hueco, linea),
                   Qt::AlignRight | Qt::AlignVCenter, textoMarca(v));
    p.drawText(QRectF(area.left(), area.top(), anchoIzq + hueco + trazo.width() / 2, linea),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Peso (kg)"));
    p.setPen(kColorImc);
    for (double v : eImc.marcas)
        p.drawText(QRectF(trazo.right() + hueco, y(eImc, v) - linea / 2, anchoDer + hueco, linea),
                   Qt::AlignLeft | Qt::AlignVCenter, textoMarca(v));
    p.drawText(QRectF(trazo.center().x(), area.top(), area.right() - trazo.center().x(), linea),
               Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("IMC"));

    // Date labels as many as fit side by side, the first and the last always among them.
    p.setPen(Qt::black);
    const QString formato = QStringLiteral("dd/MM/yy");
    const double anchoFecha = fm.horizontalAdvance(QStringLiteral("00/00/00")) + 2 * hueco;
    // Room for half a label between two, so the first and last, kept within the chart, do not
    // run into their neighbours.
    const int etiquetas = std::clamp(int(trazo.width() / (1.5 * anchoFecha)), 1, 8);
    QList<QDate> fechas{desde};
    if (puntos.size() > 1) {
        // The labels between the ends are calendar days at even distances, not days of
        // measurement: 30 days with 4 labels give days 0, 10, 20 and 30.
        for (int i = 1; i < etiquetas - 1; ++i)
            fechas.append(desde.addDays(dias * i / (etiquetas - 1)));
        if (etiquetas > 1)
            fechas.append(puntos.last().fecha);
    }
    for (const QDate& d : fechas) {
        const double cx =
            std::clamp(x(d), trazo.left() + anchoFecha / 2, trazo.right() - anchoFecha / 2);
        p.drawText(QRectF(cx - anchoFecha / 2, trazo.bottom() + linea * 0.3, anchoFecha, linea),
                   Qt::AlignCenter, d.toString(formato));
    }

    // The lines, with a marker on each measurement while they are far enough apart to be told
    // from one another.
    const bool marcadores = trazo.width() / puntos.size() >= 6;
    const double radio = std::max(2.0, linea / 6);
    // The values run parallel to the points: the same index gives the date and the height.
    const auto serie = [&](const Escala& e, const QList<double>& valores, const QColor& color) {
        QPainterPath camino;
        for (int i = 0; i < puntos.size(); ++i) {
            const QPointF q(x(puntos[i].fecha), y(e, valores[i]));
            if (i == 0)
                camino.moveTo(q);
            else
                camino.lineTo(q);
        }
        p.setPen(QPen(color, std::max(1.5, linea / 8)));
        // Without this, the brush left by the markers of the series drawn before would fill the
        // area enclosed by this path.
        p.setBrush(Qt::NoBrush);
        p.drawPath(camino);
        if (marcadores || puntos.size() == 1) {
            p.setBrush(color);
            for (int i = 0; i < puntos.size(); ++i)
                p.drawEllipse(QPointF(x(puntos[i].fecha), y(e, valores[i])), radio, radio);
        }
    };
    serie(ePeso, pesos, kColorPeso);
    serie(eImc, imcs, kColorImc);
    p.restore();
}
