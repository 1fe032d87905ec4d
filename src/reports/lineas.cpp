#include "reports/lineas.h"

#include <QFontMetricsF>
#include <QPainter>

namespace informes
{

namespace
{

// Heights are compared with this much room, so that a sum taken in a different order still fits.
constexpr double kHolgura = 1e-6;

const QChar kPuntosSuspensivos(0x2026);

double aUnidades(double puntos)
{
    return puntos * kUnidadesPorPulgada / kPuntosPorPulgada;
}

// Paragraph breaks become line separators, the one break a single text layout honours; both
// are one character, so positions in the layout are positions in the text.
QString conSeparadores(QString texto)
{
    texto.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return texto;
}

QTextOption opcionDe(const Celda& celda)
{
    QTextOption o(celda.alineacion & Qt::AlignHorizontal_Mask);
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // A number's trailing blank keeps it off a right-hand frame.
    o.setFlags(QTextOption::IncludeTrailingSpaces);
    return o;
}

} // namespace

Lineas::Lineas(const Celda& celda, const QString& texto) : Lineas(celda, texto, fuenteDe(celda)) {}

Lineas::Lineas(const Celda& celda, const QString& texto, const QFont& fuente)
    : m_texto(texto), m_fuente(fuente), m_opcion(opcionDe(celda)), m_relleno(celda.relleno),
      m_ancho(aPuntos(celda.rect.width() - 2 * celda.relleno)),
      m_vertical(celda.alineacion & Qt::AlignVertical_Mask), m_capa(conSeparadores(texto), fuente)
{
    m_capa.setTextOption(m_opcion);
    m_capa.setCacheEnabled(true); // most cells are drawn right after they are broken
    m_capa.beginLayout();
    const double sangria = qMin(aPuntos(celda.sangria), m_ancho / 2);
    double y = 0;
    for (QTextLine l = m_capa.createLine(); l.isValid(); l = m_capa.createLine()) {
        const qsizetype desde = l.textStart();
        const bool sigue = desde > 0 && texto.at(desde - 1) != QLatin1Char('\n');
        const double x = sigue ? sangria : 0;
        l.setLeadingIncluded(true);
        l.setLineWidth(m_ancho - x);
        l.setPosition(QPointF(x, y));
        y += l.height();
    }
    m_capa.endLayout();
}

qsizetype Lineas::inicio(int linea) const
{
    return linea < cuantas() ? m_capa.lineAt(linea).textStart() : m_texto.size();
}

double Lineas::alto(int desde, int hasta) const
{
    if (hasta <= desde)
        return 0;
    const QTextLine ultima = m_capa.lineAt(hasta - 1);
    return aUnidades(ultima.y() + ultima.height() - m_capa.lineAt(desde).y());
}

int Lineas::caben(int desde, double alto) const
{
    int hasta = desde + 1;
    while (hasta < cuantas() && this->alto(desde, hasta + 1) <= alto + kHolgura)
        ++hasta;
    return qMin(hasta, cuantas()) - desde;
}

QString Lineas::textoDeLinea(int linea) const
{
    const QTextLine l = m_capa.lineAt(linea);
    QString t = m_texto.mid(l.textStart(), l.textLength());
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t;
}

Lineas::Vista Lineas::vista(double altoInterior) const
{
    Vista v;
    if (cuantas() == 0)
        return v;
    const int caben = this->caben(0, altoInterior);
    v.alto = aPuntos(alto(0, caben));
    if (caben == cuantas()) {
        v.enteras = caben;
        return v;
    }
    // The last line that fits takes the rest of the text, cut where it reaches the width. It
    // ends in "…" even when the rest fits once its paragraph breaks are spaces: lines are left
    // out all the same.
    v.enteras = caben - 1;
    QString resto = m_texto.mid(inicio(v.enteras));
    resto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    v.recorte =
        QFontMetricsF(m_fuente).elidedText(resto + kPuntosSuspensivos, Qt::ElideRight, m_ancho);
    if (v.recorte.isEmpty())
        v.recorte = kPuntosSuspensivos;
    return v;
}

QStringList Lineas::visibles(double alto) const
{
    const Vista v = vista(alto);
    QStringList out;
    for (int i = 0; i < v.enteras; ++i)
        out << textoDeLinea(i);
    if (!v.recorte.isEmpty())
        out << v.recorte;
    return out;
}

void Lineas::dibujar(QPainter& painter, const QRectF& rect) const
{
    const QRectF interior = aPuntos(rect.adjusted(m_relleno, m_relleno, -m_relleno, -m_relleno));
    const Vista v = vista(rect.height() - 2 * m_relleno);
    double arriba = interior.top();
    if (m_vertical & Qt::AlignVCenter)
        arriba += (interior.height() - v.alto) / 2;
    else if (m_vertical & Qt::AlignBottom)
        arriba += interior.height() - v.alto;
    const QPointF origen(interior.left(), arriba);
    for (int i = 0; i < v.enteras; ++i)
        m_capa.lineAt(i).draw(&painter, origen);
    if (v.recorte.isEmpty())
        return;
    QTextLayout ultima(v.recorte, m_fuente);
    QTextOption unaLinea = m_opcion;
    unaLinea.setWrapMode(QTextOption::NoWrap);
    ultima.setTextOption(unaLinea);
    ultima.beginLayout();
    QTextLine l = ultima.createLine();
    l.setLeadingIncluded(true);
    l.setLineWidth(m_ancho);
    l.setPosition(QPointF(0, v.enteras < cuantas() ? m_capa.lineAt(v.enteras).y() : 0));
    ultima.endLayout();
    ultima.draw(&painter, origen);
}

} // namespace informes
