// The printed week and the week's shopping list: the store's sums, how the list is written and
// grouped, and both sheets read back from the PDF files the windows save.
#include "fixture.h"

#include "app/main.h"
#include "app/ventanas.h"
#include "diets/almacen_dietas.h"
#include "diets/compras.h"
#include "diets/dieta.h"
#include "diets/informe_semana.h"
#include "diets/lista_die.h"
#include "maintenance/sistema.h"
#include "patients/almacen_pacientes.h"
#include "reports/datos_profesional.h"
#include "widgets/sesion.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

char* toString(const Compra& c)
{
    return QTest::toString(QStringLiteral("(%1,%2,%3,%4 %5,%6 %7)")
                               .arg(c.idAlimento)
                               .arg(c.nombre, c.marca)
                               .arg(c.cantidad)
                               .arg(c.base, c.medida)
                               .arg(c.gramosMedida));
}

char* toString(const CompraDesconocida& c)
{
    return QTest::toString(QStringLiteral("(%1 x%2)").arg(c.texto).arg(c.veces));
}

namespace
{

const QDateTime kFecha(QDate(2024, 3, 5), QTime(0, 0));

// The PDF's words in reading order, one blank between each: a text wrapped over several lines
// of its cell reads as it was written.
QString palabrasDelPdf(const QString& archivo)
{
    return QString::fromUtf8(
               archivos::poppler(QStringLiteral("pdftotext"), {archivo, QStringLiteral("-")}))
        .simplified();
}

// The PDF's lines as the pages show them, blanks between columns taken to one.
QStringList lineasDelPdf(const QString& archivo)
{
    QStringList lineas;
    const QString texto = QString::fromUtf8(archivos::poppler(
        QStringLiteral("pdftotext"), {QStringLiteral("-layout"), archivo, QStringLiteral("-")}));
    for (const QString& l : texto.split(QLatin1Char('\n')))
        if (!l.simplified().isEmpty())
            lineas << l.simplified();
    return lineas;
}

int paginasDelPdf(const QString& archivo)
{
    const QString info = QString::fromUtf8(archivos::poppler(QStringLiteral("pdfinfo"), {archivo}));
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A small week: an apple planned by its household measure, a shake of apple and milk by
// portions, milk by its reference quantity, and two items of an old diet that know no food.
struct Semana {
    int manzana = 0;
    int leche = 0;
    QList<ItemDieta> items;
};

const QString kPanViejo = QStringLiteral("PAN CASERO (120,0)");
const QString kManzanaLarga =
    QStringLiteral("MANZANA ROJA DE RIO NEGRO COSECHA TARDIA SELECCIONADA A MANO");

Semana semana(Entorno& e)
{
    Semana s;
    const int serenisima = e.marca(QStringLiteral("LA SERENISIMA"));
    const int fruteria = e.marca(QStringLiteral("FRUTERIA"));
    s.manzana = e.alimento(kManzanaLarga, 100, 52, fruteria, QStringLiteral("100 g"));
    s.leche =
        e.alimento(QStringLiteral("LECHE ENTERA"), 100, 60, serenisima, QStringLiteral("100 ml"));
    e.ejecutar(QStringLiteral("UPDATE alimentos SET pro = 3 WHERE id_al = %1").arg(s.leche));
    e.ejecutar(QStringLiteral("INSERT INTO medidas(id_med,id_al,nom,grs) VALUES"
                              "(7,%1,'unidad mediana',118),(9,%1,'unidad grande',200)")
                   .arg(s.manzana));
    e.ejecutar(QStringLiteral("INSERT INTO recetas(id_rec,rnom,tcals) VALUES(40,'BATIDO',180.68)"));
    e.ejecutar(QStringLiteral("INSERT INTO rec_detalle(id_rec,id_al,ord,can) VALUES"
                              "(40,%1,1,59),(40,%2,2,250)")
                   .arg(s.manzana)
                   .arg(s.leche));
    const QStringList& dias = diasDeLaSemana();
    const auto item = [&](int comida, int dia, const QString& texto, double can, double kcal,
                          Unidad u, int alimento, int receta, int medida, double ugrs) {
        return ItemDieta{comida, dia,      dias[dia - 1], texto,  can, kcal,
                         u,      alimento, receta,        medida, ugrs};
    };
    s.items = {item(1, 1, kManzanaLarga + QStringLiteral(" 2 unidad mediana (122,7)"), 2, 122.72,
                    Unidad::Medida, s.manzana, 0, 7, 118),
               item(4, 2, QStringLiteral("BATIDO 2 porciones (361,4)"), 2, 361.36,
                    Unidad::PorcionReceta, 0, 40, 0, 0),
               item(5, 3, QStringLiteral("LECHE ENTERA 1,5 x 100 ml (90,0)"), 1.5, 90,
                    Unidad::Referencia, s.leche, 0, 0, 100),
               item(2, 4, kPanViejo, 1, 120, Unidad::Desconocida, 0, 0, 0, 0),
               item(3, 6, kPanViejo, 1, 120, Unidad::Desconocida, 0, 0, 0, 0)};
    return s;
}

} // namespace

class TestSemana : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void comprasSumadas_data();
    void comprasSumadas();
    void comprasDeDietaSinUnidades();
    void recetaQueRindeVariasPorciones();
    void cantidad_data();
    void cantidad();
    void agrupar();
    void seccionesDeLaTienda_data();
    void seccionesDeLaTienda();
    void agruparPorSeccion();
    void cocidosSeCompranCrudos();
    void semanaImpresaEnPdf();
    void listaDeComprasEnPdf();
    void semanaParaElPaciente();
    void datosDelProfesionalCancelados();
};

void TestSemana::comprasSumadas_data()
{
    QTest::addColumn<bool>("guardada");
    QTest::newRow("semana en el planificador") << false;
    QTest::newRow("dieta guardada") << true;
}

// The apple is planned directly (2 x 118 g) and inside the shake (2 portions x 59 g): one row of
// 354 g. The milk comes from the shake (2 x 250 ml) and by itself (1,5 x 100 ml). The old items
// are listed apart, counted, not summed as nothing.
void TestSemana::comprasSumadas()
{
    QFETCH(bool, guardada);
    Entorno e;
    const Semana s = semana(e);
    AlmacenDietas almacen(ui::conex());
    ListaCompras lista;
    if (guardada) {
        almacen.insertar(QStringLiteral("OTRA"), kFecha, {s.items[2]});
        const qint32 id = almacen.insertar(QStringLiteral("SEMANA"), kFecha, s.items);
        lista = almacen.comprasDieta(id);
    } else {
        almacen.iniciarSemana(s.items, 0);
        lista = almacen.comprasSemana();
    }
    const QList<Compra> esperadas = {{s.leche, QStringLiteral("LECHE ENTERA"),
                                      QStringLiteral("LA SERENISIMA"), 650, QStringLiteral("ml"),
                                      QString(), 0},
                                     {s.manzana, kManzanaLarga, QStringLiteral("FRUTERIA"), 354,
                                      QStringLiteral("g"), QStringLiteral("unidad mediana"), 118}};
    QCOMPARE(lista.compras, esperadas);
    QCOMPARE(lista.desconocidas, (QList<CompraDesconocida>{{kPanViejo, 2}}));

    // A recipe deleted since, or one of its foods, cannot be bought by weight either.
    e.ejecutar(QStringLiteral("DELETE FROM alimentos WHERE id_al = %1").arg(s.leche));
    lista = guardada ? almacen.comprasDieta(2) : almacen.comprasSemana();
    QCOMPARE(lista.compras.size(), 1);
    QCOMPARE(lista.compras[0].cantidad, 354.0);
    QCOMPARE(lista.desconocidas,
             (QList<CompraDesconocida>{{QStringLiteral("BATIDO 2 porciones (361,4)"), 1},
                                       {QStringLiteral("LECHE ENTERA 1,5 x 100 ml (90,0)"), 1},
                                       {kPanViejo, 2}}));
}

// The shake yields two servings: its 2 portions planned are the whole shake once, in the day's
// energy and in what to buy (the apple 2 x 118 g and 59 g, the milk 250 ml and 150 ml).
void TestSemana::recetaQueRindeVariasPorciones()
{
    Entorno e;
    const Semana s = semana(e);
    e.ejecutar(QStringLiteral("UPDATE recetas SET rinde = 2 WHERE id_rec = 40"));
    AlmacenDietas almacen(ui::conex());
    const EstadoSemana estado = almacen.iniciarSemana(s.items, 0);
    QCOMPARE(estado.totales[1][Nutriente::Kcal], 180.68);
    const auto batido = std::find_if(estado.items.begin(), estado.items.end(),
                                     [](const ItemDieta& i) { return i.idReceta == 40; });
    QVERIFY(batido != estado.items.end());
    QCOMPARE(batido->kcal, 180.68);
    QCOMPARE(batido->texto, QStringLiteral("BATIDO 2 porciones (180,7)"));
    const ListaCompras lista = almacen.comprasSemana();
    QCOMPARE(lista.compras.size(), 2);
    QCOMPARE(lista.compras[0].cantidad, 400.0);
    QCOMPARE(lista.compras[1].cantidad, 295.0);
    const qint32 id = almacen.insertar(QStringLiteral("SEMANA"), kFecha, s.items);
    QCOMPARE(almacen.totalesDieta(id)[1][Nutriente::Kcal], 180.68);
    QCOMPARE(almacen.comprasDieta(id).compras, lista.compras);
}

// A file older than units keeps no food for any item: every item is listed as unknown.
void TestSemana::comprasDeDietaSinUnidades()
{
    Entorno e;
    e.ejecutar(QStringLiteral("CREATE TABLE vieja AS SELECT id_die,fil,col,dia,comida,can,kcal "
                              "FROM die_detalle"));
    e.ejecutar(QStringLiteral("DROP TABLE die_detalle"));
    e.ejecutar(QStringLiteral("ALTER TABLE vieja RENAME TO die_detalle"));
    e.ejecutar(QStringLiteral("INSERT INTO dietas(id_die,dnom,fec) VALUES(3,'VIEJA',NULL)"));
    e.ejecutar(QStringLiteral("INSERT INTO die_detalle VALUES(3,1,1,'Lunes','ARROZ (150,0)',1,150),"
                              "(3,1,2,'Martes','ARROZ (150,0)',1,150)"));
    const ListaCompras lista = AlmacenDietas(ui::conex()).comprasDieta(3);
    QVERIFY(lista.compras.isEmpty());
    QCOMPARE(lista.desconocidas, (QList<CompraDesconocida>{{QStringLiteral("ARROZ (150,0)"), 2}}));
}

void TestSemana::cantidad_data()
{
    QTest::addColumn<double>("cantidad");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("medida");
    QTest::addColumn<double>("gramosMedida");
    QTest::addColumn<QString>("texto");
    QTest::newRow("sin medida") << 1234.56 << "g"
                                << "" << 0.0 << "1,23 kg";
    QTest::newRow("casi un kilo") << 999.6 << "g"
                                  << "" << 0.0 << "1 kg";
    QTest::newRow("gramos enteros") << 99.2 << "g"
                                    << "" << 0.0 << "100 g";
    QTest::newRow("en ml") << 650.0 << "ml"
                           << "" << 0.0 << "650 ml";
    QTest::newRow("varias") << 354.0 << "g"
                            << "unidad mediana" << 118.0 << "3 unidades medianas (354 g)";
    QTest::newRow("una") << 118.0 << "g"
                         << "unidad mediana" << 118.0 << "1 unidad mediana (118 g)";
    // Whole units, rounded up: nobody buys 0,8 of a chicken breast.
    QTest::newRow("fracción") << 59.0 << "g"
                              << "unidad mediana" << 118.0 << "1 unidad mediana (59 g)";
    QTest::newRow("más de una, redondeada")
        << 350.0 << "g"
        << "pechuga entera" << 290.0 << "2 pechugas enteras (350 g)";
    QTest::newRow("una suma que roza el entero")
        << 354.0000000001 << "g"
        << "unidad mediana" << 118.0 << "3 unidades medianas (354 g)";
    // Spoons, cups and slices are no unit to buy: the weight.
    QTest::newRow("cucharadas") << 375.0 << "ml"
                                << "cucharada de aceite" << 15.0 << "375 ml";
    QTest::newRow("tazas, en litros") << 1500.0 << "ml"
                                      << "taza" << 240.0 << "1,5 l";
    QTest::newRow("porciones") << 300.0 << "g"
                               << "porción" << 100.0 << "300 g";
    QTest::newRow("terminada en z") << 2000.0 << "g"
                                    << "raíz" << 1000.0 << "2 raíces (2 kg)";
    QTest::newRow("terminada en ón, sin su tilde") << 1500.0 << "ml"
                                                   << "cartón" << 1000.0 << "2 cartones (1,5 l)";
    QTest::newRow("con complemento")
        << 250.0 << "g"
        << "lata de conserva" << 125.0 << "2 latas de conserva (250 g)";
    QTest::newRow("medida sin peso") << 80.0 << "g"
                                     << "taza" << 0.0 << "80 g";
}

void TestSemana::cantidad()
{
    QFETCH(double, cantidad);
    QFETCH(QString, base);
    QFETCH(QString, medida);
    QFETCH(double, gramosMedida);
    QFETCH(QString, texto);
    QCOMPARE(compras::cantidad({1, QStringLiteral("X"), {}, cantidad, base, medida, gramosMedida}),
             texto);
}

void TestSemana::agrupar()
{
    const auto compra = [](const QString& nombre, const QString& marca) {
        return Compra{0, nombre, marca, 1, QStringLiteral("g"), {}, 0};
    };
    const QList<Compra> lista = {compra("QUESO RALLADO", "LA SERENISIMA"),
                                 compra("ÁCIDO CÍTRICO", ""),
                                 compra("LECHE ENTERA", "LA SERENISIMA"),
                                 compra("QUESO CREMA", "ILOLAY"), compra("LECHE DESCREMADA", "")};
    const auto nombres = [](const QList<compras::Grupo>& grupos) {
        QStringList out;
        for (const compras::Grupo& g : grupos) {
            QStringList alimentos;
            for (const Compra& c : g.compras)
                alimentos << c.nombre;
            out << g.nombre + QStringLiteral(": ") + alimentos.join(QStringLiteral(", "));
        }
        return out;
    };
    QCOMPARE(nombres(compras::agrupar(lista, compras::Agrupar::PrimeraPalabra)),
             (QStringList{"ÁCIDO: ÁCIDO CÍTRICO", "LECHE: LECHE DESCREMADA, LECHE ENTERA",
                          "QUESO: QUESO CREMA, QUESO RALLADO"}));
    QCOMPARE(nombres(compras::agrupar(lista, compras::Agrupar::Marca)),
             (QStringList{"ILOLAY: QUESO CREMA", "LA SERENISIMA: LECHE ENTERA, QUESO RALLADO",
                          "Sin marca: ÁCIDO CÍTRICO, LECHE DESCREMADA"}));
}

void TestSemana::seccionesDeLaTienda_data()
{
    QTest::addColumn<QString>("alimento");
    QTest::addColumn<QString>("seccion");
    QTest::addColumn<QString>("cantidad");
    QTest::newRow("del catálogo") << "MANZANA"
                                  << "Verdulería"
                                  << "2 unidades medianas (200 g)";
    QTest::newRow("otro de sus nombres") << "RES"
                                         << "Carnicería"
                                         << "200 g";
    // Meat is asked for by weight, whatever measure it was planned in.
    QTest::newRow("carne, por peso") << "CARNE DE VACUNO"
                                     << "Carnicería"
                                     << "200 g";
    QTest::newRow("por su primera palabra") << "POLLO AL DISCO DE LA ABUELA"
                                            << "Carnicería"
                                            << "2 unidades medianas (200 g)";
    QTest::newRow("escrito por el usuario") << "  leche   entera "
                                            << "Lácteos y huevos"
                                            << "2 unidades medianas (200 g)";
    QTest::newRow("nada parecido") << "XILOFÓN"
                                   << "Otros"
                                   << "2 unidades medianas (200 g)";
}

void TestSemana::seccionesDeLaTienda()
{
    QFETCH(QString, alimento);
    QFETCH(QString, seccion);
    QFETCH(QString, cantidad);
    QCOMPARE(compras::seccionDe(alimento).nombre, seccion);
    QCOMPARE(
        compras::cantidad(
            {1, alimento, {}, 200, QStringLiteral("g"), QStringLiteral("unidad mediana"), 100}),
        cantidad);
}

// The sections come in the shop's order, the foods of each by name.
void TestSemana::agruparPorSeccion()
{
    const auto compra = [](const QString& nombre) {
        return Compra{0, nombre, {}, 1, QStringLiteral("g"), {}, 0};
    };
    const QList<compras::Grupo> grupos =
        compras::agrupar({compra("ZAPALLO"), compra("XILOFÓN"), compra("ARROZ BLANCO"),
                          compra("CEBOLLA"), compra("MERLUZA")},
                         compras::Agrupar::Seccion);
    QStringList nombres;
    for (const compras::Grupo& g : grupos) {
        nombres << g.nombre;
        for (const Compra& c : g.compras)
            nombres << QStringLiteral("  ") + c.nombre;
    }
    QCOMPARE(nombres,
             (QStringList{"Verdulería", "  CEBOLLA", "  ZAPALLO", "Pescadería", "  MERLUZA",
                          "Almacén", "  ARROZ BLANCO", "Otros", "  XILOFÓN"}));
}

// Cooked rice is bought as raw rice: as much as holds its protein, added to the raw rice the week
// plans itself. Cooked lentils stay as they are while the database has no dry ones to buy.
void TestSemana::cocidosSeCompranCrudos()
{
    Entorno e;
    const int crudo = e.alimento(QStringLiteral("ARROZ BLANCO CRUDO"), 100, 365);
    const int cocido = e.alimento(QStringLiteral("ARROZ BLANCO COCIDO"), 100, 130);
    const int lentejas = e.alimento(QStringLiteral("LENTEJAS COCIDAS"), 100, 116);
    e.ejecutar(QStringLiteral("UPDATE alimentos SET pro = CASE id_al WHEN %1 THEN 7.13"
                              " WHEN %2 THEN 2.69 ELSE 9.02 END")
                   .arg(crudo)
                   .arg(cocido));
    const QStringList& dias = diasDeLaSemana();
    const auto enGramos = [&](int dia, int alimento, const QString& texto, double gramos) {
        return ItemDieta{3, dia, dias[dia - 1], texto, gramos, 0, Unidad::Gramos, alimento, 0,
                         0, 1};
    };
    AlmacenDietas almacen(ui::conex());
    almacen.iniciarSemana({enGramos(1, cocido, QStringLiteral("ARROZ COCIDO 200 g"), 200),
                           enGramos(2, crudo, QStringLiteral("ARROZ CRUDO 50 g"), 50),
                           enGramos(3, lentejas, QStringLiteral("LENTEJAS 150 g"), 150)},
                          0);
    const ListaCompras lista =
        compras::enCrudo(almacen.comprasSemana(), [&](qint32 id, const QString& nombre) {
            return almacen.alimentoCompra(id, nombre);
        });
    QCOMPARE(lista.compras.size(), 2);
    QCOMPARE(lista.compras[0].idAlimento, crudo);
    QCOMPARE(lista.compras[0].cantidad, 50 + 200 * 2.69 / 7.13);
    QCOMPARE(lista.compras[1].nombre, QStringLiteral("LENTEJAS COCIDAS"));
    QCOMPARE(lista.compras[1].cantidad, 150.0);

    // The window shows the list so.
    Tf_compras ventana(f_main);
    ventana.mostrar(QStringLiteral("SEMANA"), almacen.comprasSemana());
    QStringList filas;
    for (int i = 0; i < ventana.lista->topLevelItemCount(); ++i)
        filas << ventana.lista->topLevelItem(i)->text(0) + QLatin1Char('|') +
                     ventana.lista->topLevelItem(i)->text(1);
    QCOMPARE(filas,
             (QStringList{"Almacén|", "ARROZ BLANCO CRUDO|126 g", "LENTEJAS COCIDAS|150 g"}));
}

// The planner's "Exp. PDF" proposes the diet's name and saves the week: every item whole (the
// long name wraps in its cell), the day totals, and each nutrient's average against its target.
void TestSemana::semanaImpresaEnPdf()
{
    Entorno e;
    const Semana s = semana(e);
    AlmacenDietas almacen(ui::conex());
    NotasDieta notas{};
    notas[kNotaSemana] = QStringLiteral("Beber dos litros de agua por día.");
    notas[4] = QStringLiteral("Control de peso en ayunas.");
    const qint32 id = almacen.insertar(QStringLiteral("SEMANA DE INVIERNO"), kFecha, s.items,
                                       std::nullopt, notas);
    Objetivos propios = objetivosDeReferencia();
    propios[static_cast<int>(Nutriente::Proteinas)] = 4;
    almacen.guardarObjetivos(id, propios);

    f_dlst = new Tf_dlst(f_main);
    f_dlst->show();
    f_dlst->activar();
    QVERIFY(f_dlst->qlista->locate(QStringLiteral("id_die"), id));
    const QString archivo = e.carpeta() + QStringLiteral("semana.pdf");
    e.dialogos.archivos = {archivo};
    f_dlst->b_expdf->click();
    QCOMPARE(e.dialogos.propuestas.size(), 1);
    QVERIFY2(e.dialogos.propuestas[0].endsWith(
                 QStringLiteral("/Dieta %1 - SEMANA DE INVIERNO.pdf").arg(id)),
             qPrintable(e.dialogos.propuestas[0]));

    // Each item whole, wherever its cell wrapped it.
    const QString palabras = palabrasDelPdf(archivo);
    for (const QString& esperado :
         {QStringLiteral("ORBEL - Dieta Nº %1").arg(id), QStringLiteral("\"SEMANA DE INVIERNO\""),
          QStringLiteral("Fecha: 05/03/2024"), kManzanaLarga + " 2 unidad mediana (122,7)",
          QStringLiteral("BATIDO 2 porciones (361,4)"), kPanViejo,
          // A limit: no sodium at all is within it, said whole in its narrow cell.
          QStringLiteral("dentro del límite"),
          // The vitamins and minerals share the nutrients' page, the first and the last.
          QStringLiteral("Calcio (mg)"), QStringLiteral("Vitamina K (µg)")})
        QVERIFY2(palabras.contains(esperado),
                 qPrintable(esperado + QStringLiteral("\n\n") + palabras));
    const QStringList lineas = lineasDelPdf(archivo);
    for (const QString& esperada :
         {// Kcal per day, Monday to Sunday.
          QStringLiteral("Kcal del día 122,7 361,4 90,0 120,0 0,0 120,0 0,0"),
          // Protein: 2 x 250 ml of milk on Tuesday, 150 ml on Wednesday, 3 g each 100 ml; the
          // average over the five days that hold items, 19,5 / 5 = 3,9, against a goal of 4 is
          // 98 %: short of it. Thursday and Saturday hold an item of no known food: their totals,
          // and the average, count only the known items, as "≥" says.
          QStringLiteral("Proteínas (g) 0,0 15,0 4,5 ≥ 0,0 0,0 ≥ 0,0 0,0 ≥ 3,9 4,0 98 % falta"),
          QStringLiteral("Promedio diario de los 5 días planificados."),
          QStringLiteral("Elementos sin valores 0 0 0 1 0 1 0")})
        QVERIFY2(lineas.contains(esperada),
                 qPrintable(esperada + QStringLiteral("\n\n") + lineas.join('\n')));
    // The notes under the grid, before the nutrients' page.
    const qsizetype indicaciones =
        palabras.indexOf(QStringLiteral("Indicaciones: Beber dos litros de agua por día."));
    QVERIFY2(indicaciones > palabras.indexOf(QStringLiteral("Kcal del día")), qPrintable(palabras));
    QVERIFY(palabras.indexOf(QStringLiteral("Jueves: Control de peso en ayunas.")) > indicaciones);
    QVERIFY(palabras.indexOf(QStringLiteral("Nutrientes por día")) > indicaciones);
    // The grid, then the thirty-four nutrients, whose table goes on, under its headings again,
    // with the notes on what the week does not know.
    QCOMPARE(paginasDelPdf(archivo), 3);
    QCOMPARE(e.dialogos.ultimo().left(19), QStringLiteral("Informe guardado en"));
}

// The list window opened from the planner: the week's foods summed, in their measure, with the
// item of no known food listed apart; printed to PDF and copied as text.
void TestSemana::listaDeComprasEnPdf()
{
    Entorno e;
    const Semana s = semana(e);
    AlmacenDietas(ui::conex()).insertar(QStringLiteral("SEMANA DE INVIERNO"), kFecha, s.items);
    f_diet = new Tf_diet(f_main);
    f_diet->abrirGuardada(1, QStringLiteral("SEMANA DE INVIERNO"));
    f_diet->show();
    f_diet->activar();

    const QString archivo = e.carpeta() + QStringLiteral("compras.pdf");
    QString copiado;
    QStringList filas;
    e.dialogos.alMostrar = [&](QDialog* v) {
        auto* w = qobject_cast<Tf_compras*>(v);
        QVERIFY(w);
        for (int i = 0; i < w->lista->topLevelItemCount(); ++i)
            filas << w->lista->topLevelItem(i)->text(0) + QLatin1Char('|') +
                         w->lista->topLevelItem(i)->text(1);
        e.dialogos.archivos = {archivo};
        w->b_pdf->click();
        w->b_copiar->click();
        copiado = QApplication::clipboard()->text();
    };
    f_diet->b_compras->click();
    // By the shop's sections, in the order they are walked: the long-named apple starts as the
    // catalogue's apples do.
    QCOMPARE(filas, (QStringList{"Verdulería|", kManzanaLarga + "|3 unidades medianas (354 g)",
                                 "Lácteos y huevos|", "LECHE ENTERA|650 ml",
                                 compras::kSinAlimento + "|", kPanViejo + "|2 veces"}));
    QVERIFY2(e.dialogos.propuestas.value(0).endsWith(
                 QStringLiteral("/Lista de Compras - Dieta 1 - SEMANA DE INVIERNO.pdf")),
             qPrintable(e.dialogos.propuestas.value(0)));
    // The groups and their foods in order, each food on the line of its quantity.
    const QStringList lineas = lineasDelPdf(archivo);
    const QStringList esperadas = {QStringLiteral("Verdulería"),
                                   kManzanaLarga + " 3 unidades medianas (354 g)",
                                   QStringLiteral("Lácteos y huevos"),
                                   QStringLiteral("LECHE ENTERA 650 ml"),
                                   compras::kSinAlimento,
                                   kPanViejo + " 2 veces"};
    qsizetype desde = 0;
    for (const QString& esperada : esperadas) {
        desde = lineas.indexOf(esperada, desde);
        QVERIFY2(desde >= 0, qPrintable(esperada + QStringLiteral("\n\n") + lineas.join('\n')));
    }
    QVERIFY(copiado.contains(QStringLiteral("  LECHE ENTERA: 650 ml\n")));
    QVERIFY(copiado.contains(QStringLiteral("  ") + kPanViejo + QStringLiteral(": 2 veces\n")));
}

// The professional's data and the printing choices given in "Datos del profesional", under the
// system tools, print on every sheet: the week on A4, each item without its kilocalories, each
// meal with its own, the professional at the foot of every page beside the page's number.
void TestSemana::semanaParaElPaciente()
{
    Entorno e;
    const Semana s = semana(e);
    const qint32 id =
        AlmacenDietas(ui::conex()).insertar(QStringLiteral("SEMANA DE INVIERNO"), kFecha, s.items);
    e.dialogos.alMostrar = [](QDialog* v) {
        auto* w = qobject_cast<Tf_profesional*>(v);
        QVERIFY(w);
        w->nombre->setText(QStringLiteral("  Lic. Ana   Pérez "));
        w->matricula->setText(QStringLiteral("MP 1234"));
        w->consultorio->setText(QStringLiteral("Consultorio del Centro"));
        w->papel->setCurrentIndex(0);
        w->sinKcal->setChecked(true);
        w->porComida->setChecked(true);
        w->b_ok->click();
    };
    f_sis = new Tf_sis(f_main);
    f_sis->show();
    f_sis->b_pro->click();
    e.dialogos.alMostrar = nullptr;
    f_sis->close();
    const impresion::Opciones guardadas = impresion::leer(ui::conex());
    QCOMPARE(guardadas.profesional.nombre, QStringLiteral("Lic. Ana Pérez"));
    QCOMPARE(guardadas.papel, impresion::Papel::A4);

    f_dlst = new Tf_dlst(f_main);
    f_dlst->show();
    f_dlst->activar();
    QVERIFY(f_dlst->qlista->locate(QStringLiteral("id_die"), id));
    const QString archivo = e.carpeta() + QStringLiteral("semana.pdf");
    e.dialogos.archivos = {archivo};
    f_dlst->b_expdf->click();

    const QString info = QString::fromUtf8(archivos::poppler(QStringLiteral("pdfinfo"), {archivo}));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:.*\\(A4\\)"))),
             qPrintable(info));
    const QString palabras = palabrasDelPdf(archivo);
    for (const QString& esperado :
         {QStringLiteral("BATIDO 2 porciones"), QStringLiteral("Total: 361,4 kcal"),
          QStringLiteral("Lic. Ana Pérez - Matrícula MP 1234 - Consultorio del Centro"),
          QStringLiteral("Página 1 de 3"), QStringLiteral("Página 3 de 3")})
        QVERIFY2(palabras.contains(esperado),
                 qPrintable(esperado + QStringLiteral("\n\n") + palabras));
    QVERIFY2(!palabras.contains(QStringLiteral("(361,4)")), qPrintable(palabras));
    // The day's total still says the day's energy.
    QVERIFY(lineasDelPdf(archivo).contains(
        QStringLiteral("Kcal del día 122,7 361,4 90,0 120,0 0,0 120,0 0,0")));

    // The week of a patient names them; its grid reads at 9 points or more.
    semana_impresa::Opciones opciones = semana_impresa::guardadas(ui::conex());
    opciones.paciente = QStringLiteral("María  Gómez");
    const informes::Informe hoja = semana_impresa::preparar(
        *AlmacenDietas(ui::conex()).cargar(id), AlmacenDietas(ui::conex()).totalesDieta(id),
        objetivosDeReferencia(), opciones);
    QCOMPARE(hoja.tamano, QPageSize::A4);
    bool paciente = false;
    for (const informes::Celda& c : hoja.paginas[0].celdas) {
        paciente = paciente || c.texto == QStringLiteral("Paciente: María Gómez");
        QVERIFY2(c.puntos >= 9, qPrintable(c.texto));
    }
    QVERIFY(paciente);

    // The diet given to a patient prints their name from the list, as from the planner.
    Paciente p;
    p.nombre = QStringLiteral("María Gómez");
    p.sexo = Sexo::Mujer;
    p.nacimiento = QDate(1990, 5, 1);
    p.tallaCm = 165;
    AlmacenPacientes pacientes(ui::conex());
    pacientes.asignarDieta(id, pacientes.insertar(p, kFecha.date()));
    f_dlst->activar();
    QVERIFY(f_dlst->qlista->locate(QStringLiteral("id_die"), id));
    const QString suya = e.carpeta() + QStringLiteral("paciente.pdf");
    e.dialogos.archivos = {suya};
    f_dlst->b_expdf->click();
    QVERIFY2(palabrasDelPdf(suya).contains(QStringLiteral("Paciente: María Gómez")),
             qPrintable(palabrasDelPdf(suya)));
    Tf_diet* planificador = new Tf_diet(f_main);
    planificador->abrirGuardada(id, QStringLiteral("SEMANA DE INVIERNO"));
    planificador->activar();
    const QString desdeElPlanificador = e.carpeta() + QStringLiteral("planificador.pdf");
    e.dialogos.archivos = {desdeElPlanificador};
    planificador->b_pdf->click();
    QVERIFY2(palabrasDelPdf(desdeElPlanificador).contains(QStringLiteral("Paciente: María Gómez")),
             qPrintable(palabrasDelPdf(desdeElPlanificador)));
    delete planificador;
}

// "Cancelar" keeps the choices as they were; the window opens with them.
void TestSemana::datosDelProfesionalCancelados()
{
    Entorno e;
    impresion::Opciones antes;
    antes.profesional = {QStringLiteral("Dr. Juan Ruiz"), QStringLiteral("MN 77"), QString()};
    antes.totalesPorComida = true;
    impresion::guardar(ui::conex(), antes);
    impresion::Opciones mostradas;
    e.dialogos.alMostrar = [&](QDialog* v) {
        auto* w = qobject_cast<Tf_profesional*>(v);
        QVERIFY(w);
        mostradas = w->opciones();
        QVERIFY(!w->hayCambios());
        w->nombre->setText(QStringLiteral("Otra"));
        w->papel->setCurrentIndex(0);
        QVERIFY(w->hayCambios());
        w->b_cancelar->click();
    };
    f_sis = new Tf_sis(f_main);
    f_sis->show();
    f_sis->b_pro->click();
    e.dialogos.alMostrar = nullptr;
    QCOMPARE(mostradas, antes);
    QCOMPARE(impresion::leer(ui::conex()), antes);
    QCOMPARE(impresion::firma(antes.profesional),
             QStringLiteral("Dr. Juan Ruiz - Matrícula MN 77"));
}

QTEST_MAIN(TestSemana)
#include "test_semana.moc"
