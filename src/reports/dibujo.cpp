#include "reports/informe.h"
#include "reports/lineas.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace informes
{

namespace
{

// Thin frame lines: about a fifth of a millimetre.
constexpr double kGrosorMarco = 0.7;

// The frame lines of a page. Neighbouring cells share their sides and a column's sides run on
// from row to row: the pieces on one line are joined as they come (cells come left to right, rows
// top to bottom), so that each line is drawn once, whole.
class Marcos
{
public:
    void agregar(const Celda& c, const QRectF& r)
    {
        const QRgb color = c.colorMarco.rgba();
        if (c.marcos & Izquierda)
            sumar({color, true, clave(r.left())}, r.top(), r.bottom());
        if (c.marcos & Derecha)
            sumar({color, true, clave(r.right())}, r.top(), r.bottom());
        if (c.marcos & Arriba)
            sumar({color, false, clave(r.top())}, r.left(), r.right());
        if (c.marcos & Abajo)
            sumar({color, false, clave(r.bottom())}, r.left(), r.right());
    }

    void dibujar(QPainter& p) const
    {
        // In a fixed order (by colour, then direction and place), so that the same page always
        // makes the same file.
        std::vector<const std::pair<const Linea, Tramos>*> orden;
        orden.reserve(m_lineas.size());
        for (const auto& entrada : m_lineas)
            orden.push_back(&entrada);
        std::sort(orden.begin(), orden.end(),
                  [](const auto* a, const auto* b) { return a->first < b->first; });
        std::map<QRgb, QList<QLineF>> porColor;
        for (const auto* entrada : orden) {
            const auto& [linea, tramos] = *entrada;
            QList<QLineF>& lineas = porColor[linea.color];
            const double en = linea.fija / kPorPunto;
            for (const auto& [desde, hasta] : tramos)
                lineas.append(linea.vertical ? QLineF(en, desde, en, hasta)
                                             : QLineF(desde, en, hasta, en));
        }
        for (const auto& [color, lineas] : porColor) {
            p.setPen(QPen(QColor::fromRgba(color), aPuntos(kGrosorMarco)));
            p.drawLines(lineas);
        }
    }

private:
    // Positions on one line agree to this fraction of a measuring pixel.
    static constexpr double kPorPunto = 16;
    // Pieces this close (measuring pixels) are one line.
    static constexpr double kJunta = 0.5;

    struct Linea {
        QRgb color;
        bool vertical;
        qint64 fija; // the coordinate the line keeps, in 1/kPorPunto pixels
        bool operator<(const Linea& o) const
        {
            return std::tie(color, vertical, fija) < std::tie(o.color, o.vertical, o.fija);
        }
        bool operator==(const Linea& o) const = default;
    };

    static qint64 clave(double coordenada) { return qRound64(coordenada * kPorPunto); }

    using Tramos = std::vector<std::pair<double, double>>;
    struct Hash {
        size_t operator()(const Linea& l) const
        {
            return qHashMulti(0, l.color, l.vertical, l.fija);
        }
    };

    // A row's cells share its top and bottom lines, and each cell's left side is the right side
    // of the one before: the lines last used are found without a lookup.
    Tramos& tramosDe(const Linea& linea)
    {
        for (auto* reciente : m_recientes)
            if (reciente && reciente->first == linea)
                return reciente->second;
        auto& entrada = *m_lineas.try_emplace(linea).first;
        m_recientes[m_siguiente] = &entrada;
        m_siguiente = (m_siguiente + 1) % m_recientes.size();
        return entrada.second;
    }

    void sumar(const Linea& linea, double desde, double hasta)
    {
        Tramos& tramos = tramosDe(linea);
        if (!tramos.empty() && desde <= tramos.back().second + kJunta &&
            hasta >= tramos.back().first - kJunta) {
            tramos.back().first = std::min(tramos.back().first, desde);
            tramos.back().second = std::max(tramos.back().second, hasta);
            return;
        }
        tramos.emplace_back(desde, hasta);
    }

    // Its entries stay where they are as it grows, so the recent ones can be pointed at.
    std::unordered_map<Linea, Tramos, Hash> m_lineas;
    std::array<std::pair<const Linea, Tramos>*, 4> m_recientes{};
    size_t m_siguiente = 0;
};

} // namespace

void dibujar(const Pagina& pagina, QPainter& painter, double puntosPorPulgada)
{
    painter.save();
    // Everything is drawn in measuring pixels, where the lines of each text were broken.
    painter.scale(puntosPorPulgada / kPuntosPorPulgada, puntosPorPulgada / kPuntosPorPulgada);
    painter.setPen(Qt::black);
    Marcos marcos;
    const Celda* anterior = nullptr;
    QFont fuente;
    for (const QList<Celda>* celdas : {&pagina.celdas, &pagina.margen})
        for (const Celda& c : *celdas) {
            if (c.marcos)
                marcos.agregar(c, aPuntos(c.rect));
            if (c.texto.isEmpty())
                continue;
            if (!anterior || !mismaFuente(*anterior, c))
                fuente = fuenteDe(c);
            anterior = &c;
            Lineas(c, c.texto, fuente).dibujar(painter, c.rect);
        }
    marcos.dibujar(painter);
    painter.restore();
    // A picture draws in points of the paper: its lines and its letters (a font's pixel size
    // being points) keep their size on paper, in the preview at any zoom and on the printer.
    constexpr double kPuntosPapel = 72;
    const double escala = kPuntosPapel / kUnidadesPorPulgada;
    for (const Figura& f : pagina.figuras) {
        painter.save();
        painter.scale(puntosPorPulgada / kPuntosPapel, puntosPorPulgada / kPuntosPapel);
        f.dibujar(painter, QRectF(f.rect.topLeft() * escala, f.rect.size() * escala));
        painter.restore();
    }
}

QPageLayout formatoPagina(const Informe& informe)
{
    return QPageLayout(QPageSize(informe.tamano), informe.orientacion, QMarginsF(0, 0, 0, 0));
}

QSizeF papelDe(QPageSize::PageSizeId tamano, QPageLayout::Orientation orientacion)
{
    const QSizeF s = QPageSize(tamano).size(QPageSize::Inch) * kUnidadesPorPulgada;
    return orientacion == QPageLayout::Landscape ? s.transposed() : s;
}

void numerarPaginas(Informe& informe, const QString& firma)
{
    // Inside the margins every report leaves at the sides, at the foot of the page, in a size
    // still easy to read.
    constexpr double kLado = 36;
    constexpr double kAlto = 14;
    const double ancho = informe.papel.width() - 2 * kLado;
    const QRectF linea(kLado, informe.papel.height() - kAltoMargen + 2, ancho, kAlto);
    const int total = static_cast<int>(informe.paginas.size());
    for (int i = 0; i < total; ++i) {
        Celda numero;
        numero.rect = linea;
        numero.fuente = QStringLiteral("Arial");
        numero.puntos = 8;
        numero.alineacion = Qt::AlignRight | Qt::AlignVCenter;
        numero.texto = QStringLiteral("Página %1 de %2").arg(i + 1).arg(total);
        QList<Celda>& margen = informe.paginas[i].margen;
        margen = {numero};
        if (firma.isEmpty())
            continue;
        Celda quien = numero;
        // The number keeps its room: a long signature wraps short of it.
        quien.rect.setWidth(ancho * 0.8);
        quien.alineacion = Qt::AlignLeft | Qt::AlignVCenter;
        quien.texto = firma;
        margen.append(quien);
    }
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
    const auto noSePudo = [&archivo] {
        return Error(QStringLiteral("No se pudo guardar el informe en:\r\r%1\r\rCompruebe que la "
                                    "carpeta exista y que se pueda escribir en ella.")
                         .arg(QDir::toNativeSeparators(archivo)));
    };
    // The writer is handed an open file, so that a file that cannot be written is told.
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly))
        throw noSePudo();
    try {
        {
            QPdfWriter pdf(&f);
            pdf.setPageLayout(formatoPagina(informe));
            pdf.setCreator(QStringLiteral("ORBEL"));
            pdf.setTitle(informe.titulo);
            dibujarEn(informe, pdf, 0, -1, progreso);
        }
        if (!f.flush() || f.error() != QFileDevice::NoError)
            throw noSePudo();
    } catch (...) {
        f.remove(); // never leave half a report behind
        throw;
    }
}

} // namespace informes
