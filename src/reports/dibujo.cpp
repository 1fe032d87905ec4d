#include "reports/informe.h"
#include "reports/maquetador.h"

#include <QFile>
#include <QFontMetricsF>
#include <QMap>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <set>
#include <tuple>

namespace informes
{

namespace
{

// Thin frame lines: about a fifth of a millimetre.
constexpr double kGrosorMarco = 0.7;

// The frame lines of a page, each drawn once: neighbouring cells share their sides.
class Marcos
{
public:
    void agregar(const Celda& c, const QRectF& r)
    {
        if (c.marcos & Izquierda)
            agregar(c.colorMarco, {r.topLeft(), r.bottomLeft()});
        if (c.marcos & Arriba)
            agregar(c.colorMarco, {r.topLeft(), r.topRight()});
        if (c.marcos & Derecha)
            agregar(c.colorMarco, {r.topRight(), r.bottomRight()});
        if (c.marcos & Abajo)
            agregar(c.colorMarco, {r.bottomLeft(), r.bottomRight()});
    }

    void dibujar(QPainter& p, double escala) const
    {
        for (auto it = m_lineas.begin(); it != m_lineas.end(); ++it) {
            p.setPen(QPen(QColor::fromRgba(it.key()), kGrosorMarco * escala));
            p.drawLines(it.value());
        }
    }

private:
    void agregar(const QColor& color, const QLineF& l)
    {
        const auto clave = std::make_tuple(color.rgba(), qRound(l.x1() * 8), qRound(l.y1() * 8),
                                           qRound(l.x2() * 8), qRound(l.y2() * 8));
        if (!m_vistas.insert(clave).second)
            return;
        m_lineas[color.rgba()].append(l);
    }

    QMap<QRgb, QList<QLineF>> m_lineas;
    std::set<std::tuple<QRgb, int, int, int, int>> m_vistas;
};

// Whether the text, wrapped, fits the rectangle's height. Most texts fit one line, which is
// cheap to tell; only the others are laid out to be measured.
bool cabe(const QString& texto, const QRectF& rect, int modo, QPainter& p)
{
    const QFontMetricsF fm(p.font(), p.device());
    if (!texto.contains('\n') && fm.horizontalAdvance(texto) <= rect.width())
        return fm.height() <= rect.height() + 1;
    return p.boundingRect(rect, modo, texto).height() <= rect.height() + 1;
}

} // namespace

void dibujar(const Pagina& pagina, QPainter& painter, double puntosPorPulgada)
{
    const double escala = puntosPorPulgada / kUnidadesPorPulgada;
    // Point sizes are measured against the device's own resolution; the coordinates may not be.
    const double escalaPuntos = puntosPorPulgada / painter.device()->logicalDpiY();
    constexpr int kModo = Qt::TextWordWrap | Qt::TextIncludeTrailingSpaces;
    const Celda* anterior = nullptr;
    Marcos marcos;
    painter.setPen(Qt::black);
    for (const Celda& c : pagina.celdas) {
        const QRectF r(c.rect.x() * escala, c.rect.y() * escala, c.rect.width() * escala,
                       c.rect.height() * escala);
        if (c.marcos)
            marcos.agregar(c, r);
        if (c.texto.isEmpty())
            continue;
        if (!anterior || anterior->fuente != c.fuente || anterior->puntos != c.puntos ||
            anterior->negrita != c.negrita || anterior->cursiva != c.cursiva)
            painter.setFont(fuenteDe(c, escalaPuntos));
        anterior = &c;
        const double relleno = kRelleno * escala;
        const QRectF interior = r.adjusted(relleno, relleno, -relleno, -relleno);
        const int modo = int(c.alineacion) | kModo;
        if (c.recortar && !cabe(c.texto, interior, modo, painter)) {
            painter.save();
            painter.setClipRect(r);
            painter.drawText(interior, (modo & ~Qt::AlignVertical_Mask) | Qt::AlignTop, c.texto);
            painter.restore();
        } else {
            painter.drawText(interior, modo, c.texto);
        }
    }
    marcos.dibujar(painter, escala);
}

QPageLayout formatoPagina(const Informe& informe)
{
    return QPageLayout(QPageSize(QPageSize::Legal), informe.orientacion, QMarginsF(0, 0, 0, 0));
}

void dibujarEn(const Informe& informe, QPagedPaintDevice& dispositivo, int desde, int hasta,
               const Progreso& progreso)
{
    if (hasta < 0 || hasta >= informe.paginas.size())
        hasta = informe.paginas.size() - 1;
    QPainter p;
    if (!p.begin(&dispositivo))
        throw Error(QStringLiteral("No se pudo comenzar a imprimir el informe."));
    const double dpi = dispositivo.logicalDpiX();
    for (int i = desde; i <= hasta; ++i) {
        if (i > desde)
            dispositivo.newPage();
        dibujar(informe.paginas[i], p, dpi);
        if (progreso && !progreso(i - desde + 1, hasta - desde + 1)) {
            p.end();
            throw Cancelado();
        }
    }
    p.end();
}

void exportarPdf(const Informe& informe, const QString& archivo, const Progreso& progreso)
{
    {
        // QPdfWriter does not say when its file cannot be written; find out first.
        QFile prueba(archivo);
        if (!prueba.open(QIODevice::WriteOnly))
            throw Error(QStringLiteral("No se pudo guardar el archivo \"%1\": %2")
                            .arg(archivo, prueba.errorString()));
    }
    try {
        QPdfWriter pdf(archivo);
        pdf.setPageLayout(formatoPagina(informe));
        pdf.setCreator(QStringLiteral("ORBEL"));
        pdf.setTitle(informe.plantilla);
        dibujarEn(informe, pdf, 0, -1, progreso);
    } catch (const Cancelado&) {
        QFile::remove(archivo); // never leave half a report behind
        throw;
    }
}

} // namespace informes
