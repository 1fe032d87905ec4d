// Diets: the week planner (items, day totals, meal advance, removal, grid sizing), opening a saved
// diet, saving new and saved diets, the diet list, and the all-or-nothing writes.
#include "fixture.h"

#include "app/main.h"
#include "base/formato.h"
#include "base/texto.h"
#include "database/query.h"
#include "diets/dieta.h"
#include "diets/lista_die.h"
#include "reports/vista_previa.h"

#include <QAccessible>
#include <QClipboard>
#include <QCompleter>
#include <QHeaderView>
#include <QMenu>
#include <QWindowStateChangeEvent>
#include <QtTest>

namespace
{
// Drives the week planner and the list of saved diets as a user would, and compares what the
// windows show with what the database holds. An item goes from the recipe or food box through the
// Agregar button into the work table dtemp, a grid cell and the day's total; saving then writes
// dietas, die_detalle and die_notas. The helpers below read those stages in comparable forms, so a
// test can set the grid against either table. Tests that open a window make an Entorno of their
// own first, since the helpers reach the database and the windows through the globals f_main,
// f_diet and f_dlst. Failures are provoked with temporary triggers that abort a chosen write.
const QString kFecha = QStringLiteral("2024-03-05 00:00:00");

// One row of die_detalle as the tests write it. The row number is the meal, 1 to 5, and the column
// the day, 1 to 7, so the pair reads the opposite way round from celda(day, meal).
struct Item {
    int fil;
    int col;
    // Stored besides the column number, and the two have different uses: the column places the
    // item in the grid, while this name decides which day's total it counts in.
    // reabrirDietaGuardada shows it with a day called Otro.
    QString dia;
    QString comida;
    double can;
    double kcal;
};

// Inserts the recipe straight into its table and gives back the highest id, which is the new row's
// as long as ids only grow. The servings it yields are not set here; a test that needs them
// updates the row afterwards.
int receta(Entorno& e, const QString& nombre, double tcals)
{
    db::Query q(*f_main->conex);
    q.setSQL(QStringLiteral("INSERT INTO recetas(rnom,tcals) VALUES(:NR,:TC)"));
    q.paramString(QStringLiteral("NR"), nombre);
    q.paramFloat(QStringLiteral("TC"), tcals);
    q.execSQL();
    return e.valor(QStringLiteral("SELECT MAX(id_rec) FROM recetas")).toInt();
}

// Writes a saved diet straight into the tables, without the planner, so the tests of opening,
// listing and deleting do not depend on saving. The date of 2020 differs from kFecha, which lets
// guardarDietaGuardada see that a save renews it.
int dietaGuardada(Entorno& e, const QString& nombre, const QList<Item>& items)
{
    db::Query q(*f_main->conex);
    q.setSQL(QStringLiteral("INSERT INTO dietas(dnom,fec) VALUES(:NO,'2020-01-01 00:00:00')"));
    q.paramString(QStringLiteral("NO"), nombre);
    q.execSQL();
    const int id = e.valor(QStringLiteral("SELECT MAX(id_die) FROM dietas")).toInt();
    for (const Item& i : items) {
        q.setSQL(QStringLiteral("INSERT INTO die_detalle(id_die,fil,col,dia,comida,can,kcal) "
                                "VALUES(:ID,:F,:C,:D,:CO,:CA,:K)"));
        q.paramInteger(QStringLiteral("ID"), id);
        q.paramInteger(QStringLiteral("F"), i.fil);
        q.paramInteger(QStringLiteral("C"), i.col);
        q.paramString(QStringLiteral("D"), i.dia);
        q.paramString(QStringLiteral("CO"), i.comida);
        q.paramFloat(QStringLiteral("CA"), i.can);
        q.paramFloat(QStringLiteral("K"), i.kcal);
        q.execSQL();
    }
    return id;
}

// Shows the planner as its openers do, without waiting for it to close.
Tf_diet* mostrado(Tf_diet* d)
{
    // Calling activar() by hand does what the window's activation does. For a saved diet the week
    // is in place once it returns, so the tests can read the grid right away.
    d->show();
    d->activar();
    return d;
}

// The planner on a new diet.
Tf_diet* abrir()
{
    // The planner is kept in the global f_diet as well as returned. The diet to open is set before
    // the window is shown and activated.
    f_diet = new Tf_diet(f_main);
    f_diet->abrirNueva();
    return mostrado(f_diet);
}

// The planner on a saved diet.
Tf_diet* abrirGuardada(int id, const QString& nombre)
{
    f_diet = new Tf_diet(f_main);
    f_diet->abrirGuardada(id, nombre);
    return mostrado(f_diet);
}

// Puts the name in the box and then runs the handler that looks it up, which fills the energy and
// the portions. The name may be one that does not exist; the tests of refused names use this as
// well.
void elegirReceta(Tf_diet* d, const QString& nombre)
{
    d->lst_rec->setTexto(nombre);
    d->lst_recEditingDone();
}

void elegirAlimento(Tf_diet* d, const QString& nombre)
{
    d->lst_ali->setTexto(nombre);
    d->lst_aliEditingDone();
}

// For quantities the box accepts: leave() checks the text and must say yes before the energy is
// worked out again. The tests of refused quantities set the text themselves and check the answer
// of leave().
void ponerPorciones(Tf_diet* d, const QString& texto)
{
    d->can->setText(texto);
    QVERIFY(d->can->leave());
    d->canEditingDone();
}

// Days and meals count from 1 here, while the two combo boxes count from 0. Both are set at every
// call because adding an item moves the planner on to the next meal. The quantity is the single
// portion that choosing a recipe proposes.
void agregarEn(Tf_diet* d, int dia, int comida, const QString& nombreReceta)
{
    d->semana->setCurrentIndex(dia - 1);
    d->comidas->setCurrentIndex(comida - 1);
    elegirReceta(d, nombreReceta);
    d->b_add->click();
}

// Ordering by rowid last keeps the items of one cell in the order they were written, so an
// expected list can be given in full.
QList<QVariantList> detalle(Entorno& e)
{
    return e.filas(QStringLiteral("SELECT id_die,fil,col,dia,comida,can,kcal FROM die_detalle "
                                  "ORDER BY id_die,fil,col,rowid"));
}

// The rows of the week being edited, without a diet id. Tests take this list before a step and
// compare it afterwards to see that a failure or an undo left the very same rows in the same
// order.
QList<QVariantList> temporal(Entorno& e)
{
    return e.filas(
        QStringLiteral("SELECT fil,col,dia,comida,can,kcal FROM dtemp ORDER BY fil,col,rowid"));
}

// A mouse click on a cell of the week grid, given as (column, row); the titles are at 0.
void pulsarCelda(Tf_diet* d, int columna, int fila)
{
    // The titles belong to the two headers and not to the cells, so a click on them goes to the
    // header's own viewport. The section position takes scrolling into account. Column 0 together
    // with row 0 is the corner, which has no section, and is not a valid argument.
    RejillaSemana* g = d->dieta;
    if (columna == 0) {
        QHeaderView* h = g->verticalHeader();
        const int y = h->sectionViewportPosition(fila - 1) + h->sectionSize(fila - 1) / 2;
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->width() / 2, y));
        return;
    }
    if (fila == 0) {
        QHeaderView* h = g->horizontalHeader();
        const int x = h->sectionViewportPosition(columna - 1) + h->sectionSize(columna - 1) / 2;
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
        return;
    }
    // The cell has to be in view, since the click lands on the centre of the rectangle it has on
    // the screen now.
    const QRect r = g->visualRect(g->indice(columna, fila));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

// The items the grid shows, cell by cell in week order: "day/meal TEXT".
QStringList itemsMostrados(Tf_diet* d)
{
    // Going through the meals outside and the days inside gives the order of fil, col, which
    // itemsGuardados asks its query for. That is what makes the two lists directly comparable.
    QStringList items;
    for (int comida = 1; comida <= 5; ++comida) {
        for (int dia = 1; dia <= 7; ++dia) {
            // A cell that was rewritten after a load or a removal starts with a line break, and
            // one filled only by adding does not. Skipping empty parts makes both give the same
            // items.
            for (const QString& linea :
                 d->dieta->celda(dia, comida).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
                items << QStringLiteral("%1/%2 %3").arg(dia).arg(comida).arg(linea);
        }
    }
    return items;
}

// The items saved for a diet, in the same form and order.
QStringList itemsGuardados(Entorno& e, int id)
{
    // Swaps the two numbers into day/meal, so that fil 3, col 2 with SOPA (80,0) reads as 2/3 SOPA
    // (80,0).
    QStringList items;
    for (const QVariantList& f :
         e.filas(QStringLiteral("SELECT col,fil,comida FROM die_detalle WHERE id_die=%1 "
                                "ORDER BY fil,col,rowid")
                     .arg(id)))
        items
            << QStringLiteral("%1/%2 %3").arg(f[0].toInt()).arg(f[1].toInt()).arg(f[2].toString());
    return items;
}

// A key pressed where the focus is, as a user presses it: shortcuts included.
void tecla(Tf_diet* d, Qt::Key k, Qt::KeyboardModifiers m = Qt::ControlModifier)
{
    // The key goes to the widget with the focus, or to the planner when none has it. This matters
    // for keys with two meanings, such as Ctrl+Z in a text box with typing of its own.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, k, m);
}

// A week of three recipes: A on Monday's Desayuno, B on Monday's Cena, C on Wednesday's
// Desayuno.
Tf_diet* semanaABC(Entorno& e)
{
    // Three additions, so the planner starts with three changes that can be undone. Tests that
    // count changes rely on that number.
    receta(e, QStringLiteral("A"), 10);
    receta(e, QStringLiteral("B"), 20);
    receta(e, QStringLiteral("C"), 30);
    Tf_diet* d = abrir();
    agregarEn(d, 1, 1, QStringLiteral("A"));
    agregarEn(d, 1, 5, QStringLiteral("B"));
    agregarEn(d, 3, 1, QStringLiteral("C"));
    d->activateWindow();
    // QVERIFY expands to a plain return on failure, which does not compile in a function that
    // returns a pointer, so it sits in a lambda without a result. The window has to be active for
    // the focus and the shortcuts to work.
    [&] { QVERIFY(QTest::qWaitForWindowActive(d)); }();
    return d;
}

// The text the planner composes for one portion of each recipe of semanaABC, with its energy in
// brackets and a decimal comma. Tests put day/meal in front of it to form an expected item.
const QString kA = QStringLiteral("A 1 porción (10,0)");
const QString kB = QStringLiteral("B 1 porción (20,0)");
const QString kC = QStringLiteral("C 1 porción (30,0)");

// Every row of the work table counts in the day of its column: a pasted item is counted where it
// is shown.
bool diasSegunColumna(Entorno& e)
{
    // Counts the rows whose day name does not belong to their column; none is the right answer.
    // Pasting has to rewrite the name together with the column, or the item would be added to the
    // total of the day it came from.
    return e.valor(QStringLiteral("SELECT COUNT(*) FROM dtemp WHERE dia <> CASE col WHEN 1 THEN "
                                  "'Lunes' WHEN 2 THEN 'Martes' WHEN 3 THEN 'Miercoles' WHEN 4 "
                                  "THEN 'Jueves' WHEN 5 THEN 'Viernes' WHEN 6 THEN 'Sabado' ELSE "
                                  "'Domingo' END"))
               .toInt() == 0;
}

// The seven totals as text, Monday first, so the rounding and the separators shown to the user are
// compared too.
QStringList totales(Tf_diet* d)
{
    QStringList t;
    for (int dia = 1; dia <= 7; ++dia)
        t << d->totalDia(dia)->text();
    return t;
}
} // namespace

// Qt Test runs the private slots one after another, and a slot ending in _data supplies the rows
// for the one of the same name. Each test that touches the database makes its own Entorno, so it
// starts from fresh tables; some count on the first diet saved having id 1.
class TestDietas : public QObject
{
    Q_OBJECT

private slots:
    void nombreGuardadoSeMuestraEnMayusculas();
    void itemYTotalDelDia_data();
    void itemYTotalDelDia();
    void eleccionDeAlimentoYReceta();
    void catalogoLeidoAlUsarLaBusqueda();
    void porcionDeRecetaQueRindeVarias();
    void totalDelDiaRedondeadoUnaVez();
    void kcalPorUnidad_data();
    void kcalPorUnidad();
    void agregarSinEleccionNoCambiaNada();
    void cantidadRechazadaNoSeAgrega();
    void avanceDeComidaYDia_data();
    void avanceDeComidaYDia();
    void quitarCeldaYRepetir();
    void pegarDeshacerYRehacer_data();
    void pegarDeshacerYRehacer();
    void cortarRepetirYDeshacerHastaElPrincipio();
    void cambioFallidoNoSeDeshace_data();
    void cambioFallidoNoSeDeshace();
    void menuDeLaSemana();
    void notasGuardadasConLaDieta();
    void nuevaDesdeUnaGuardada();
    void medidasDeLaRejilla_data();
    void medidasDeLaRejilla();
    void medidasAlAbrirYAlMaximizar();
    void ordenDeTeclado();
    void imprimirMuestraLaSemana();

    void guardarNuevaSemanaVacia();
    void guardarNuevaConItemsBajoSuId();
    void guardarSinNombre();
    void nombreLargoConComillasYAcentos();
    void guardarDietaGuardada_data();
    void guardarDietaGuardada();
    void reabrirDietaGuardada();

    void listaVaciaYOrden();
    void eliminarDietaConSusItems();

    void guardadoFallidoNoDejaNada_data();
    void guardadoFallidoNoDejaNada();
    void eliminacionFallidaNoDejaNada();
    void cargaFallidaNoDejaNada();
    void fallaAlAbrirNoArrastraSemanaAnterior_data();
    void fallaAlAbrirNoArrastraSemanaAnterior();
    void fallaAlAgregarOQuitar_data();
    void fallaAlAgregarOQuitar();

    void cambiosSinGuardar_data();
    void cambiosSinGuardar();
    void alimentoDesconocidoRechazado();
    void porcionesDentroDeRango_data();
    void porcionesDentroDeRango();
    void titulosFijosAlPulsarCeldaBaja_data();
    void titulosFijosAlPulsarCeldaBaja();
    void ventanaDeTamanoFijo();
    void nadaDeUnAlimentoORecetaRechazado_data();
    void nadaDeUnAlimentoORecetaRechazado();
    void celdaLlenaDiceTodosSusItems();
    void dietaNuevaImpresaSinNombre();
};

// A single item is added, so the day's total equals the energy in brackets. The figures carry one
// decimal, with an exact half going to the even digit: 0.25 shows as 0,2 and 1234.56 as 1.234,6.
void TestDietas::itemYTotalDelDia_data()
{
    QTest::addColumn<double>("tcals");
    QTest::addColumn<QString>("porciones");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("total");
    QTest::newRow("miles con un decimal")
        << 1234.5 << QString() << "ENSALADA MIXTA 1 porción (1.234,5)"
        << "1.234,5";
    QTest::newRow("1234.56 redondea a 1.234,6")
        << 1234.56 << QString() << "ENSALADA MIXTA 1 porción (1.234,6)"
        << "1.234,6";
    QTest::newRow("mitad al par") << 0.25 << QString() << "ENSALADA MIXTA 1 porción (0,2)"
                                  << "0,2";
    QTest::newRow("porciones") << 100.0 << "2,5"
                               << "ENSALADA MIXTA 2,5 porciones (250,0)"
                               << "250,0";
    // Portions are kept as typed: 0,25 was once stored as 0,2.
    QTest::newRow("porciones con dos decimales") << 100.0 << "0,25"
                                                 << "ENSALADA MIXTA 0,25 porciones (25,0)"
                                                 << "25,0";
    // 50,000,000 times 100 is 5,000,000,000, beyond the 4,294,967,295 an unsigned 32-bit number
    // can hold, so the energy has to stay a double from the product to the text.
    QTest::newRow("mas de lo que cabe en 32 bits")
        << 50000000.0 << "100"
        << "ENSALADA MIXTA 100 porciones (5.000.000.000,0)"
        << "5.000.000.000,0";
}

void TestDietas::itemYTotalDelDia()
{
    QFETCH(double, tcals);
    QFETCH(QString, porciones);
    QFETCH(QString, item);
    QFETCH(QString, total);
    Entorno e;
    receta(e, QStringLiteral("ENSALADA MIXTA"), tcals);
    Tf_diet* d = abrir();
    // The combo boxes count from 0: index 2 is Miercoles and index 3 the fourth meal. That is why
    // the item is looked for in cell (3, 4) and in the row with fil 4 and col 3.
    d->semana->setCurrentIndex(2);
    d->comidas->setCurrentIndex(3);
    elegirReceta(d, QStringLiteral("ENSALADA MIXTA"));
    // Choosing a recipe proposes one portion by itself; a row without a quantity of its own adds
    // that one.
    QCOMPARE(d->can->value(), 1.0);
    QCOMPARE(d->baseKcal(), tcals);
    if (!porciones.isEmpty())
        ponerPorciones(d, porciones);
    const double can = d->can->value();
    // Stored as counted, not as the box rounds it to show.
    const double kcal = can * tcals;
    QCOMPARE(d->kcal->text(), total);
    d->b_addClick();

    QCOMPARE(d->dieta->celda(3, 4), item);
    QCOMPARE(d->pmi->text(), total);
    // The item must count in its own day only, so Monday's total is still nothing.
    QCOMPARE(d->plu->text(), QStringLiteral("0,0"));
    QCOMPARE(temporal(e),
             (QList<QVariantList>{{4, 3, QStringLiteral("Miercoles"), item, can, kcal}}));
    QVERIFY(d->cambiado());
}

void TestDietas::totalDelDiaRedondeadoUnaVez()
{
    // Three items of 0,04 kcal make 0,12: a total rounded at every addition stayed at 0,0.
    Entorno e;
    // Each item shows as 0,0 on its own. The total has to add the unrounded values, 0.12, and
    // round once at the end to give 0,1.
    receta(e, QStringLiteral("CALDO"), 0.04);
    Tf_diet* d = abrir();
    for (int comida = 1; comida <= 3; ++comida)
        agregarEn(d, 1, comida, QStringLiteral("CALDO"));
    QCOMPARE(d->plu->text(), QStringLiteral("0,1"));
}

void TestDietas::kcalPorUnidad_data()
{
    QTest::addColumn<QString>("unidad");
    QTest::addColumn<QString>("cantidad");
    QTest::addColumn<QString>("calorias");
    QTest::addColumn<QString>("item");
    QTest::addColumn<double>("kcal");
    QTest::addColumn<int>("uni");
    QTest::addColumn<double>("gramos");
    // MARGARINA: 717 kcal in 100 g; a teaspoon weighs 4,7 g and a cup 227 g.
    QTest::newRow("cucharadita") << "cucharadita (4,7 g)"
                                 << "1"
                                 << "33,7"
                                 << "MARGARINA 1 cucharadita (33,7)" << 33.699 << 3 << 4.7;
    QTest::newRow("media taza") << "taza (227 g)"
                                << "0,5"
                                << "813,8"
                                << "MARGARINA 0,5 taza (813,8)" << 813.795 << 3 << 227.0;
    QTest::newRow("gramos") << "g"
                            << "150"
                            << "1.075,5"
                            << "MARGARINA 150 g (1.075,5)" << 1075.5 << 4 << 1.0;
    QTest::newRow("cantidad de referencia") << "100 g"
                                            << "1"
                                            << "717,0"
                                            << "MARGARINA 1 x 100 g (717,0)" << 717.0 << 2 << 100.0;
    QTest::newRow("un gramo, no una décima de porción")
        << "g"
        << "5"
        << "35,8"
        << "MARGARINA 5 g (35,8)" << 35.85 << 4 << 1.0;
}

void TestDietas::kcalPorUnidad()
{
    QFETCH(QString, unidad);
    QFETCH(QString, cantidad);
    QFETCH(QString, calorias);
    QFETCH(QString, item);
    QFETCH(double, kcal);
    QFETCH(int, uni);
    QFETCH(double, gramos);
    Entorno e;
    const int id = e.alimento(QStringLiteral("MARGARINA"), 100, 717, 1, QStringLiteral("100 g"));
    // The measures get fixed ids, so the test can tell afterwards which of the two was saved with
    // the item.
    e.ejecutar(
        QStringLiteral("INSERT INTO medidas(id_med,id_al,nom,grs) VALUES(11,%1,'cucharadita',"
                       "4.7),(12,%1,'taza',227)")
            .arg(id));
    Tf_diet* d = abrir();
    elegirAlimento(d, QStringLiteral("MARGARINA"));
    // The two measures, the plain gram and the reference quantity of 100 g, which is the one
    // proposed first.
    QCOMPARE(d->uni->count(), 4);
    QCOMPARE(d->uni->currentText(), QStringLiteral("100 g"));
    d->uni->setCurrentText(unidad);
    QCOMPARE(d->uni->currentText(), unidad);
    ponerPorciones(d, cantidad);
    QCOMPARE(d->kcal->text(), calorias);
    d->b_addClick();
    QCOMPARE(d->dieta->celda(1, 1), item);
    QCOMPARE(d->plu->text(), calorias);
    const QVariantList fila =
        e.filas(QStringLiteral("SELECT comida,can,kcal,uni,id_al,id_rec,id_med,ugrs FROM dtemp"))
            .value(0);
    QCOMPARE(fila.value(0).toString(), item);
    // The quantity is typed with a decimal comma, so the expected number is read with the
    // program's own parser.
    QCOMPARE(fila.value(1).toDouble(), fmt::parseNumber(cantidad).value());
    QCOMPARE(fila.value(2).toDouble(), kcal);
    QCOMPARE(fila.value(3).toInt(), uni);
    QCOMPARE(fila.value(4).toInt(), id);
    // An item of a food carries no recipe id, and the id_med checked on the next line is 0 unless
    // the unit is a household measure. The weight tells the two measures apart: 4.7 g is under 10
    // and means id 11, and 227 g means id 12.
    QCOMPARE(fila.value(5).toInt(), 0);
    QCOMPARE(fila.value(6).toInt(), uni == 3 ? (gramos < 10 ? 11 : 12) : 0);
    QCOMPARE(fila.value(7).toDouble(), gramos);
}

// Follows the form through a food, a recipe and an unknown name. Only one of the two lookups may
// hold a choice, and adding an item empties the form for the next one.
void TestDietas::eleccionDeAlimentoYReceta()
{
    Entorno e;
    e.alimento(QStringLiteral("LECHE ENTERA"), 200, 120.25, 1, QStringLiteral("1 taza (200 ml)"));
    receta(e, QStringLiteral("GUISO"), 500);
    Tf_diet* d = abrir();
    elegirAlimento(d, QStringLiteral("LECHE ENTERA"));
    QCOMPARE(d->ainfo->text(), QStringLiteral("1 taza (200 ml)"));
    // The box shows 120.25 rounded to 120.2, while baseKcal() keeps the full figure. Two portions
    // therefore give 240,5; working from the box would give 240,4.
    QCOMPARE(d->kcal->value(), 120.2);
    QCOMPARE(d->baseKcal(), 120.25);
    ponerPorciones(d, QStringLiteral("2"));
    QCOMPARE(d->kcal->text(), QStringLiteral("240,5"));
    d->b_addClick();
    QCOMPARE(d->dieta->celda(1, 1), QStringLiteral("LECHE ENTERA 2 x 1 taza (200 ml) (240,5)"));
    // After the item is in, the information, the quantity, the energy and both lookups are back to
    // nothing chosen, so a second press cannot add the same item again by accident.
    QCOMPARE(d->ainfo->text(), QStringLiteral("..."));
    QCOMPARE(d->can->value(), 0.0);
    QCOMPARE(d->kcal->value(), 0.0);
    QVERIFY(d->lst_rec->currentText().isEmpty());
    QVERIFY(d->lst_ali->currentText().isEmpty());

    // Choosing a recipe after a food empties the food box and its information.
    elegirAlimento(d, QStringLiteral("LECHE ENTERA"));
    elegirReceta(d, QStringLiteral("GUISO"));
    QVERIFY(d->lst_ali->currentText().isEmpty());
    QCOMPARE(d->ainfo->text(), QStringLiteral("..."));
    QCOMPARE(d->kcal->value(), 500.0);
    // A name that is in neither list carries no kilocalories, and is refused.
    elegirReceta(d, QStringLiteral("AGUA"));
    QCOMPARE(d->kcal->value(), 0.0);
    d->b_addClick();
    QCOMPARE(e.dialogos.ultimo(),
             QStringLiteral("La Receta \"AGUA\" no existe.\r"
                            "Seleccione una Receta de la lista para Agregar."));
    // The first item moved the planner on to the second meal, so that is the cell where the
    // refused recipe would have appeared.
    QCOMPARE(d->dieta->celda(1, 2), QString());
    QCOMPARE(d->plu->text(), QStringLiteral("240,5"));
}

// A portion of a recipe is one of the servings it yields: a pot of lentils for four is planned
// as one serving of a quarter of its energy, in the item, the cell and the day's total.
void TestDietas::porcionDeRecetaQueRindeVarias()
{
    // With 1000 kcal and four servings, one portion is 250 and two are 500, which makes 750 for
    // the day. The division must already be done in baseKcal(), since the item, the cell and the
    // total are worked out from it.
    Entorno e;
    const int id = receta(e, QStringLiteral("LENTEJAS GUISADAS"), 1000);
    e.ejecutar(QStringLiteral("UPDATE recetas SET rinde = 4 WHERE id_rec = %1").arg(id));
    Tf_diet* d = abrir();
    d->semana->setCurrentIndex(0);
    d->comidas->setCurrentIndex(2);
    elegirReceta(d, QStringLiteral("LENTEJAS GUISADAS"));
    QCOMPARE(d->baseKcal(), 250.0);
    d->b_addClick();
    QCOMPARE(d->dieta->celda(1, 3), QStringLiteral("LENTEJAS GUISADAS 1 porción (250,0)"));
    QCOMPARE(d->plu->text(), QStringLiteral("250,0"));
    elegirReceta(d, QStringLiteral("LENTEJAS GUISADAS"));
    ponerPorciones(d, QStringLiteral("2"));
    d->b_addClick();
    QCOMPARE(d->plu->text(), QStringLiteral("750,0"));
    // The planner moved on to the next meal.
    QCOMPARE(temporal(e).last(),
             (QVariantList{4, 1, QStringLiteral("Lunes"),
                           QStringLiteral("LENTEJAS GUISADAS 2 porciones (500,0)"), 2.0, 500.0}));
}

// Opening the planner reads no food and no recipe: over a large catalogue that read was most of
// the opening. Each lookup reads its list when it is first used, and finds what it always found.
void TestDietas::catalogoLeidoAlUsarLaBusqueda()
{
    Entorno e;
    e.alimento(QStringLiteral("AJO"), 100, 149);
    e.alimento(QStringLiteral("PAN"), 100, 260, 1, QStringLiteral("1 rebanada"));
    receta(e, QStringLiteral("GUISO"), 500);
    {
        // Counts the rows read from these two tables while it is in scope. It is made before the
        // planner opens, so a read done by the opening itself would be counted.
        FilasLeidas leidas({QStringLiteral("alimentos"), QStringLiteral("recetas")});
        Tf_diet* d = abrir();
        // Nothing may be read until a lookup is used, and then only its own list: the counts are
        // checked apart so that the recipe box does not pass for the food box.
        QCOMPARE(leidas.cuenta(QStringLiteral("alimentos")), 0);
        QCOMPARE(leidas.cuenta(QStringLiteral("recetas")), 0);
        elegirReceta(d, QStringLiteral("GUISO"));
        QCOMPARE(d->kcal->value(), 500.0);
        QVERIFY(leidas.cuenta(QStringLiteral("recetas")) > 0);
        // A food saved while the planner is open is there when the lookup is first used.
        e.alimento(QStringLiteral("QUESO"), 100, 350, 1, QStringLiteral("1 loncha"));
        elegirAlimento(d, QStringLiteral("QUESO"));
        QVERIFY(leidas.cuenta(QStringLiteral("alimentos")) > 0);
        QCOMPARE(d->ainfo->text(), QStringLiteral("1 loncha"));
        QCOMPARE(d->baseKcal(), 350.0);
        d->close();
    }
    // Dropped or stepped through on a fresh planner, the lookup lists the whole catalogue.
    Tf_diet* d = abrir();
    // The drop-down list is what triggers the read here: it is empty before and holds AJO, PAN and
    // QUESO after, the last one saved while the earlier planner was open.
    QCOMPARE(d->lst_ali->count(), 0);
    d->lst_ali->showPopup();
    QCOMPARE(d->lst_ali->count(), 3);
    d->lst_ali->hidePopup();
    d->close();
    d = abrir();
    d->lst_ali->setFocus();
    // The arrow key on a lookup that was never opened must load the list first and then step to
    // its first name; the second press goes on to the next.
    QTest::keyClick(d->lst_ali, Qt::Key_Down);
    QCOMPARE(d->lst_ali->currentText(), QStringLiteral("AJO"));
    QTest::keyClick(d->lst_ali, Qt::Key_Down);
    QCOMPARE(d->lst_ali->currentText(), QStringLiteral("PAN"));
}

void TestDietas::agregarSinEleccionNoCambiaNada()
{
    Entorno e;
    e.alimento(QStringLiteral("ARROZ"), 100, 130);
    receta(e, QStringLiteral("GUISO"), 500);
    Tf_diet* d = abrir();
    // The lookups open with nothing chosen.
    QCOMPARE(d->lst_rec->currentText(), QString());
    QCOMPARE(d->lst_ali->currentText(), QString());
    d->b_addClick();
    // The whole list of messages is compared, so this also says that there was one message and no
    // more.
    QCOMPARE(e.dialogos.textos(),
             QStringList{QStringLiteral("Seleccione una Receta o un Alimento para Agregar\rO deje "
                                        "en blanco y seleccione otra comida para saltear.")});
    QCOMPARE(e.contar(QStringLiteral("dtemp")), 0);
    QVERIFY(!d->cambiado());
    // The meal moves on only after an item has been added. A refused press has to leave the user
    // where they were.
    QCOMPARE(d->comidas->currentIndex(), 0);
    QCOMPARE(d->dieta->celda(1, 1), QString());
}

// Agregar pressed through its accessible action, away from the quantity box, adds nothing while
// the box holds a refused text, and says which box; corrected, the quantity typed is the one added.
void TestDietas::cantidadRechazadaNoSeAgrega()
{
    Entorno e;
    receta(e, QStringLiteral("SOPA"), 80);
    Tf_diet* d = abrir();
    elegirReceta(d, QStringLiteral("SOPA"));
    d->can->setText(QStringLiteral("dos"));
    QVERIFY(!d->can->leave());
    QCOMPARE(e.dialogos.ultimo(), QStringLiteral("dos is not a valid number"));
    QSignalSpy pulsado(d->b_add, &QPushButton::clicked);
    // Pressing through the accessibility interface does not take the focus away from the quantity
    // box, so the check made on leaving it is not repeated. The Agregar button has to check the
    // box itself.
    QAccessibleInterface* boton = QAccessible::queryAccessibleInterface(d->b_add);
    QVERIFY(boton && boton->actionInterface());
    boton->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The accessible press may be carried out later by the event loop, so the test waits for the
    // click instead of expecting it at once.
    QTRY_COMPARE(pulsado.count(), 1);
    QCOMPARE(e.dialogos.ultimo(), QStringLiteral("Cant./Porc.: dos is not a valid number"));
    QCOMPARE(e.contar(QStringLiteral("dtemp")), 0);
    QCOMPARE(d->dieta->celda(1, 1), QString());

    // The text is corrected without leaving the box. The button must read what is typed now: 2
    // portions of 80 make the 160 below, and not the quantity accepted before.
    d->can->setText(QStringLiteral("2"));
    d->b_addClick();
    QCOMPARE(temporal(e).value(0).value(4).toDouble(), 2.0);
    QCOMPARE(temporal(e).value(0).value(5).toDouble(), 160.0);
}

// Days and meals count from 1. After the fifth meal comes the first of the next day, and after
// Sunday's the first of Monday, so the planner never runs past the end of its lists.
void TestDietas::avanceDeComidaYDia_data()
{
    QTest::addColumn<int>("dia");
    QTest::addColumn<int>("comida");
    QTest::addColumn<int>("diaSiguiente");
    QTest::addColumn<int>("comidaSiguiente");
    QTest::newRow("Lunes Desayuno") << 1 << 1 << 1 << 2;
    QTest::newRow("Martes Merienda") << 2 << 4 << 2 << 5;
    QTest::newRow("Miercoles Cena") << 3 << 5 << 4 << 1;
    QTest::newRow("Sabado Cena") << 6 << 5 << 7 << 1;
    QTest::newRow("Domingo Cena") << 7 << 5 << 1 << 1;
}

void TestDietas::avanceDeComidaYDia()
{
    QFETCH(int, dia);
    QFETCH(int, comida);
    QFETCH(int, diaSiguiente);
    QFETCH(int, comidaSiguiente);
    Entorno e;
    receta(e, QStringLiteral("TARTA"), 300);
    Tf_diet* d = abrir();
    agregarEn(d, dia, comida, QStringLiteral("TARTA"));
    QCOMPARE(d->dieta->celda(dia, comida), QStringLiteral("TARTA 1 porción (300,0)"));
    QCOMPARE(d->totalDia(dia)->value(), 300.0);
    // The first three cells of the row are the meal, the day's column and the day's name, which
    // must agree with one another.
    QCOMPARE(temporal(e).value(0).mid(0, 3),
             (QVariantList{comida, dia, Tf_diet::kDias.at(dia - 1)}));
    QCOMPARE(d->semana->currentText(), Tf_diet::kDias.at(diaSiguiente - 1));
    QCOMPARE(d->comidas->currentText(), Tf_diet::kComidas.at(comidaSiguiente - 1));
}

// Builds three items in one cell and two elsewhere, empties the first cell and presses the button
// again. Checks that the rest of the week stays in the grid, the totals and the work table.
void TestDietas::quitarCeldaYRepetir()
{
    Entorno e;
    receta(e, QStringLiteral("A"), 10);
    receta(e, QStringLiteral("B"), 20);
    receta(e, QStringLiteral("C"), 30.25);
    receta(e, QStringLiteral("D"), 40);
    Tf_diet* d = abrir();
    for (const char* n : {"A", "B", "C"})
        agregarEn(d, 2, 3, QString::fromLatin1(n));
    agregarEn(d, 2, 1, QStringLiteral("D"));
    agregarEn(d, 5, 5, QStringLiteral("A"));
    QCOMPARE(d->dieta->celda(2, 3),
             QStringLiteral("A 1 porción (10,0)\r\nB 1 porción (20,0)\r\nC 1 porción (30,2)"));
    // The total comes from the full values: 10 + 20 + 30.25 + 40 is 100.25, shown as 100,2 because
    // the half goes to the even digit.
    QCOMPARE(d->pma->text(), QStringLiteral("100,2"));

    // A click on a cell also moves the day and meal boxes to it, so the next item would be added
    // there.
    pulsarCelda(d, 2, 3);
    QCOMPARE(d->dieta->diaActual(), 2);
    QCOMPARE(d->dieta->comidaActual(), 3);
    QVERIFY(d->b_del->isEnabled());
    QCOMPARE(d->semana->currentText(), QStringLiteral("Martes"));
    QCOMPARE(d->comidas->currentText(), QStringLiteral("Almuerzo"));
    e.dialogos.limpiar();
    d->b_delClick();
    const QString mensaje =
        QStringLiteral("OK, comida eliminada de la dieta.\rRecuerde Guardar los Cambios.");
    QCOMPARE(e.dialogos.textos(), QStringList{mensaje});
    QCOMPARE(d->dieta->celda(2, 3), QString());
    // After a removal the cells are written anew from the work table, and that form starts with a
    // line break. A direct look at a cell has to allow for it; itemsMostrados hides the
    // difference.
    QCOMPARE(d->dieta->celda(2, 1), QStringLiteral("\r\nD 1 porción (40,0)"));
    QCOMPARE(d->dieta->celda(5, 5), QStringLiteral("\r\nA 1 porción (10,0)"));
    QCOMPARE(d->dieta->celda(0, 3), QStringLiteral("  ALMUERZO"));
    QCOMPARE(totales(d), (QStringList{"0,0", "40,0", "0,0", "0,0", "10,0", "0,0", "0,0"}));
    QCOMPARE(e.contar(QStringLiteral("dtemp")), 2);

    // The button stays enabled: a second press removes nothing more and says so again.
    QVERIFY(d->b_del->isEnabled());
    d->b_delClick();
    QCOMPARE(e.dialogos.textos(), (QStringList{mensaje, mensaje}));
    QCOMPARE(d->dieta->celda(2, 1), QStringLiteral("\r\nD 1 porción (40,0)"));
    QCOMPARE(e.contar(QStringLiteral("dtemp")), 2);
    QVERIFY(d->cambiado());

    // Title cells cannot be selected; a click on an emptied cell disables the button.
    pulsarCelda(d, 0, 1);
    // A click on a title leaves the selected cell as it was, and so the button too. Only a click
    // on a real cell decides again whether there is something to remove.
    QCOMPARE(d->dieta->diaActual(), 2);
    QVERIFY(d->b_del->isEnabled());
    pulsarCelda(d, 2, 3);
    QVERIFY(!d->b_del->isEnabled());
    pulsarCelda(d, 2, 1);
    QVERIFY(d->b_del->isEnabled());
    QCOMPARE(d->comidas->currentText(), QStringLiteral("Desayuno"));
}

// The items expected are listed by meal and then by day, as itemsMostrados gives them. For a whole
// day or a whole meal, the cell clicked only says which day or which meal: both rows start from an
// empty cell.
void TestDietas::pegarDeshacerYRehacer_data()
{
    QTest::addColumn<QString>("elegir"); // what is copied from the origin: "celda", "dia", "comida"
    QTest::addColumn<int>("diaOrigen");
    QTest::addColumn<int>("comidaOrigen");
    QTest::addColumn<int>("diaDestino");
    QTest::addColumn<int>("comidaDestino");
    QTest::addColumn<QStringList>("pegados");
    QTest::addColumn<QStringList>("sumas");
    QTest::newRow("una celda en otro día y otra comida")
        << "celda" << 1 << 1 << 2 << 3
        << QStringList{"1/1 " + kA, "3/1 " + kC, "2/3 " + kA, "1/5 " + kB}
        << QStringList{"30,0", "10,0", "30,0", "0,0", "0,0", "0,0", "0,0"};
    // The pasted cell takes the place of what was there. Monday loses B with 20 and gains C with
    // 30, so its total goes from 30,0 to 40,0.
    QTest::newRow("una celda sobre una llena la reemplaza")
        << "celda" << 3 << 1 << 1 << 5 << QStringList{"1/1 " + kA, "3/1 " + kC, "1/5 " + kC}
        << QStringList{"40,0", "0,0", "30,0", "0,0", "0,0", "0,0", "0,0"};
    // A whole day keeps its meals wherever the focus is in the day it goes to.
    QTest::newRow("un día entero")
        << "dia" << 1 << 2 << 4 << 3
        << QStringList{"1/1 " + kA, "3/1 " + kC, "4/1 " + kA, "1/5 " + kB, "4/5 " + kB}
        << QStringList{"30,0", "0,0", "30,0", "30,0", "0,0", "0,0", "0,0"};
    // A whole meal of the week keeps its days.
    QTest::newRow("una comida de toda la semana")
        << "comida" << 2 << 1 << 5 << 4
        << QStringList{"1/1 " + kA, "3/1 " + kC, "1/4 " + kA, "3/4 " + kC, "1/5 " + kB}
        << QStringList{"40,0", "0,0", "60,0", "0,0", "0,0", "0,0", "0,0"};
}

// Ctrl+C and Ctrl+V on the grid, then Ctrl+Z and Ctrl+Y: the grid, the day totals and the work
// table follow each step, and undoing gives back exactly the week before the paste.
void TestDietas::pegarDeshacerYRehacer()
{
    QFETCH(QString, elegir);
    QFETCH(int, diaOrigen);
    QFETCH(int, comidaOrigen);
    QFETCH(int, diaDestino);
    QFETCH(int, comidaDestino);
    QFETCH(QStringList, pegados);
    QFETCH(QStringList, sumas);
    Entorno e;
    Tf_diet* d = semanaABC(e);
    // The week is remembered in three forms, because an undo that repaired only the grid would
    // still save the wrong rows.
    const QStringList antes = itemsMostrados(d);
    const QStringList sumasAntes = totales(d);
    const auto semanaAntes = temporal(e);

    pulsarCelda(d, diaOrigen, comidaOrigen);
    QCOMPARE(QApplication::focusWidget(), d->dieta);
    // The longer shortcuts widen the choice to the day or the meal of the clicked cell. They must
    // come before Ctrl+C, which copies what is chosen at that moment.
    if (elegir == QLatin1String("dia"))
        tecla(d, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    else if (elegir == QLatin1String("comida"))
        tecla(d, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    tecla(d, Qt::Key_C);
    // Copying changes nothing.
    QCOMPARE(itemsMostrados(d), antes);
    // Only the three additions count as changes. Were copying counted, the first Ctrl+Z after it
    // would seem to do nothing.
    QCOMPARE(d->cambiosHechos(), 3);
    pulsarCelda(d, diaDestino, comidaDestino);
    tecla(d, Qt::Key_V);
    QCOMPARE(itemsMostrados(d), pegados);
    QCOMPARE(totales(d), sumas);
    QCOMPARE(e.contar(QStringLiteral("dtemp")), pegados.size());
    QVERIFY(diasSegunColumna(e));
    // Kept for the redo, which has to bring back the same rows as the paste, with the same day
    // names and amounts, and not merely the same texts in the grid.
    const auto semanaPegada = temporal(e);

    tecla(d, Qt::Key_Z);
    QCOMPARE(itemsMostrados(d), antes);
    QCOMPARE(totales(d), sumasAntes);
    QCOMPARE(temporal(e), semanaAntes);
    tecla(d, Qt::Key_Y);
    QCOMPARE(itemsMostrados(d), pegados);
    QCOMPARE(totales(d), sumas);
    QCOMPARE(temporal(e), semanaPegada);
    // Nothing is left to redo: a second Ctrl+Y changes nothing.
    tecla(d, Qt::Key_Y);
    QCOMPARE(temporal(e), semanaPegada);

    // The week saved is the week shown.
    d->dnom->setText(QStringLiteral("PEGADA"));
    d->b_save->click();
    // The first diet saved in this Entorno has id 1. Saving after undo and redo must write the
    // week as it stands on the screen.
    QCOMPARE(itemsGuardados(e, 1), pegados);
}

// Every change since the opening is undone in turn, the items added too, down to the empty week
// it opened with; a new change leaves nothing to redo.
void TestDietas::cortarRepetirYDeshacerHastaElPrincipio()
{
    // Makes six changes, the three of semanaABC and a cut, a paste and a repeat, then goes back
    // through them one by one and checks the week at every step.
    Entorno e;
    Tf_diet* d = semanaABC(e);
    pulsarCelda(d, 1, 5);
    tecla(d, Qt::Key_X);
    // Cutting takes the item out of the week at once, before it is pasted anywhere, and counts as
    // a change of its own.
    QCOMPARE(itemsMostrados(d), (QStringList{"1/1 " + kA, "3/1 " + kC}));
    // Other programs are given the cut cell's text.
    QCOMPARE(QGuiApplication::clipboard()->text(), kB);
    pulsarCelda(d, 2, 5);
    tecla(d, Qt::Key_V);
    QCOMPARE(itemsMostrados(d), (QStringList{"1/1 " + kA, "3/1 " + kC, "2/5 " + kB}));

    // Monday's Desayuno in every day, in place of Wednesday's.
    pulsarCelda(d, 1, 1);
    // Repeating replaces what the other days had at this meal, so Wednesday's C is gone, and other
    // meals stay. Although it writes to several days it is a single change, undone by one Ctrl+Z.
    d->a_repetir->trigger();
    QStringList repetida;
    for (int dia = 1; dia <= 7; ++dia)
        repetida << QStringLiteral("%1/1 ").arg(dia) + kA;
    QCOMPARE(itemsMostrados(d), repetida + QStringList{"2/5 " + kB});
    // Tuesday has the repeated A with 10 and the B pasted at its fifth meal with 20.
    QCOMPARE(totales(d), (QStringList{"10,0", "30,0", "10,0", "10,0", "10,0", "10,0", "10,0"}));
    QVERIFY(diasSegunColumna(e));
    QCOMPARE(d->cambiosHechos(), 6);

    // The week after each Ctrl+Z, newest change first: without the repeat, without the paste,
    // without the cut, and then without C, B and A. The third step shows B back in the cell it was
    // cut from.
    const QList<QStringList> pasos = {{"1/1 " + kA, "3/1 " + kC, "2/5 " + kB},
                                      {"1/1 " + kA, "3/1 " + kC},
                                      {"1/1 " + kA, "3/1 " + kC, "1/5 " + kB},
                                      {"1/1 " + kA, "1/5 " + kB},
                                      {"1/1 " + kA},
                                      {}};
    for (const QStringList& paso : pasos) {
        tecla(d, Qt::Key_Z);
        QCOMPARE(itemsMostrados(d), paso);
    }
    QCOMPARE(e.contar(QStringLiteral("dtemp")), 0);
    // With the last change undone, the week is the one it opened with, so there is nothing to save
    // and nothing more to undo, while the six changes wait to be redone.
    QVERIFY(!d->cambiado());
    QVERIFY(!d->a_deshacer->isEnabled());
    QCOMPARE(d->cambiosDeshechos(), 6);
    // Ctrl+Shift+Z redoes as Ctrl+Y does.
    tecla(d, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(itemsMostrados(d), QStringList{"1/1 " + kA});
    QVERIFY(d->cambiado());
    // A new item after an undo starts a different course, so the five changes still waiting to be
    // redone are dropped.
    agregarEn(d, 7, 2, QStringLiteral("C"));
    QCOMPARE(d->cambiosDeshechos(), 0);
    QVERIFY(!d->a_rehacer->isEnabled());
    // After an item is added the focus is in the emptied recipe box: Ctrl+Z there undoes the
    // week, unless the box has typing of its own to undo.
    QCOMPARE(QApplication::focusWidget(), d->lst_rec);
    // The typed letters are undone first, by the box itself, and the week stays as it is. Only the
    // next Ctrl+Z, with the box empty again, takes away the item on Sunday.
    QTest::keyClicks(d->lst_rec, QStringLiteral("XY"));
    tecla(d, Qt::Key_Z);
    QCOMPARE(d->lst_rec->currentText(), QString());
    QCOMPARE(itemsMostrados(d), (QStringList{"1/1 " + kA, "7/2 " + kC}));
    tecla(d, Qt::Key_Z);
    QCOMPARE(itemsMostrados(d), QStringList{"1/1 " + kA});
}

// The second column is the middle of a CREATE TRIGGER statement and chooses which write fails. For
// the repeat it is only the row of the sixth day, so that other days can already have been written
// and have to be taken back.
void TestDietas::cambioFallidoNoSeDeshace_data()
{
    QTest::addColumn<QString>("paso");
    QTest::addColumn<QString>("disparador");
    QTest::newRow("pegar") << "pegar"
                           << "BEFORE INSERT ON dtemp";
    QTest::newRow("cortar") << "cortar"
                            << "BEFORE DELETE ON dtemp";
    QTest::newRow("repetir") << "repetir"
                             << "BEFORE INSERT ON dtemp WHEN NEW.col=6";
    // Undoing the last item added takes it away; redoing it places it again.
    QTest::newRow("deshacer") << "deshacer"
                              << "BEFORE DELETE ON dtemp";
    QTest::newRow("rehacer") << "rehacer"
                             << "BEFORE INSERT ON dtemp";
}

// A change the work table refuses reaches the error report and leaves the grid, the table and
// what can be undone and redone as they were; once the cause is gone the same step goes through.
void TestDietas::cambioFallidoNoSeDeshace()
{
    QFETCH(QString, paso);
    QFETCH(QString, disparador);
    Entorno e;
    Tf_diet* d = semanaABC(e);
    pulsarCelda(d, 1, 1);
    tecla(d, Qt::Key_C);
    // One undo leaves something to redo; without it Ctrl+Y would have no work to do and no write
    // to fail.
    if (paso == QLatin1String("rehacer"))
        tecla(d, Qt::Key_Z);
    // An empty cell, the target of the paste. The steps that cut or repeat click the cell with C
    // themselves.
    pulsarCelda(d, 2, 2);
    const QStringList mostrados = itemsMostrados(d);
    const auto semana = temporal(e);
    const int hechos = d->cambiosHechos();
    const int deshechos = d->cambiosDeshechos();
    // Kept as a function because the same step is done twice: once with the trigger in place and
    // once after it is dropped.
    const auto hacer = [&] {
        if (paso == QLatin1String("pegar"))
            tecla(d, Qt::Key_V);
        else if (paso == QLatin1String("cortar"))
            pulsarCelda(d, 3, 1), tecla(d, Qt::Key_X);
        else if (paso == QLatin1String("repetir"))
            pulsarCelda(d, 3, 1), tecla(d, Qt::Key_R);
        else if (paso == QLatin1String("deshacer"))
            tecla(d, Qt::Key_Z);
        else
            tecla(d, Qt::Key_Y);
    };
    // A temporary trigger belongs to the connection that makes it, so it touches only this test's
    // session. RAISE(ABORT) makes the write fail with the given text, which the error report must
    // then show.
    e.ejecutar(QStringLiteral("CREATE TEMP TRIGGER falla %1 BEGIN SELECT RAISE(ABORT,'disco "
                              "lleno'); END")
                   .arg(disparador));
    e.dialogos.limpiar();
    hacer();
    QCOMPARE(e.dialogos.errores.size(), 1);
    QVERIFY(e.dialogos.errores[0].contains(QStringLiteral("disco lleno")));
    QCOMPARE(itemsMostrados(d), mostrados);
    QCOMPARE(temporal(e), semana);
    // Both counts must be unchanged. A failed change left among those to undo would make a later
    // Ctrl+Z reverse something that never happened.
    QCOMPARE(d->cambiosHechos(), hechos);
    QCOMPARE(d->cambiosDeshechos(), deshechos);

    // The second attempt shows that the failure left the planner usable, with its transaction
    // closed and its history in order.
    e.ejecutar(QStringLiteral("DROP TRIGGER falla"));
    hacer();
    QVERIFY(itemsMostrados(d) != mostrados);
    QVERIFY(temporal(e) != semana);
    QVERIFY(d->cambiosHechos() != hechos);
}

// The grid's menu, as Shift+F10 opens it, offers every change of the week with its keys; what
// cannot be done yet is disabled.
void TestDietas::menuDeLaSemana()
{
    Entorno e;
    receta(e, QStringLiteral("A"), 10);
    Tf_diet* d = abrir();
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d));
    pulsarCelda(d, 1, 1);
    QCOMPARE(d->dieta->contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList opciones;
    // Writes each option with its keys and marks the disabled ones with (no). At this point
    // nothing was copied, added or undone, so pasting, undoing and redoing are off.
    for (const QAction* a : d->dieta->actions()) {
        if (!a->isSeparator())
            opciones << a->text() + QLatin1Char(' ') + a->shortcut().toString() +
                            (a->isEnabled() ? QString() : QStringLiteral(" (no)"));
    }
    QCOMPARE(opciones, (QStringList{"&Copiar Ctrl+C", "Cor&tar Ctrl+X", "&Pegar Ctrl+V (no)",
                                    "Elegir el &día entero Ctrl+Shift+D",
                                    "Elegir la &comida en toda la semana Ctrl+Shift+C",
                                    "&Repetir en todos los días Ctrl+R", "&Deshacer Ctrl+Z (no)",
                                    "R&ehacer Ctrl+Y (no)"}));

    QStringList enElMenu;
    // The open menu holds up the key press below until it is closed. The timer is therefore set
    // beforehand and fires inside the menu's own event loop, where it reads the options and closes
    // it.
    QTimer::singleShot(0, [&enElMenu] {
        if (auto* abierto = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* a : abierto->actions())
                if (!a->isSeparator())
                    enElMenu << a->text();
            abierto->close();
        }
    });
    // Shift+F10, as the menu key does.
    tecla(d, Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(enElMenu.size(), opciones.size());
    QCOMPARE(enElMenu.first(), QStringLiteral("&Copiar"));
    // The closed menu leaves no window active in the offscreen platform.
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d));

    // After one item and one copy, pasting and undoing become possible; redoing stays off because
    // nothing was undone.
    agregarEn(d, 1, 1, QStringLiteral("A"));
    pulsarCelda(d, 1, 1);
    tecla(d, Qt::Key_C);
    QVERIFY(d->a_pegar->isEnabled());
    QVERIFY(d->a_deshacer->isEnabled());
    QVERIFY(!d->a_rehacer->isEnabled());
}

// The week's directions and each day's note are saved with the diet, shown when it opens again,
// and count as a change to save.
void TestDietas::notasGuardadasConLaDieta()
{
    Entorno e;
    Tf_diet* d = abrir();
    d->dnom->setText(QStringLiteral("CON NOTAS"));
    d->indicaciones->setPlainText(QStringLiteral("Beber 2 litros de agua por día.\nSin sal."));
    // The note boxes count from 0 and the table from 1, so box 2 is stored as day 3. Day 0 in the
    // table holds the directions for the whole week.
    d->notasDia[2]->setText(QStringLiteral("Control de glucemia en ayunas."));
    d->b_save->click();
    QVERIFY(!d->isVisible());
    // Only the texts that were filled in get a row; the boxes left empty leave none.
    QCOMPARE(e.filas(QStringLiteral("SELECT id_die, dia, nota FROM die_notas ORDER BY dia")),
             (QList<QVariantList>{{1, 0, "Beber 2 litros de agua por día.\nSin sal."},
                                  {1, 3, "Control de glucemia en ayunas."}}));

    d = abrirGuardada(1, QStringLiteral("CON NOTAS"));
    QCOMPARE(d->indicaciones->toPlainText(),
             QStringLiteral("Beber 2 litros de agua por día.\nSin sal."));
    QCOMPARE(d->notasDia[2]->text(), QStringLiteral("Control de glucemia en ayunas."));
    QVERIFY(!d->hayCambios());
    d->notasDia[6]->setText(QStringLiteral("Salida: comer liviano."));
    // hayCambios() takes the notes into account, while cambiado() speaks only of the items of the
    // week. Closing and saving need the difference between the two.
    QVERIFY(d->hayCambios());
    QVERIFY(!d->cambiado());
    d->b_save->click();
    QCOMPARE(e.valor(QStringLiteral("SELECT nota FROM die_notas WHERE dia = 7")),
             QVariant(QStringLiteral("Salida: comer liviano.")));
    QCOMPARE(e.contar(QStringLiteral("die_notas")), 3);
}

// A saved week as a template: the list opens a new diet with its items and notes, saved under a
// name of its own; the saved diet stays as it was.
void TestDietas::nuevaDesdeUnaGuardada()
{
    Entorno e;
    const int id = dietaGuardada(
        e, QStringLiteral("MODELO"),
        {{1, 1, "Lunes", "SOPA (80,0)", 1, 80}, {3, 2, "Martes", "PAN (120,0)", 1, 120}});
    e.ejecutar(
        QStringLiteral("INSERT INTO die_notas(id_die,dia,nota) VALUES(%1,0,'Sin sal')").arg(id));
    // Remembers the items of the model, to show at the end that using it as a template did not
    // touch them.
    const auto modelo = detalle(e);
    f_dlst = new Tf_dlst(f_main);
    f_dlst->show();
    f_dlst->activar();
    Tf_diet* d = nullptr;
    // The planner opens from the list as a modal window, so the work inside it has to be done from
    // this hook while it is shown. Other dialogs also pass through here and are let go by the
    // cast.
    e.dialogos.alMostrar = [&](QDialog* v) {
        d = qobject_cast<Tf_diet*>(v);
        if (!d)
            return;
        QCOMPARE(d->windowTitle(), Tf_diet::kTituloNueva);
        // Id 0 says the week is not saved yet. Although it comes from a saved diet, it counts as a
        // change from the start, since closing it would lose it.
        QCOMPARE(d->id->text(), QStringLiteral("0"));
        QCOMPARE(d->dieta->celda(1, 1), QStringLiteral("\r\nSOPA (80,0)"));
        QCOMPARE(d->dieta->celda(2, 3), QStringLiteral("\r\nPAN (120,0)"));
        QCOMPARE(d->indicaciones->toPlainText(), QStringLiteral("Sin sal"));
        QVERIFY(d->hayCambios());
        d->dnom->setText(QStringLiteral("PACIENTE NUEVO"));
        d->b_save->click();
    };
    f_dlst->b_desde->click();
    // Shows that the hook really met the planner; without this its checks could have been skipped
    // unnoticed.
    QVERIFY(d);
    QCOMPARE(e.filas(QStringLiteral("SELECT id_die, dnom FROM dietas ORDER BY id_die")),
             (QList<QVariantList>{{id, "MODELO"}, {id + 1, "PACIENTE NUEVO"}}));
    QCOMPARE(itemsGuardados(e, id + 1), itemsGuardados(e, id));
    QCOMPARE(e.valor(QStringLiteral("SELECT nota FROM die_notas WHERE id_die=%1").arg(id + 1)),
             QVariant(QStringLiteral("Sin sal")));
    // The items are ordered by diet id and the new diet has the higher one, so the rows of the
    // model come first in the list.
    QCOMPARE(detalle(e).mid(0, modelo.size()), modelo);
    // The list shows the new diet.
    QCOMPARE(f_dlst->dcan->text(), QStringLiteral("2"));
}

// The titles take 72 pixels across and 30 down, and the rest is shared in whole pixels: (961 - 72)
// / 7 is 127 and (360 - 30) / 5 is 66. In the last row 76 / 7 and 54 / 5 both come down to 10.
void TestDietas::medidasDeLaRejilla_data()
{
    QTest::addColumn<QSize>("rejilla");
    QTest::addColumn<int>("anchoDia");
    QTest::addColumn<int>("altoComida");
    QTest::newRow("ventana de diseño") << QSize(961, 360) << 127 << 66;
    QTest::newRow("maximizada") << QSize(1500, 360) << 204 << 66;
    QTest::newRow("fracciones descartadas") << QSize(72 + 7 * 10 + 6, 30 + 5 * 10 + 4) << 10 << 10;
}

// Works on the calculation alone, without a window or a database.
void TestDietas::medidasDeLaRejilla()
{
    QFETCH(QSize, rejilla);
    QFETCH(int, anchoDia);
    QFETCH(int, altoComida);
    const MedidasSemana m = medidasSemana(rejilla);
    QCOMPARE(m.anchoDia, anchoDia);
    QCOMPARE(m.altoComida, altoComida);
}

void TestDietas::medidasAlAbrirYAlMaximizar()
{
    Entorno e;
    Tf_diet* d = abrir();
    RejillaSemana* g = d->dieta;
    QCOMPARE(g->size(), QSize(961, 360));
    QCOMPARE(g->anchoColumna(0), 72);
    QCOMPARE(g->altoFila(0), 30);
    for (int i = 1; i <= 7; ++i)
        QCOMPARE(g->anchoColumna(i), 127);
    for (int i = 1; i <= 5; ++i)
        QCOMPARE(g->altoFila(i), 66);

    // The new size does not set the columns by itself in this test: the state change sent by hand
    // stands for maximizing, and the planner shares out the space on receiving it. The height
    // gives (530 - 30) / 5 = 100.
    g->resize(1500, 530);
    QWindowStateChangeEvent cambio(Qt::WindowNoState);
    QCoreApplication::sendEvent(d, &cambio);
    QCOMPARE(g->anchoColumna(0), 72);
    QCOMPARE(g->anchoColumna(7), 204);
    QCOMPARE(g->altoFila(0), 30);
    QCOMPARE(g->altoFila(5), 100);
}

// Checks the order in which Tab visits the controls, that the boxes that only show results are not
// stops, and that the controls have a spoken name.
void TestDietas::ordenDeTeclado()
{
    Entorno e;
    Tf_diet* d = abrir();
    const QList<QWidget*> esperado = {d->dnom,    d->semana, d->comidas, d->lst_rec,
                                      d->lst_ali, d->can,    d->b_add,   d->dieta,
                                      d->b_save,  d->b_imp,  d->b_pdf,   d->b_compras};
    // Walk the tab chain from the name box; "Quitar" is skipped while disabled.
    QList<QWidget*> orden{d->dnom};
    // The chain is a ring that also goes through inner widgets, so only the controls expected are
    // noted. The limit on the size keeps the loop from running on if the ring never came back to
    // the name box.
    for (QWidget* w = d->dnom->nextInFocusChain(); w != d->dnom && orden.size() < 40;
         w = w->nextInFocusChain()) {
        const bool parada = (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
                            w->isVisibleTo(d) && esperado.contains(w);
        if (parada)
            orden << w;
    }
    QCOMPARE(orden, esperado);
    QVERIFY(!(d->kcal->focusPolicy() & Qt::TabFocus));
    QVERIFY(!(d->plu->focusPolicy() & Qt::TabFocus));
    QVERIFY(!(d->id->focusPolicy() & Qt::TabFocus));
    const QList<QPair<QWidget*, QString>> nombres = {{d->dnom, "Nombre / Descripción"},
                                                     {d->semana, "Días de la Semana"},
                                                     {d->comidas, "5 Comidas x Día"},
                                                     {d->lst_rec, "Seleccione una Receta"},
                                                     {d->lst_ali, "Seleccione un Alimento"},
                                                     {d->can, "Cant./Porc."},
                                                     {d->kcal, "Calorías"},
                                                     {d->psa, "Sabado"}};
    // A box has no text of its own that says what it is for, so a screen reader depends on these
    // names.
    for (const auto& [control, nombre] : nombres)
        QCOMPARE(control->accessibleName(), nombre);
}

// Both windows print the week through the preview; the list prints nothing while it is empty.
void TestDietas::imprimirMuestraLaSemana()
{
    // Starts with an empty list, where the print button must open no window, and then prints one
    // diet from both windows through the same preview.
    Entorno e;
    f_dlst = new Tf_dlst(f_main);
    f_dlst->activar();
    f_dlst->b_impClick();
    QVERIFY(e.dialogos.ventanas.isEmpty());

    e.ejecutar(QStringLiteral("INSERT INTO dietas(id_die,dnom,fec) VALUES(4,'INVIERNO',NULL)"));
    f_dlst->refrescarLista();
    Tf_diet* d = abrirGuardada(4, QStringLiteral("Invierno"));
    QStringList titulos;
    // The preview is a dialog, so its report is read while it is shown. Both titles have to be the
    // same, with the id and the name in capitals, although the planner was given the name in mixed
    // case.
    e.dialogos.alMostrar = [&](QDialog* v) {
        if (auto* vista = qobject_cast<Tf_preview*>(v))
            titulos << vista->informe().titulo;
    };
    for (QPushButton* b : {d->b_imp, f_dlst->b_imp})
        b->click();
    QCOMPARE(titulos, (QStringList{"Dieta 4 - INVIERNO", "Dieta 4 - INVIERNO"}));
    QVERIFY(e.dialogos.mensajes.isEmpty());
    QVERIFY(d->isVisible());
}

void TestDietas::guardarNuevaSemanaVacia()
{
    // Goes in through the main window's menu action instead of the helpers, so the title and the
    // status text are those a user sees. A week without items is a valid diet.
    Entorno e;
    bool abierta = false;
    e.dialogos.alMostrar = [&](QDialog* v) {
        auto* d = qobject_cast<Tf_diet*>(v);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Creando Nueva Dieta"));
        QCOMPARE(f_main->textoEstado(), QStringLiteral("Dieta Cargada"));
        // The blanks at both ends and the small letters are there to be put right: the stored name
        // is trimmed and in capitals.
        d->dnom->setText(QStringLiteral("  dieta de invierno "));
        d->b_saveClick();
        abierta = d->isVisible();
    };
    f_main->m_nvadieClick();
    QVERIFY(!abierta);
    QCOMPARE(e.filas(QStringLiteral("SELECT id_die,dnom,fec FROM dietas")),
             (QList<QVariantList>{{1, QStringLiteral("DIETA DE INVIERNO"), kFecha}}));
    QCOMPARE(e.contar(QStringLiteral("die_detalle")), 0);
    QCOMPARE(e.dialogos.textos(), QStringList{QStringLiteral("Dieta Guardada Correctamente!")});
}

void TestDietas::guardarNuevaConItemsBajoSuId()
{
    Entorno e;
    receta(e, QStringLiteral("ARROZ"), 150);
    receta(e, QStringLiteral("POLLO"), 250.5);
    // A diet is made and deleted to move the id on. The new one must get the next id and not the
    // freed one, and its items must carry that real id.
    const int otra = dietaGuardada(e, QStringLiteral("OTRA"), {{1, 1, "Lunes", "X (1,0)", 1, 1}});
    e.ejecutar(QStringLiteral("DELETE FROM dietas WHERE id_die=") + QString::number(otra));
    e.ejecutar(QStringLiteral("DELETE FROM die_detalle"));
    Tf_diet* d = abrir();
    // Items are added out of order, Sunday first. The expected list is sorted by meal and day, and
    // the two items of one cell keep the order in which they went in.
    agregarEn(d, 7, 5, QStringLiteral("POLLO"));
    agregarEn(d, 1, 2, QStringLiteral("ARROZ"));
    agregarEn(d, 1, 2, QStringLiteral("POLLO"));
    d->dnom->setText(QStringLiteral("semana"));
    d->b_saveClick();
    const int nueva = e.valor(QStringLiteral("SELECT id_die FROM dietas")).toInt();
    QCOMPARE(nueva, otra + 1);
    QCOMPARE(detalle(e), (QList<QVariantList>{
                             {nueva, 2, 1, "Lunes", "ARROZ 1 porción (150,0)", 1.0, 150.0},
                             {nueva, 2, 1, "Lunes", "POLLO 1 porción (250,5)", 1.0, 250.5},
                             {nueva, 5, 7, "Domingo", "POLLO 1 porción (250,5)", 1.0, 250.5}}));
    QVERIFY(!d->isVisible());
    QCOMPARE(f_main->textoEstado(), QStringLiteral("Pantalla Principal"));
}

// The name is checked before anything is written, so neither table gains a row, and the window
// stays open with the week in it. The second half shows that a name is trimmed before it is judged
// empty.
void TestDietas::guardarSinNombre()
{
    Entorno e;
    receta(e, QStringLiteral("ARROZ"), 150);
    Tf_diet* d = abrir();
    agregarEn(d, 1, 1, QStringLiteral("ARROZ"));
    d->b_saveClick();
    QCOMPARE(e.dialogos.ultimo(), QStringLiteral("Debe indicar un NOMBRE para la Dieta!"));
    QCOMPARE(e.contar(QStringLiteral("dietas")), 0);
    QCOMPARE(e.contar(QStringLiteral("die_detalle")), 0);
    QVERIFY(d->isVisible());
    // Blanks and line breaks alone are no name either.
    e.dialogos.limpiar();
    d->dnom->setText(QStringLiteral("  \n\t "));
    d->b_saveClick();
    QCOMPARE(e.dialogos.textos(), QStringList{"Debe indicar un NOMBRE para la Dieta!"});
    QCOMPARE(e.contar(QStringLiteral("dietas")), 0);
    QVERIFY(d->isVisible());
}

void TestDietas::nombreLargoConComillasYAcentos()
{
    Entorno e;
    // Quotes, SQL words, wildcards and accented letters together: the name must be stored as plain
    // text, whatever it contains.
    QString nombre = QStringLiteral("dieta 'de' \"Ana\" 100% _sin_ sal; DROP TABLE dietas; -- "
                                    "piña, té y café ");
    while (nombre.size() < 150)
        nombre += QStringLiteral("x%'");
    nombre = nombre.left(150);
    Tf_diet* d = abrir();
    // The box takes 150 characters. The text up to there is kept and the added word is cut off.
    d->dnom->setText(nombre + QStringLiteral("recortado"));
    QCOMPARE(d->dnom->text(), nombre);
    d->b_saveClick();
    const QString guardado = e.valor(QStringLiteral("SELECT dnom FROM dietas")).toString();
    // The expected name is built with the program's own functions, so the next check compares the
    // start with a literal text and does not depend on them.
    QCOMPARE(guardado, texto::mayusculas(texto::recortar(nombre)));
    QVERIFY(guardado.startsWith(QStringLiteral("DIETA 'DE' \"ANA\" 100% _SIN_ SAL; DROP TABLE "
                                               "DIETAS; -- PIÑA, TÉ Y CAFÉ ")));
    QCOMPARE(e.contar(QStringLiteral("dietas")), 1);
}

void TestDietas::guardarDietaGuardada_data()
{
    QTest::addColumn<bool>("cambiar");
    QTest::newRow("sin cambios") << false;
    QTest::newRow("con un item agregado") << true;
}

// Saves a diet that was already stored, once with only the name changed and once with an item
// added too. In both cases the id stays, and the name and the date are renewed.
void TestDietas::guardarDietaGuardada()
{
    QFETCH(bool, cambiar);
    Entorno e;
    receta(e, QStringLiteral("FLAN"), 90);
    const QList<Item> items = {{3, 2, "Martes", "SOPA (80,0)", 1, 80},
                               {1, 1, "Lunes", "PAN (120,0)", 2, 120}};
    const int id = dietaGuardada(e, QStringLiteral("VERANO"), items);
    const int otra = dietaGuardada(e, QStringLiteral("OTRA"), {{1, 1, "Lunes", "PAN (1,0)", 1, 1}});
    // The rowid is included so that rows deleted and written again would show as different.
    // Without a change in the week the items must not be rewritten.
    const auto antes = e.filas(QStringLiteral("SELECT rowid,* FROM die_detalle"));
    f_dlst = new Tf_dlst(f_main);
    f_dlst->show();
    f_dlst->activar();

    Tf_diet* d = abrirGuardada(id, QStringLiteral("VERANO"));
    QVERIFY(!d->cambiado());
    if (cambiar)
        agregarEn(d, 4, 4, QStringLiteral("FLAN"));
    d->dnom->setText(QStringLiteral("otoño fresco"));
    e.dialogos.limpiar();
    d->b_saveClick();

    QCOMPARE(
        e.filas(QStringLiteral("SELECT dnom,fec FROM dietas WHERE id_die=") + QString::number(id)),
        (QList<QVariantList>{{QStringLiteral("OTOÑO FRESCO"), kFecha}}));
    if (cambiar) {
        QCOMPARE(e.dialogos.textos(),
                 QStringList{QStringLiteral("Dieta Modificada Correctamente!")});
        // The items of the other diet are in the expected list as well, to show that saving
        // replaces only the rows of its own diet.
        QCOMPARE(detalle(e),
                 (QList<QVariantList>{{id, 1, 1, "Lunes", "PAN (120,0)", 2.0, 120.0},
                                      {id, 3, 2, "Martes", "SOPA (80,0)", 1.0, 80.0},
                                      {id, 4, 4, "Jueves", "FLAN 1 porción (90,0)", 1.0, 90.0},
                                      {otra, 1, 1, "Lunes", "PAN (1,0)", 1.0, 1.0}}));
    } else {
        // With the same week the user is told first that the contents were not changed and then
        // that the diet was saved, in this order.
        QCOMPARE(e.dialogos.textos(),
                 (QStringList{QStringLiteral("No se modificó el contenido/detalle de la dieta."),
                              QStringLiteral("Dieta Modificada Correctamente!")}));
        QCOMPARE(e.filas(QStringLiteral("SELECT rowid,* FROM die_detalle")), antes);
    }
    QVERIFY(!d->isVisible());
    // The list behind shows the new name at once.
    QCOMPARE(f_dlst->lista->modelo()->texto(0, 1), QStringLiteral("OTOÑO FRESCO"));
}

void TestDietas::reabrirDietaGuardada()
{
    Entorno e;
    // The items are given out of order, with two in one cell and one whose day name, Otro, does
    // not match its column 3.
    const int id = dietaGuardada(e, QStringLiteral("LIVIANA"),
                                 {{1, 1, "Lunes", "A (100,3)", 1, 100.25},
                                  {5, 7, "Domingo", "C (1.234,6)", 1, 1234.56},
                                  {1, 1, "Lunes", "B (200,0)", 2, 200},
                                  {2, 3, "Otro", "D (5,0)", 1, 5}});
    bool revisado = false;
    // Called for the list and, while that is still open, for the planner that the list opens. The
    // first call presses the list's button and returns; the checks run in the second.
    e.dialogos.alMostrar = [&](QDialog* v) {
        if (qobject_cast<Tf_dlst*>(v)) {
            f_dlst->b_loadClick();
            return;
        }
        auto* d = qobject_cast<Tf_diet*>(v);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Viendo Dieta Guardada"));
        QCOMPARE(d->id->asInteger(), id);
        QCOMPARE(d->dnom->text(), QStringLiteral("LIVIANA"));
        QCOMPARE(d->dieta->celda(1, 1), QStringLiteral("\r\nA (100,3)\r\nB (200,0)"));
        QCOMPARE(d->dieta->celda(7, 5), QStringLiteral("\r\nC (1.234,6)"));
        QCOMPARE(d->dieta->celda(3, 2), QStringLiteral("\r\nD (5,0)"));
        // Monday is 100.25 + 200 = 300.25, shown as 300,2 with the half to the even digit. The
        // item D is visible in Wednesday's column but counts in no total, because totals go by the
        // day name and Otro is none of the seven.
        QCOMPARE(totales(d), (QStringList{"300,2", "0,0", "0,0", "0,0", "0,0", "0,0", "1.234,6"}));
        QCOMPARE(e.contar(QStringLiteral("dtemp")), 4);
        QVERIFY(!d->cambiado());
        // A later activation (back from a message or window) keeps the week as it is.
        d->activar();
        QCOMPARE(e.contar(QStringLiteral("dtemp")), 4);
        QCOMPARE(d->dieta->celda(1, 1), QStringLiteral("\r\nA (100,3)\r\nB (200,0)"));
        revisado = true;
    };
    f_main->m_lstdieClick();
    QVERIFY(revisado);
    // The list and the planner, and no further window.
    QCOMPARE(e.dialogos.ventanas.size(), 2);
    QCOMPARE(e.contar(QStringLiteral("die_detalle")), 4);
}

void TestDietas::listaVaciaYOrden()
{
    Entorno e;
    f_dlst = new Tf_dlst(f_main);
    f_dlst->show();
    f_dlst->activar();
    QCOMPARE(f_dlst->dcan->text(), QStringLiteral("0"));
    QCOMPARE(f_main->textoEstado(), QStringLiteral("Lista de Dietas cargadas"));
    // With no diet in the list there is nothing to open or delete, so neither button may open a
    // window or ask a question.
    f_dlst->b_loadClick();
    f_dlst->b_delClick();
    QVERIFY(e.dialogos.ventanas.isEmpty());
    QVERIFY(e.dialogos.preguntas.isEmpty());

    dietaGuardada(e, QStringLiteral("VERANO"), {});
    dietaGuardada(e, QStringLiteral("INVIERNO"), {});
    dietaGuardada(e, QStringLiteral("VERANO"), {});
    f_dlst->activar();
    QCOMPARE(f_dlst->dcan->text(), QStringLiteral("3"));
    const ModeloQuery* m = f_dlst->lista->modelo();
    // The list is ordered by name, not by id: INVIERNO was saved second and comes first. Equal
    // names are both listed.
    QCOMPARE((QStringList{m->texto(0, 1), m->texto(1, 1), m->texto(2, 1)}),
             (QStringList{"INVIERNO", "VERANO", "VERANO"}));
    QCOMPARE(m->texto(0, 0), QStringLiteral("2"));
}

// Deletes the second diet of two after a first answer of No, then the last one left. The items of
// a diet go with it, and those of the other stay.
void TestDietas::eliminarDietaConSusItems()
{
    Entorno e;
    const int a = dietaGuardada(e, QStringLiteral("A"), {{1, 1, "Lunes", "SOPA (1,0)", 1, 1}});
    const int b =
        dietaGuardada(e, QStringLiteral("B"),
                      {{1, 1, "Lunes", "SOPA (1,0)", 1, 1}, {2, 2, "Martes", "PAN (2,0)", 1, 2}});
    f_dlst = new Tf_dlst(f_main);
    f_dlst->show();
    f_dlst->activar();
    // Moves to the diet by its id, so the question and the deletion are about a known row rather
    // than the one the list starts on.
    f_dlst->qlista->locate(QStringLiteral("id_die"), b);

    e.dialogos.respuestas = {false};
    f_dlst->b_delClick();
    QCOMPARE(e.dialogos.preguntas.size(), 1);
    QCOMPARE(e.dialogos.preguntas[0].titulo, QStringLiteral("ATENCION!!"));
    QCOMPARE(e.dialogos.preguntas[0].texto,
             QStringLiteral("Está seguro que desea ELIMINAR esta DIETA?\r- B"));
    // After No, both diets and their three items are still there.
    QCOMPARE(e.contar(QStringLiteral("dietas")), 2);
    QCOMPARE(e.contar(QStringLiteral("die_detalle")), 3);

    e.dialogos.respuestas = {true};
    f_dlst->b_delClick();
    QCOMPARE(e.filas(QStringLiteral("SELECT id_die FROM dietas")), (QList<QVariantList>{{a}}));
    QCOMPARE(detalle(e), (QList<QVariantList>{{a, 1, 1, "Lunes", "SOPA (1,0)", 1.0, 1.0}}));
    QCOMPARE(f_dlst->dcan->text(), QStringLiteral("1"));

    e.dialogos.respuestas = {true};
    f_dlst->b_delClick();
    QCOMPARE(f_dlst->dcan->text(), QStringLiteral("0"));
    QCOMPARE(e.contar(QStringLiteral("die_detalle")), 0);
}

void TestDietas::guardadoFallidoNoDejaNada_data()
{
    QTest::addColumn<bool>("nueva");
    QTest::newRow("dieta nueva") << true;
    QTest::newRow("dieta guardada y cambiada") << false;
}

// Makes a save fail halfway and checks that nothing of it remains: the saved diets, the week in
// the work table and the window are as before. A new diet and a saved one take different paths, so
// both are tried.
void TestDietas::guardadoFallidoNoDejaNada()
{
    QFETCH(bool, nueva);
    Entorno e;
    receta(e, QStringLiteral("FLAN"), 90);
    const int id = dietaGuardada(e, QStringLiteral("VERANO"), {{1, 1, "Lunes", "PAN (1,0)", 1, 1}});
    Tf_diet* d = nueva ? abrir() : abrirGuardada(id, QStringLiteral("VERANO"));
    // The two items are in the second and the third meal. The trigger below refuses only the
    // third, so the save is already under way when it fails.
    agregarEn(d, 2, 2, QStringLiteral("FLAN"));
    agregarEn(d, 2, 3, QStringLiteral("FLAN"));
    d->dnom->setText(QStringLiteral("cambiada"));
    const auto dietas = e.filas(QStringLiteral("SELECT * FROM dietas"));
    const auto items = e.filas(QStringLiteral("SELECT rowid,* FROM die_detalle"));
    const auto semana = temporal(e);
    const QString celda = d->dieta->celda(2, 2);
    // The second item written fails, after the diet row and the first item went in.
    e.ejecutar(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON die_detalle "
                              "WHEN NEW.fil=3 BEGIN SELECT RAISE(ABORT,'disco lleno'); END"));
    e.dialogos.limpiar();
    // A click on the real button, so that the error takes the same way to the error report as with
    // a user.
    d->b_save->click();

    QCOMPARE(e.dialogos.errores.size(), 1);
    QVERIFY(e.dialogos.errores[0].contains(QStringLiteral("disco lleno")));
    QVERIFY(e.dialogos.mensajes.isEmpty());
    QCOMPARE(e.filas(QStringLiteral("SELECT * FROM dietas")), dietas);
    QCOMPARE(e.filas(QStringLiteral("SELECT rowid,* FROM die_detalle")), items);
    QCOMPARE(temporal(e), semana);
    QVERIFY(d->isVisible());
    QCOMPARE(d->dieta->celda(2, 2), celda);
    QCOMPARE(d->pma->text(), QStringLiteral("180,0"));

    // Once the cause is gone the same window saves the week.
    e.ejecutar(QStringLiteral("DROP TRIGGER falla"));
    d->b_save->click();
    // Three rows in both cases: the PAN of the stored diet and the two FLAN, under the same diet
    // or under a new one.
    QCOMPARE(e.contar(QStringLiteral("die_detalle")), 3);
    QVERIFY(!d->isVisible());
}

// The trigger refuses the deletion of the items. The diet's row must then stay as well, or its
// items would be left without a diet.
void TestDietas::eliminacionFallidaNoDejaNada()
{
    Entorno e;
    dietaGuardada(e, QStringLiteral("A"), {{1, 1, "Lunes", "SOPA (1,0)", 1, 1}});
    f_dlst = new Tf_dlst(f_main);
    f_dlst->show();
    f_dlst->activar();
    e.ejecutar(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE DELETE ON die_detalle "
                              "BEGIN SELECT RAISE(ABORT,'bloqueada'); END"));
    e.dialogos.respuestas = {true};
    f_dlst->b_del->click();
    QCOMPARE(e.dialogos.errores.size(), 1);
    QCOMPARE(e.contar(QStringLiteral("dietas")), 1);
    QCOMPARE(e.contar(QStringLiteral("die_detalle")), 1);
}

// The trigger lets the first row into the work table and refuses the second. The load has to take
// back the first one too, since half a week on the screen could be saved over the whole one.
void TestDietas::cargaFallidaNoDejaNada()
{
    Entorno e;
    const int id =
        dietaGuardada(e, QStringLiteral("A"),
                      {{1, 1, "Lunes", "SOPA (1,0)", 1, 1}, {2, 1, "Lunes", "PAN (2,0)", 1, 2}});
    e.ejecutar(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON dtemp "
                              "WHEN (SELECT COUNT(*) FROM dtemp) >= 1 "
                              "BEGIN SELECT RAISE(ABORT,'sin espacio'); END"));
    Tf_diet* d = abrirGuardada(id, QStringLiteral("A"));
    QCOMPARE(e.dialogos.errores.size(), 1);
    QCOMPARE(e.contar(QStringLiteral("dtemp")), 0);
    QCOMPARE(d->dieta->celda(1, 1), QString());
}

void TestDietas::fallaAlAbrirNoArrastraSemanaAnterior_data()
{
    QTest::addColumn<bool>("guardada");
    QTest::newRow("dieta nueva") << false;
    QTest::newRow("dieta guardada") << true;
}

// Follows an opening that cannot empty the work table of an earlier week. The leftover rows must
// never be shown, nor saved under the diet that is being opened.
void TestDietas::fallaAlAbrirNoArrastraSemanaAnterior()
{
    QFETCH(bool, guardada);
    Entorno e;
    receta(e, QStringLiteral("FLAN"), 90);
    const int id = dietaGuardada(e, QStringLiteral("B"), {{3, 2, "Martes", "SOPA (80,0)", 1, 80}});
    // A week an earlier opening left unsaved in the work table, which cannot be emptied now.
    e.ejecutar(
        QStringLiteral("INSERT INTO dtemp(fil,col,dia,comida,can,kcal) VALUES"
                       "(1,1,'Lunes','PAN (120,0)',1,120),(4,5,'Viernes','PAN (120,0)',1,120)"));
    e.ejecutar(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE DELETE ON dtemp "
                              "BEGIN SELECT RAISE(ABORT,'base de datos bloqueada'); END"));
    Tf_diet* d = guardada ? abrirGuardada(id, QStringLiteral("B")) : abrir();
    // One error for the opening. The attempt to add and the attempt to save below bring one more
    // each, which makes the three counted further down.
    QCOMPARE(e.dialogos.errores.size(), 1);
    QCOMPARE(itemsMostrados(d), QStringList());
    QCOMPARE(totales(d), (QStringList{"0,0", "0,0", "0,0", "0,0", "0,0", "0,0", "0,0"}));

    // While the work table is not this opening's week, nothing is added or saved.
    agregarEn(d, 1, 3, QStringLiteral("FLAN"));
    d->dnom->setText(QStringLiteral("b"));
    d->b_save->click();
    QCOMPARE(e.dialogos.errores.size(), 3);
    QCOMPARE(itemsMostrados(d), QStringList());
    QCOMPARE(e.contar(QStringLiteral("dietas")), 1);
    // The stored diet still has its own item: a save at this point would have replaced it with the
    // rows of the leftover week.
    QCOMPARE(itemsGuardados(e, id), QStringList{QStringLiteral("2/3 SOPA (80,0)")});
    QVERIFY(d->isVisible());

    // Once it can be emptied, the week saved is the week shown, and nothing of the earlier one.
    e.ejecutar(QStringLiteral("DROP TRIGGER falla"));
    // This addition first empties the work table and loads the diet, as the opening should have
    // done, and then adds the item. That is why the stored SOPA appears beside the new FLAN.
    agregarEn(d, 1, 3, QStringLiteral("FLAN"));
    const QStringList mostrados = itemsMostrados(d);
    QCOMPARE(mostrados, guardada ? (QStringList{"1/3 FLAN 1 porción (90,0)", "2/3 SOPA (80,0)"})
                                 : (QStringList{"1/3 FLAN 1 porción (90,0)"}));
    d->b_save->click();
    QVERIFY(!d->isVisible());
    const int guardadaId = e.valor(QStringLiteral("SELECT MAX(id_die) FROM dietas")).toInt();
    // A saved diet keeps its id; a new one gets the next.
    QCOMPARE(guardadaId, guardada ? id : id + 1);
    QCOMPARE(itemsGuardados(e, guardadaId), mostrados);
}

void TestDietas::fallaAlAgregarOQuitar_data()
{
    QTest::addColumn<bool>("agregar");
    QTest::newRow("agregar") << true;
    QTest::newRow("quitar") << false;
}

// Tries one addition and one removal that the database refuses, checks that the planner stands as
// before, and repeats the same step once the trigger is gone.
void TestDietas::fallaAlAgregarOQuitar()
{
    QFETCH(bool, agregar);
    Entorno e;
    receta(e, QStringLiteral("FLAN"), 90);
    const int id = dietaGuardada(
        e, QStringLiteral("B"),
        {{1, 1, "Lunes", "SOPA (80,0)", 1, 80}, {3, 2, "Martes", "PAN (120,0)", 1, 120}});
    Tf_diet* d = abrirGuardada(id, QStringLiteral("B"));
    // The removal selects the cell first, because the button acts on the selected cell. The step
    // is a function so that both attempts are the same.
    const auto paso = [&] {
        if (agregar) {
            agregarEn(d, 1, 1, QStringLiteral("FLAN"));
        } else {
            pulsarCelda(d, 1, 1);
            d->b_del->click();
        }
    };
    const QStringList mostrados = itemsMostrados(d);
    const QStringList sumas = totales(d);
    const auto semana = temporal(e);
    e.ejecutar(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE %1 ON dtemp "
                              "BEGIN SELECT RAISE(ABORT,'disco lleno'); END")
                   .arg(agregar ? QStringLiteral("INSERT") : QStringLiteral("DELETE")));
    e.dialogos.limpiar();
    paso();

    QCOMPARE(e.dialogos.errores.size(), 1);
    QVERIFY(e.dialogos.errores[0].contains(QStringLiteral("disco lleno")));
    // The removal normally ends with a message that it was done; after a failure no such message
    // may appear.
    QVERIFY(e.dialogos.mensajes.isEmpty());
    QCOMPARE(itemsMostrados(d), mostrados);
    QCOMPARE(totales(d), sumas);
    QCOMPARE(temporal(e), semana);
    // A refused change is not a change: the planner must not offer to save a week that is still
    // the stored one.
    QVERIFY(!d->cambiado());
    // What was chosen stays, to be added again.
    if (agregar)
        QCOMPARE(d->lst_rec->currentText(), QStringLiteral("FLAN"));

    e.ejecutar(QStringLiteral("DROP TRIGGER falla"));
    paso();
    QVERIFY(itemsMostrados(d) != mostrados);
    QVERIFY(d->cambiado());
    d->b_save->click();
    QVERIFY(!d->isVisible());
    QCOMPARE(itemsGuardados(e, id), itemsMostrados(d));
}

// The second column says whether closing must ask. A name changed and put back counts as no
// change, since the text is compared with the stored one and not merely marked as touched.
void TestDietas::cambiosSinGuardar_data()
{
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<bool>("cambios");
    QTest::newRow("ninguno") << "ninguno" << false;
    QTest::newRow("item agregado") << "agregar" << true;
    QTest::newRow("celda quitada") << "quitar" << true;
    QTest::newRow("nombre editado") << "nombre" << true;
    QTest::newRow("nombre vuelto a como estaba") << "nombre y vuelta" << false;
}

void TestDietas::cambiosSinGuardar()
{
    QFETCH(QString, cambio);
    QFETCH(bool, cambios);
    Entorno e;
    receta(e, QStringLiteral("FLAN"), 90);
    receta(e, QStringLiteral("FIDEOS"), 300);
    const int id = dietaGuardada(e, QStringLiteral("B"), {{1, 1, "Lunes", "SOPA (80,0)", 1, 80}});
    Tf_diet* d = abrirGuardada(id, QStringLiteral("B"));
    QVERIFY(!d->hayCambios());
    if (cambio == QStringLiteral("agregar")) {
        agregarEn(d, 2, 2, QStringLiteral("FLAN"));
    } else if (cambio == QStringLiteral("quitar")) {
        pulsarCelda(d, 1, 1);
        d->b_del->click();
    } else if (cambio.startsWith(QStringLiteral("nombre"))) {
        d->dnom->setText(QStringLiteral("B DE VERANO"));
        if (cambio.endsWith(QStringLiteral("vuelta")))
            d->dnom->setText(QStringLiteral("B"));
    }
    QCOMPARE(d->hayCambios(), cambios);

    // A name typed into the recipe lookup opens its list; the first Esc closes the list, the
    // second reaches the window.
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d));
    d->lst_rec->setFocus();
    // Typing one letter opens the list of matching recipes, which takes Esc for itself while it is
    // open. Its opening may take a moment, so the next line waits for it.
    QTest::keyClicks(d->lst_rec, QStringLiteral("F"));
    QAbstractItemView* lista = d->lst_rec->completer()->popup();
    QTRY_VERIFY(lista->isVisible());
    QTest::keyClick(lista, Qt::Key_Escape);
    QVERIFY(!lista->isVisible());
    e.dialogos.limpiar();
    QTest::keyClick(d->lst_rec, Qt::Key_Escape);
    // Without changes the second Esc closes the window at once. With changes it asks one question
    // and the window stays.
    QCOMPARE(d->isVisible(), cambios);
    QCOMPARE(e.dialogos.preguntas.size(), cambios ? 1 : 0);
    if (!cambios)
        return;
    e.dialogos.preguntas.clear();

    // The close box asks before the week is lost; No keeps it.
    e.dialogos.respuestas = {false};
    // close() returns false when the window refuses to close, which is what answering No must lead
    // to.
    QVERIFY(!d->close());
    QCOMPARE(e.dialogos.preguntas.size(), 1);
    QCOMPARE(e.dialogos.preguntas[0].texto,
             QStringLiteral("Hay cambios sin guardar.\r¿Descartar los cambios?"));
    QVERIFY(d->isVisible());
    e.dialogos.respuestas = {true};
    QVERIFY(d->close());
    QVERIFY(!d->isVisible());
    // Discarding leaves the stored diet as it was, both its item and its name.
    QCOMPARE(itemsGuardados(e, id), QStringList{QStringLiteral("1/1 SOPA (80,0)")});
    QCOMPARE(e.valor(QStringLiteral("SELECT dnom FROM dietas")).toString(), QStringLiteral("B"));
}

void TestDietas::alimentoDesconocidoRechazado()
{
    Entorno e;
    e.alimento(QStringLiteral("YOGUR NATURAL"), 125, 76);
    Tf_diet* d = abrir();
    d->semana->setCurrentIndex(2);
    // The beginning of an existing name. A food must be named in full, so this carries no energy
    // and may not be taken for YOGUR NATURAL.
    elegirAlimento(d, QStringLiteral("YOGUR"));
    QCOMPARE(d->kcal->value(), 0.0);
    e.dialogos.limpiar();
    d->b_add->click();

    QCOMPARE(e.dialogos.mensajes.size(), 1);
    QCOMPARE(e.dialogos.mensajes[0].icono, ui::Icono::Aviso);
    QCOMPARE(e.dialogos.mensajes[0].texto,
             QStringLiteral("El Alimento \"YOGUR\" no existe.\r"
                            "Seleccione un Alimento de la lista para Agregar."));
    QCOMPARE(itemsMostrados(d), QStringList());
    QCOMPARE(d->pmi->text(), QStringLiteral("0,0"));
    QCOMPARE(e.contar(QStringLiteral("dtemp")), 0);
    QVERIFY(!d->hayCambios());
    // The typed name stays, to be corrected; the meal does not move on.
    QCOMPARE(d->lst_ali->currentText(), QStringLiteral("YOGUR"));
    QCOMPARE(d->comidas->currentIndex(), 0);

    elegirAlimento(d, QStringLiteral("YOGUR NATURAL"));
    d->b_add->click();
    // The complete name is accepted with the form still on Wednesday's first meal, the place where
    // the refused name left it.
    QCOMPARE(itemsMostrados(d), QStringList{QStringLiteral("3/1 YOGUR NATURAL 1 x 125 g (76,0)")});
}

// A negative number in the second column marks a text that must be refused. The limits themselves,
// 0 and 100, are accepted by the box.
void TestDietas::porcionesDentroDeRango_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("porciones");
    QTest::newRow("negativas") << "-1" << -1.0;
    QTest::newRow("cero") << "0" << 0.0;
    QTest::newRow("el maximo") << "100" << 100.0;
    QTest::newRow("sobre el maximo") << "100,1" << -1.0;
    QTest::newRow("mas de lo que cabe en 64 bits") << "99999999999999999999" << -1.0;
}

void TestDietas::porcionesDentroDeRango()
{
    QFETCH(QString, texto);
    QFETCH(double, porciones);
    const bool aceptadas = porciones >= 0;
    Entorno e;
    receta(e, QStringLiteral("SOPA"), 80);
    Tf_diet* d = abrir();
    elegirReceta(d, QStringLiteral("SOPA"));
    e.dialogos.limpiar();
    d->can->setText(texto);
    // The box refuses on leaving it and gives its message there, naming the highest value allowed.
    QCOMPARE(d->can->leave(), aceptadas);
    if (!aceptadas) {
        QCOMPARE(e.dialogos.mensajes.size(), 1);
        QVERIFY(e.dialogos.ultimo().contains(QStringLiteral("fuera de lo permitido")));
        QVERIFY(e.dialogos.ultimo().contains(QStringLiteral("100,00")));
        // The typed text stays to be corrected; the portions keep their last good value.
        QCOMPARE(d->can->text(), texto);
    }
    d->canEditingDone();
    d->b_add->click();
    if (!aceptadas) {
        // Nothing goes in under a figure the user was told is refused.
        QCOMPARE(e.contar(QStringLiteral("dtemp")), 0);
        // The button gives the refusal again, now with the name of the box in front, since the
        // user may no longer be looking at it.
        QVERIFY(e.dialogos.ultimo().startsWith(QStringLiteral("Cant./Porc.: ") + texto));
        return;
    }
    // For 0 the planner adds no row, as nadaDeUnAlimentoORecetaRechazado checks, and reading the
    // empty list gives 0 for both figures.
    QCOMPARE(temporal(e).value(0).value(4).toDouble(), porciones);
    QCOMPARE(temporal(e).value(0).value(5).toDouble(), porciones * 80);
}

// A height of 0 leaves the rows as they open. With 150 the five meals need 750 pixels, far more
// than the grid has, so the cells must scroll.
void TestDietas::titulosFijosAlPulsarCeldaBaja_data()
{
    QTest::addColumn<int>("altoComidas");
    QTest::newRow("medidas al abrir") << 0;
    QTest::newRow("filas agrandadas por el usuario") << 150;
}

// The grid as the user sees it: the title row whole across the top of every day, and the title
// column whole down the left side.
void titulosEnSuSitio(RejillaSemana* g)
{
    // Looks at the pixels of the grid as drawn, because the texts would still be right if the
    // titles were scrolled away or painted over.
    const QImage imagen = g->grab().toImage();
    const QColor titulo(0xC6, 0xE2, 0xF2);
    for (int dia = 1; dia <= 7; ++dia) {
        // The samples are taken 3 pixels inside the edge of each day, near the top and near the
        // bottom of the title row.
        const int x = kAnchoTitulos + g->horizontalHeader()->sectionViewportPosition(dia - 1) + 3;
        for (int y : {0, kAltoTitulos - 3})
            QCOMPARE(imagen.pixelColor(x, y), titulo);
    }
    // Low in the column, below the labels, which stand at the top of their rows.
    for (int x : {0, kAnchoTitulos - 3})
        QCOMPARE(imagen.pixelColor(x, g->height() - 3), titulo);
    QCOMPARE(g->celda(7, 0), QStringLiteral("DOMINGO"));
    QCOMPARE(g->celda(0, 5), QStringLiteral("  CENA"));
}

void TestDietas::titulosFijosAlPulsarCeldaBaja()
{
    QFETCH(int, altoComidas);
    Entorno e;
    receta(e, QStringLiteral("CENA LIGERA"), 300);
    Tf_diet* d = abrir();
    agregarEn(d, 7, 5, QStringLiteral("CENA LIGERA"));
    RejillaSemana* g = d->dieta;
    // What dragging the dividers of the title column does.
    for (int comida = 0; altoComidas > 0 && comida < 5; ++comida)
        g->verticalHeader()->resizeSection(comida, altoComidas);

    // From Monday's breakfast to Sunday's dinner by keyboard: the cells scroll to show each one
    // whole, the titles stay.
    pulsarCelda(d, 1, 1);
    // Six steps to the right and four down lead from the first cell to the last, so the loops
    // start at 1.
    for (int i = 1; i < 7; ++i)
        QTest::keyClick(g, Qt::Key_Right);
    for (int i = 1; i < 5; ++i)
        QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(g->diaActual(), 7);
    QCOMPARE(g->comidaActual(), 5);
    // The last cell must lie wholly inside the viewport; one cut off at the edge would fail.
    QVERIFY(g->viewport()->rect().contains(g->visualRect(g->indice(7, 5))));
    titulosEnSuSitio(g);

    // A click, with the slight movement of a hand, on Wednesday's dinner near the grid's bottom
    // edge, where a view scrolls while the button is held.
    const int abajo = g->viewport()->height() - 4;
    // Makes sure that the point chosen near the lower edge really belongs to the fifth meal before
    // the mouse is used there.
    QCOMPARE(g->rowAt(abajo), 4);
    const QPoint punto(g->visualRect(g->indice(3, 5)).center().x(), abajo);
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, punto);
    QTest::mouseMove(g->viewport(), punto + QPoint(1, 1));
    // A view scrolls by a timer while the button is held near its edge, so the test has to let
    // some time pass before letting go.
    QTest::qWait(200);
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, punto + QPoint(1, 1));
    QCOMPARE(g->diaActual(), 3);
    QCOMPARE(g->comidaActual(), 5);
    titulosEnSuSitio(g);
}

// The least and the greatest size are the same, so a request for another size has no effect.
void TestDietas::ventanaDeTamanoFijo()
{
    Entorno e;
    Tf_diet* d = abrir();
    QCOMPARE(d->minimumSize(), QSize(996, 600));
    QCOMPARE(d->maximumSize(), QSize(996, 600));
    d->resize(1300, 900);
    QCOMPARE(d->size(), QSize(996, 600));
    // The titles, days and meals fill the grid: no band is left blank at the right or below.
    RejillaSemana* g = d->dieta;
    int ancho = 0;
    for (int c = 0; c <= 7; ++c)
        ancho += g->anchoColumna(c);
    int alto = 0;
    for (int f = 0; f <= 5; ++f)
        alto += g->altoFila(f);
    // The titles and cells add up exactly to the grid: 72 + 7 x 127 is 961 and 30 + 5 x 66 is 360.
    QCOMPARE(QSize(ancho, alto), g->size());
}

void TestDietas::nadaDeUnAlimentoORecetaRechazado_data()
{
    QTest::addColumn<bool>("deReceta");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("alimento") << false << "Indique la Cantidad del Alimento a Agregar.";
    QTest::newRow("receta") << true << "Indique la Cantidad de Porciones de la Receta a Agregar.";
}

// 0 of a food or recipe is nothing to plan: the planner says so and adds nothing.
void TestDietas::nadaDeUnAlimentoORecetaRechazado()
{
    QFETCH(bool, deReceta);
    QFETCH(QString, mensaje);
    Entorno e;
    e.alimento(QStringLiteral("MANZANA"), 100, 52);
    receta(e, QStringLiteral("SOPA"), 80);
    Tf_diet* d = abrir();
    if (deReceta)
        elegirReceta(d, QStringLiteral("SOPA"));
    else
        elegirAlimento(d, QStringLiteral("MANZANA"));
    // The box itself accepts 0, which ponerPorciones checks; it is the Agregar button that refuses
    // it, with a different message for a food and for a recipe.
    ponerPorciones(d, QStringLiteral("0"));
    d->b_add->click();
    QCOMPARE(e.dialogos.textos(), QStringList{mensaje});
    QCOMPARE(e.dialogos.mensajes.last().icono, ui::Icono::Aviso);
    QCOMPARE(e.contar(QStringLiteral("dtemp")), 0);
    QVERIFY(!d->cambiado());
    QCOMPARE(d->dieta->celda(1, 1), QString());
}

namespace
{
// Every name and text the accessibility bus offers below an object.
QStringList textosAccesibles(QAccessibleInterface* a)
{
    // Goes down the tree of accessible objects, each one before its children, and collects their
    // names. An object without an interface gives an empty list, which ends that branch.
    QStringList textos;
    if (!a)
        return textos;
    textos << a->text(QAccessible::Name);
    for (int i = 0; i < a->childCount(); ++i)
        textos << textosAccesibles(a->child(i));
    return textos;
}
} // namespace

// A cell holds more items than its height shows: its tooltip and accessible text name them all.
// The grid's corner title is on the accessibility bus, as it is on the screen.
void TestDietas::celdaLlenaDiceTodosSusItems()
{
    Entorno e;
    const QStringList nombres = {QStringLiteral("SOPA DE VERDURAS DE ESTACION"),
                                 QStringLiteral("GUISO DE LENTEJAS CON CHORIZO"),
                                 QStringLiteral("ENSALADA DE FRUTAS CON CREMA")};
    for (const QString& n : nombres)
        receta(e, n, 100);
    Tf_diet* d = abrir();
    // All three go into the same cell, since agregarEn sets the day and the meal again for each.
    for (const QString& n : nombres)
        agregarEn(d, 1, 1, n);
    const QModelIndex celda = d->dieta->indice(1, 1);
    const QString tooltip = celda.data(Qt::ToolTipRole).toString();
    const QString accesible = celda.data(Qt::AccessibleTextRole).toString();
    for (const QString& n : nombres) {
        const QString texto = n + QStringLiteral(" 1 porción (100,0)");
        // The tooltip has one item to a line, so each must be a line of its own. The accessible
        // text only has to contain it, whatever separates the items.
        QVERIFY2(tooltip.split('\n').contains(texto), qPrintable(tooltip));
        QVERIFY2(accesible.contains(texto), qPrintable(accesible));
    }
    // The text of a cell may begin with a line break, which would show as a blank first line in
    // the tooltip.
    QVERIFY(!tooltip.startsWith('\n'));
    // An empty cell says so in words; with no text at all a screen reader would have nothing to
    // say on it.
    QCOMPARE(d->dieta->indice(2, 1).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("vacía"));

    const QStringList enElBus = textosAccesibles(QAccessible::queryAccessibleInterface(d));
    // The title may be offered with the two blanks that indent it on the screen or without them.
    QVERIFY2(enElBus.contains(QStringLiteral("  Comidas")) ||
                 enElBus.contains(QStringLiteral("Comidas")),
             qPrintable(enElBus.join('|')));
}

// A new diet printed before it has a name says what it is, never an empty pair of quotes.
void TestDietas::dietaNuevaImpresaSinNombre()
{
    Entorno e;
    Tf_diet* d = abrir();
    QStringList textos;
    e.dialogos.alMostrar = [&](QDialog* v) {
        if (auto* vista = qobject_cast<Tf_preview*>(v)) {
            // value(0) gives an empty page when the report has none, and the check that some text
            // was found then fails instead of an index going out of range.
            for (const informes::Celda& c : vista->informe().paginas.value(0).celdas)
                textos << c.texto;
        }
    };
    d->b_imp->click();
    QVERIFY(!textos.isEmpty());
    QVERIFY(!textos.contains(QStringLiteral("\"\"")));
    QVERIFY2(textos.contains(QStringLiteral("Nueva dieta, sin nombre")),
             qPrintable(textos.join('|')));
}

// A diet's name stored before every letter was capitalised opens capitalised, and only that is
// no change to save.
void TestDietas::nombreGuardadoSeMuestraEnMayusculas()
{
    // The row is written by hand with one small accented letter, a form the planner's own save no
    // longer produces.
    Entorno e;
    e.ejecutar(QStringLiteral("INSERT INTO dietas(dnom) VALUES('HIPOCALóRICA')"));
    Tf_diet* d = abrirGuardada(1, e.valor(QStringLiteral("SELECT dnom FROM dietas")).toString());
    QCOMPARE(d->dnom->text(), QStringLiteral("HIPOCALÓRICA"));
    // The comparison must be with the name in capitals and not with the stored text; otherwise
    // merely opening such a diet would make closing it ask about changes.
    QVERIFY(!d->hayCambios());
}

// As the class is declared in this .cpp, the moc output included below is what defines its
// Q_OBJECT members.
QTEST_MAIN(TestDietas)
#include "test_dietas.moc"
