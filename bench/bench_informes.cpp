// The food list report of 10,000 foods saved as PDF (A: the list's rows read, prepared and
// exported by the report engine, as the list window prints) beside the yardstick (B: the same texts
// at the same places in the same fonts, and the same frame lines, drawn with QPainter alone into
// QPdfWriter).
#include "comparar.h"
#include "fixture.h"

#include "app/main.h"
#include "database/query.h"
#include "foods/almacen_alimentos.h"
#include "reports/informe.h"
#include "reports/lineas.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <vector>

namespace
{

constexpr int kAlimentos = 10000;
constexpr int kPares = 10;

// What the yardstick draws on one page, worked out before it is timed.
struct PaginaPlana {
    struct Texto {
        QRectF rect; // measuring pixels
        int alineacion;
        int fuente; // index into the fonts
        QString texto;
    };
    std::vector<Texto> textos;
    std::map<QRgb, QList<QLineF>> lineas; // by colour, one line per frame line of the page
};

// Each frame line of the page once, whole: the pieces that cells put on one line, joined.
std::map<QRgb, QList<QLineF>> lineasDe(const informes::Pagina& pagina)
{
    // (colour, vertical, position) -> pieces along the line
    std::map<std::tuple<QRgb, bool, qint64>, std::vector<std::pair<double, double>>> piezas;
    for (const informes::Celda& c : pagina.celdas) {
        const QRectF r = informes::aPuntos(c.rect);
        const QRgb color = c.colorMarco.rgba();
        const auto agregar = [&](bool vertical, double en, double a, double b) {
            piezas[{color, vertical, qRound64(en * 16)}].push_back({a, b});
        };
        if (c.marcos & informes::Izquierda)
            agregar(true, r.left(), r.top(), r.bottom());
        if (c.marcos & informes::Derecha)
            agregar(true, r.right(), r.top(), r.bottom());
        if (c.marcos & informes::Arriba)
            agregar(false, r.top(), r.left(), r.right());
        if (c.marcos & informes::Abajo)
            agregar(false, r.bottom(), r.left(), r.right());
    }
    std::map<QRgb, QList<QLineF>> out;
    for (auto& [clave, tramos] : piezas) {
        const auto [color, vertical, en16] = clave;
        const double en = en16 / 16.0;
        std::sort(tramos.begin(), tramos.end());
        auto actual = tramos.front();
        const auto emitir = [&, vertical = vertical, color = color] {
            out[color].append(vertical ? QLineF(en, actual.first, en, actual.second)
                                       : QLineF(actual.first, en, actual.second, en));
        };
        for (const auto& t : tramos) {
            if (t.first <= actual.second + 0.5) {
                actual.second = std::max(actual.second, t.second);
            } else {
                emitir();
                actual = t;
            }
        }
        emitir();
    }
    return out;
}

std::vector<PaginaPlana> aplanar(const informes::Informe& inf, std::vector<QFont>& fuentes)
{
    std::vector<informes::Celda> estilos;
    std::vector<PaginaPlana> out;
    for (const informes::Pagina& p : inf.paginas) {
        PaginaPlana plana;
        for (const informes::Celda& c : p.celdas) {
            if (c.texto.isEmpty())
                continue;
            int fuente = 0;
            while (fuente < int(estilos.size()) && !informes::mismaFuente(estilos[fuente], c))
                ++fuente;
            if (fuente == int(estilos.size())) {
                estilos.push_back(c);
                fuentes.push_back(informes::fuenteDe(c));
            }
            const double r = informes::kRelleno;
            plana.textos.push_back({informes::aPuntos(c.rect.adjusted(r, r, -r, -r)),
                                    int(c.alineacion), fuente, c.texto});
        }
        plana.lineas = lineasDe(p);
        out.push_back(std::move(plana));
    }
    return out;
}

void soloQPainter(const std::vector<PaginaPlana>& paginas, const std::vector<QFont>& fuentes,
                  const QPageLayout& formato, const QString& archivo)
{
    QPdfWriter pdf(archivo);
    pdf.setPageLayout(formato);
    QPainter p(&pdf);
    int fuente = -1;
    for (size_t i = 0; i < paginas.size(); ++i) {
        if (i > 0)
            pdf.newPage();
        for (const PaginaPlana::Texto& t : paginas[i].textos) {
            if (t.fuente != fuente)
                p.setFont(fuentes[fuente = t.fuente]);
            p.drawText(t.rect, t.alineacion | Qt::TextIncludeTrailingSpaces, t.texto);
        }
        for (const auto& [color, lineas] : paginas[i].lineas) {
            p.setPen(QPen(QColor::fromRgba(color), informes::aPuntos(0.7)));
            p.drawLines(lineas);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication a(argc, argv);
    Entorno e;
    e.catalogoGrande(kAlimentos);
    // The food list's own query, as the window holds it (read by key).
    db::Query q(*f_main->conex);
    AlmacenAlimentos(*f_main->conex).listarTodos(q);
    QTemporaryDir dir;
    const QString motor = dir.filePath(QStringLiteral("motor.pdf"));
    const QString solo = dir.filePath(QStringLiteral("solo.pdf"));

    const informes::Informe muestra = informes::preparar(QStringLiteral("lalims"), q);
    std::vector<QFont> fuentes;
    const std::vector<PaginaPlana> planas = aplanar(muestra, fuentes);
    const QPageLayout formato = informes::formatoPagina(muestra);

    // As the list prints: its rows read whole, the report prepared from them and exported.
    const auto motorA = [&] {
        db::Query entera(*f_main->conex);
        q.abrirEntera(entera);
        informes::exportarPdf(informes::preparar(QStringLiteral("lalims"), entera), motor);
    };
    const auto soloB = [&] { soloQPainter(planas, fuentes, formato, solo); };
    bench::informarCarga();
    // The machine is shared: the processor time of the process is the steadier measure.
    for (const auto reloj : {bench::Reloj::Pared, bench::Reloj::Cpu}) {
        const bench::Comparacion c = bench::comparar(motorA, soloB, kPares, reloj);
        bench::informar(QStringLiteral("lista de alimentos (%1) a PDF, %2: motor / QPainter solo")
                            .arg(kAlimentos)
                            .arg(reloj == bench::Reloj::Pared ? QStringLiteral("reloj")
                                                              : QStringLiteral("CPU")),
                        c);
    }
    std::printf("  %lld páginas; PDF del motor %lld KB, de QPainter solo %lld KB\n",
                static_cast<long long>(muestra.paginas.size()), QFileInfo(motor).size() / 1024,
                QFileInfo(solo).size() / 1024);
    bench::informarCarga();
    return 0;
}
