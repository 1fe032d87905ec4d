// The printed reports: the three templates laid out over real queries (placed texts, not
// pixels), page breaks, the preview's commands, the PDF file and the failures.
#include "fixture.h"

#include "app/main.h"
#include "base/texto.h"
#include "database/query.h"
#include "reports/informe.h"
#include "reports/lineas.h"
#include "reports/maquetador.h"
#include "reports/vista_previa.h"
#include "widgets/producto.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using informes::Celda;
using informes::Informe;
using informes::Pagina;

namespace
{

// The inner join drops a food whose brand does not exist, so a test has to create the brand before
// its foods can appear in the report.
const QString kSqlAlimentos =
    QStringLiteral("SELECT a.*,m.* FROM alimentos AS a INNER JOIN marcas AS m "
                   "ON a.id_mar=m.id_mar ORDER BY anom ASC");
// The parameter IM must be given a value between setSQL() and open(), which is why its test does
// not go through abrir().
const QString kSqlAlimentosDeMarca =
    QStringLiteral("SELECT a.*,m.* FROM alimentos AS a INNER JOIN marcas AS m "
                   "ON a.id_mar=m.id_mar WHERE a.id_mar=:IM ORDER BY anom ASC");
const QString kSqlRecetas = QStringLiteral("SELECT * FROM recetas ORDER BY rnom ASC");
// Ordered by nro, so the ingredients print in the order in which ingrediente() numbers them.
const QString kSqlIngredientes = QStringLiteral("SELECT * FROM rtemp ORDER BY nro ASC");

void abrir(db::Query& q, const QString& sql)
{
    // Closed first, so that a query already open can be given another statement.
    q.close();
    q.setSQL(sql);
    q.open();
}

// `cuantos` foods named "ALIMENTO 001"... of brand `marca`, written in one statement.
void muchosAlimentos(Entorno& e, int cuantos, int marca)
{
    // The three-digit number makes alphabetical order the same as numeric order up to 999, which
    // the page tests rely on. The brand must exist already. The recursion starts from a fixed row,
    // so even a count of 0 writes one food. The number also serves as the calories.
    e.ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
                              "WHERE i<%1) INSERT INTO alimentos(id_mar,anom,grs,cal) "
                              "SELECT %2, printf('ALIMENTO %03d', i), 100, i FROM n")
                   .arg(cuantos)
                   .arg(marca));
}

// The match is on the whole text, padding included: " PERA" is found, "PERA" is not. Of several
// equal cells the first in page order is returned, and null when there is none. The pointer leads
// into the page, so the report must outlive it.
const Celda* celdaCon(const Pagina& p, const QString& texto)
{
    for (const Celda& c : p.celdas)
        if (c.texto == texto)
            return &c;
    return nullptr;
}

// The texts printed under a column heading (same left edge and width), page after page, top
// to bottom.
QStringList columna(const Informe& inf, const QString& cabecera)
{
    QStringList out;
    for (const Pagina& p : inf.paginas) {
        // The heading is looked up again on each page, and a page without it adds nothing, as
        // happens with the pages that carry on a recipe's steps.
        const Celda* titulo = celdaCon(p, cabecera);
        if (!titulo)
            continue;
        // The edges are compared exactly, and the top must be at or below the heading's bottom,
        // which leaves out the heading itself. Cells of another band with the same left edge and
        // width count too: that is how the labels and sums of the totals rows end up in the lists
        // the recipe tests expect.
        for (const Celda& c : p.celdas)
            if (c.rect.left() == titulo->rect.left() && c.rect.width() == titulo->rect.width() &&
                c.rect.top() >= titulo->rect.bottom())
                out << c.texto;
    }
    return out;
}

QStringList textos(const Pagina& p)
{
    QStringList out;
    for (const Celda& c : p.celdas)
        out << c.texto;
    return out;
}

// A row of the work table; `cantidad` is the amount as the editor shows it.
void ingrediente(Entorno& e, int nro, const QString& nombre, double grs, double cal, double sod,
                 const QString& cantidad = {})
{
    // Columns without a parameter have fixed values, so the expected sums follow from the row
    // count: two rows give 2 + 2 = 4 g of protein and 0.25 + 0.25 = 0.5 g of cholesterol. The
    // number doubles as the food's id. Texts are pasted between quotes, so they must not contain
    // an apostrophe; arg() writes decimals with a point whatever the locale, as SQL needs.
    e.ejecutar(QStringLiteral("INSERT INTO rtemp(nro,id_al,anom,grs,cal,ch,pro,col,gto,sod,cant) "
                              "VALUES(%1,%1,'%2',%3,%4,1.5,2,0.25,3,%5,'%6')")
                   .arg(nro)
                   .arg(nombre)
                   .arg(grs)
                   .arg(cal)
                   .arg(sod)
                   .arg(cantidad));
}

// The text of a PDF as a reader copies it: with -layout, laid out as the pages show it; without,
// in reading order.
QString pdfATexto(const QString& archivo, bool comoSeVe = true)
{
    // The "-" sends the text to standard output, where it is collected, instead of to a file.
    // Options have to stand before the file name, hence the prepend.
    QStringList argumentos{archivo, QStringLiteral("-")};
    if (comoSeVe)
        argumentos.prepend(QStringLiteral("-layout"));
    return QString::fromUtf8(archivos::poppler(QStringLiteral("pdftotext"), argumentos));
}

// The first page of a PDF as an image of `dpi` pixels to the inch.
QImage pdfAImagen(const QString& archivo, int dpi)
{
    const QString prefijo = archivo + QStringLiteral(".pagina");
    // With -singlefile the tool writes one image, named after the prefix with .png added and no
    // page number. If it wrote nothing, the QImage returned is null, so the caller has to check
    // it.
    archivos::poppler(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                       QStringLiteral("-singlefile"), archivo, prefijo});
    return QImage(prefijo + QStringLiteral(".png"));
}

// Pixels of a picture darker than mid grey inside a rectangle.
int oscuros(const QImage& img, const QRect& rect)
{
    int n = 0;
    // right() and bottom() of a QRect are the last column and row inside it, so the loops include
    // them. The rectangle must lie within the image, since pixel() takes no coordinates outside
    // it.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                ++n;
    return n;
}

// The page a text is printed on, or -1.
int paginaCon(const Informe& inf, const QString& texto)
{
    // Pages count from 0 and the first one with the text wins, so a text repeated on several pages
    // gives the earliest.
    for (int i = 0; i < inf.paginas.size(); ++i)
        if (celdaCon(inf.paginas[i], texto))
            return i;
    return -1;
}

// A recipe sheet over the ingredients in rtemp, with these instruction lines.
Informe hojaConPasos(const QStringList& pasos)
{
    // The connection belongs to f_main, so the caller needs a live Entorno. The query ends with
    // this function while the report goes on being used, which works because the pages hold
    // finished texts and not rows. The steps are joined with Windows line ends; cajaDePasos checks
    // how those are converted.
    db::Query q(*f_main->conex);
    abrir(q, kSqlIngredientes);
    return informes::preparar(QStringLiteral("irece"), q,
                              informes::variablesReceta(121, QStringLiteral("pollo al limon"), 500,
                                                        pasos.join(QStringLiteral("\r\n"))));
}

} // namespace

// Tests usually follow one path: Entorno provides a database, a query is opened over it,
// informes::preparar lays the rows out into pages of placed cells, and the checks read the texts
// and rectangles of those cells through celdaCon and columna. Tests of the output go one step
// further, drawing the pages to a PDF or an image and reading that back. Slots ending in _data
// supply the rows for the slot of the same name.
class TestInformes : public QObject
{
    Q_OBJECT

private slots:
    void listaFiltradaNumeradaDesdeUno();
    void formatosDeLaLista_data();
    void formatosDeLaLista();
    void listaDeRecetas();
    void hojaDeReceta();
    void hojaDeRecetaConValoresSinDato();
    void cajaDePasos_data();
    void cajaDePasos();
    void hojaDeRecetaPorPorcion();
    void nombreLargoDeRecetaEntero();
    void pasosLargosSiguenEnOtraPagina();
    void sangriaDeLineasQueSiguen();
    void saltosDePagina_data();
    void saltosDePagina();
    void pdfConTextoSeleccionable();
    void pdfLlevaCadaLinea_data();
    void pdfLlevaCadaLinea();
    void resumenEnLaPaginaDeLosIngredientes_data();
    void resumenEnLaPaginaDeLosIngredientes();
    void lineasVisibles_data();
    void lineasVisibles();
    void celdaMuestraLineasEnteras_data();
    void celdaMuestraLineasEnteras();
    void filasQueCrecen();
    void titulosEnNegrita_data();
    void titulosEnNegrita();
    void cancelarNoDejaNada();
    void imprimir_data();
    void imprimir();
    void vistaPrevia();
    void fuentesDeLasPlantillas_data();
    void fuentesDeLasPlantillas();
};

void TestInformes::listaFiltradaNumeradaDesdeUno()
{
    Entorno e;
    const int frutas = e.marca(QStringLiteral("FRUTAS"));
    const int granos = e.marca(QStringLiteral("GRANOS"));
    // Foods of the two brands are written by turns and out of alphabetical order. PERA and MANZANA
    // go in first and third but must print as 2 and 1, so the numbers have to come from the
    // printed rows and not from the stored ones.
    e.alimento(QStringLiteral("PERA"), 100, 50, frutas);
    e.alimento(QStringLiteral("AVENA"), 100, 380, granos);
    e.alimento(QStringLiteral("MANZANA"), 100, 52, frutas);
    e.alimento(QStringLiteral("ARROZ"), 100, 360, granos);
    db::Query q(*f_main->conex);
    q.setSQL(kSqlAlimentosDeMarca);
    q.paramInteger(QStringLiteral("IM"), frutas);
    q.open();
    // The report reads through the whole query, and the record number set here must be the same
    // afterwards; otherwise printing would move the selection of a list on the screen.
    q.setRecNo(1);

    const Informe inf = informes::preparar(QStringLiteral("lalims"), q);

    // The spaces are part of the cell texts: numbers carry one at the end, names one at the start.
    QCOMPARE(columna(inf, QStringLiteral("Nro.")), QStringList({"1 ", "2 "}));
    QCOMPARE(columna(inf, QStringLiteral("Nombre")), QStringList({" MANZANA", " PERA"}));
    QCOMPARE(q.recNo(), 1);
    QCOMPARE(inf.orientacion, QPageLayout::Landscape);
}

void TestInformes::formatosDeLaLista_data()
{
    QTest::addColumn<QString>("cabecera");
    QTest::addColumn<QString>("texto");
    QTest::newRow("calorías con dos decimales") << "Cal. Kc"
                                                << "1.234,50 ";
    // The energy printed is the stored one. Worked out from the calories, 1234.5 × 4.184 would
    // round to 5.165, so 5.166 shows that the column is read and not computed.
    QTest::newRow("energía entera con miles") << "Energ. Kj"
                                              << "5.166 ";
    QTest::newRow("sodio entero") << "Sodio"
                                  << "1.234 ";
    // A value of zero prints as 0; the row for fibre, stored as NULL, is its counterpart and
    // prints "s/d".
    QTest::newRow("potasio cero") << "Potasio"
                                  << "0 ";
    QTest::newRow("cantidad de referencia") << "Grs/ml"
                                            << "100,00 ";
    QTest::newRow("grasa saturada") << "G.Sat."
                                    << "0,25 ";
    QTest::newRow("porción como texto") << "Cantidad - Porción"
                                        << " 1 taza";
    // Stored in grams and printed in milligrams: 0.005 g is 5 mg.
    QTest::newRow("colesterol en mg") << "Col. mg"
                                      << "5,00 ";
    QTest::newRow("fibra sin dato") << "Fibra"
                                    << "s/d ";
}

void TestInformes::formatosDeLaLista()
{
    QFETCH(QString, cabecera);
    QFETCH(QString, texto);
    Entorno e;
    e.marca(QStringLiteral("GENERICA"));
    e.alimento(QStringLiteral("DULCE"), 100, 1234.5, 1, QStringLiteral("1 taza"), 5166);
    e.ejecutar(
        QStringLiteral("UPDATE alimentos SET sod=1234, pot=0, gsa=0.25, col=0.005, fib=NULL"));
    db::Query q(*f_main->conex);
    abrir(q, kSqlAlimentos);

    // With one food in the table the column must hold exactly one text. A heading that is not
    // found gives an empty list, so a renamed column fails here too.
    QCOMPARE(columna(informes::preparar(QStringLiteral("lalims"), q), cabecera),
             QStringList{texto});
}

void TestInformes::listaDeRecetas()
{
    Entorno e;
    // SOPA is written first but ENSALADA prints first: the order is the query's, and the numbering
    // follows it.
    e.ejecutar(QStringLiteral("INSERT INTO recetas(rnom,tcals) VALUES('SOPA',1234.5),"
                              "('ENSALADA',80)"));
    db::Query q(*f_main->conex);
    abrir(q, kSqlRecetas);

    const Informe inf = informes::preparar(QStringLiteral("lreces"), q);

    QCOMPARE(inf.orientacion, QPageLayout::Portrait);
    QCOMPARE(columna(inf, QStringLiteral("Nro.")), QStringList({"1 ", "2 "}));
    QCOMPARE(columna(inf, QStringLiteral("Nombre")), QStringList({" ENSALADA", " SOPA"}));
    QCOMPARE(columna(inf, QStringLiteral("Calorías")), QStringList({"80,00 ", "1.234,50 "}));
}

void TestInformes::hojaDeReceta()
{
    Entorno e;
    // The calories are those of the amount used and are printed as they stand: 300.5 for 150 g
    // stays 300,50, with no scaling by the grams.
    ingrediente(e, 1, QStringLiteral("POLLO"), 150, 300.5, 12.25,
                QStringLiteral("2 pechugas enteras (150 g)"));
    ingrediente(e, 2, QStringLiteral("SAL"), 2, 0, 100.5, QStringLiteral("2 g"));
    db::Query q(*f_main->conex);
    abrir(q, kSqlIngredientes);

    // The total given here, 1234.5, differs on purpose from the 300.5 the ingredients add up to:
    // the heading prints the one passed in, while the Kcal column prints its own sum. With no
    // number of servings given, the recipe yields one.
    const Informe inf = informes::preparar(
        QStringLiteral("irece"), q,
        informes::variablesReceta(7, QStringLiteral("pollo al horno"), 1234.5, QString()));

    QCOMPARE(inf.paginas.size(), 1);
    const QStringList t = textos(inf.paginas[0]);
    QVERIFY(t.contains(QStringLiteral("ORBEL - Receta Nº 7")));
    QVERIFY(t.contains(QStringLiteral("\"POLLO AL HORNO\"")));
    QVERIFY(t.contains(QStringLiteral("Cantidad de Calorías (porción): 1.234,50")));
    // Each column lists the ingredients and then, on the totals row, its sum.
    QCOMPARE(columna(inf, QStringLiteral("Nro.")), QStringList({"1 ", "2 "}));
    QCOMPARE(columna(inf, QStringLiteral("Ingredientes")), QStringList({" POLLO ", " SAL "}));
    QVERIFY(t.contains(QStringLiteral("Rinde 1 porción - Receta entera: 1.234,50 kcal")));
    // The amount as it was entered, whole.
    QCOMPARE(columna(inf, QStringLiteral("Cantidad")),
             QStringList({"2 pechugas enteras (150 g)", "2 g", "Totales: ", "Por porción: "}));
    const Celda* cantidad = celdaCon(inf.paginas[0], QStringLiteral("2 pechugas enteras (150 g)"));
    QVERIFY(cantidad);
    // The padding above and below is taken off the cell's height to get the room for text. One
    // visible line equal to the whole text means that the amount was neither wrapped nor cut.
    const QStringList lineas = informes::Lineas(*cantidad, cantidad->texto)
                                   .visibles(cantidad->rect.height() - 2 * informes::kRelleno);
    QCOMPARE(lineas, QStringList({cantidad->texto}));
    // A recipe that yields one serving has the same totals whole and per serving.
    QCOMPARE(columna(inf, QStringLiteral("Kcal")),
             QStringList({"300,50", "0,00", "300,50", "300,50"}));
    // 12.25 + 100.5 = 112.75 for the recipe, repeated in the row for one serving.
    QCOMPARE(columna(inf, QStringLiteral("Sodio mg")),
             QStringList({"12,25", "100,50", "112,75", "112,75"}));
    // Cholesterol, stored as 0,25 g, prints in mg.
    QCOMPARE(columna(inf, QStringLiteral("Col. mg")),
             QStringList({"250,00", "250,00", "500,00", "500,00"}));
    QCOMPARE(columna(inf, QStringLiteral("Prot. g")),
             QStringList({"2,00", "2,00", "4,00", "4,00"}));
    // No note, no line for it.
    QVERIFY(!t.join('|').contains(QStringLiteral("Nota:")));
    QVERIFY(t.contains(producto::kDominio));
}

// An ingredient that does not know a value prints "s/d"; the sum of the others is a lower bound,
// and a sum no ingredient knows prints "s/d".
void TestInformes::hojaDeRecetaConValoresSinDato()
{
    Entorno e;
    ingrediente(e, 1, QStringLiteral("POLLO"), 150, 300.5, 12.25);
    ingrediente(e, 2, QStringLiteral("SAL"), 2, 0, 100.5);
    // One unknown value among known ones: the sum of the rest, 12.25, is printed with "≥" in
    // front.
    e.ejecutar(QStringLiteral("UPDATE rtemp SET sod=NULL WHERE nro=2"));
    // No ingredient knows its protein, so there is nothing to add up and the sum is "s/d" instead
    // of 0.
    e.ejecutar(QStringLiteral("UPDATE rtemp SET pro=NULL"));
    db::Query q(*f_main->conex);
    abrir(q, kSqlIngredientes);
    const Informe inf = informes::preparar(
        QStringLiteral("irece"), q,
        informes::variablesReceta(7, QStringLiteral("pollo al horno"), 300.5, QString()));
    // The last row is the serving: the whole recipe, which yields one.
    QCOMPARE(columna(inf, QStringLiteral("Sodio mg")),
             QStringList({"12,25", "s/d", "≥ 12,25", "≥ 12,25"}));
    QCOMPARE(columna(inf, QStringLiteral("Prot. g")), QStringList({"s/d", "s/d", "s/d", "s/d"}));
    // The salt's 0 kcal is a known value: it prints as 0,00 and leaves the sum exact, without the
    // "≥".
    QCOMPARE(columna(inf, QStringLiteral("Kcal")),
             QStringList({"300,50", "0,00", "300,50", "300,50"}));
}

// A recipe of four servings prints its totals whole and per serving, the energy of a serving in
// its heading, and its note.
void TestInformes::hojaDeRecetaPorPorcion()
{
    Entorno e;
    ingrediente(e, 1, QStringLiteral("LENTEJAS"), 500, 1000, 30);
    ingrediente(e, 2, QStringLiteral("CEBOLLA"), 200, 234, 10);
    db::Query q(*f_main->conex);
    abrir(q, kSqlIngredientes);

    // Four servings: 1234 / 4 = 308.5 kcal in the heading and on the last row, and (30 + 10) / 4 =
    // 10 mg of sodium. The total passed in agrees here with the ingredients' sum, 1000 + 234. The
    // spaces around the note are there to be trimmed.
    const Informe inf = informes::preparar(
        QStringLiteral("irece"), q,
        informes::variablesReceta(3, QStringLiteral("lentejas guisadas"), 1234, QString(), 4,
                                  QStringLiteral("  Remojar la noche anterior. ")));

    const QStringList t = textos(inf.paginas[0]);
    QVERIFY(t.contains(QStringLiteral("Cantidad de Calorías (porción): 308,50")));
    QVERIFY(t.contains(QStringLiteral("Rinde 4 porciones - Receta entera: 1.234,00 kcal")));
    QVERIFY(t.contains(QStringLiteral("Nota: Remojar la noche anterior.")));
    QCOMPARE(columna(inf, QStringLiteral("Kcal")),
             QStringList({"1.000,00", "234,00", "1.234,00", "308,50"}));
    QCOMPARE(columna(inf, QStringLiteral("Sodio mg")),
             QStringList({"30,00", "10,00", "40,00", "10,00"}));
}

// A name longer than its line is printed whole: its cell grows and what lies under it moves down.
void TestInformes::nombreLargoDeRecetaEntero()
{
    Entorno e;
    ingrediente(e, 1, QStringLiteral("POLLO"), 150, 300, 10);
    db::Query q(*f_main->conex);
    abrir(q, kSqlIngredientes);
    const QString nombre = QStringLiteral("pollo al limon con papas y batatas al horno de barro, "
                                          "ensalada de hojas verdes y salsa de yogur con menta "
                                          "fresca y ralladura de naranja");

    const Informe inf = informes::preparar(QStringLiteral("irece"), q,
                                           informes::variablesReceta(1, nombre, 0, QString()));

    const Pagina& p = inf.paginas[0];
    // The sheet prints the name in capitals between quotes, and the cell keeps the full text even
    // when it takes several lines, so it can be found by an exact match.
    const Celda* titulo = celdaCon(p, '"' + texto::mayusculas(nombre) + '"');
    QVERIFY(titulo);
    const QStringList vistas = informes::Lineas(*titulo, titulo->texto)
                                   .visibles(titulo->rect.height() - 2 * informes::kRelleno);
    // At least two lines, and no "…" in them: the cell grew instead of cutting the name.
    QVERIFY(vistas.size() >= 2);
    QVERIFY(!vistas.join(' ').contains(QChar(0x2026)));
    const Celda* calorias = celdaCon(p, QStringLiteral("Cantidad de Calorías (porción): 0,00"));
    const Celda* nro = celdaCon(p, QStringLiteral("Nro."));
    QVERIFY(calorias && nro);
    // Checked as a chain from top to bottom: name, then calories, then the table's headings. If
    // the cell grew without pushing the rest down, the first link would overlap.
    QVERIFY(calorias->rect.top() >= titulo->rect.bottom());
    QVERIFY(nro->rect.top() >= calorias->rect.bottom());
    QCOMPARE(columna(inf, QStringLiteral("Ingredientes")), QStringList({" POLLO "}));
}

// A paragraph wrapped over several lines starts its later lines further in, so that each item of a
// cell reads as one; a new paragraph starts at the edge again.
void TestInformes::sangriaDeLineasQueSiguen()
{
    constexpr int kDpi = 200;
    constexpr double kSangria = 12;
    Celda c;
    c.rect = QRectF(20, 20, 150, 200);
    c.fuente = QStringLiteral("Arial");
    c.puntos = 10;
    c.sangria = kSangria;
    // The first item is too long for the width and the second is short, so three lines or more
    // mean that the first one wrapped. Both begin with the same bullet, which lets their left
    // edges be compared to the pixel.
    c.texto = QStringLiteral("• Lentejas guisadas con arroz y zanahoria 1 porción\n• Pan");
    const informes::Lineas lineas(c, c.texto);
    QVERIFY(lineas.cuantas() >= 3);
    QImage img(QSize(400, 600), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        // The page holds this one cell and nothing in its margin, so whatever is dark in the image
        // belongs to the cell.
        informes::dibujar(Pagina{{c}, {}}, p, kDpi);
    }
    const double escala = kDpi / informes::kUnidadesPorPulgada;
    // The leftmost dark column of each line.
    const auto izquierda = [&](int linea) {
        const int arriba = qRound((c.rect.top() + c.relleno + lineas.alto(0, linea)) * escala);
        const int abajo = qRound((c.rect.top() + c.relleno + lineas.alto(0, linea + 1)) * escala);
        for (int x = 0; x < img.width(); ++x)
            for (int y = arriba; y < abajo; ++y)
                if (qGray(img.pixel(x, y)) < 128)
                    return x;
        return -1;
    };
    const int primera = izquierda(0);
    const int ultima = izquierda(lineas.cuantas() - 1);
    QVERIFY(primera >= 0);
    // The last line opens a new paragraph, so it must start exactly where the first one does.
    QCOMPARE(ultima, primera);
    // The lines in between are the wrapped ones. The first dark column depends on the shape of the
    // letter as well as on where the line starts, so 80 % of the indent is accepted.
    for (int l = 1; l < lineas.cuantas() - 1; ++l)
        QVERIFY2(
            izquierda(l) - primera >= kSangria * escala * 0.8,
            qPrintable(
                QStringLiteral("línea %1: %2 contra %3").arg(l).arg(izquierda(l)).arg(primera)));
}

void TestInformes::cajaDePasos_data()
{
    QTest::addColumn<QString>("pasos");
    QTest::addColumn<QString>("texto");
    // The text in the box opens with an empty line, so even a recipe without instructions gives a
    // cell holding "\n", which the test can look for.
    QTest::newRow("sin instrucciones") << ""
                                       << "\n";
    // Each "\r\n" becomes a single "\n"; a "\r" left over would make the exact match fail.
    QTest::newRow("líneas de Windows") << "Hervir\r\nServir"
                                       << "\nHervir\nServir";
}

void TestInformes::cajaDePasos()
{
    QFETCH(QString, pasos);
    QFETCH(QString, texto);
    Entorno e;
    ingrediente(e, 1, QStringLiteral("POLLO"), 150, 300, 10);
    db::Query q(*f_main->conex);
    abrir(q, kSqlIngredientes);

    const Informe inf = informes::preparar(
        QStringLiteral("irece"), q, informes::variablesReceta(1, QStringLiteral("x"), 0, pasos));

    // The instructions close the sheet, so their box is looked for on the last page.
    const Pagina& p = inf.paginas.last();
    const Celda* titulo = celdaCon(p, QStringLiteral("Instrucciones - Paso a paso:"));
    const Celda* caja = celdaCon(p, texto);
    QVERIFY(titulo && caja);
    QVERIFY(caja->rect.top() >= titulo->rect.bottom());
    // The same height is expected for no text and for two lines: a short text does not shrink the
    // box.
    QCOMPARE(caja->rect.height(), 264.0);
    QCOMPARE(caja->marcos,
             informes::Izquierda | informes::Arriba | informes::Derecha | informes::Abajo);
    QCOMPARE(caja->colorMarco, QColor(128, 0, 0));
}

void TestInformes::pasosLargosSiguenEnOtraPagina()
{
    Entorno e;
    // The work table is left empty: a sheet without ingredients is still laid out, with its
    // headings on the first page.
    db::Query q(*f_main->conex);
    abrir(q, kSqlIngredientes);
    QStringList lineas;
    // 150 lines are more than one page holds, which the page count below confirms.
    for (int i = 1; i <= 150; ++i)
        lineas << QStringLiteral("Paso %1: revolver.").arg(i);

    const Informe inf =
        informes::preparar(QStringLiteral("irece"), q,
                           informes::variablesReceta(1, QStringLiteral("guiso"), 0,
                                                     lineas.join(QStringLiteral("\r\n"))));

    QVERIFY(inf.paginas.size() >= 2);
    QString impreso;
    for (const Pagina& p : inf.paginas) {
        QVERIFY(celdaCon(p, QStringLiteral("\"GUISO\"")));
        QVERIFY(celdaCon(p, producto::kDominio));
        // The ingredients' headings only over the ingredients: the pages that carry on the steps
        // have none, and their steps start right under the recipe's heading.
        const bool primera = &p == &inf.paginas.first();
        QCOMPARE(celdaCon(p, QStringLiteral("Ingredientes")) != nullptr, primera);
        QCOMPARE(celdaCon(p, QStringLiteral("Kcal")) != nullptr, primera);
        for (const Celda& c : p.celdas) {
            // The steps' box is recognised by its frame and colour because its text differs from
            // page to page.
            if (c.marcos == 15 && c.colorMarco == QColor(128, 0, 0)) {
                QVERIFY(c.rect.bottom() <= inf.papel.height());
                // The line break dropped where the box is split between pages is put back here, so
                // that the last step of one page does not run into the first of the next. The
                // empty pieces this can leave are skipped when the text is split again.
                impreso += c.texto + '\n';
            }
        }
    }
    // Every step printed once, in order, over the pages.
    QCOMPARE(impreso.split('\n', Qt::SkipEmptyParts), lineas);
}

void TestInformes::saltosDePagina_data()
{
    QTest::addColumn<QString>("plantilla");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("filas");
    QTest::addColumn<QString>("titulo");
    // The two lists are printed on paper turned differently, landscape for foods and portrait for
    // recipes, so they need different row counts, 80 and 130, to fill three pages.
    QTest::newRow("lista de alimentos")
        << "lalims" << kSqlAlimentos << 80 << "ORBEL - Lista de Alimentos";
    QTest::newRow("lista de recetas")
        << "lreces" << kSqlRecetas << 130 << "ORBEL - Lista de Recetas";
}

void TestInformes::saltosDePagina()
{
    QFETCH(QString, plantilla);
    QFETCH(QString, sql);
    QFETCH(int, filas);
    QFETCH(QString, titulo);
    Entorno e;
    muchosAlimentos(e, filas, e.marca(QStringLiteral("GENERICA")));
    // The recipes take their names from the foods, so the same number of rows serves both
    // templates.
    e.ejecutar(QStringLiteral("INSERT INTO recetas(rnom) SELECT anom FROM alimentos"));
    db::Query q(*f_main->conex);
    abrir(q, sql);

    const Informe inf = informes::preparar(plantilla, q);

    QCOMPARE(inf.paginas.size(), 3);
    for (int i = 0; i < inf.paginas.size(); ++i) {
        const Pagina& p = inf.paginas[i];
        QVERIFY(celdaCon(p, titulo));
        QVERIFY(celdaCon(p, QStringLiteral("Nro.")));
        const Celda* sitio = celdaCon(p, producto::kDominio);
        QVERIFY(sitio);
        // Every page says which it is, below everything else on it.
        QCOMPARE(p.margen.size(), 1);
        QCOMPARE(p.margen[0].texto, QStringLiteral("Página %1 de 3").arg(i + 1));
        QVERIFY(p.margen[0].rect.bottom() <= inf.papel.height());
        for (const Celda& c : p.celdas) {
            QVERIFY(c.rect.bottom() <= inf.papel.height());
            // The lowest cell of the page must end at or above the page number, so a row too many
            // would show here even if it still fitted on the paper.
            QVERIFY(c.rect.bottom() <= p.margen[0].rect.top());
        }
    }
    QStringList numeros;
    // The numbers run on from page to page instead of starting again, with no row lost or repeated
    // at a break.
    for (int i = 1; i <= filas; ++i)
        numeros << QString::number(i) + ' ';
    QCOMPARE(columna(inf, QStringLiteral("Nro.")), numeros);
}

void TestInformes::pdfConTextoSeleccionable()
{
    Entorno e;
    e.marca(QStringLiteral("GENERICA"));
    // With the two foods added below there are 82 rows, which take three pages.
    muchosAlimentos(e, 80, 1);
    e.alimento(QStringLiteral("ZAPALLO ANCO"), 100, 1234.5, 1, {}, 5166);
    // Letters that fonts like to join: copied from the PDF they must come back as typed.
    e.alimento(QStringLiteral("MERLUZA"), 100, 90, 1, QStringLiteral("1 filete fino, sin flan"));
    db::Query q(*f_main->conex);
    abrir(q, kSqlAlimentos);
    const Informe inf = informes::preparar(QStringLiteral("lalims"), q);
    // The folder is deleted with everything in it when dir goes out of scope, so the PDF has to be
    // read before the test ends.
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("lista.pdf"));

    informes::exportarPdf(inf, archivo);

    const QString texto = pdfATexto(archivo);
    QCOMPARE(texto.count('\f'), 3); // one form feed after each page
    QCOMPARE(texto.count(QStringLiteral("ORBEL - Lista de Alimentos")), 3);
    for (const QString& esperado :
         {QStringLiteral("ALIMENTO 001"), QStringLiteral("ALIMENTO 080"),
          QStringLiteral("ZAPALLO ANCO"), QStringLiteral("1.234,50"), QStringLiteral("5.166"),
          QStringLiteral("1 filete fino, sin flan"), producto::kDominio})
        QVERIFY2(texto.contains(esperado), qPrintable(esperado));
    // "filete fino" and "flan" hold both pairs of letters. Found as a single joined character, a
    // search for the typed word in a PDF reader could miss them.
    for (const QChar ligadura : {QChar(0xFB01), QChar(0xFB02)}) // fi, fl
        QVERIFY(!texto.contains(ligadura));
}

void TestInformes::pdfLlevaCadaLinea_data()
{
    QTest::addColumn<QStringList>("pasos");
    // Each read once from the PDF, in this order.
    QTest::addColumn<QStringList>("marcas");
    QStringList pasos;
    QStringList marcas;
    for (int i = 1; i <= 22; ++i) {
        // Two digits throughout, so that no mark is part of another: a plain "P1" would also be
        // found in "P10" and be counted more than once.
        const QString n = QStringLiteral("%1").arg(i, 2, 10, QChar('0'));
        // One mark stands at the start of the step and one at its end. As each step takes two
        // lines, losing either line at a page break loses a mark.
        pasos << QStringLiteral(
                     "Paso P%1: cortar el filete en tiras finas, dorarlo en la sartén con "
                     "aceite de oliva, agregar la cebolla picada y el ajo, revolver "
                     "durante diez minutos a fuego medio y reservar F%1.")
                     .arg(n);
        marcas << QStringLiteral("P") + n << QStringLiteral("F") + n;
    }
    QTest::newRow("22 pasos de dos líneas") << pasos << marcas;
    pasos.clear();
    // Here each line is its own mark, and the three digits again keep one from being found inside
    // another.
    for (int i = 1; i <= 333; ++i)
        pasos << QStringLiteral("Línea %1 de las instrucciones").arg(i, 3, 10, QChar('0'));
    QTest::newRow("333 líneas en varias páginas") << pasos << pasos;
}

// The PDF, and a printer at the preview's resolution and at a printer's, carry every line of a
// long text, once, in order, the same in all three.
void TestInformes::pdfLlevaCadaLinea()
{
    QFETCH(QStringList, pasos);
    QFETCH(QStringList, marcas);
    Entorno e;
    ingrediente(e, 1, QStringLiteral("POLLO"), 150, 300, 10);
    ingrediente(e, 2, QStringLiteral("LIMON"), 50, 15, 1);
    const Informe inf = hojaConPasos(pasos);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("hoja.pdf"));
    informes::exportarPdf(inf, pdf);
    // The first text is the exported PDF's; the two printers' follow in the order of their
    // resolutions, 96 and then 600, and are compared with it at the end.
    QStringList textos{pdfATexto(pdf, false)};
    for (const int dpi : {96, 600}) {
        const QString archivo = dir.filePath(QStringLiteral("impresora%1.pdf").arg(dpi));
        QPrinter impresora;
        // With the PDF format the printer writes to a file, so no real printer is needed.
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(archivo);
        impresora.setResolution(dpi);
        impresora.setPageLayout(informes::formatoPagina(inf));
        // Puts the painter's origin at the corner of the paper instead of at the printable area,
        // which is where the positions of the cells are measured from.
        impresora.setFullPage(true);
        informes::dibujarEn(inf, impresora);
        textos << pdfATexto(archivo, false);
    }

    for (const QString& texto : textos) {
        // Starting at -1 lets the first mark stand at the very beginning of the text, at position
        // 0.
        qsizetype anterior = -1;
        for (const QString& marca : marcas) {
            // A count of 0 would be a line lost at a page break, and 2 a line printed on both
            // sides of it.
            QVERIFY2(texto.count(marca) == 1, qPrintable(marca));
            QVERIFY2(texto.indexOf(marca) > anterior, qPrintable(marca));
            anterior = texto.indexOf(marca);
        }
    }
    // Equality of the whole texts also covers the line and page breaks: the text has to wrap at
    // the same words whatever the resolution of the device.
    QCOMPARE(textos[1], textos[0]);
    QCOMPARE(textos[2], textos[0]);
}

void TestInformes::resumenEnLaPaginaDeLosIngredientes_data()
{
    QTest::addColumn<int>("ingredientes");
    QTest::addColumn<int>("lineas");
    QTest::addColumn<int>("paginaDelResumen");
    // The last column counts pages from 0. Two ingredients leave room for the summary and the
    // start of a long text; 48 still leave enough for a short one.
    QTest::newRow("pocos ingredientes, instrucciones largas") << 2 << 150 << 0;
    QTest::newRow("muchos ingredientes, instrucciones cortas") << 48 << 2 << 0;
    // With 57 ingredients the last one is still on the first page but the summary no longer fits
    // under it, so it moves as a whole to page 1, the second.
    QTest::newRow("los ingredientes llenan la página") << 57 << 2 << 1;
}

// The totals and the heading follow the ingredients on their page when they fit there with the
// first lines of the instructions; only the instructions go on over the next pages.
void TestInformes::resumenEnLaPaginaDeLosIngredientes()
{
    QFETCH(int, ingredientes);
    QFETCH(int, lineas);
    QFETCH(int, paginaDelResumen);
    Entorno e;
    for (int i = 1; i <= ingredientes; ++i)
        ingrediente(e, i, QStringLiteral("ING %1").arg(i, 2, 10, QChar('0')), 10, 10, 1);
    QStringList pasos;
    for (int i = 1; i <= lineas; ++i)
        pasos << QStringLiteral("Paso %1").arg(i, 3, 10, QChar('0'));

    const Informe inf = hojaConPasos(pasos);

    // In the three cases the last ingredient stays on the first page, so it is the place of the
    // summary that varies.
    QCOMPARE(paginaCon(inf, QStringLiteral(" ING %1 ").arg(ingredientes, 2, 10, QChar('0'))), 0);
    QCOMPARE(paginaCon(inf, QStringLiteral("Totales: ")), paginaDelResumen);
    QCOMPARE(paginaCon(inf, QStringLiteral("Instrucciones - Paso a paso:")), paginaDelResumen);
    // The index is valid because the comparisons above have already found texts on that page.
    const Pagina& p = inf.paginas[paginaDelResumen];
    // The box opens with an empty line before the first step, hence the "\n" in the prefix.
    // Finding it on the same page as the totals shows that the heading was not left alone at the
    // foot of a page.
    const auto caja = std::find_if(p.celdas.begin(), p.celdas.end(), [](const Celda& c) {
        return c.texto.startsWith(QStringLiteral("\nPaso 001"));
    });
    QVERIFY(caja != p.celdas.end());
    QVERIFY(caja->rect.top() >= celdaCon(p, QStringLiteral("Totales: "))->rect.bottom());
}

void TestInformes::lineasVisibles_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("alto"); // of the cell: 18 holds one line of 8 points, 30 two
    QTest::addColumn<int>("lineas");
    QTest::addColumn<bool>("recortada");
    const QString largo = QStringLiteral("MERMELADA DE DURAZNO CON AZUCAR Y CANELA");
    QTest::newRow("cabe") << "SAL FINA" << 18.0 << 1 << false;
    QTest::newRow("no cabe") << largo << 18.0 << 1 << true;
    // The text needs three lines and the cell has room for two, so the second must end in "…".
    QTest::newRow("dos renglones de tres") << largo << 30.0 << 2 << true;
    // The second line is short enough for the width but not for the height: leaving out a whole
    // paragraph counts as cutting the text too.
    QTest::newRow("el resto cabe en un renglón") << "HERVIR\nSERVIR" << 18.0 << 1 << true;
    // A single word with no space to break at still has to be kept within the width of the cell.
    QTest::newRow("palabra más ancha que la celda")
        << "AZUCARADOAZUCARADOAZUCARADO" << 18.0 << 1 << true;
    QTest::newRow("todo cabe en dos renglones") << "HERVIR\nSERVIR" << 30.0 << 2 << false;
}

// A cell shows the whole lines that fit, none wider than the cell, and, when text is left over,
// cuts the last of them to end in "…".
void TestInformes::lineasVisibles()
{
    QFETCH(QString, texto);
    QFETCH(double, alto);
    QFETCH(int, lineas);
    QFETCH(bool, recortada);
    // Registers the fonts, without which the text would be measured with a substitute for Tahoma.
    Entorno e;
    Celda c;
    c.rect = QRectF(0, 0, 100, alto);
    c.fuente = QStringLiteral("Tahoma");
    c.puntos = 8;

    const QStringList vistas = informes::Lineas(c, texto).visibles(alto - 2 * informes::kRelleno);

    QCOMPARE(vistas.size(), lineas);
    const QFontMetricsF medida(informes::fuenteDe(c));
    // The width is the cell's 100 units less 1.5 of padding on each side, 97 in all, turned into
    // points because the font measures in points. Spaces at the ends are not counted, as they
    // leave no ink.
    for (const QString& l : vistas)
        QVERIFY2(medida.horizontalAdvance(l.trimmed()) <= informes::aPuntos(100 - 2 * 1.5),
                 qPrintable(l));
    if (!recortada) {
        // An uncut text must come back exactly, with its own line breaks.
        QCOMPARE(vistas.join('\n'), texto);
        return;
    }
    QVERIFY(vistas.last().endsWith(QChar(0x2026)));
    // Put together without the "…", the lines must be the beginning of the original text. That
    // text has its line breaks turned into spaces first, so a cut just after HERVIR is accepted
    // whether or not a space is left before the "…".
    QString mostrado = vistas.join(QString());
    mostrado.chop(1);
    QVERIFY(!mostrado.trimmed().isEmpty());
    QVERIFY2(QString(texto).replace('\n', ' ').startsWith(mostrado), qPrintable(mostrado));
}

void TestInformes::celdaMuestraLineasEnteras_data()
{
    QTest::addColumn<QString>("plantilla");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("cabecera");
    QTest::addColumn<int>("largo");
    // The last number is the length of the text to print; the portion gets a shorter one, 80
    // characters, than the names.
    QTest::newRow("nombre en la lista de alimentos")
        << "lalims" << kSqlAlimentos << "Nombre" << 100;
    QTest::newRow("porción en la lista de alimentos")
        << "lalims" << kSqlAlimentos << "Cantidad - Porción" << 80;
    QTest::newRow("nombre en la lista de recetas") << "lreces" << kSqlRecetas << "Nombre" << 100;
    QTest::newRow("ingrediente en la hoja de receta")
        << "irece" << kSqlIngredientes << "Ingredientes" << 100;
}

// A text longer than its cell shows the whole lines that fit and ends in "…": never the top of
// a line cut through the middle. The PDF shows the same.
void TestInformes::celdaMuestraLineasEnteras()
{
    QFETCH(QString, plantilla);
    QFETCH(QString, sql);
    QFETCH(QString, cabecera);
    QFETCH(int, largo);
    // Wide capitals, as names are stored, so that even the widest column needs two lines.
    const QStringList palabras{QStringLiteral("MOZZARELLA"), QStringLiteral("WOK"),
                               QStringLiteral("MEMBRILLO"), QStringLiteral("CHAMPIÑONES")};
    QString largoTexto;
    // Repeats the words until the length is reached, cuts back to 6 characters less and adds "
    // FINAL", which is 6 long. For 100 that is 94 characters at most plus the ending. FINAL is not
    // among the words, so finding it in the output would mean that the end of the text was
    // printed.
    for (int i = 0; largoTexto.size() < largo; ++i)
        largoTexto += palabras[i % palabras.size()] + ' ';
    largoTexto = largoTexto.left(largo - 6).trimmed() + QStringLiteral(" FINAL");
    Entorno e;
    e.marca(QStringLiteral("GENERICA"));
    const bool porcion = cabecera == QStringLiteral("Cantidad - Porción");
    // The long text goes to the column under test: to the portion for that row of the table,
    // otherwise to the name, which the recipes then copy.
    e.alimento(porcion ? QStringLiteral("POLLO") : largoTexto, 100, 50, 1,
               porcion ? largoTexto : QStringLiteral("1 unidad"));
    e.ejecutar(QStringLiteral("INSERT INTO recetas(rnom) SELECT anom FROM alimentos"));
    // The tables of the three templates are filled each time, so one body serves them all and the
    // query picks which is read.
    ingrediente(e, 1, largoTexto, 100, 50, 1);
    db::Query q(*f_main->conex);
    abrir(q, sql);
    const Informe inf = informes::preparar(plantilla, q);
    const QStringList enColumna = columna(inf, cabecera);
    const Pagina& p = inf.paginas[0];
    // Searched with contains() because the template may put spaces around the text.
    const auto c = std::find_if(p.celdas.begin(), p.celdas.end(),
                                [&](const Celda& c) { return c.texto.contains(largoTexto); });
    QVERIFY(c != p.celdas.end());
    // Makes sure the cell found is the one under the heading being tested and not another that
    // prints the same text.
    QVERIFY2(enColumna.contains(c->texto), qPrintable(enColumna.join('|') + " / " + c->texto));

    const informes::Lineas lineas(*c, c->texto);
    QVERIFY(lineas.cuantas() > 1); // the text does not fit one line of the cell
    const QStringList vistas = lineas.visibles(c->rect.height() - 2 * informes::kRelleno);
    QCOMPARE(vistas.size(), 1); // a row holds one line
    QVERIFY(vistas[0].endsWith(QChar(0x2026)));
    // Without its "…", the visible line is a true beginning of the cell's text, padding included.
    QVERIFY(c->texto.startsWith(vistas[0].chopped(1)));
    QTemporaryDir dir;
    informes::exportarPdf(inf, dir.filePath(QStringLiteral("informe.pdf")));
    const QString texto = pdfATexto(dir.filePath(QStringLiteral("informe.pdf")));
    // The PDF is read with its layout kept, so the visible line appears in one piece and can be
    // searched for whole.
    QVERIFY2(texto.contains(vistas[0].trimmed()), qPrintable(texto));
    QVERIFY2(!texto.contains(QStringLiteral("FINAL")), qPrintable(texto));
}

// A row band of growing cells (a week's grid: one row per meal, a cell per day): each row takes
// the height of its tallest cell, every cell of it the same, and a row taller than the room left
// goes on over the next page with the rest of its lines, losing none.
void TestInformes::filasQueCrecen()
{
    // The columns touch: 40 + 80 = 120 and 120 + 150 = 270. The default block holds what the three
    // cells share, and the two days' cells are the ones marked as growing; the meal's label has to
    // take the height of its row from them.
    const informes::Plantilla semana = informes::leerPlantilla(R"({
        "orientacion": "horizontal",
        "margenes": {"izquierdo": 10, "superior": 10, "derecho": 10, "inferior": 10},
        "datos": {
            "alto": 18,
            "defecto": {"y": 0, "alto": 18, "fuente": "Tahoma", "puntos": 8, "marco": "LTRB"},
            "celdas": [
                {"x": 40, "ancho": 80, "texto": "[campo comida]"},
                {"x": 120, "ancho": 150, "texto": "[campo lunes]", "crece": true},
                {"x": 270, "ancho": 150, "texto": "[campo martes]", "crece": true}
            ]
        }
    })",
                                                               QStringLiteral("semana"));
    // Makes a text of so many paragraphs, each too long for one line of its column, so wrapping
    // and paragraph breaks are both put to the test. The day's letter tells the two columns apart.
    const auto platos = [](int cuantos, const QString& dia) {
        QStringList l;
        for (int i = 1; i <= cuantos; ++i)
            l << QStringLiteral("%1 plato %2 con una guarnición que no cabe en una línea")
                     .arg(dia)
                     .arg(i);
        return l.join('\n');
    };
    // The tallest cell changes sides: Monday in the first row, Tuesday in the second. The third
    // row, with 30 dishes, is the one that has to go over the page, and the last has an empty
    // Monday that must still be as tall as its row.
    const QList<QStringList> filas = {
        {QStringLiteral("Desayuno"), platos(3, QStringLiteral("L")),
         platos(1, QStringLiteral("M"))},
        {QStringLiteral("Almuerzo"), platos(1, QStringLiteral("L")),
         platos(6, QStringLiteral("M"))},
        {QStringLiteral("Merienda"), platos(30, QStringLiteral("L")),
         platos(2, QStringLiteral("M"))},
        {QStringLiteral("Cena"), QString(), platos(1, QStringLiteral("M"))},
    };
    Entorno e;
    db::Query q(*f_main->conex);
    QStringList valores;
    for (int i = 0; i < filas.size(); ++i)
        valores << QStringLiteral("(:C%1,:L%1,:M%1)").arg(i);
    // SQLite names the columns of a VALUES list column1, column2 and column3; the aliases give
    // them the names the template prints.
    q.setSQL(QStringLiteral("SELECT column1 AS comida, column2 AS lunes, column3 AS martes FROM "
                            "(VALUES %1)")
                 .arg(valores.join(',')));
    for (int i = 0; i < filas.size(); ++i) {
        q.paramString(QStringLiteral("C%1").arg(i), filas[i][0]);
        q.paramString(QStringLiteral("L%1").arg(i), filas[i][1]);
        q.paramString(QStringLiteral("M%1").arg(i), filas[i][2]);
    }
    q.open();

    // The layout class is called directly, as this template comes from a text in the test and not
    // from the program's own. No variables and no progress callback are passed.
    const Informe inf = informes::Maquetador(semana, q, {}).maquetar({});

    QCOMPARE(inf.paginas.size(), 2);
    // The lower margin is 10 mm: divided by 25.4 it becomes inches, then page units. No cell may
    // pass this line.
    const double fondo = inf.papel.height() - 10 * informes::kUnidadesPorPulgada / 25.4;
    QList<QStringList> impreso(3);
    for (const Pagina& p : inf.paginas) {
        // The template has no band but the rows, so the cells come in threes, meal, Monday and
        // Tuesday, and the index within a group is the column.
        QCOMPARE(p.celdas.size() % 3, 0);
        for (int i = 0; i < p.celdas.size(); i += 3) {
            for (int j = 0; j < 3; ++j) {
                const Celda& c = p.celdas[i + j];
                QCOMPARE(c.rect.top(), p.celdas[i].rect.top());
                QCOMPARE(c.rect.height(), p.celdas[i].rect.height());
                // The small allowance is for the rounding of sums of doubles, not for a real
                // overlap.
                QVERIFY(c.rect.bottom() <= fondo + 1e-9);
                const QStringList vistas =
                    informes::Lineas(c, c.texto).visibles(c.rect.height() - 2 * informes::kRelleno);
                QVERIFY(!vistas.join(' ').contains(QChar(0x2026))); // every line shown
                impreso[j] << c.texto;
            }
        }
    }
    // The dinner row on the second page, after the rest of the tea's lines and an empty cell
    // where the tea's label was.
    QCOMPARE(impreso[0], QStringList({"Desayuno", "Almuerzo", "Merienda", "", "Cena"}));
    QStringList lunes;
    QStringList martes;
    for (const QStringList& f : filas) {
        lunes << f[1];
        martes << f[2];
    }
    // The tea's lines split over two pages: its two parts joined give back its text (the break
    // between them is a paragraph's or a space kept at the end of the first part).
    const QString& partido = lunes[2];
    const QString unidas = impreso[1][2] + impreso[1][3];
    QVERIFY(unidas == partido || impreso[1][2] + '\n' + impreso[1][3] == partido);
    // The other Monday cells come out whole. The printed column has five pieces because the tea
    // takes two of them, 2 and 3, so the dinner is piece 4 there and text 3 in the original.
    QCOMPARE(impreso[1].mid(0, 2) + impreso[1].mid(4), lunes.mid(0, 2) + lunes.mid(3));
    // Tuesday's two dishes for the tea fit on the first page, so the part of that cell on the
    // second page is empty though Monday's goes on.
    QCOMPARE(impreso[2], QStringList({martes[0], martes[1], martes[2], "", martes[3]}));
}

void TestInformes::titulosEnNegrita_data()
{
    QTest::addColumn<QString>("fuente");
    QTest::addColumn<double>("puntos");
    QTest::addColumn<bool>("cursiva");
    QTest::addColumn<bool>("pdf");
    // Each title is tried through both ways of drawing, the PDF and the painter used for the
    // screen, since a font's bold may work in one and not in the other.
    for (const bool pdf : {true, false}) {
        const char* donde = pdf ? "PDF" : "vista previa";
        QTest::addRow("títulos de las listas, %s", donde) << "Tahoma" << 11.0 << false << pdf;
        QTest::addRow("nombre de la receta, %s", donde)
            << "Segoe UI Semibold" << 14.0 << false << pdf;
        QTest::addRow("encabezado de las instrucciones, %s", donde)
            << "Times New Roman" << 14.0 << true << pdf;
    }
}

// A bold title is drawn visibly bolder than the same text in regular weight.
void TestInformes::titulosEnNegrita()
{
    QFETCH(QString, fuente);
    QFETCH(double, puntos);
    QFETCH(bool, cursiva);
    QFETCH(bool, pdf);
    Entorno e; // registers the fonts, as the program does at start-up
    Informe inf;
    inf.papel = QSizeF(8.5, 14) * informes::kUnidadesPorPulgada;
    Celda negrita;
    negrita.rect = QRectF(50, 50, 500, 40);
    negrita.texto = QStringLiteral("ORBEL - Lista de Alimentos");
    negrita.fuente = fuente;
    negrita.puntos = puntos;
    negrita.negrita = true;
    negrita.cursiva = cursiva;
    // A copy that differs in weight and position alone, so a difference in ink can come from
    // nothing but the weight. Moved to 150, it is clear of the first cell, which ends at 50 + 40 =
    // 90.
    Celda normal = negrita;
    normal.negrita = false;
    normal.rect.moveTop(150);
    inf.paginas = {Pagina{{negrita, normal}}};
    constexpr int kDpi = 150;
    QImage img;
    QTemporaryDir dir;
    if (pdf) {
        informes::exportarPdf(inf, dir.filePath(QStringLiteral("negrita.pdf")));
        // Turned into an image at the same resolution as the one painted directly, so the same
        // conversion to pixels finds the cells in both.
        img = pdfAImagen(dir.filePath(QStringLiteral("negrita.pdf")), kDpi);
    } else {
        img = QImage((inf.papel * kDpi / informes::kUnidadesPorPulgada).toSize(),
                     QImage::Format_RGB32);
        // A new QImage has undefined contents, and leftover dark pixels would be counted as ink.
        img.fill(Qt::white);
        // The painter ends with this block, before the pixels are read.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        informes::dibujar(inf.paginas[0], p, kDpi);
    }
    QVERIFY(!img.isNull());
    const auto enPixeles = [](const QRectF& r) {
        const double escala = kDpi / informes::kUnidadesPorPulgada;
        return QRectF(r.topLeft() * escala, r.size() * escala).toRect();
    };

    const int oscurosNegrita = oscuros(img, enPixeles(negrita.rect));
    const int oscurosNormal = oscuros(img, enPixeles(normal.rect));
    // Without any ink in the regular text the comparison below would be 0 against 0 and would
    // pass.
    QVERIFY(oscurosNormal > 0);
    // The bold text must leave at least 30 % more dark pixels: 1000 for the regular one ask for
    // 1300.
    QVERIFY2(oscurosNegrita >= 1.3 * oscurosNormal,
             qPrintable(QStringLiteral("%1 contra %2").arg(oscurosNegrita).arg(oscurosNormal)));
}

void TestInformes::cancelarNoDejaNada()
{
    Entorno e;
    e.marca(QStringLiteral("GENERICA"));
    muchosAlimentos(e, 1000, 1);
    db::Query q(*f_main->conex);
    abrir(q, kSqlAlimentos);
    QList<int> avisos;
    // Answers true to the first notice and false to the second, which asks for the work to stop.
    // It counts through avisos, held by reference, so clearing that list makes it ready for
    // another run.
    const auto pararEnElSegundo = [&avisos](int hecho, int) {
        avisos << hecho;
        return avisos.size() < 2;
    };

    QVERIFY_THROWS_EXCEPTION(informes::Cancelado,
                             informes::preparar(QStringLiteral("lalims"), q, {}, pararEnElSegundo));
    // Exactly two notices: after the refusal the work goes no further.
    QCOMPARE(avisos.size(), 2);
    // The notices must grow, and the second must come before the 1000 foods are done, or there
    // would be nothing left to cancel.
    QVERIFY(avisos[0] > 0 && avisos[1] > avisos[0] && avisos[1] < 1000);

    avisos.clear();
    // Prepared again without a callback, so that it completes; what is cancelled next is the
    // writing of the PDF.
    const Informe inf = informes::preparar(QStringLiteral("lalims"), q);
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("cortado.pdf"));
    QVERIFY_THROWS_EXCEPTION(informes::Cancelado,
                             informes::exportarPdf(inf, archivo, pararEnElSegundo));
    // Cancelling may not leave a file with part of the pages, which could be taken for the whole
    // report.
    QVERIFY(!QFile::exists(archivo));
}

void TestInformes::imprimir_data()
{
    QTest::addColumn<QString>("plantilla");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("vista");
    QTest::addColumn<QString>("error");
    // An empty error text stands for no message at all: an empty list just does nothing.
    QTest::newRow("lista de alimentos vacía") << "lalims" << kSqlAlimentos << false << "";
    QTest::newRow("lista de recetas vacía") << "lreces" << kSqlRecetas << false << "";
    // Unlike the lists, a sheet with no ingredients still has a heading and instructions to show,
    // so the preview opens.
    QTest::newRow("hoja de receta sin ingredientes") << "irece" << kSqlIngredientes << true << "";
    QTest::newRow("plantilla desconocida")
        << "lalim" << kSqlAlimentos << false << "No se encontró la plantilla de informe \"lalim\".";
    // The query runs without trouble but lacks a column the template prints; the message names
    // both the template and the field.
    QTest::newRow("campo que falta")
        << "irece"
        << "SELECT nro, anom FROM rtemp" << false
        << "El informe \"irece\" imprime el campo \"cant\", que sus datos no tienen.";
}

void TestInformes::imprimir()
{
    QFETCH(QString, plantilla);
    QFETCH(QString, sql);
    QFETCH(bool, vista);
    QFETCH(QString, error);
    Entorno e;
    db::Query q(*f_main->conex);
    abrir(q, sql);

    // Failures in preparing the report do not come out as exceptions here: they reach the user as
    // one error message, and no preview is opened.
    informes::imprimir(f_main, plantilla, QStringLiteral("Informe"), q);

    QCOMPARE(e.dialogos.ventanas.size(), vista ? 1 : 0);
    if (error.isEmpty()) {
        QVERIFY(e.dialogos.mensajes.isEmpty());
    } else {
        QCOMPARE(e.dialogos.mensajes.size(), 1);
        QCOMPARE(e.dialogos.mensajes[0].icono, ui::Icono::Error);
        QCOMPARE(e.dialogos.ultimo(), error);
    }
}

void TestInformes::vistaPrevia()
{
    Entorno e;
    e.marca(QStringLiteral("GENERICA"));
    muchosAlimentos(e, 600, 1); // long enough for the progress window
    // The new names are chosen for where they sort: "AA" comes before "ALIMENTO" and "ZZ" after
    // it, so the matches lie on the first and the last page. The second has an accent that the
    // search text lacks.
    e.ejecutar(QStringLiteral("UPDATE alimentos SET anom='AA BUSCADO' WHERE anom='ALIMENTO 010'"));
    e.ejecutar(QStringLiteral("UPDATE alimentos SET anom='ZZ BÚSCADO' WHERE anom='ALIMENTO 500'"));
    db::Query q(*f_main->conex);
    abrir(q, kSqlAlimentos);
    QTemporaryDir dir;
    // The name the file dialog will answer with. It has no extension, and the saved file is
    // expected as informe.pdf.
    e.dialogos.archivos << dir.filePath(QStringLiteral("informe"));
    bool visto = false;
    // Runs while imprimir() has the preview on show. A failed check in here returns from the
    // lambda alone and the test goes on, though the failure is recorded.
    e.dialogos.alMostrar = [&](QDialog* d) {
        auto* v = qobject_cast<Tf_preview*>(d);
        QVERIFY(v);
        visto = true;
        const int paginas = v->informe().paginas.size();
        QVERIFY(paginas > 2);
        QCOMPARE(v->paginaActual(), 0);
        QCOMPARE(v->zoom(), Tf_preview::kZoomInicial);

        v->b_siguienteClick();
        QCOMPARE(v->paginaActual(), 1);
        v->b_ultimaClick();
        // Pages count from 0, so the last one is paginas - 1, and there the button for the next
        // page must be off.
        QCOMPARE(v->paginaActual(), paginas - 1);
        QVERIFY(!v->b_siguiente->isEnabled());
        v->b_primeraClick();
        QCOMPARE(v->paginaActual(), 0);

        const QSize antes = v->hoja->size();
        v->b_acercarClick();
        QVERIFY(v->zoom() > Tf_preview::kZoomInicial);
        QVERIFY(v->hoja->width() > antes.width());
        // The first step undoes the zooming in and the second goes below the initial zoom.
        v->b_alejarClick();
        v->b_alejarClick();
        QVERIFY(v->zoom() < Tf_preview::kZoomInicial);

        // Each search moves on to the next match, across pages, and round to the first; accents
        // and case aside.
        QCOMPARE(v->buscar->accessibleName(), QStringLiteral("Buscar"));
        QCOMPARE(v->pagina->accessibleName(), QStringLiteral("Página"));
        v->buscar->setText(QStringLiteral("buscado"));
        QStringList hallados;
        QList<int> paginasHalladas;
        // Two cells match, so the third search has to come round to the first again.
        for (int i = 0; i < 3; ++i) {
            v->b_buscarClick();
            QVERIFY(v->celdaHallada() >= 0);
            paginasHalladas << v->paginaActual();
            hallados << v->informe().paginas[v->paginaActual()].celdas[v->celdaHallada()].texto;
        }
        QCOMPARE(hallados, QStringList({" AA BUSCADO", " ZZ BÚSCADO", " AA BUSCADO"}));
        QCOMPARE(paginasHalladas, QList<int>({0, paginas - 1, 0}));
        v->buscar->setText(QStringLiteral("no existe"));
        v->b_buscarClick();
        // A search without a match also clears the earlier one, so no old cell stays marked as
        // found.
        QCOMPARE(v->celdaHallada(), -1);
        QCOMPARE(e.dialogos.ultimo(), QStringLiteral("No se encontró el texto \"no existe\"."));
        // Room to read what is typed.
        QVERIFY(v->buscar->width() >= 15 * v->buscar->fontMetrics().averageCharWidth());

        // Saving proposes a name after the report's title, titles the PDF so and says where
        // it went.
        v->b_guardarClick();
        QCOMPARE(QFileInfo(e.dialogos.propuestas.last()).fileName(),
                 QStringLiteral("Lista de Alimentos.pdf"));
        QVERIFY(e.dialogos.filtrosArchivo.last().contains(QStringLiteral("*.pdf")));
        const QString guardado = dir.filePath(QStringLiteral("informe.pdf"));
        QCOMPARE(e.dialogos.ultimo(),
                 QStringLiteral("Informe guardado en:\r\r") + QDir::toNativeSeparators(guardado));
        const QString texto = pdfATexto(guardado);
        // pdftotext ends each page with a form feed, so this counts the pages saved against those
        // on the screen.
        QCOMPARE(texto.count('\f'), paginas);
        QVERIFY(texto.contains(QStringLiteral("ZZ BÚSCADO")));
        // pdfinfo lines its values up with a varying number of spaces after the label, hence the "
        // +" in the pattern.
        QVERIFY(QString::fromUtf8(archivos::poppler(QStringLiteral("pdfinfo"), {guardado}))
                    .contains(QRegularExpression(QStringLiteral("Title: +Lista de Alimentos\n"))));

        // A folder that cannot be written: a plain message, not the report of a fault.
        const QString imposible = dir.filePath(QStringLiteral("no existe/informe.pdf"));
        e.dialogos.archivos << imposible;
        v->b_guardarClick();
        QCOMPARE(e.dialogos.mensajes.last().icono, ui::Icono::Error);
        QVERIFY(e.dialogos.ultimo().startsWith(QStringLiteral("No se pudo guardar el informe")));
        QVERIFY(e.dialogos.errores.isEmpty());
        QVERIFY(!QFile::exists(imposible));
    };

    informes::imprimir(f_main, QStringLiteral("lalims"), QStringLiteral("Lista de Alimentos"), q);

    // Without this the test would pass even if the preview never opened and none of the checks
    // inside the lambda ran.
    QVERIFY(visto);
    QCOMPARE(e.dialogos.ventanas.size(), 1);
}

void TestInformes::fuentesDeLasPlantillas_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("instalada");
    QTest::newRow("Tahoma") << "Tahoma"
                            << "Tahoma";
    // Liberation Sans and Liberation Serif have the same letter widths as Arial and Times New
    // Roman, so lines break at the same words with either.
    QTest::newRow("Arial") << "Arial"
                           << "Liberation Sans";
    QTest::newRow("Times New Roman") << "Times New Roman"
                                     << "Liberation Serif";
}

void TestInformes::fuentesDeLasPlantillas()
{
    QFETCH(QString, nombre);
    QFETCH(QString, instalada);
    // QFontInfo tells which font is really used; asking the QFont itself would just give back the
    // name requested.
    QCOMPARE(QFontInfo(QFont(nombre)).family(), instalada);
}

// Fonts, images and the preview need a full widget application.
QTEST_MAIN(TestInformes)
#include "test_informes.moc"
