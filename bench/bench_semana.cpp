// The printed week of a large diet to PDF (35 cells of 5 items, recipes of 50 ingredients, a
// catalogue of 100,000 foods): the diet, its nutrient totals and targets read, the sheet laid out
// and written. Beside it, the same values fetched through the raw SQLite C API and the same texts
// and lines drawn by QPainter alone into a QPdfWriter.
#include "comparar.h"
#include "semana_grande.h"

#include "app/main.h"
#include "diets/informe_semana.h"
#include "reports/informe.h"
#include "widgets/sesion.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <sqlite3.h>

using namespace semana_grande;

namespace
{

// Rows of a statement with one integer parameter, every column as text.
QList<QStringList> filas(sqlite3* db, const char* sql, int id)
{
    sqlite3_stmt* st = nullptr;
    // SQLite leaves st null on failure, so throwing here leaks no statement.
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        throw db::Error(sqlite3_errmsg(db));
    // The recipe totals use ?1 twice, yet it is one parameter and is bound once.
    if (sqlite3_bind_parameter_count(st) > 0)
        sqlite3_bind_int(st, 1, id);
    QList<QStringList> out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList fila;
        // The text pointer holds only until the next step, so fromUtf8 copies it; a NULL column
        // gives a null QString.
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            fila << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
        out << fila;
    }
    sqlite3_finalize(st);
    return out;
}

// The yardstick's sheet: a row of cells whose height is that of its tallest wrapped text.
double fila(QPainter& p, double y, const QList<QPair<double, QString>>& celdas, double x0)
{
    // Borders need the height of the row's tallest text, so a first pass measures and a second
    // draws.
    double alto = 0;
    double x = x0;
    QList<QRectF> rects;
    for (const auto& [ancho, texto] : celdas) {
        const QRectF r = p.fontMetrics().boundingRect(QRectF(x, y, ancho, 1e6).toRect(),
                                                      Qt::TextWordWrap, texto);
        // The 40 covers the 20 units of padding above and below the drawn text.
        alto = std::max(alto, r.height() + 40);
        rects << QRectF(x, y, ancho, 0);
        x += ancho;
    }
    for (int i = 0; i < celdas.size(); ++i) {
        QRectF r = rects[i];
        r.setHeight(alto);
        p.drawRect(r);
        p.drawText(r.adjusted(20, 20, -20, -20), Qt::TextWordWrap, celdas[i].second);
    }
    return y + alto;
}

// Draws the grid of meals by days, then the nutrient table on a second page. Columns are read by
// position, so the select lists in main must keep their order.
void dibujarCrudo(const QString& archivo, const QList<QStringList>& items,
                  const QList<QStringList>& totales, const QList<QStringList>& objetivos)
{
    QPdfWriter w(archivo);
    w.setResolution(1200);
    w.setPageLayout(
        QPageLayout(QPageSize(QPageSize::Legal), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    // Declared after the writer so that it is destroyed first, ending the painting while its
    // device still exists.
    QPainter p(&w);
    p.setFont(QFont(QStringLiteral("Tahoma"), 8));
    const double x0 = 475;
    // Legal on its side is 14 inches wide: 14 * 1200 = 16800 units, less 475 at each side, leaves
    // 15850. Each day column then gets (15850 - 1186) / 7, about 2095.
    const double ancho = 14 * 1200 - 2 * x0;
    double y = 475;
    p.drawText(QPointF(x0, y), QStringLiteral("ORBEL - Dieta"));
    y += 300;
    const double anchoComida = 1186;
    const double anchoDia = (ancho - anchoComida) / 7;
    QList<QPair<double, QString>> titulos{{anchoComida, QString()}};
    for (const QString& d : Tf_diet::kDias)
        titulos.append({anchoDia, d});
    y = fila(p, y, titulos, x0);
    for (int comida = 1; comida <= 5; ++comida) {
        QList<QPair<double, QString>> celdas{{anchoComida, Tf_diet::kComidas[comida - 1]}};
        for (int dia = 1; dia <= 7; ++dia) {
            QStringList textos;
            // fil is the meal and col the day, both counted from 1; the fourth column is the
            // item's text. The scan keeps the query's rowid order within a cell.
            for (const QStringList& i : items)
                if (i[0].toInt() == comida && i[1].toInt() == dia)
                    textos << i[3];
            celdas.append({anchoDia, textos.join(QLatin1Char('\n'))});
        }
        y = fila(p, y, celdas, x0);
    }
    w.newPage();
    y = 475;
    const double anchoValor = (ancho - 2500) / 11;
    for (int n = 0; n < kNutrientes; ++n) {
        QList<QPair<double, QString>> celdas{{2500, QStringLiteral("Nutriente %1").arg(n)}};
        // Column 0 is the day, so nutrient n sits at n + 1; value() gives an empty text if the row
        // is shorter.
        for (const QStringList& t : totales)
            celdas.append({anchoValor, t.value(n + 1)});
        celdas.append({anchoValor, objetivos.value(0).value(n + 1)});
        y = fila(p, y, celdas, x0);
    }
}

} // namespace

// A failure ends the benchmark with its message, as the run is then worth nothing.
int main(int argc, char** argv) // NOLINT(bugprone-exception-escape)
{
    // Qt picks its platform when the application is built, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Entorno e;
    e.catalogoGrande(kAlimentos);
    prepararRecetas(e);
    informes::registrarFuentes();
    AlmacenDietas almacen(ui::conex());
    // Stored once, outside the timed work; both sides read the same diet by this id.
    const qint32 id = almacen.insertar(QStringLiteral("SEMANA GRANDE"),
                                       QDateTime(QDate(2024, 3, 5), QTime()), semanaLlena());
    const QString archivoA = e.carpeta() + QStringLiteral("programa.pdf");
    const QString archivoB = e.carpeta() + QStringLiteral("vara.pdf");

    const auto programa = [&] {
        const std::optional<Dieta> dieta = almacen.cargar(id);
        informes::exportarPdf(
            semana_impresa::preparar(*dieta, almacen.totalesDieta(id), almacen.objetivos(id)),
            archivoA);
    };
    sqlite3* db = ui::conex().handle();
    // Items counted by measure or weight: can * ugrs is the grams eaten, so one cup of 240 g of a
    // food listed per 100 counts 2.4 times.
    const QByteArray alimentos = "SELECT d.dia" + semana_grande::sumas("a.", "d.can*d.ugrs/a.grs") +
                                 " FROM die_detalle d JOIN alimentos a ON a.id_al = d.id_al "
                                 "WHERE d.id_die = ?1 AND d.uni BETWEEN 2 AND 4 GROUP BY d.dia";
    // Each recipe is summed once in s, then scaled per day. The week places 105 portions of 35
    // recipes, so 1750 ingredient rows are summed instead of 5250.
    const QByteArray recetas =
        "WITH s AS (SELECT r.id_rec" + semana_grande::sumas("a.", "r.can/a.grs") +
        " FROM rec_detalle r JOIN alimentos a ON a.id_al = r.id_al WHERE r.id_rec IN "
        "(SELECT id_rec FROM die_detalle WHERE id_die = ?1 AND uni = 1) GROUP BY r.id_rec) "
        "SELECT d.dia" +
        semana_grande::sumas("s.", "d.can") +
        " FROM die_detalle d JOIN s ON s.id_rec = d.id_rec WHERE d.id_die = ?1 AND d.uni = 1 "
        "GROUP BY d.dia";
    const auto vara = [&] {
        const QList<QStringList> items =
            filas(db,
                  "SELECT fil, col, dia, comida, kcal FROM die_detalle WHERE id_die = ?1 "
                  "ORDER BY fil, col, rowid",
                  id);
        QList<QStringList> totales = filas(db, alimentos.constData(), id);
        totales += filas(db, recetas.constData(), id);
        const QList<QStringList> objetivos =
            filas(db, "SELECT * FROM objetivos WHERE id_die IN (?1, 0)", id);
        dibujarCrudo(archivoB, items, totales, objetivos);
    };

    bench::informarCarga();
    // The program is A, so a ratio above 1 means it took longer than the yardstick.
    const bench::Comparacion c = bench::comparar(programa, vara, 12);
    bench::informar(QStringLiteral("semana impresa a PDF, %1 ítems, %2 alimentos")
                        .arg(kCeldas * 5)
                        .arg(kAlimentos),
                    c);
    // The target is only printed; a slower run still returns 0.
    std::printf("semana impresa a PDF: mínimo %.1f ms, mediana %.1f ms (meta: menos de 1.000 ms)\n",
                bench::minimo(c.a), bench::mediana(c.a));
    bench::informarCarga();
    return 0;
}
