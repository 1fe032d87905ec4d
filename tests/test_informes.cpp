// The printed reports: the three templates laid out over real queries (placed texts, not
// pixels), page breaks, the preview's commands, the PDF file and the failures.
#include "fixture.h"

#include "app/main.h"
#include "database/query.h"
#include "reports/informe.h"
#include "reports/vista_previa.h"
#include "widgets/producto.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using informes::Celda;
using informes::Informe;
using informes::Pagina;

namespace
{

const QString kSqlAlimentos =
    QStringLiteral("SELECT a.*,m.* FROM alimentos AS a INNER JOIN marcas AS m "
                   "ON a.id_mar=m.id_mar ORDER BY anom ASC");
const QString kSqlAlimentosDeMarca =
    QStringLiteral("SELECT a.*,m.* FROM alimentos AS a INNER JOIN marcas AS m "
                   "ON a.id_mar=m.id_mar WHERE a.id_mar=:IM ORDER BY anom ASC");
const QString kSqlRecetas = QStringLiteral("SELECT * FROM recetas ORDER BY rnom ASC");
const QString kSqlIngredientes = QStringLiteral("SELECT * FROM rtemp ORDER BY nro ASC");

void abrir(db::Query& q, const QString& sql)
{
    q.close();
    q.setSQL(sql);
    q.open();
}

// `cuantos` foods named "ALIMENTO 001"... of brand `marca`, written in one statement.
void muchosAlimentos(Entorno& e, int cuantos, int marca)
{
    e.ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
                              "WHERE i<%1) INSERT INTO alimentos(id_mar,anom,grs,cal) "
                              "SELECT %2, printf('ALIMENTO %03d', i), 100, i FROM n")
                   .arg(cuantos)
                   .arg(marca));
}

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
        const Celda* titulo = celdaCon(p, cabecera);
        if (!titulo)
            continue;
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

void ingrediente(Entorno& e, int nro, const QString& nombre, double grs, double cal, double sod)
{
    e.ejecutar(QStringLiteral("INSERT INTO rtemp(nro,id_al,anom,grs,cal,ch,pro,col,gto,sod) "
                              "VALUES(%1,%1,'%2',%3,%4,1.5,2,0.25,3,%5)")
                   .arg(nro)
                   .arg(nombre)
                   .arg(grs)
                   .arg(cal)
                   .arg(sod));
}

QString pdfATexto(const QString& archivo)
{
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (programa.isEmpty())
        return QStringLiteral("<pdftotext (poppler-utils) no está instalado>");
    QProcess p;
    p.start(programa, {QStringLiteral("-layout"), archivo, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestInformes : public QObject
{
    Q_OBJECT

private slots:
    void listaFiltradaNumeradaDesdeUno();
    void formatosDeLaLista_data();
    void formatosDeLaLista();
    void listaDeRecetas();
    void hojaDeReceta();
    void cajaDePasos_data();
    void cajaDePasos();
    void pasosLargosSiguenEnOtraPagina();
    void saltosDePagina_data();
    void saltosDePagina();
    void pdfConTextoSeleccionable();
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
    e.alimento(QStringLiteral("PERA"), 100, 50, frutas);
    e.alimento(QStringLiteral("AVENA"), 100, 380, granos);
    e.alimento(QStringLiteral("MANZANA"), 100, 52, frutas);
    e.alimento(QStringLiteral("ARROZ"), 100, 360, granos);
    db::Query q(*f_main->conex);
    q.setSQL(kSqlAlimentosDeMarca);
    q.paramInteger(QStringLiteral("IM"), frutas);
    q.open();
    q.setRecNo(1);

    const Informe inf = informes::preparar(QStringLiteral("lalims"), q);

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
    QTest::newRow("energía entera con miles") << "Energ. Kj"
                                              << "5.166 ";
    QTest::newRow("sodio entero") << "Sodio"
                                  << "1.234 ";
    QTest::newRow("potasio cero") << "Potasio"
                                  << "0 ";
    QTest::newRow("cantidad de referencia") << "Grs/ml"
                                            << "100,00 ";
    QTest::newRow("grasa saturada") << "G.Sat."
                                    << "0,25 ";
    QTest::newRow("porción como texto") << "Cantidad - Porción"
                                        << " 1 taza";
}

void TestInformes::formatosDeLaLista()
{
    QFETCH(QString, cabecera);
    QFETCH(QString, texto);
    Entorno e;
    e.marca(QStringLiteral("GENERICA"));
    e.alimento(QStringLiteral("DULCE"), 100, 1234.5, 1, QStringLiteral("1 taza"), 5166);
    e.ejecutar(QStringLiteral("UPDATE alimentos SET sod=1234, pot=0, gsa=0.25"));
    db::Query q(*f_main->conex);
    abrir(q, kSqlAlimentos);

    QCOMPARE(columna(informes::preparar(QStringLiteral("lalims"), q), cabecera),
             QStringList{texto});
}

void TestInformes::listaDeRecetas()
{
    Entorno e;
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
    ingrediente(e, 1, QStringLiteral("POLLO"), 150, 300.5, 12.25);
    ingrediente(e, 2, QStringLiteral("SAL"), 2, 0, 100.5);
    db::Query q(*f_main->conex);
    abrir(q, kSqlIngredientes);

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
    QCOMPARE(columna(inf, QStringLiteral("Cant.")), QStringList({"150,00", "2,00", "Totales: "}));
    QCOMPARE(columna(inf, QStringLiteral("Kcal")), QStringList({"300,50", "0,00", "300,50"}));
    QCOMPARE(columna(inf, QStringLiteral("Sodio")), QStringList({"12,25", "100,50", "112,75"}));
    QCOMPARE(columna(inf, QStringLiteral("Colest.")), QStringList({"0,25", "0,25", "0,50"}));
    QCOMPARE(columna(inf, QStringLiteral("Protein")), QStringList({"2,00", "2,00", "4,00"}));
    QVERIFY(t.contains(producto::kDominio));
}

void TestInformes::cajaDePasos_data()
{
    QTest::addColumn<QString>("pasos");
    QTest::addColumn<QString>("texto");
    QTest::newRow("sin instrucciones") << ""
                                       << "\n";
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

    const Pagina& p = inf.paginas.last();
    const Celda* titulo = celdaCon(p, QStringLiteral("Instrucciones - Paso a paso:"));
    const Celda* caja = celdaCon(p, texto);
    QVERIFY(titulo && caja);
    QVERIFY(caja->rect.top() >= titulo->rect.bottom());
    QCOMPARE(caja->rect.height(), 264.0);
    QCOMPARE(caja->marcos,
             informes::Izquierda | informes::Arriba | informes::Derecha | informes::Abajo);
    QCOMPARE(caja->colorMarco, QColor(128, 0, 0));
}

void TestInformes::pasosLargosSiguenEnOtraPagina()
{
    Entorno e;
    db::Query q(*f_main->conex);
    abrir(q, kSqlIngredientes);
    QStringList lineas;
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
        for (const Celda& c : p.celdas) {
            if (c.marcos == 15 && c.colorMarco == QColor(128, 0, 0)) {
                QVERIFY(c.rect.bottom() <= inf.papel.height());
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
    e.ejecutar(QStringLiteral("INSERT INTO recetas(rnom) SELECT anom FROM alimentos"));
    db::Query q(*f_main->conex);
    abrir(q, sql);

    const Informe inf = informes::preparar(plantilla, q);

    QCOMPARE(inf.paginas.size(), 3);
    for (const Pagina& p : inf.paginas) {
        QVERIFY(celdaCon(p, titulo));
        QVERIFY(celdaCon(p, QStringLiteral("Nro.")));
        const Celda* sitio = celdaCon(p, producto::kDominio);
        QVERIFY(sitio);
        for (const Celda& c : p.celdas)
            QVERIFY(c.rect.bottom() <= inf.papel.height());
    }
    QStringList numeros;
    for (int i = 1; i <= filas; ++i)
        numeros << QString::number(i) + ' ';
    QCOMPARE(columna(inf, QStringLiteral("Nro.")), numeros);
}

void TestInformes::pdfConTextoSeleccionable()
{
    Entorno e;
    e.marca(QStringLiteral("GENERICA"));
    muchosAlimentos(e, 80, 1);
    e.alimento(QStringLiteral("ZAPALLO ANCO"), 100, 1234.5, 1, {}, 5166);
    db::Query q(*f_main->conex);
    abrir(q, kSqlAlimentos);
    const Informe inf = informes::preparar(QStringLiteral("lalims"), q);
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("lista.pdf"));

    informes::exportarPdf(inf, archivo);

    const QString texto = pdfATexto(archivo);
    QCOMPARE(texto.count('\f'), 3); // one form feed after each page
    QCOMPARE(texto.count(QStringLiteral("ORBEL - Lista de Alimentos")), 3);
    for (const QString& esperado : {QStringLiteral("ALIMENTO 001"), QStringLiteral("ALIMENTO 080"),
                                    QStringLiteral("ZAPALLO ANCO"), QStringLiteral("1.234,50"),
                                    QStringLiteral("5.166"), producto::kDominio})
        QVERIFY2(texto.contains(esperado), qPrintable(esperado));
}

void TestInformes::cancelarNoDejaNada()
{
    Entorno e;
    e.marca(QStringLiteral("GENERICA"));
    muchosAlimentos(e, 1000, 1);
    db::Query q(*f_main->conex);
    abrir(q, kSqlAlimentos);
    QList<int> avisos;
    const auto pararEnElSegundo = [&avisos](int hecho, int) {
        avisos << hecho;
        return avisos.size() < 2;
    };

    QVERIFY_THROWS_EXCEPTION(informes::Cancelado,
                             informes::preparar(QStringLiteral("lalims"), q, {}, pararEnElSegundo));
    QCOMPARE(avisos.size(), 2);
    QVERIFY(avisos[0] > 0 && avisos[1] > avisos[0] && avisos[1] < 1000);

    avisos.clear();
    const Informe inf = informes::preparar(QStringLiteral("lalims"), q);
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("cortado.pdf"));
    QVERIFY_THROWS_EXCEPTION(informes::Cancelado,
                             informes::exportarPdf(inf, archivo, pararEnElSegundo));
    QVERIFY(!QFile::exists(archivo));
}

void TestInformes::imprimir_data()
{
    QTest::addColumn<QString>("plantilla");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("vista");
    QTest::addColumn<QString>("error");
    QTest::newRow("lista de alimentos vacía") << "lalims" << kSqlAlimentos << false << "";
    QTest::newRow("lista de recetas vacía") << "lreces" << kSqlRecetas << false << "";
    QTest::newRow("hoja de receta sin ingredientes") << "irece" << kSqlIngredientes << true << "";
    QTest::newRow("plantilla desconocida")
        << "lalim" << kSqlAlimentos << false << "No se encontró la plantilla de informe \"lalim\".";
    QTest::newRow("campo que falta")
        << "irece"
        << "SELECT nro, anom FROM rtemp" << false
        << "El informe \"irece\" imprime el campo \"grs\", que sus datos no tienen.";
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

    informes::imprimir(f_main, plantilla, q);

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
    e.ejecutar(QStringLiteral("UPDATE alimentos SET anom='AA BUSCADO' WHERE anom='ALIMENTO 010'"));
    e.ejecutar(QStringLiteral("UPDATE alimentos SET anom='ZZ BUSCADO' WHERE anom='ALIMENTO 500'"));
    db::Query q(*f_main->conex);
    abrir(q, kSqlAlimentos);
    QTemporaryDir dir;
    e.dialogos.archivos << dir.filePath(QStringLiteral("informe"));
    bool visto = false;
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
        QCOMPARE(v->paginaActual(), paginas - 1);
        QVERIFY(!v->b_siguiente->isEnabled());
        v->b_primeraClick();
        QCOMPARE(v->paginaActual(), 0);

        const QSize antes = v->hoja->size();
        v->b_acercarClick();
        QVERIFY(v->zoom() > Tf_preview::kZoomInicial);
        QVERIFY(v->hoja->width() > antes.width());
        v->b_alejarClick();
        v->b_alejarClick();
        QVERIFY(v->zoom() < Tf_preview::kZoomInicial);

        // Each search moves on to the next match, across pages, and round to the first.
        v->buscar->setText(QStringLiteral("buscado"));
        QStringList hallados;
        QList<int> paginasHalladas;
        for (int i = 0; i < 3; ++i) {
            v->b_buscarClick();
            QVERIFY(v->celdaHallada() >= 0);
            paginasHalladas << v->paginaActual();
            hallados << v->informe().paginas[v->paginaActual()].celdas[v->celdaHallada()].texto;
        }
        QCOMPARE(hallados, QStringList({" AA BUSCADO", " ZZ BUSCADO", " AA BUSCADO"}));
        QCOMPARE(paginasHalladas, QList<int>({0, paginas - 1, 0}));
        v->buscar->setText(QStringLiteral("no existe"));
        v->b_buscarClick();
        QCOMPARE(v->celdaHallada(), -1);
        QCOMPARE(e.dialogos.ultimo(), QStringLiteral("No se encontró el texto \"no existe\"."));

        v->b_guardarClick();
        QVERIFY(e.dialogos.filtrosArchivo.last().contains(QStringLiteral("*.pdf")));
        const QString texto = pdfATexto(dir.filePath(QStringLiteral("informe.pdf")));
        QCOMPARE(texto.count('\f'), paginas);
        QVERIFY(texto.contains(QStringLiteral("ZZ BUSCADO")));
    };

    informes::imprimir(f_main, QStringLiteral("lalims"), q);

    QVERIFY(visto);
    QCOMPARE(e.dialogos.ventanas.size(), 1);
}

void TestInformes::fuentesDeLasPlantillas_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("instalada");
    QTest::newRow("Tahoma") << "Tahoma"
                            << "Tahoma";
    QTest::newRow("Arial") << "Arial"
                           << "Liberation Sans";
    QTest::newRow("Times New Roman") << "Times New Roman"
                                     << "Liberation Serif";
}

void TestInformes::fuentesDeLasPlantillas()
{
    QFETCH(QString, nombre);
    QFETCH(QString, instalada);
    informes::prepararFuentes();
    QCOMPARE(QFontInfo(QFont(nombre)).family(), instalada);
}

QTEST_MAIN(TestInformes)
#include "test_informes.moc"
