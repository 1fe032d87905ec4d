// Recipes: the ingredient work table and its scaling, the recipe editor's load and save, the
// recipe list and the step-by-step window.
#include "fixture.h"

#include "app/main.h"
#include "app/programa.h"
#include "base/formato.h"
#include "database/fallos.h"
#include "database/nutrientes.h"
#include "photos/caja_foto.h"
#include "photos/sin_foto.h"
#include "recipes/almacen_recetas.h"
#include "recipes/lista_rec.h"
#include "recipes/pasos.h"
#include "recipes/receta.h"

#include <QAccessible>
#include <QCompleter>
#include <QFile>
#include <QLayout>
#include <QListView>
#include <QScrollBar>
#include <QTimer>
#include <QtEndian>
#include <QtTest>
#include <tuple>

namespace
{

// Stores the editor in the global f_rec as well as returning it, with f_main as its parent, so the
// calling tests construct their Entorno first. The order abrirNueva, show, activar leaves a
// visible, empty new recipe for the test to work on.
Tf_rec* editorNuevo()
{
    f_rec = new Tf_rec(f_main);
    f_rec->abrirNueva();
    f_rec->show();
    f_rec->activar();
    return f_rec;
}

// Setting the text alone does not choose the food: lst_ingEditingDone is the step that looks the
// name up and fills the panel, and it is called here directly because no key press or focus change
// happens. An empty name leaves no food chosen, which agregarRechazado uses for its first case.
void elegir(Tf_rec* r, const QString& nombre)
{
    r->lst_ing->setTexto(nombre);
    r->lst_ingEditingDone();
}

// Works through elegir, so the box first takes the food's reference quantity and its base unit;
// cantidad then replaces that figure and therefore counts in grams or millilitres. The button's
// handler is called directly, so a refusal shows up in the scripted dialogs while the work table
// stays as it was.
void agregar(Tf_rec* r, const QString& nombre, double cantidad)
{
    elegir(r, nombre);
    r->can->setValue(cantidad);
    r->b_addClick();
}

// The work table as "nro anom", in position order.
QStringList tabla(Entorno& e)
{
    // Putting the stored position into the text makes one comparison check the order and the
    // numbering together: after removing B from A, B, C the result must be "1 A", "2 C", and a gap
    // such as "3 C" would fail.
    QStringList out;
    for (const QVariantList& f : e.filas("SELECT nro, anom FROM rtemp ORDER BY nro"))
        out << f[0].toString() + ' ' + f[1].toString();
    return out;
}

// A saved recipe with its ingredients (food, quantity) in position order and its steps.
int receta(const QString& nombre, const QList<QPair<int, double>>& ings = {},
           const QString& pasos = {}, const QString& foto = QStringLiteral("sin_foto_rec.jpg"))
{
    // Writes straight to the tables, without the editor's checks or conversions: the name is kept
    // exactly as given, tcals stays 0 and the food keys are not looked up. Tests rely on this to
    // store a name with lower-case accents or an ingredient whose food 999 does not exist.
    db::Query q(ui::conex());
    q.setSQL("INSERT INTO recetas(rnom,nota,tcals,foto) VALUES(:NR,'nota guardada',0,:FO)");
    q.paramString("NR", nombre);
    q.paramString("FO", foto);
    q.execSQL();
    // The key of the row just inserted is read back as the highest one, which holds because keys
    // grow with each insertion and nothing else writes in between.
    q.setSQL("SELECT MAX(id_rec) AS ult FROM recetas");
    q.open();
    const int id = q.fieldByName("ult").asInteger();
    for (int i = 0; i < ings.size(); ++i) {
        q.setSQL("INSERT INTO rec_detalle(id_rec,id_al,ord,can) VALUES(:IR,:IA,:OR,:CA)");
        q.paramInteger("IR", id);
        q.paramInteger("IA", ings[i].first);
        // Positions start at 1, as the editor numbers them: the first pair of the list gets ord 1,
        // the second ord 2.
        q.paramInteger("OR", i + 1);
        q.paramFloat("CA", ings[i].second);
        q.execSQL();
    }
    // A null text, the default, writes no row at all, which is not the same as an empty text:
    // passing "" would store an empty row of steps.
    if (!pasos.isNull()) {
        q.setSQL("INSERT INTO rec_pasos(id_rec,pasos) VALUES(:IR,:PS)");
        q.paramInteger("IR", id);
        q.paramString("PS", pasos);
        q.execSQL();
    }
    return id;
}

// The list reads the recipes that exist when it is activated, so tests insert theirs before
// calling this. It is kept in the global f_rlst and returned, in the same way as the editor in
// editorNuevo.
Tf_rlst* lista()
{
    f_rlst = new Tf_rlst(f_main);
    f_rlst->show();
    f_rlst->activar();
    return f_rlst;
}

// Opens a recipe from the list and keeps its editor on screen for the test to work in.
Tf_rec* abrir(Entorno& e, Tf_rlst* l, int idRec)
{
    // Opening acts on the current row of the list, so the cursor is put on the wanted recipe
    // first.
    l->qlista->locate("id_rec", idRec);
    Tf_rec* r = nullptr;
    // The scripted dialogs hand over each window at the moment it is shown. The first editor is
    // kept, and the result stays null if opening brought up none, which is why callers check the
    // pointer before using it.
    e.dialogos.alMostrar = [&](QDialog* d) {
        if (!r)
            r = qobject_cast<Tf_rec*>(d);
    };
    l->b_openClick();
    // The callback refers to the local r, so it has to be taken out before this function returns;
    // a window shown later would otherwise write through a dead reference.
    e.dialogos.alMostrar = nullptr;
    if (r)
        r->show();
    return r;
}

// Runs an action on the step window an editor opens.
void conPasos(Entorno& e, Tf_rec* r, const std::function<void(Tf_pasos*)>& accion)
{
    // The action runs inside b_pasosClick, while the step window is up, so the window pointer is
    // meant for use within it. Results are carried out through captured variables and compared
    // afterwards, because a failed QVERIFY inside a lambda leaves just the lambda and the test
    // would go on.
    e.dialogos.alMostrar = [&](QDialog* d) {
        if (auto* p = qobject_cast<Tf_pasos*>(d))
            accion(p);
    };
    r->b_pasosClick();
    e.dialogos.alMostrar = nullptr;
}

} // namespace

// QtTest runs the private slots in the order declared here and calls a slot's _data companion
// first, running the slot once per row. Each test builds its own Entorno, so none depends on the
// rows, windows or dialogs another one left behind.
class TestRecetas : public QObject
{
    Q_OBJECT

private slots:
    void nombreGuardadoSeMuestraEnMayusculas();
    void escalado_data();
    void escalado();
    void multiplicadorYCantidadCero();
    void catalogoLeidoAlUsarLaBusqueda();
    void kcalPorMedida_data();
    void kcalPorMedida();
    void porMedidaGuardadaYRecargada();
    void cantidadTecleadaTeclaATecla_data();
    void cantidadTecleadaTeclaATecla();
    void cambioDeUnidadConservaElPeso();
    void buscaPorOtroNombre();
    void rangos_data();
    void rangos();
    void cantidadRechazadaNoSeEscribe_data();
    void cantidadRechazadaNoSeEscribe();
    void multiplicadorTecleadoCuentaAlAgregar();
    void totalesDeVitaminasYMinerales();
    void agregarRechazado_data();
    void agregarRechazado();
    void ingrediente256Rechazado();
    void quitarYMoverMantienenElOrden();
    void totalesYTablaVacia();
    void totalesConValoresSinDato();
    void colesterolEnMg();

    void guardarNuevaDesdeLaLista();
    void rindeCambiadoSeGuarda();
    void guardarEditada_data();
    void guardarEditada();
    void guardarQueFallaNoDejaNada_data();
    void guardarQueFallaNoDejaNada();
    void guardadaAunqueFalleLoQueSigue();
    void cargaEnOrdenConCantidadCero();
    void cargaSinIngredientes();
    void fotoIlegibleAbreConLaFotoPorDefecto_data();
    void fotoIlegibleAbreConLaFotoPorDefecto();
    void repoGetValue_data();
    void repoGetValue();

    void editorEnSuTamano();
    void columnasALaVista();
    void agregarDejaElNombreSeleccionado_data();
    void agregarDejaElNombreSeleccionado();

    void cambiosSinGuardar_data();
    void cambiosSinGuardar();
    void escapeNoCierraConCambios_data();
    void escapeNoCierraConCambios();
    void pasosSinGuardar();
    void pasosBloqueaElEditor();

    void contador_data();
    void contador();
    void pasosGuardadosYDevueltos();
    void pasosDeRecetaNuevaVanAlIdReal();

    void filtro_data();
    void filtro();
    void eliminar_data();
    void eliminar();
    void listaVaciaNoHaceNada();
    void listaBotonesEnOrden();
    void listaMuestraTotalesGrandes();
};

// ---- Ingredient panel and work table ----

void TestRecetas::escalado_data()
{
    // The expected values follow value × quantity ÷ reference quantity: 250 kcal per 100 g at 33 g
    // gives 82,50, and 1046 kJ gives 345,18, shown as 345. The last two rows use a reference of 8
    // because 1/8 = 0,125 and 3/8 = 0,375 are exact in binary. They are true ties, so half-to-even
    // rounding must give 0,12 and 0,38.
    QTest::addColumn<double>("grs");
    QTest::addColumn<double>("cal");
    QTest::addColumn<double>("ene");
    QTest::addColumn<double>("cantidad");
    QTest::addColumn<QString>("kcal");
    QTest::addColumn<QString>("kj");
    QTest::addColumn<double>("calGuardada");
    QTest::newRow("referencia") << 100.0 << 250.0 << 1046.0 << 100.0 << "250,00"
                                << "1046" << 250.0;
    QTest::newRow("150") << 100.0 << 250.0 << 1046.0 << 150.0 << "375,00"
                         << "1569" << 375.0;
    QTest::newRow("33 redondea") << 100.0 << 250.0 << 1046.0 << 33.0 << "82,50"
                                 << "345" << 82.5;
    QTest::newRow("mitad a par abajo") << 8.0 << 1.0 << 0.0 << 1.0 << "0,12"
                                       << "0" << 0.12;
    QTest::newRow("mitad a par arriba") << 8.0 << 1.0 << 0.0 << 3.0 << "0,38"
                                        << "0" << 0.38;
}

// Follows one quantity through the panel, the stored row and the total. The panel must react to
// the text itself, before leave() confirms it, and adding must store the figure shown.
void TestRecetas::escalado()
{
    QFETCH(double, grs);
    QFETCH(double, cal);
    QFETCH(double, ene);
    QFETCH(double, cantidad);
    QFETCH(QString, kcal);
    QFETCH(QString, kj);
    QFETCH(double, calGuardada);
    Entorno e;
    e.alimento("ALIMENTO", grs, cal, 1, "una porcion", ene);
    Tf_rec* r = editorNuevo();
    elegir(r, "ALIMENTO");
    // Choosing a food puts its reference quantity in the box, so the values shown at first are
    // those of the catalogue.
    QCOMPARE(r->can->value(), grs);
    // Typing the quantity rescales the panel before the box is left.
    r->can->setText(fmt::plainNumber(cantidad, 3));
    QCOMPARE(r->ca->text(), kcal);
    QCOMPARE(r->en->text(), kj);
    QVERIFY(r->can->leave());
    r->b_addClick();
    // The row added takes the calories already rounded to two decimals: 0,125 is stored as 0.12. A
    // recipe loaded from the database keeps the unrounded figure instead, as
    // cargaEnOrdenConCantidadCero shows.
    QCOMPARE(e.valor("SELECT cal FROM rtemp").toDouble(), calGuardada);
    QCOMPARE(e.valor("SELECT grs FROM rtemp").toDouble(), cantidad);
    QCOMPARE(r->tca->text(), kcal);
}

// MARGARINA per 100 g with a teaspoon; LECHE per 100 ml with a cup. Returns their keys.
QPair<int, int> alimentosConMedidas(Entorno& e)
{
    // The two foods differ in base unit, g and ml, which is taken from the text of their serving
    // and decides the last entry of the unit list. Their measures are chosen so that amounts do
    // not come out round: one teaspoon is 7,17 × 4,7 = 33,699 kcal.
    const int margarina = e.alimento("MARGARINA", 100, 717, 1, "100 g", 3000);
    const int leche = e.alimento("LECHE", 100, 61, 1, "100 ml", 255);
    e.ejecutar(QStringLiteral("INSERT INTO medidas(id_al,nom,grs) VALUES(%1,'cucharadita',4.7),"
                              "(%2,'taza',244)")
                   .arg(margarina)
                   .arg(leche));
    return {margarina, leche};
}

// Each amount is turned into grams first and then scaled: half a cup of 244 ml is 122 ml, and 61 ×
// 1,22 = 74,42 kcal; two reference quantities of 100 g are 200 g, 1.434 kcal.
void TestRecetas::kcalPorMedida_data()
{
    QTest::addColumn<QString>("alimento");
    QTest::addColumn<bool>("conTablaMedidas"); // false: an older database opened read-only
    QTest::addColumn<QStringList>("unidades");
    QTest::addColumn<QString>("unidad");
    QTest::addColumn<QString>("cantidad");
    QTest::addColumn<QString>("kcal");
    QTest::addColumn<double>("gramos");
    // The units come in a fixed order: the reference quantity, the food's own measures, and the
    // plain unit at the end. The test reads the last one as the unit a food starts in, and
    // porMedidaGuardadaYRecargada picks the measure by its index 1.
    const QStringList margarina = {"100 g", "cucharadita (4,7 g)", "g"};
    const QStringList leche = {"100 ml", "taza (244 ml)", "ml"};
    QTest::newRow("una cucharadita") << "MARGARINA" << true << margarina << "cucharadita (4,7 g)"
                                     << "1"
                                     << "33,70" << 4.7;
    QTest::newRow("media taza") << "LECHE" << true << leche << "taza (244 ml)"
                                << "0,5"
                                << "74,42" << 122.0;
    QTest::newRow("gramos") << "MARGARINA" << true << margarina << "g"
                            << "150"
                            << "1.075,50" << 150.0;
    QTest::newRow("dos cantidades de referencia") << "MARGARINA" << true << margarina << "100 g"
                                                  << "2"
                                                  << "1.434,00" << 200.0;
    QTest::newRow("sin tabla de medidas")
        << "MARGARINA" << false << QStringList{"100 g", "g"} << "100 g"
        << "0,5"
        << "358,50" << 50.0;
}

// The panel, the row added and the totals follow the unit chosen; the row stores grams.
void TestRecetas::kcalPorMedida()
{
    QFETCH(QString, alimento);
    QFETCH(bool, conTablaMedidas);
    QFETCH(QStringList, unidades);
    QFETCH(QString, unidad);
    QFETCH(QString, cantidad);
    QFETCH(QString, kcal);
    QFETCH(double, gramos);
    Entorno e;
    alimentosConMedidas(e);
    // The table has to go before the editor is opened and the food chosen. The editor must then
    // offer just the reference quantity and the plain unit, without failing for want of the table.
    if (!conTablaMedidas)
        e.ejecutar("DROP TABLE medidas");
    Tf_rec* r = editorNuevo();
    elegir(r, alimento);
    QStringList ofrecidas;
    for (int i = 0; i < r->uni->count(); ++i)
        ofrecidas << r->uni->itemText(i);
    QCOMPARE(ofrecidas, unidades);
    // A food starts in grams, at its reference quantity.
    QCOMPARE(r->uni->currentText(), unidades.last());
    QCOMPARE(r->can->value(), 100.0);
    const int indice = r->uni->findText(unidad);
    // Changing the index from code does not emit activated, which Qt keeps for a choice made by
    // the user, so the signal is emitted by hand to run the editor's conversion.
    r->uni->setCurrentIndex(indice);
    emit r->uni->activated(indice);
    r->can->setText(cantidad);
    QCOMPARE(r->ca->text(), kcal);
    QVERIFY(r->can->leave());
    r->b_addClick();
    // The stored weight is in grams or millilitres whatever unit was typed: 0,5 of the 244 ml cup
    // must be stored as 122.
    QCOMPARE(e.valor("SELECT grs FROM rtemp").toDouble(), gramos);
    QCOMPARE(r->tca->text(), kcal);
}

// A recipe entered by measures is stored in grams and opens again with the same numbers.
void TestRecetas::porMedidaGuardadaYRecargada()
{
    Entorno e;
    const auto [margarina, leche] = alimentosConMedidas(e);
    Tf_rec* r = editorNuevo();
    r->rnom->setText("salsa");
    // Index 1 is the food's own measure in both cases, the teaspoon for MARGARINA and the cup for
    // LECHE, because the reference quantity takes index 0.
    for (const auto& [nombre, unidad, cantidad] :
         {std::tuple{"MARGARINA", 1, "3"}, std::tuple{"LECHE", 1, "0,5"}}) {
        elegir(r, nombre);
        r->uni->setCurrentIndex(unidad);
        emit r->uni->activated(unidad);
        r->can->setText(cantidad);
        QVERIFY(r->can->leave());
        r->b_addClick();
    }
    const QString total = r->tca->text();
    QCOMPARE(total, QStringLiteral("175,52")); // 3 × 33,699 + 74,42
    r->b_saveClick();
    const int id = e.valor("SELECT MAX(id_rec) FROM recetas").toInt();
    // The detail keeps the weight. The expected value is written as 4.7 * 3 because a
    // floating-point product need not be equal to the literal 14.1.
    QCOMPARE(e.filas(QStringLiteral("SELECT id_al, can FROM rec_detalle WHERE id_rec=%1 "
                                    "ORDER BY ord")
                         .arg(id)),
             QList<QVariantList>({{margarina, 4.7 * 3}, {leche, 122.0}}));
    // The measure each was entered in is kept beside the amount, and shown.
    const QStringList comoSeEntraron = {"3 cucharaditas (14,1 g)", "0,5 tazas (122 ml)"};
    // Three columns hold how the amount was entered: the position in the unit list, counted so
    // that the third unit of this list is stored as 3, the measure's name, and its weight at that
    // time. The copy of name and weight is what lets the recipe outlive changes to the measure.
    QCOMPARE(e.filas(QStringLiteral("SELECT uni, unom, ugrs FROM rec_detalle WHERE id_rec=%1 "
                                    "ORDER BY ord")
                         .arg(id)),
             QList<QVariantList>({{3, "cucharadita", 4.7}, {3, "taza", 244.0}}));
    // The work table is shared by the editors, and opening the recipe again fills it anew, so its
    // rows are copied here while they still come from the typing.
    const QList<QVariantList> filas =
        e.filas("SELECT nro, anom, grs, cal, cant FROM rtemp ORDER BY nro");
    r->close();

    // A measure renamed and reweighed since leaves the recipe as it was entered.
    e.ejecutar(
        QStringLiteral("UPDATE medidas SET nom='cucharada', grs=15 WHERE id_al=%1").arg(margarina));
    Tf_rec* abierta = abrir(e, lista(), id);
    QVERIFY(abierta);
    // The same total comes from slightly different rows: 101,10 + 74,42 as added, 101,097 + 74,42
    // = 175,517 as loaded. Both read 175,52.
    QCOMPARE(abierta->tca->text(), total);
    const QList<QVariantList> recargadas =
        e.filas("SELECT nro, anom, grs, cal, cant FROM rtemp ORDER BY nro");
    QCOMPARE(recargadas.size(), filas.size());
    for (int i = 0; i < filas.size(); ++i) {
        // Position, name and weight must be equal as they stand. The calories need rounding before
        // they are compared, since the loaded row holds 101,097 where the added one held 101,1.
        QCOMPARE(recargadas[i].mid(0, 3), filas[i].mid(0, 3));
        QCOMPARE(fmt::roundHalfEven(recargadas[i][3].toDouble(), 2), filas[i][3].toDouble());
        QCOMPARE(recargadas[i][4].toString(), comoSeEntraron[i]);
        QCOMPARE(abierta->ilista->modelo()->texto(i, 2), comoSeEntraron[i]);
    }
}

// HARINA DE TRIGO of the delivered catalogue: 364 kcal per 100 g, and its cup of 125 g.
Tf_rec* editorConHarina()
{
    // Tests that send real key presses need the window active, or focus and selection would not
    // behave as they do for a user. Null means the window did not become active, and the callers
    // stop there.
    Tf_rec* r = editorNuevo();
    r->activateWindow();
    if (!QTest::qWaitForWindowActive(r))
        return nullptr;
    elegir(r, "HARINA DE TRIGO");
    return r;
}

void elegirUnidad(Tf_rec* r, const QString& unidad)
{
    // QVERIFY2 can leave just this helper, not the test that called it: a unit that is not offered
    // marks the test as failed and keeps a negative index from being used.
    const int indice = r->uni->findText(unidad);
    QVERIFY2(indice >= 0, qPrintable(unidad));
    r->uni->setCurrentIndex(indice);
    emit r->uni->activated(indice);
}

void TestRecetas::cantidadTecleadaTeclaATecla_data()
{
    // The grams are the typed count times the weight of the unit, and the calories 3,64 per gram:
    // 0,333 × 100 g is 33,3 g and 121,212 kcal, shown as 121,21. The text ",333" starts with the
    // decimal comma, so it also covers a number with no digit before it.
    QTest::addColumn<QString>("unidad");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("kcal");
    QTest::addColumn<double>("gramos");
    QTest::addColumn<QString>("cantidad");
    QTest::newRow("media taza") << "taza (125 g)"
                                << "0,5"
                                << "227,50" << 62.5 << "0,5 tazas (62,5 g)";
    QTest::newRow("dos tazas") << "taza (125 g)"
                               << "2"
                               << "910,00" << 250.0 << "2 tazas (250 g)";
    QTest::newRow("tres decimales de 100 g") << "100 g"
                                             << ",333"
                                             << "121,21" << 33.3 << "0,333 x 100 g (33,3 g)";
    QTest::newRow("gramos con cero delante") << "g"
                                             << "0,5"
                                             << "1,82" << 0.5 << "0,5 g";
}

// Typed key by key, as the user does: the panel follows every key and never rewrites the box,
// and the amount the panel shows is the one the row stores and the totals sum.
void TestRecetas::cantidadTecleadaTeclaATecla()
{
    QFETCH(QString, unidad);
    QFETCH(QString, tecleado);
    QFETCH(QString, kcal);
    QFETCH(double, gramos);
    QFETCH(QString, cantidad);
    Entorno e(db::Contenido::ConCatalogo);
    Tf_rec* r = editorConHarina();
    QVERIFY(r);
    const int harina = r->ida->asInteger();
    // The catalogue's key for this food is fixed here, so a change to the delivered catalogue that
    // renumbers its foods is noticed.
    QCOMPARE(harina, 916);
    elegirUnidad(r, unidad);
    r->can->setFocus();
    // Entering the box selects its contents, and the wait makes sure that has happened: without
    // the selection the first key would be added to the reference quantity instead of replacing
    // it.
    QTRY_VERIFY(r->can->hasSelectedText());
    for (int i = 1; i <= tecleado.size(); ++i) {
        // After key i the box must hold exactly the first i characters, for "0,5" first "0", then
        // "0,", then "0,5". A panel that wrote its own formatted number back, or reset the food or
        // the unit on a passing 0, would fail at that key.
        QTest::keyClick(r->can, tecleado.at(i - 1).toLatin1());
        QCOMPARE(r->can->text(), tecleado.left(i));
        QCOMPARE(r->ida->asInteger(), harina);
        QCOMPARE(r->uni->count(), 3);
        QCOMPARE(r->uni->currentText(), unidad);
    }
    QCOMPARE(r->ca->text(), kcal);
    QTest::keyClick(r->can, Qt::Key_Return);
    QCOMPARE(r->ca->text(), kcal);
    r->b_addClick();
    const QList<QVariantList> filas = e.filas("SELECT id_al, grs, cal, cant FROM rtemp");
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas[0][0].toInt(), harina);
    QCOMPARE(filas[0][1].toDouble(), gramos);
    // The expected number is parsed back from the panel's text, so the row must hold the rounded
    // figure the user saw, 121,21, and not 121,212.
    QCOMPARE(filas[0][2].toDouble(), fmt::parseNumber(kcal).value());
    QCOMPARE(filas[0][3].toString(), cantidad);
    QCOMPARE(r->tca->text(), kcal);
    QCOMPARE(r->ilista->modelo()->texto(0, 2), cantidad);
}

// Another unit counts the same amount, whichever way the unit changes.
void TestRecetas::cambioDeUnidadConservaElPeso()
{
    Entorno e(db::Contenido::ConCatalogo);
    Tf_rec* r = editorConHarina();
    QVERIFY(r);
    elegirUnidad(r, "taza (125 g)");
    r->can->setText("2");
    QVERIFY(r->can->leave());
    QCOMPARE(r->ca->text(), QStringLiteral("910,00"));
    // The weight stays at 250 g while the count changes: 250 in grams, 250 ÷ 100 = 2,5 reference
    // quantities, 250 ÷ 125 = 2 cups. The last step returns to the starting unit, so an error that
    // built up along the way would show.
    for (const auto& [unidad, cantidad] :
         {std::pair{"g", 250.0}, std::pair{"100 g", 2.5}, std::pair{"taza (125 g)", 2.0}}) {
        elegirUnidad(r, unidad);
        QCOMPARE(r->can->value(), cantidad);
        QCOMPARE(r->ca->text(), QStringLiteral("910,00"));
    }
    // The row is added in grams on purpose: its text must name the unit in force when it is added,
    // "250 g", and not the cups the amount was first typed in.
    elegirUnidad(r, "g");
    r->b_addClick();
    QCOMPARE(e.filas("SELECT grs, cal, cant FROM rtemp"),
             QList<QVariantList>({{250.0, 910.0, "250 g"}}));
}

// The ingredient lookup suggests foods by their other names and by words in any order.
void TestRecetas::buscaPorOtroNombre()
{
    // AGUACATE gets a second name, PALTA, that shares no word with the first, so a match can come
    // from the other name alone. The two foods with POLLO check that the words typed must all be
    // present, in whatever order.
    Entorno e;
    const int aguacate = e.alimento("AGUACATE", 100, 160);
    e.alimento("PECHUGA DE POLLO", 100, 120);
    e.alimento("POLLO ASADO", 100, 190);
    e.ejecutar(
        QStringLiteral("INSERT INTO sinonimos(id_al,snom) VALUES(%1,'PALTA')").arg(aguacate));
    Tf_rec* r = editorNuevo();
    r->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(r));
    // Reads the suggestions from the lookup's own query and not from the popup, so the first
    // checks do not have to wait for the list to appear.
    const auto sugeridos = [r] {
        QStringList nombres;
        const db::Query* q = r->lst_ing->sugeridos();
        for (int i = 0; i < q->recordCount(); ++i)
            nombres << q->value(i, q->fieldIndex("anom")).toString();
        return nombres;
    };
    r->lst_ing->setFocus();
    QTest::keyClicks(r->lst_ing->lineEdit(), "pollo pech");
    QCOMPARE(sugeridos(), QStringList{"PECHUGA DE POLLO"});
    // The old text is selected so that the next word replaces it; otherwise the lookup would
    // search for both texts joined together.
    r->lst_ing->lineEdit()->selectAll();
    QTest::keyClicks(r->lst_ing->lineEdit(), "palta");
    QCOMPARE(sugeridos(), QStringList{"AGUACATE"});
    QAbstractItemView* popup = r->lst_ing->completer()->popup();
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(popup->model()->rowCount(), 1);
    // The list says which other name found the food; picking it puts the food's name in.
    QCOMPARE(popup->model()->index(0, 0).data(ModeloLista::kRolVista).toString(),
             QStringLiteral("AGUACATE — palta"));
    // A letter can suggest a whole catalogue: a list that measured every suggestion took a
    // second per keystroke at 100,000 foods, and keys typed meanwhile were lost.
    QVERIFY(qobject_cast<QListView*>(popup)->uniformItemSizes());
    // The keys go to the popup, which has the keyboard while it is open: Down moves to the single
    // suggestion and Return takes it.
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    QCOMPARE(r->lst_ing->currentText(), QStringLiteral("AGUACATE"));
    QCOMPARE(r->ida->asInteger(), aguacate);
    // Deleted with the lookup in focus, the editor runs no handler of its own on its remains
    // as it hides: the lookup losing its focus then must not finish an edit.
    r->lst_ing->setFocus();
    QVERIFY(r->lst_ing->hasFocus());
    // The spy lives on after the box it watches is destroyed, so its count can still be read once
    // the editor is gone.
    QSignalSpy terminada(r->lst_ing, &CajaBusqueda::edicionTerminada);
    delete r;
    QCOMPARE(terminada.count(), 0);
}

void TestRecetas::multiplicadorYCantidadCero()
{
    Entorno e;
    // Values per 30 g, so that the reference quantity is not confused with 100: with a multiplier
    // of 3 the quantity is 90 g, the calories 10 × 90 ÷ 30 = 30 and the energy 126 kJ.
    const int id = e.alimento("AVENA", 30, 10, 1, "una taza", 42);
    Tf_rec* r = editorNuevo();
    elegir(r, "AVENA");
    QCOMPARE(r->ida->asInteger(), id);
    QCOMPARE(r->tap->text(), QStringLiteral("una taza"));
    r->mu->setValue(3);
    r->muEditingDone();
    QCOMPARE(r->can->value(), 90.0);
    QCOMPARE(r->ca->text(), QStringLiteral("30,00"));
    QCOMPARE(r->en->text(), QStringLiteral("126"));
    // A multiplier of 0 changes nothing, so the 90 of the step before remains.
    r->mu->setValue(0);
    r->muEditingDone();
    QCOMPARE(r->can->value(), 90.0);
    // The multiplier applies to the food's reference quantity and not to the figure in the box: 1
    // brings 90 back to 30 instead of leaving it at 90.
    r->mu->setValue(1);
    r->muEditingDone();
    QCOMPARE(r->can->value(), 30.0);
    // A quantity of 0 has no values; the food stays chosen and the box keeps what was typed.
    r->can->setText("0");
    QCOMPARE(r->ca->text(), QStringLiteral("0,00"));
    QCOMPARE(r->en->text(), QStringLiteral("0"));
    QCOMPARE(r->ida->asInteger(), id);
    QCOMPARE(r->tap->text(), QStringLiteral("una taza"));
    QCOMPARE(r->can->text(), QStringLiteral("0"));
    QCOMPARE(r->lst_ing->currentText(), QStringLiteral("AVENA"));
}

// Opening the editor reads no food: over a large catalogue that read was most of the opening. The
// ingredient lookup reads the catalogue when it is first used, and finds what it always found.
void TestRecetas::catalogoLeidoAlUsarLaBusqueda()
{
    Entorno e;
    e.alimento("AVENA", 30, 10, 1, "una taza");
    // The counter is set up before the editor is created, so that whatever opening reads from the
    // foods table is counted.
    FilasLeidas leidas({QStringLiteral("alimentos")});
    Tf_rec* r = editorNuevo();
    QCOMPARE(leidas.cuenta(QStringLiteral("alimentos")), 0);
    // Inserted after the editor is already open: it can be found below because the catalogue is
    // read at the first use and not before.
    const int id = e.alimento("ARROZ", 100, 130, 1, "un plato");
    // A read that fails is reported, and the lookup reads again when next used.
    db::pruebas::fallarSentencia(1);
    // The signal is emitted here, instead of calling the handler as elegir does, so that the
    // failed read goes through the program's error report and ends in the scripted dialogs. No
    // food may be left chosen.
    r->lst_ing->setTexto("ARROZ");
    emit r->lst_ing->edicionTerminada();
    QCOMPARE(e.dialogos.errores.size(), 1);
    QCOMPARE(r->ida->asInteger(), 0);
    // The same name works at the second try, so a failed read must not be remembered as an empty
    // catalogue.
    elegir(r, "ARROZ");
    QVERIFY(leidas.cuenta(QStringLiteral("alimentos")) > 0);
    QCOMPARE(r->ida->asInteger(), id);
    QCOMPARE(r->tap->text(), QStringLiteral("un plato"));
    r->lst_ing->showPopup();
    QCOMPARE(r->lst_ing->count(), 2);
}

void TestRecetas::rangos_data()
{
    // caja names the box that is typed in, cantidad is the quantity left after Enter, and an empty
    // mensaje means that nothing is said. A refused value leaves the quantity as choosing the food
    // set it, 100 for AVENA and 500 for QUESO.
    QTest::addColumn<QString>("alimento");
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("cantidad");
    QTest::addColumn<QString>("mensaje");
    // The messages quote the figure as it was typed, "10000,5" without a thousands separator,
    // while the limits are written with one.
    const QString fueraCantidad = QStringLiteral(
        "%1 está fuera de lo permitido: el valor debe estar entre 0,00 y 10.000,00.");
    const QString fueraMulti =
        QStringLiteral("%1 está fuera de lo permitido: el valor debe estar entre 0 y 100.");
    QTest::newRow("cantidad negativa") << "AVENA"
                                       << "can"
                                       << "-5" << 100.0 << fueraCantidad.arg("-5");
    QTest::newRow("cantidad sobre el máximo") << "AVENA"
                                              << "can"
                                              << "10000,5" << 100.0 << fueraCantidad.arg("10000,5");
    QTest::newRow("cantidad máxima") << "AVENA"
                                     << "can"
                                     << "10000" << 10000.0 << "";
    QTest::newRow("multiplicador negativo") << "AVENA"
                                            << "mu"
                                            << "-1" << 100.0 << fueraMulti.arg("-1");
    QTest::newRow("multiplicador sobre el máximo") << "AVENA"
                                                   << "mu"
                                                   << "101" << 100.0 << fueraMulti.arg("101");
    // The highest multiplier on a reference of 100 gives 100 × 100 = 10.000, exactly the largest
    // quantity, and is accepted. The next row has a multiplier within its own limits, but 21 × 500
    // = 10.500 is too much, so the product needs its own check.
    QTest::newRow("multiplicador máximo") << "AVENA"
                                          << "mu"
                                          << "100" << 10000.0 << "";
    QTest::newRow("multiplicador que pasa la cantidad máxima")
        << "QUESO"
        << "mu"
        << "21" << 500.0
        << "La Cantidad resultante (10.500,00) está fuera de lo permitido: no puede pasar de "
           "10.000,00.";
}

// Typed into the box and confirmed with Enter, as the user does.
void TestRecetas::rangos()
{
    QFETCH(QString, alimento);
    QFETCH(QString, caja);
    QFETCH(QString, texto);
    QFETCH(double, cantidad);
    QFETCH(QString, mensaje);
    Entorno e;
    e.alimento("AVENA", 100, 350);
    e.alimento("QUESO", 500, 1500);
    Tf_rec* r = editorNuevo();
    elegir(r, alimento);
    CajaNumero* c = caja == "can" ? r->can : r->mu;
    c->setText(texto);
    QTest::keyClick(c, Qt::Key_Return);
    QCOMPARE(e.dialogos.ultimo(), mensaje);
    QCOMPARE(r->can->value(), cantidad);
    // The panel follows the quantity that was accepted, not the text refused: AVENA has 350 ÷ 100
    // = 3,5 kcal per gram and QUESO 1500 ÷ 500 = 3.
    QCOMPARE(r->ca->value(), cantidad * (alimento == "AVENA" ? 3.5 : 3));
}

void TestRecetas::cantidadRechazadaNoSeEscribe_data()
{
    QTest::addColumn<bool>("guardar"); // Guardar the recipe, or Agregar the ingredient
    QTest::newRow("agregar") << false;
    QTest::newRow("guardar") << true;
}

// A quantity over the limit, typed and not left, with Agregar or Guardar pressed through their
// accessible action: the box is checked first, refuses the figure by name, and nothing is written.
void TestRecetas::cantidadRechazadaNoSeEscribe()
{
    QFETCH(bool, guardar);
    Entorno e;
    e.alimento("ARROZ", 100, 130);
    e.alimento("AVENA", 100, 350);
    Tf_rec* r = editorNuevo();
    QVERIFY(QTest::qWaitForWindowActive(r));
    r->rnom->setText("GACHAS");
    // One ingredient goes in beforehand, so the recipe could be saved but for the quantity that is
    // pending, and the check at the end can tell an untouched table from an emptied one.
    agregar(r, "ARROZ", 50);
    elegir(r, "AVENA");
    r->can->setFocus();
    QTRY_VERIFY(r->can->hasFocus());
    r->can->selectAll();
    QTest::keyClicks(r->can, "20000");
    QPushButton* boton = guardar ? r->b_save : r->b_add;
    QSignalSpy pulsado(boton, &QPushButton::clicked);
    // An action run through accessibility does not take the focus from the quantity box as a mouse
    // click can, so the box has not been left and its text is still unchecked when the button
    // acts.
    QAccessibleInterface* accesible = QAccessible::queryAccessibleInterface(boton);
    QVERIFY(accesible && accesible->actionInterface());
    accesible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Qt carries out the press as a short animated click, so the signal arrives later, from the
    // event loop, and has to be waited for.
    QTRY_COMPARE(pulsado.count(), 1);
    QCOMPARE(e.dialogos.ultimo(),
             QStringLiteral("CANTIDAD: 20000 está fuera de lo permitido: el valor debe estar "
                            "entre 0,00 y 10.000,00."));
    QCOMPARE(tabla(e), QStringList{"1 ARROZ"});
    QCOMPARE(e.contar("recetas"), 0);
    QVERIFY(r->isVisible());
    // After the refusal the user is back in the box with the figure still there, ready to be
    // corrected.
    QTRY_VERIFY(r->can->hasFocus());
    QCOMPARE(r->can->text(), QStringLiteral("20000"));
}

// A multiplier typed and not left before Agregar is pressed through its accessible action counts
// as if the box had been left: the quantity follows it.
void TestRecetas::multiplicadorTecleadoCuentaAlAgregar()
{
    Entorno e;
    e.alimento("AVENA", 100, 350);
    Tf_rec* r = editorNuevo();
    QVERIFY(QTest::qWaitForWindowActive(r));
    elegir(r, "AVENA");
    r->mu->setFocus();
    QTRY_VERIFY(r->mu->hasFocus());
    r->mu->selectAll();
    QTest::keyClicks(r->mu, "3");
    QSignalSpy pulsado(r->b_add, &QPushButton::clicked);
    QAccessible::queryAccessibleInterface(r->b_add)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(pulsado.count(), 1);
    QVERIFY(e.dialogos.mensajes.isEmpty());
    // The quantity becomes 3 × 100 = 300 g and the calories 3 × 350 = 1.050. Had the typed
    // multiplier been ignored, the row would hold 100 and 350.
    QCOMPARE(e.filas("SELECT grs, cal FROM rtemp"), (QList<QVariantList>{{300.0, 1050.0}}));
}

void TestRecetas::agregarRechazado_data()
{
    // repetir adds the food once before the attempt under test, and filas is the number of rows
    // that must remain afterwards, so it is 1 in that case alone. SAL has a reference quantity of
    // 0, which cannot be divided by.
    QTest::addColumn<QString>("alimento");
    QTest::addColumn<double>("cantidad");
    QTest::addColumn<bool>("repetir");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<int>("filas");
    QTest::newRow("sin alimento") << "" << 50.0 << false
                                  << "Seleccione un Alimento de la lista para Agregar." << 0;
    QTest::newRow("cantidad cero")
        << "ARROZ" << 0.0 << false << "Indique la Cantidad del Alimento a Agregar." << 0;
    QTest::newRow("repetido") << "ARROZ" << 50.0 << true
                              << "El Alimento que desea Agregar ya se encuentra cargado." << 1;
    QTest::newRow("referencia cero")
        << "SAL" << 50.0 << false
        << "El Alimento tiene su Cantidad (grs/ml) en CERO y no se puede calcular.\rCorríjalo en "
           "Sistema con \"Chequerar Cantidad(unid./grs/ml) en CERO\"."
        << 0;
}

void TestRecetas::agregarRechazado()
{
    QFETCH(QString, alimento);
    QFETCH(double, cantidad);
    QFETCH(bool, repetir);
    QFETCH(QString, mensaje);
    QFETCH(int, filas);
    Entorno e;
    e.alimento("ARROZ", 100, 130);
    e.alimento("SAL", 0, 50);
    Tf_rec* r = editorNuevo();
    if (repetir)
        agregar(r, alimento, cantidad);
    elegir(r, alimento);
    r->can->setValue(cantidad);
    // The panel is read just before the click and compared after it: a refusal must leave the food
    // and its values on screen for the user to correct.
    const QString kcal = r->ca->text();
    r->b_addClick();
    QCOMPARE(e.dialogos.ultimo(), mensaje);
    QCOMPARE(e.contar("rtemp"), filas);
    QCOMPARE(r->ca->text(), kcal);
    QCOMPARE(r->cin->text(), QString::number(filas));
}

void TestRecetas::ingrediente256Rechazado()
{
    Entorno e;
    e.alimento("ARROZ", 100, 130);
    e.alimento("POLLO", 100, 200);
    Tf_rec* r = editorNuevo();
    // The first 254 rows go straight into the work table, since adding them one by one would need
    // as many foods. Their keys run from 1001 to 1254, clear of the two real foods, so the check
    // for repeated ingredients does not get in the way.
    e.ejecutar("INSERT INTO rtemp(nro,id_al,anom,grs) WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL "
               "SELECT n+1 FROM c WHERE n<254) SELECT n, 1000+n, 'X', 1 FROM c");
    // The rows were written behind the editor's back, so it has to reread the table before it can
    // count them.
    r->refrescarTabla();
    // Checks both sides of the limit: ARROZ becomes number 255 and is accepted, POLLO would be 256
    // and is refused, leaving the table at 255 rows.
    agregar(r, "ARROZ", 10);
    QCOMPARE(e.valor("SELECT nro FROM rtemp WHERE anom='ARROZ'").toInt(), 255);
    agregar(r, "POLLO", 10);
    QCOMPARE(e.dialogos.ultimo(),
             QStringLiteral("La Receta ya tiene 255 Ingredientes: no se pueden agregar más."));
    QCOMPARE(e.contar("rtemp"), 255);
}

void TestRecetas::quitarYMoverMantienenElOrden()
{
    Entorno e;
    for (const char* n : {"A", "B", "C", "D"})
        e.alimento(n, 100, 100);
    Tf_rec* r = editorNuevo();
    // Entering the grid is what enables or disables the buttons, according to whether there are
    // rows, so the handler is called once with the table empty and again with three rows.
    r->ilistaEnter();
    QVERIFY(!r->b_del->isEnabled() && !r->b_up->isEnabled() && !r->b_down->isEnabled());
    for (const char* n : {"A", "B", "C"})
        agregar(r, n, 10);
    r->ilistaEnter();
    QVERIFY(r->b_del->isEnabled() && r->b_up->isEnabled() && r->b_down->isEnabled());

    r->qlista->locate("anom", "B");
    // Answers are queued before the action that asks: the false here is a No, and B must stay in
    // the table.
    e.dialogos.respuestas << false;
    r->b_delClick();
    QCOMPARE(e.contar("rtemp"), 3);
    r->qlista->locate("anom", "B");
    e.dialogos.respuestas << true;
    r->b_delClick();
    QCOMPARE(e.dialogos.preguntas.last().titulo, QStringLiteral("ATENCION!!"));
    QCOMPARE(e.dialogos.preguntas.last().texto,
             QStringLiteral("Está seguro que desea QUITAR este Alimento de la Receta:\r- B\r"
                            "Este proceso es Irreversible."));
    // Removing B closes the gap, so C moves from 3 to 2. The next food added then gets 3, which
    // keeps the positions running from 1 without holes or repeats.
    QCOMPARE(tabla(e), QStringList({"1 A", "2 C"}));
    agregar(r, "D", 10);
    QCOMPARE(tabla(e), QStringList({"1 A", "2 C", "3 D"}));

    r->qlista->locate("anom", "C");
    r->b_upClick();
    QCOMPARE(tabla(e), QStringList({"1 C", "2 A", "3 D"}));
    // The cursor goes along with the row that moved, so pressing the button again keeps moving the
    // same ingredient.
    QCOMPARE(r->qlista->fieldByName("anom").asString(), QStringLiteral("C"));
    // C is already the first row and D the last, so these two moves have nowhere to go and must
    // leave the table as it is.
    r->b_upClick();
    r->qlista->last();
    r->b_downClick();
    QCOMPARE(tabla(e), QStringList({"1 C", "2 A", "3 D"}));
    r->qlista->locate("anom", "A");
    r->b_downClick();
    QCOMPARE(tabla(e), QStringList({"1 C", "2 D", "3 A"}));
    QCOMPARE(r->qlista->fieldByName("anom").asString(), QStringLiteral("A"));
    QCOMPARE(r->cin->text(), QStringLiteral("3"));
}

void TestRecetas::totalesYTablaVacia()
{
    Entorno e;
    e.alimento("A", 100, 100.5);
    e.alimento("B", 100, 20);
    e.ejecutar("UPDATE alimentos SET fib=2.4, sod=11, pot=7, gto=1.25");
    Tf_rec* r = editorNuevo();
    agregar(r, "A", 100);
    agregar(r, "B", 100);
    QCOMPARE(r->tca->text(), QStringLiteral("120,50"));
    // Totals add the unrounded values and round at the end: 2,4 + 2,4 = 4,8 reads 5, while adding
    // two already rounded 2s would read 4.
    QCOMPARE(r->tfi->text(), QStringLiteral("5"));
    QCOMPARE(r->tso->text(), QStringLiteral("22"));
    QCOMPARE(r->tpo->text(), QStringLiteral("14"));
    QCOMPARE(r->tgt->text(), QStringLiteral("2,50"));
    // One answer for each of the two removals that follow; each acts on the row where the cursor
    // is left.
    e.dialogos.respuestas << true << true;
    r->b_delClick();
    r->b_delClick();
    QCOMPARE(e.contar("rtemp"), 0);
    for (CajaNumero* t : {r->tca, r->tgt})
        QCOMPARE(t->text(), QStringLiteral("0,00"));
    // With no ingredients the totals go back to zero and not to "s/d", which is kept for
    // ingredients that lack a value. The next position starts again at 1.
    for (CajaNumero* t : {r->tfi, r->tso, r->tpo})
        QCOMPARE(t->text(), QStringLiteral("0"));
    QCOMPARE(r->cin->text(), QStringLiteral("0"));
    QCOMPARE(r->siguienteOrden(), 1);
}

// An ingredient that does not know a value shows "s/d" for it; the total then counts what the
// others know, as "≥" says, or reads "s/d" when none knows it. A recipe opened again reads the
// same.
void TestRecetas::totalesConValoresSinDato()
{
    Entorno e;
    e.alimento("A", 100, 100.5);
    e.alimento("B", 100, 20);
    // Three situations in one recipe: the energy is known for both foods, fibre and sodium for A
    // alone, and gsa for neither. The totals must then show a plain number, a "≥" and "s/d".
    e.ejecutar("UPDATE alimentos SET fib=2.4, gsa=NULL, sod=11");
    e.ejecutar("UPDATE alimentos SET fib=NULL, sod=NULL WHERE anom='B'");
    Tf_rec* r = editorNuevo();
    agregar(r, "A", 100);
    QCOMPARE(r->tfi->text(), QStringLiteral("2"));
    QCOMPARE(r->tgs->text(), kTextoSinDato);
    elegir(r, "B");
    QCOMPARE(r->fi->text(), kTextoSinDato);
    QCOMPARE(r->so->text(), kTextoSinDato);
    QCOMPARE(r->ca->text(), QStringLiteral("20,00"));
    // 50 g of B add 10 kcal to the 100,5 of A. The fibre total stays at what A gives, 2,4 shown as
    // 2, now with the sign that something is missing.
    agregar(r, "B", 50);
    const auto totales = [](Tf_rec* t) {
        return QStringList{t->tca->text(), t->tfi->text(), t->tso->text(), t->tgs->text()};
    };
    const QStringList esperados = {"110,50", "≥ 2", "≥ 11", "s/d"};
    QCOMPARE(totales(r), esperados);
    QCOMPARE(r->tfi->toolTip(), QStringLiteral("1 elemento sin dato de Fibra"));
    const QVector<Columna>& columnas = r->ilista->modelo()->columnas();
    // The column is found by its field, so the test does not depend on where the grid places it.
    // Row 1 is B, the second ingredient added.
    for (int c = 0; c < columnas.size(); ++c) {
        if (columnas[c].campo == QLatin1String("fib"))
            QCOMPARE(r->ilista->modelo()->texto(1, c), kTextoSinDato);
    }
    // The unknown is stored as NULL. A 0 would pass for a measured value and the total could no
    // longer tell that data is missing.
    QCOMPARE(e.valor("SELECT COUNT(*) FROM rtemp WHERE fib IS NULL AND sod IS NULL").toInt(), 1);
    r->rnom->setText(QStringLiteral("MEZCLA"));
    r->b_saveClick();
    r->close();
    const int idRec = e.valor("SELECT MAX(id_rec) FROM recetas").toInt();
    Tf_rec* abierta = abrir(e, lista(), idRec);
    QVERIFY(abierta);
    QCOMPARE(totales(abierta), esperados);
}

// Cholesterol is kept in grams, as the catalogue holds it: the panel, the grid and the totals
// read it in mg, a recipe opened again reads the same, and the work table keeps grams.
void TestRecetas::colesterolEnMg()
{
    Entorno e(db::Contenido::ConCatalogo);
    // Works out the expected grams from the catalogue itself, so the test holds if the figures in
    // the catalogue are revised. The names have to match exactly, or the row is empty and no
    // sensible figure comes out.
    const auto gramos = [&e](const char* nombre, double cantidad) {
        const QVariantList f =
            e.filas(QStringLiteral("SELECT col, grs FROM alimentos WHERE anom='%1'").arg(nombre))
                .value(0);
        return f.value(0).toDouble() * cantidad / f.value(1).toDouble();
    };
    const auto mg = [](double g) { return fmt::formatFloat(QStringLiteral("#,0.00"), g * 1000); };
    const double huevos = gramos("HUEVO", 100); // two eggs
    const double leche = gramos("LECHE 1% GRASA", 240);
    // Guards the unit of the catalogue: in grams the figure must lie between 0,3 and 0,5, whereas
    // a catalogue in milligrams would hold some hundreds and the later comparisons would still
    // agree with each other.
    QVERIFY2(huevos > 0.3 && huevos < 0.5, qPrintable(QString::number(huevos)));
    QVERIFY(leche > 0);

    Tf_rec* r = editorNuevo();
    r->rnom->setText("flan");
    elegir(r, "HUEVO");
    r->can->setText("100");
    QCOMPARE(r->co->text(), mg(huevos));
    QVERIFY(r->co->accessibleName().contains(QStringLiteral("mg")));
    QVERIFY(r->can->leave());
    r->b_addClick();
    agregar(r, "LECHE 1% GRASA", 240);
    QVERIFY2(e.dialogos.mensajes.isEmpty(), qPrintable(e.dialogos.textos().join('\n')));
    const QList<QVariantList> guardado = e.filas("SELECT col FROM rtemp ORDER BY nro");
    QCOMPARE(guardado.size(), 2);
    QCOMPARE(guardado[0][0].toDouble(), huevos);
    QCOMPARE(guardado[1][0].toDouble(), leche);

    // Checks the grid and the totals of whichever editor it is given, first the one being typed in
    // and then the recipe opened again. The column is located by the "mg" in its heading, since
    // its position is not fixed here.
    const auto enPantalla = [&](Tf_rec* editor) {
        const ModeloQuery* m = editor->ilista->modelo();
        int columna = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().contains("mg"))
                columna = c;
        QVERIFY(columna >= 0);
        QCOMPARE(m->texto(0, columna), mg(huevos));
        QCOMPARE(m->texto(1, columna), mg(leche));
        // The grams are added first and turned into milligrams at the end, so the expected total
        // does not add two rounded texts.
        QCOMPARE(editor->tco->text(), mg(huevos + leche));
        QVERIFY(editor->tco->accessibleName().contains(QStringLiteral("mg")));
    };
    enPantalla(r);
    r->b_saveClick();
    const int id = e.valor("SELECT MAX(id_rec) FROM recetas").toInt();
    Tf_rec* abierta = abrir(e, lista(), id);
    QVERIFY(abierta);
    enPantalla(abierta);
}

// The ingredients' vitamins and minerals are totalled on the list's second page, each in its unit;
// a nutrient no ingredient knows totals to no data, not 0; a saved recipe opened again totals the
// same, and the work table keeps the unknown as NULL.
void TestRecetas::totalesDeVitaminasYMinerales()
{
    Entorno e;
    e.alimento("A", 100, 100);
    e.alimento("B", 50, 20);
    // B has a reference of 50 g, so 100 g of it double its calcium: 120 × 0,5 + 10 × 2 = 80.
    // Vitamin K is left unset in both foods, which makes its total "s/d".
    e.ejecutar("UPDATE alimentos SET calc=120, b12=0.4 WHERE anom='A'");
    e.ejecutar("UPDATE alimentos SET calc=10, b12=NULL WHERE anom='B'");
    Tf_rec* r = editorNuevo();
    r->rnom->setText("mezcla");
    agregar(r, "A", 50);
    agregar(r, "B", 100);
    QCOMPARE(r->vistaLista->count(), 2);
    r->vistaLista->setCurrentIndex(1);
    QCOMPARE(r->paginasLista->currentWidget(), r->tmicro);
    // Row n of the totals table is nutrient n of micronutrientes(), with the name in column 0 and
    // the total in column 1. Going through indexOf keeps the test right if that list is reordered.
    const auto total = [](Tf_rec* editor, Nutriente n) {
        return editor->tmicro->item(nutrientes::micronutrientes().indexOf(n), 1)->text();
    };
    const auto comprobar = [&](Tf_rec* editor) {
        QCOMPARE(total(editor, Nutriente::Calcio), QStringLiteral("80,00"));
        QCOMPARE(total(editor, Nutriente::VitaminaK), kTextoSinDato);
        QCOMPARE(editor->tmicro->item(nutrientes::micronutrientes().indexOf(Nutriente::Calcio), 0)
                     ->data(Qt::AccessibleTextRole)
                     .toString(),
                 QStringLiteral("Calcio (mg)"));
    };
    comprobar(r);
    // The two middle columns ask whether the value is missing: b12 is known for A (0) and unknown
    // for B (1), and vik is unknown for both.
    QCOMPARE(e.filas("SELECT calc, b12 IS NULL, vik IS NULL FROM rtemp ORDER BY nro"),
             (QList<QVariantList>{{60.0, 0, 1}, {20.0, 1, 1}}));
    r->b_saveClick();
    const int id = e.valor("SELECT MAX(id_rec) FROM recetas").toInt();
    Tf_rec* abierta = abrir(e, lista(), id);
    QVERIFY(abierta);
    comprobar(abierta);
}

// ---- Saving and loading ----

void TestRecetas::guardarNuevaDesdeLaLista()
{
    Entorno e;
    const int arroz = e.alimento("ARROZ", 100, 130);
    const int pollo = e.alimento("POLLO", 100, 200);
    // An existing recipe takes key 1, so the new one is expected as 2, and the count and selection
    // in the list can be told apart from those of a list with a single row.
    receta("ZAPALLO");
    Tf_rlst* l = lista();
    QString caption, predicho;
    bool cargarVisible = true;
    // The whole edit happens in this callback, while the list has the editor on screen. What is
    // true just at that moment, such as the title, the predicted key and the hidden photo button,
    // is copied out and compared after b_newClick returns.
    e.dialogos.alMostrar = [&](QDialog* d) {
        auto* r = qobject_cast<Tf_rec*>(d);
        caption = r->windowTitle();
        predicho = r->id->text();
        cargarVisible = r->cfoto->isVisible();
        r->timgClick();
        r->rnom->setText("pollo al limón ");
        r->rnota->setText("con arroz");
        QCOMPARE(r->rinde->value(), 1.0);
        r->rinde->setText("4");
        QVERIFY(r->rinde->leave());
        agregar(r, "POLLO", 150);
        agregar(r, "ARROZ", 33);
        r->b_saveClick();
    };
    l->b_newClick();
    QCOMPARE(caption, QStringLiteral("Cargando nueva Receta"));
    QCOMPARE(predicho, QStringLiteral("2"));
    QVERIFY(!cargarVisible);
    QCOMPARE(e.dialogos.ventanas.size(), 1); // the picture click opened no viewer
    QCOMPARE(e.dialogos.ultimo(),
             QStringLiteral("Receta:\r\"POLLO AL LIMÓN \"\r\rGuardada correctamente!"));
    // For a new recipe the stored name loses the accent and the trailing blank, although the
    // message shows it as typed in capitals. The calories are 200 × 1,5 + 130 × 0,33 = 342,9, and
    // the typed servings are stored as the number 4.
    QCOMPARE(
        e.filas("SELECT id_rec, rnom, nota, tcals, foto, rinde FROM recetas WHERE id_rec=2"),
        QList<QVariantList>({{2, "POLLO AL LIMON", "con arroz", 342.9, "sin_foto_rec.jpg", 4}}));
    // The positions follow the order in which the foods were added, POLLO and then ARROZ, and not
    // the order of their keys.
    QCOMPARE(e.filas("SELECT id_al, ord, can FROM rec_detalle WHERE id_rec=2 ORDER BY ord"),
             QList<QVariantList>({{pollo, 1, 150.0}, {arroz, 2, 33.0}}));
    QCOMPARE(f_rec->id->asInteger(), 2);
    QVERIFY(!f_rec->isVisible());
    // Back in the list: the new recipe is listed, counted and selected.
    QCOMPARE(l->rcan->text(), QStringLiteral("2"));
    QCOMPARE(l->qlista->fieldByName("id_rec").asInteger(), 2);
}

// The servings a recipe yields are part of it: changed alone they are a change to save (and to
// ask about on closing), and the box refuses a recipe that yields nothing.
void TestRecetas::rindeCambiadoSeGuarda()
{
    Entorno e;
    e.alimento("A", 100, 100);
    const int id = receta("GUISO", {{1, 400}});
    // The helper receta does not write the servings, so they are set here, before the editor reads
    // them; 2 differs from the 1 a new recipe starts with.
    e.ejecutar(QStringLiteral("UPDATE recetas SET rinde = 2 WHERE id_rec = %1").arg(id));
    Tf_rec* r = abrir(e, lista(), id);
    QCOMPARE(r->rinde->value(), 2.0);
    QVERIFY(!r->hayCambios());
    r->rinde->setText("0");
    // leave() returning false means the box refused the figure and would keep the focus: a recipe
    // cannot yield 0 servings.
    QVERIFY(!r->rinde->leave());
    r->rinde->setText("6");
    QVERIFY(r->rinde->leave());
    QVERIFY(r->hayCambios());
    QCOMPARE(r->repoGetValue(QStringLiteral("RINDE")).toString(),
             QStringLiteral("Rinde 6 porciones"));
    r->b_saveClick();
    QCOMPARE(e.filas("SELECT rinde FROM recetas"), QList<QVariantList>({{6}}));
}

void TestRecetas::guardarEditada_data()
{
    QTest::addColumn<bool>("mover");
    // Each expected row is food key, position and quantity. In the second case the row of food 999
    // is gone: moving an ingredient rewrites the detail from the work table, and a food that no
    // longer exists is not loaded there.
    QTest::addColumn<QList<QVariantList>>("detalle");
    // The row of a food that no longer exists shows that untouched ingredients are not rewritten.
    QTest::newRow("ingredientes sin tocar")
        << false << QList<QVariantList>({{1, 1, 10.0}, {2, 2, 20.0}, {999, 3, 5.0}});
    QTest::newRow("ingredientes movidos")
        << true << QList<QVariantList>({{2, 1, 20.0}, {1, 2, 10.0}});
}

void TestRecetas::guardarEditada()
{
    QFETCH(bool, mover);
    QFETCH(QList<QVariantList>, detalle);
    Entorno e;
    e.alimento("A", 100, 100);
    e.alimento("B", 100, 50);
    const int id = receta("POLLO", {{1, 10}, {2, 20}, {999, 5}});
    Tf_rlst* l = lista();
    Tf_rec* r = abrir(e, l, id);
    QCOMPARE(r->b_save->text(), QStringLiteral("Editar"));
    r->rnom->setText("pollo al limón");
    if (mover) {
        // The last row loaded is B, since the row of food 999 does not reach the grid; moving it
        // up puts it before A.
        r->qlista->last();
        r->b_upClick();
    }
    r->b_saveClick();
    QCOMPARE(e.dialogos.ultimo(),
             QStringLiteral("Receta:\r\"POLLO AL LIMÓN\"\r\rModificada correctamente!"));
    // The calories are worked out again on saving even if the ingredients were not touched: the
    // helper stored 0, and 10 g of A plus 20 g of B make 10 + 10 = 20. Unlike a new recipe, an
    // edited one keeps the accent in its name.
    QCOMPARE(e.filas("SELECT rnom, nota, tcals FROM recetas"),
             QList<QVariantList>({{"POLLO AL LIMÓN", "nota guardada", 20.0}}));
    QCOMPARE(e.filas("SELECT id_al, ord, can FROM rec_detalle ORDER BY ord"), detalle);
    QVERIFY(!r->isVisible());
}

void TestRecetas::guardarQueFallaNoDejaNada_data()
{
    QTest::addColumn<bool>("nueva");
    QTest::newRow("receta nueva") << true;
    QTest::newRow("receta guardada") << false;
}

void TestRecetas::guardarQueFallaNoDejaNada()
{
    QFETCH(bool, nueva);
    Entorno e;
    e.alimento("A", 100, 100);
    e.alimento("B", 100, 50);
    // Key 0 stands for no saved recipe. The two cases share the steps below and differ in what
    // must still be there after the failure: nothing, or the recipe with its single ingredient.
    const int guardada = nueva ? 0 : receta("GUARDADA", {{1, 10}});
    Tf_rec* r = nueva ? editorNuevo() : abrir(e, lista(), guardada);
    r->rnom->setText("otra");
    // Adding an ingredient is needed in the saved case too: untouched ingredients are not
    // rewritten, and the trigger below would then have nothing to stop.
    agregar(r, "B", 30);
    if (nueva)
        r->guardarPasosConLaReceta("Batir");
    const auto antes = e.filas("SELECT * FROM recetas");
    // The trigger aborts the save at its first ingredient row, partway through the work on several
    // tables. It is temporary, so it belongs to this connection and leaves the database's own
    // definition alone.
    e.ejecutar("CREATE TEMP TRIGGER falla BEFORE INSERT ON rec_detalle "
               "BEGIN SELECT RAISE(ABORT, 'fallo simulado'); END");
    // The button is pressed, instead of calling its handler, so that the failure goes through the
    // program's error report and is recorded by the dialogs.
    r->b_save->click();
    QCOMPARE(e.dialogos.errores.size(), 1);
    QVERIFY(e.dialogos.errores.first().contains("fallo simulado"));
    QCOMPARE(e.filas("SELECT * FROM recetas"), antes);
    // A saved recipe still has its old ingredient, so the removal of the previous rows was undone
    // together with the rest. The waiting steps were not written either.
    QCOMPARE(e.contar("rec_detalle"), nueva ? 0 : 1);
    QCOMPARE(e.contar("rec_pasos"), 0);
    // The editor stays open with the user's work, ready to save again.
    QVERIFY(r->isVisible());
    QCOMPARE(r->cin->text(), nueva ? QStringLiteral("1") : QStringLiteral("2"));
    e.ejecutar("DROP TRIGGER temp.falla");
    r->b_save->click();
    QVERIFY(!r->isVisible());
    // The new recipe gets key 1 at the second try: the failed attempt was undone completely and
    // used up no key.
    const int id = nueva ? 1 : guardada;
    QCOMPARE(r->id->asInteger(), id);
    QCOMPARE(e.valor("SELECT rnom FROM recetas WHERE id_rec=" + QString::number(id)).toString(),
             QStringLiteral("OTRA"));
    QCOMPARE(e.contar("rec_detalle"), nueva ? 1 : 2);
    QCOMPARE(e.contar("rec_pasos"), nueva ? 1 : 0);
}

// The list's reload, or anything else after the commit, fails: the recipe is saved all the same,
// and saving again updates it instead of inserting a copy.
void TestRecetas::guardadaAunqueFalleLoQueSigue()
{
    Entorno e;
    e.alimento("A", 100, 100);
    Tf_rec* r = editorNuevo();
    r->rnom->setText("sopa");
    agregar(r, "A", 10);
    bool falla = true;
    // The signal comes after the commit, so a slot that throws stands for whatever may fail from
    // there on. The flag is held by reference, which lets the second save below go through with
    // the same connection in place.
    QObject::connect(r, &Tf_rec::recetaGuardada, r, [&falla] {
        if (falla)
            throw db::Error("no se pudo recargar la lista");
    });
    r->b_save->click();
    QCOMPARE(e.dialogos.errores, QStringList({"no se pudo recargar la lista"}));
    QCOMPARE(e.filas("SELECT id_rec, rnom FROM recetas"), QList<QVariantList>({{1, "SOPA"}}));
    // The editor has already turned into that of a saved recipe: title, button, real key and photo
    // button have changed and nothing is pending. This is what makes the next press an update of
    // recipe 1.
    QCOMPARE(r->windowTitle(), QStringLiteral("Viendo Receta Seleccionada"));
    QCOMPARE(r->b_save->text(), QStringLiteral("Editar"));
    QCOMPARE(r->id->asInteger(), 1);
    QVERIFY(r->cfoto->isVisibleTo(r));
    QVERIFY(!r->hayCambios());

    falla = false;
    r->rnota->setText("con sal");
    r->b_save->click();
    QCOMPARE(e.dialogos.ultimo(), QStringLiteral("Receta:\r\"SOPA\"\r\rModificada correctamente!"));
    QCOMPARE(e.filas("SELECT id_rec, rnom, nota FROM recetas"),
             QList<QVariantList>({{1, "SOPA", "con sal"}}));
    QCOMPARE(e.contar("rec_detalle"), 1);
    QVERIFY(!r->isVisible());
}

void TestRecetas::cargaEnOrdenConCantidadCero()
{
    Entorno e;
    const int a = e.alimento("A", 100, 250, 1, {}, 1046);
    // A reference quantity of 0 gives values of 0 on loading instead of a division by zero, and
    // the recipe still opens without an error or a message.
    const int cero = e.alimento("CERO", 0, 50, 1, {}, 10);
    const int octavo = e.alimento("OCTAVO", 8, 1);
    const int id = receta("SOPA", {}, "Hervir", "no_existe.jpg");
    // Rows written out of position order come back in position order.
    e.ejecutar(QStringLiteral("INSERT INTO rec_detalle(id_rec,id_al,ord,can) VALUES "
                              "(%1,%2,2,33),(%1,%3,3,1),(%1,%4,1,7)")
                   .arg(id)
                   .arg(a)
                   .arg(octavo)
                   .arg(cero));
    Tf_rlst* l = lista();
    Tf_rec* r = abrir(e, l, id);
    QVERIFY(r);
    QCOMPARE(r->windowTitle(), QStringLiteral("Viendo Receta Seleccionada"));
    QCOMPARE(r->id->asInteger(), id);
    QCOMPARE(r->rnom->text(), QStringLiteral("SOPA"));
    QCOMPARE(r->rnota->text(), QStringLiteral("nota guardada"));
    QVERIFY(r->cfoto->isVisible());
    QCOMPARE(r->pasos, QStringLiteral("Hervir"));
    // A missing photo file shows the placeholder and keeps the stored name.
    QCOMPARE(f_main->fotoCompartida.arch_foto, QStringLiteral("no_existe.jpg"));
    QVERIFY(!r->timg->imagen().isNull());
    QVERIFY(e.dialogos.errores.isEmpty());
    QVERIFY(e.dialogos.mensajes.isEmpty());
    // Loaded rows keep their calories unrounded: OCTAVO has 1 ÷ 8 = 0,125 here, where adding it by
    // hand would store 0,12. The energy is still a whole number, 1046 × 0,33 = 345,18 stored as
    // 345.
    QCOMPARE(
        e.filas("SELECT nro, anom, grs, ene, cal FROM rtemp ORDER BY nro"),
        QList<QVariantList>(
            {{1, "CERO", 7.0, 0, 0.0}, {2, "A", 33.0, 345, 82.5}, {3, "OCTAVO", 1.0, 0, 0.125}}));
    QCOMPARE(r->cin->text(), QStringLiteral("3"));
    // The sum 82,5 + 0,125 = 82,625 is a tie, and rounding to even gives 82,62.
    QCOMPARE(r->tca->text(), QStringLiteral("82,62"));
    QCOMPARE(r->siguienteOrden(), 4);
}

void TestRecetas::cargaSinIngredientes()
{
    Entorno e;
    e.alimento("A", 100, 250);
    // A row left in the work table, as another editor would leave it, must be cleared on opening
    // even though this recipe brings no rows of its own to replace it.
    e.ejecutar("INSERT INTO rtemp(nro,id_al,anom,grs,cal) VALUES(1,1,'A',100,250)");
    // Its only ingredient's food no longer exists.
    const int id = receta("VACIA", {{999, 10}});
    Tf_rec* r = abrir(e, lista(), id);
    QVERIFY(r);
    QCOMPARE(e.dialogos.ultimo(), QStringLiteral("Esta Receta no tiene Ingredientes cargados!"));
    QCOMPARE(e.contar("rtemp"), 0);
    QCOMPARE(r->cin->text(), QStringLiteral("0"));
    QCOMPARE(r->tca->text(), QStringLiteral("0,00"));
    QCOMPARE(r->pasos, QString());
}

// A PNG file whose header claims a picture of 60000 x 60000 pixels, followed by an empty image
// data chunk: a reader sees the size and must refuse to decode it.
QByteArray pngEnorme()
{
    // Computes the CRC-32 that PNG asks for, one bit at a time. The expression 0 - (c & 1) is all
    // ones when the low bit is set and zero otherwise, so the polynomial is applied just in the
    // first case, without a branch.
    const auto crc32 = [](const QByteArray& datos) {
        quint32 c = 0xFFFFFFFF;
        for (const char b : datos) {
            c ^= static_cast<quint8>(b);
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320 & (0 - (c & 1)));
        }
        return ~c;
    };
    // PNG writes its numbers with the highest byte first, whatever the order used by the machine
    // that runs the test.
    const auto bytes32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToBigEndian(v, b.data());
        return b;
    };
    // A chunk is its length, its type and data, and their checksum. The length leaves out the four
    // letters of the type: the header has 4 + 4 + 4 + 5 = 17 bytes here and is declared as 13. The
    // checksum covers type and data, so a reader cannot reject the file for a damaged chunk before
    // it sees the size.
    const auto trozo = [&](const QByteArray& tipoYDatos) {
        return bytes32(tipoYDatos.size() - 4) + tipoYDatos + bytes32(crc32(tipoYDatos));
    };
    // The byte strings are given with their lengths because they contain zero bytes, where a plain
    // C string would end.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) +
           trozo("IHDR" + bytes32(60000) + bytes32(60000) + QByteArray("\x08\x06\0\0\0", 5)) +
           trozo(QByteArray("IDAT\x78\x9c\x03\0\0\0\0\x01", 12)) + trozo("IEND");
}

void TestRecetas::fotoIlegibleAbreConLaFotoPorDefecto_data()
{
    QTest::addColumn<QByteArray>("contenido");
    QTest::newRow("archivo vacío") << QByteArray();
    QTest::newRow("texto") << QByteArray("esto no es una imagen");
    QTest::newRow("PNG de 60000 x 60000") << pngEnorme();
}

void TestRecetas::fotoIlegibleAbreConLaFotoPorDefecto()
{
    QFETCH(QByteArray, contenido);
    Entorno e;
    QFile f(app::carpetaFotos() + "rota.jpg");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenido);
    // Closed before the recipe is opened, so that the contents are on disk and not still waiting
    // in the file's buffer.
    f.close();
    e.alimento("A", 100, 250);
    const int id = receta("ROTA", {{1, 10}}, {}, "rota.jpg");
    Tf_rlst* l = lista();
    l->qlista->locate("id_rec", id);
    Tf_rec* r = nullptr;
    // The editor is just caught here and not shown again as abrir does, since the checks need its
    // contents and not a visible window.
    e.dialogos.alMostrar = [&](QDialog* d) { r = qobject_cast<Tf_rec*>(d); };
    // Opened through the button, so that an exception while the photo is read would be recorded
    // among the errors, which must stay empty.
    l->b_open->click();
    QCOMPARE(e.dialogos.errores, QStringList());
    QVERIFY(r);
    // The placeholder is asked for at the size of the picture box, because the two images are
    // compared pixel by pixel and must have the same dimensions.
    QCOMPARE(r->timg->imagen(), fotos::imagenSinFoto(r->timg->size()));
    // The stored name stays: saving the recipe does not lose it.
    QCOMPARE(f_main->fotoCompartida.arch_foto, QStringLiteral("rota.jpg"));
    QCOMPARE(r->cin->text(), QStringLiteral("1"));
}

void TestRecetas::repoGetValue_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QVariant>("valor");
    // The values come from an unsaved recipe: ID is the predicted key, 1 in an empty database, and
    // RN is the name in capitals with its trailing blank kept. TC is 250 × 1,5 = 375, and a name
    // that is not known gives an invalid QVariant.
    QTest::newRow("ID") << "ID" << QVariant(1);
    QTest::newRow("RN") << "RN" << QVariant("POLLO AL LIMÓN ");
    QTest::newRow("TC") << "TC" << QVariant(375.0);
    QTest::newRow("PAS") << "PAS" << QVariant("Hervir");
    QTest::newRow("otra") << "FECHA" << QVariant();
}

void TestRecetas::repoGetValue()
{
    QFETCH(QString, nombre);
    QFETCH(QVariant, valor);
    Entorno e;
    e.alimento("A", 100, 250);
    Tf_rec* r = editorNuevo();
    r->rnom->setText("pollo al limón ");
    agregar(r, "A", 150);
    r->pasos = "Hervir";
    QCOMPARE(r->repoGetValue(nombre), valor);
}

// ---- Layout ----

// Every shown control lies inside the window: none is clipped or pushed out of sight.
QStringList fueraDeLaVentana(QWidget* ventana)
{
    QStringList fuera;
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        // Just the direct children are compared, because geometry() is given in the coordinates of
        // the parent; for a deeper widget it would be measured against the wrong origin. Hidden
        // controls and separate windows, such as popups, do not count.
        if (!w->isVisible() || w->isWindow() || w->parentWidget() != ventana)
            continue;
        if (!ventana->rect().contains(w->geometry()))
            fuera << QString::fromLatin1(w->metaObject()->className()) + ' ' + w->accessibleName();
    }
    return fuera;
}

// The width the cells of a grid column ask for to show their text whole.
int anchoPedido(QAbstractItemView* grilla, int columna)
{
    return grilla->sizeHintForColumn(columna);
}

// The text a box shows fits inside it, so no digit is scrolled out of sight.
bool muestraEntero(const QLineEdit* caja)
{
    // The 4 pixels held back leave a little room at the sides, so that a text that just touches
    // the edges counts as cut off.
    return caja->fontMetrics().horizontalAdvance(caja->text()) <= caja->contentsRect().width() - 4;
}

void TestRecetas::editorEnSuTamano()
{
    Entorno e;
    // Foods as dense as they come, in the largest quantity: the values reach tens of thousands.
    for (const char* n : {"ACEITE", "GRASA", "SAL"})
        e.alimento(n, 100, 900, 1, {}, 3766);
    // Cholesterol as in brains, the richest food in it: 3,01 g in 100 g.
    e.ejecutar("UPDATE alimentos SET ch=100, azu=100, pro=90, col=3.01, gto=100, gsa=90, gmo=90, "
               "gpo=90, fib=90, sod=38758, pot=9000");
    Tf_rec* r = editorNuevo();
    QVERIFY(QTest::qWaitForWindowExposed(r));
    // The window has a fixed size, with equal minimum and maximum, so the layout's own minimum
    // must fit in it; otherwise the controls would be squeezed or pushed over one another.
    QCOMPARE(r->size(), QSize(841, 585));
    QCOMPARE(r->minimumSize(), r->maximumSize());
    QVERIFY(r->layout()->minimumSize().width() <= 841);
    QVERIFY(r->layout()->minimumSize().height() <= 585);
    QCOMPARE(fueraDeLaVentana(r), QStringList());

    agregar(r, "ACEITE", 10000);
    agregar(r, "GRASA", 10000);
    // The third food is chosen and not added, so the panel and the totals are both full of large
    // numbers: 900 × 100 = 90.000 kcal in the panel and twice that in the totals. Cholesterol is
    // 3,01 g × 100 = 301 g, which reads 301.000 mg.
    elegir(r, "SAL");
    r->can->setValue(10000);
    QCOMPARE(r->ca->text(), QStringLiteral("90.000,00"));
    QCOMPARE(r->tca->text(), QStringLiteral("180.000,00"));
    QCOMPARE(r->co->text(), QStringLiteral("301.000,00"));
    QStringList cortadas;
    for (QLineEdit* c : r->findChildren<QLineEdit*>()) {
        if (c->isVisible() && !muestraEntero(c))
            cortadas << c->accessibleName() + ": " + c->text();
    }
    QCOMPARE(cortadas, QStringList());
}

void TestRecetas::columnasALaVista()
{
    Entorno e;
    Tf_rec* r = editorNuevo();
    QVERIFY(QTest::qWaitForWindowExposed(r));
    // More rows than the grid shows, so its vertical scroll bar takes its width. Every number is
    // the largest a column shows whole, 9.999,99; cholesterol, kept in grams, reads it in mg.
    e.ejecutar("INSERT INTO rtemp(nro,id_al,anom,grs,ene,cal,ch,azu,pro,col,gto,gsa,gmo,gpo,fib,"
               "sod,pot,cant) WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c WHERE "
               "n<20) SELECT n, n, 'ALIMENTO ' || n, 14.1, 1, 9999.99, 9999.99, 9999.99, 9999.99, "
               "9.99999, 9999.99, 1, 1, 1, 9999.99, 999999, 1, '3 cucharaditas (14,1 g)' FROM c");
    // The rows were inserted with SQL, so the editor must reread the table, and the events
    // processed next let the scroll bars and columns settle before they are measured.
    r->refrescarTabla();
    QApplication::processEvents();
    Rejilla* g = r->ilista;
    QVERIFY(g->verticalScrollBar()->isVisible());
    // A maximum of 0 means there is nothing to scroll sideways to: the columns fit even with the
    // vertical bar taking part of the width.
    QCOMPARE(g->horizontalScrollBar()->maximum(), 0);
    const int ultima = g->model()->columnCount() - 1;
    QCOMPARE(g->model()->headerData(ultima, Qt::Horizontal).toString(), QStringLiteral("Protein."));
    QVERIFY(g->columnViewportPosition(ultima) + g->columnWidth(ultima) <= g->viewport()->width());
    QStringList cortadas;
    // Starts at the third column, the quantity as it was entered, and runs through the nutrients:
    // these must not be cut, while the first two columns are not held to it.
    for (int c = 2; c <= ultima; ++c) {
        if (anchoPedido(g, c) > g->columnWidth(c))
            cortadas << g->model()->headerData(c, Qt::Horizontal).toString();
    }
    QCOMPARE(cortadas, QStringList());
}

void TestRecetas::agregarDejaElNombreSeleccionado_data()
{
    QTest::addColumn<bool>("conTeclado");
    QTest::newRow("clic en Agregar") << false;
    QTest::newRow("espacio sobre Agregar") << true;
}

// The next name typed after "Agregar" replaces the last one instead of being appended to it.
void TestRecetas::agregarDejaElNombreSeleccionado()
{
    QFETCH(bool, conTeclado);
    Entorno e;
    e.alimento("MARGARINA", 100, 717);
    e.alimento("PLATANO", 100, 89);
    Tf_rec* r = editorNuevo();
    r->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(r));
    elegir(r, "MARGARINA");
    if (conTeclado) {
        // The space bar presses the control that has the focus, so the button needs it first. That
        // moves the focus off the lookup, and adding has to bring it back.
        r->b_add->setFocus();
        QTest::keyClick(r->b_add, Qt::Key_Space);
    } else {
        QTest::mouseClick(r->b_add, Qt::LeftButton);
    }
    QCOMPARE(e.contar("rtemp"), 1);
    QTRY_VERIFY(r->lst_ing->lineEdit()->hasSelectedText());
    // The keys go to whatever has the focus and not to the lookup by name, so this checks that the
    // focus came back too. With the old name selected, "PLA" replaces it; otherwise the text would
    // read "MARGARINAPLA".
    QTest::keyClicks(QApplication::focusWidget(), "PLA");
    QCOMPARE(r->lst_ing->currentText(), QStringLiteral("PLA"));
}

// ---- Unsaved changes ----

void TestRecetas::cambiosSinGuardar_data()
{
    // cambio names the branch of the test that makes the change, and an empty one makes none.
    // hayCambios is expected to compare contents with what was opened, which is why a name typed
    // and put back does not count.
    QTest::addColumn<bool>("nueva");
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<bool>("hayCambios");
    QTest::newRow("nueva sin tocar") << true << "" << false;
    QTest::newRow("guardada sin tocar") << false << "" << false;
    QTest::newRow("nombre") << true << "nombre" << true;
    QTest::newRow("nota") << false << "nota" << true;
    QTest::newRow("foto") << false << "foto" << true;
    QTest::newRow("ingrediente agregado") << true << "agregar" << true;
    QTest::newRow("ingrediente quitado") << false << "quitar" << true;
    QTest::newRow("ingrediente movido") << false << "mover" << true;
    QTest::newRow("pasos de receta nueva") << true << "pasos" << true;
    // Stored at once, and only handed back for printing: nothing waits for "Editar".
    QTest::newRow("pasos guardados") << false << "pasos" << false;
    QTest::newRow("pasos devueltos") << false << "volver" << false;
    // Changed and changed back.
    QTest::newRow("nombre repuesto") << false << "nombre repuesto" << false;
}

void TestRecetas::cambiosSinGuardar()
{
    QFETCH(bool, nueva);
    QFETCH(QString, cambio);
    QFETCH(bool, hayCambios);
    Entorno e;
    e.alimento("A", 100, 100);
    e.alimento("B", 100, 50);
    // A real picture is written to disk because the editor loads the file that the scripted file
    // dialog returns.
    const QString foto = e.carpeta() + "elegida.png";
    QImage(20, 20, QImage::Format_RGB32).save(foto);
    Tf_rec* r = nueva ? editorNuevo() : abrir(e, lista(), receta("SOPA", {{1, 10}, {2, 20}}));
    // Opening must not count as a change in itself, either for a new recipe or for a saved one;
    // every case below starts from here.
    QVERIFY(!r->hayCambios());
    if (cambio == "nombre")
        r->rnom->setText("sopa");
    else if (cambio == "nombre repuesto") {
        r->rnom->setText("SOPAS");
        r->rnom->setText("SOPA");
    } else if (cambio == "nota")
        r->rnota->setText("otra nota");
    else if (cambio == "foto") {
        e.dialogos.archivos << foto;
        r->cfotoClick();
    } else if (cambio == "agregar")
        agregar(r, "A", 10);
    else if (cambio == "quitar") {
        e.dialogos.respuestas << true;
        r->b_delClick();
    } else if (cambio == "mover") {
        r->qlista->last();
        r->b_upClick();
    } else if (cambio == "pasos" || cambio == "volver")
        conPasos(e, r, [&](Tf_pasos* p) {
            // For a saved recipe the step window stores the text itself, while for a new one the
            // editor holds it until the recipe is saved. The same action therefore leaves
            // something pending in one case and nothing in the other.
            p->tpasos->setPlainText("Hervir");
            cambio == "pasos" ? p->b_saveClick() : p->b_backClick();
        });
    QCOMPARE(r->hayCambios(), hayCambios);

    // The close box asks only when there is something to lose; No keeps the window and the work.
    e.dialogos.limpiar();
    e.dialogos.respuestas << false;
    r->close();
    QCOMPARE(r->isVisible(), hayCambios);
    if (!hayCambios) {
        QVERIFY(e.dialogos.preguntas.isEmpty());
        return;
    }
    QCOMPARE(e.dialogos.preguntas.size(), 1);
    QCOMPARE(e.dialogos.preguntas.first().texto,
             QStringLiteral("Hay cambios sin guardar.\r¿Descartar los cambios?"));
    e.dialogos.respuestas << true;
    r->close();
    QVERIFY(!r->isVisible());
}

void TestRecetas::escapeNoCierraConCambios_data()
{
    QTest::addColumn<bool>("conCambios");
    QTest::newRow("con un ingrediente agregado") << true;
    QTest::newRow("sin cambios") << false;
}

void TestRecetas::escapeNoCierraConCambios()
{
    QFETCH(bool, conCambios);
    Entorno e;
    e.alimento("MARGARINA", 100, 700);
    Tf_rec* r = editorNuevo();
    if (conCambios)
        agregar(r, "MARGARINA", 10);
    // The first Esc closes the lookup's list, the second reaches the window.
    r->lst_ing->setFocus();
    r->lst_ing->showPopup();
    QTRY_VERIFY(r->lst_ing->view()->isVisible());
    QTest::keyClick(r->lst_ing->view(), Qt::Key_Escape);
    QTRY_VERIFY(!r->lst_ing->view()->isVisible());
    QVERIFY(r->isVisible());
    QTest::keyClick(r->lst_ing, Qt::Key_Escape);
    // No answer was queued for the question, and the scripted dialogs then count it as a No, so
    // the editor with changes stays open. Without changes it closes and nothing is asked.
    QCOMPARE(r->isVisible(), conCambios);
    QCOMPARE(e.dialogos.preguntas.size(), conCambios ? 1 : 0);
    QCOMPARE(e.contar("rtemp"), conCambios ? 1 : 0);
}

void TestRecetas::pasosSinGuardar()
{
    Entorno e;
    const int id = receta("SOPA", {}, "Hervir");
    Tf_rec* r = abrir(e, lista(), id);
    // What goes wrong inside the step window is noted as text and compared at the end: a QVERIFY
    // in the callback would end the callback and not the test.
    QStringList visto;
    conPasos(e, r, [&](Tf_pasos* p) {
        if (p->hayCambios())
            visto << "cambios al abrir";
        p->tpasos->setPlainText("Hervir y colar");
        // Esc asks too, with no answer queued and so taken as a No. The close box below is then
        // given an explicit No, and both must leave the window open with its text.
        QTest::keyClick(p->tpasos, Qt::Key_Escape);
        if (!p->isVisible())
            visto << "Esc cerró";
        e.dialogos.respuestas << false;
        p->close();
        if (!p->isVisible())
            visto << "cerró sin preguntar";
        // "Volver" hands the text back: nothing is lost, nothing to ask.
        p->b_backClick();
        if (p->isVisible())
            visto << "Volver no cerró";
    });
    QCOMPARE(visto, QStringList());
    // Esc and the close box each asked, and No kept the text both times.
    QCOMPARE(e.dialogos.preguntas.size(), 2);
    // The text handed back is the last one typed, which shows that neither refusal put the old
    // steps in the window again.
    QCOMPARE(r->pasos, QStringLiteral("Hervir y colar"));

    // "Guardar" stores it and closes without a question as well.
    e.dialogos.limpiar();
    conPasos(e, r, [](Tf_pasos* p) {
        p->tpasos->setPlainText("Asar");
        p->b_saveClick();
    });
    QVERIFY(e.dialogos.preguntas.isEmpty());
    QCOMPARE(e.valor("SELECT pasos FROM rec_pasos"), QVariant("Asar"));
}

// Through the program's own dialogs, not the scripted ones: while the step window is shown, the
// editor under it takes no input (a key typed there would open one more step window).
void TestRecetas::pasosBloqueaElEditor()
{
    Entorno e;
    Tf_rec* r = editorNuevo();
    // These dialogs run a window in its own event loop, which the scripted ones do not, and that
    // is what makes the step window modal. They are a local object, installed for the length of
    // one call.
    ui::Dialogos reales;
    ui::instalarDialogos(&reales);
    QWidget* modal = nullptr;
    // The timer fires inside the event loop that b_pasosClick starts. It notes which window is
    // modal and then closes the step window; without that the call below would not return.
    QTimer::singleShot(0, r, [&] {
        modal = QApplication::activeModalWidget();
        if (auto* p = r->findChild<Tf_pasos*>())
            p->b_backClick();
    });
    r->b_pasosClick();
    // The scripted dialogs are put back before the checks, because a failed QVERIFY leaves the
    // test at once and the program would be left pointing at a local object that no longer exists.
    ui::instalarDialogos(&e.dialogos);
    QVERIFY(modal);
    QCOMPARE(modal->metaObject()->className(), "Tf_pasos");
}

// ---- Step-by-step window ----

void TestRecetas::contador_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("cuenta");
    // The count is in characters and not in bytes: the ñ counts once, and a line break counts as
    // one, so 6 + 1 + 5 = 12. A text of 2100 must be cut to the limit of 2000.
    QTest::newRow("simple") << "Hervir"
                            << "6";
    QTest::newRow("acentos") << "Añadir sal"
                             << "10";
    QTest::newRow("salto de línea") << "Hervir\nColar"
                                    << "12";
    QTest::newRow("límite") << QString(2100, 'a') << "2000";
}

void TestRecetas::contador()
{
    QFETCH(QString, texto);
    QFETCH(QString, cuenta);
    Entorno e;
    Tf_pasos p(f_main);
    p.tpasos->setPlainText(texto);
    QCOMPARE(p.cc->text(), cuenta);
    // The text itself is measured as well as the counter, so a counter that merely stopped at 2000
    // over a longer text would fail.
    QCOMPARE(QString::number(p.tpasos->toPlainText().size()), cuenta);
}

void TestRecetas::pasosGuardadosYDevueltos()
{
    Entorno e;
    const int id = receta("POLLO", {}, "Hervir");
    const int otra = receta("OTRA", {}, "No tocar");
    Tf_rec* r = abrir(e, lista(), id);
    // The blanks around the name check that the step window's title shows it trimmed and in
    // capitals, taken from the editor as it stands and not from the saved recipe.
    r->rnom->setText(" pollo asado ");
    auto guardados = [&] {
        return e.filas("SELECT pasos FROM rec_pasos WHERE id_rec=" + QString::number(id));
    };

    QString mostrado, titulo, cuenta;
    conPasos(e, r, [&](Tf_pasos* p) {
        mostrado = p->tpasos->toPlainText();
        titulo = p->nrec->text();
        cuenta = p->cc->text();
        p->tpasos->setPlainText("  Añadir sal\n");
        p->b_saveClick();
    });
    QCOMPARE(mostrado, QStringLiteral("Hervir"));
    QCOMPARE(titulo, QStringLiteral("POLLO ASADO"));
    QCOMPARE(cuenta, QStringLiteral("6"));
    QCOMPARE(e.dialogos.ultimo(), QStringLiteral("Paso a Paso guardado correctamente!"));
    // On saving, the text loses the blanks and line breaks at its ends, both in the table and in
    // the copy the editor keeps. "Volver", below, hands the text back as it was typed, blanks
    // included.
    QCOMPARE(guardados(), QList<QVariantList>({{"Añadir sal"}}));
    QCOMPARE(r->pasos, QStringLiteral("Añadir sal"));

    // "Volver" only hands the text back; the stored text stays.
    conPasos(e, r, [](Tf_pasos* p) {
        p->tpasos->setPlainText(" a mano ");
        p->b_backClick();
    });
    QCOMPARE(r->pasos, QStringLiteral(" a mano "));
    QCOMPARE(guardados(), QList<QVariantList>({{"Añadir sal"}}));

    // An empty box is refused and the stored steps stay. Blanks alone are accepted and, once
    // trimmed, stored as an empty text, so the two cases must not be treated as one.
    conPasos(e, r, [](Tf_pasos* p) {
        p->tpasos->clear();
        p->b_saveClick();
    });
    QCOMPARE(e.dialogos.ultimo(), QStringLiteral("No se ha indicado ningún paso!"));
    QCOMPARE(guardados(), QList<QVariantList>({{"Añadir sal"}}));

    conPasos(e, r, [](Tf_pasos* p) {
        p->tpasos->setPlainText("   ");
        p->b_saveClick();
    });
    QCOMPARE(guardados(), QList<QVariantList>({{""}}));
    QCOMPARE(e.valor("SELECT pasos FROM rec_pasos WHERE id_rec=" + QString::number(otra)),
             QVariant("No tocar"));
}

void TestRecetas::pasosDeRecetaNuevaVanAlIdReal()
{
    Entorno e;
    receta("UNO");
    receta("DOS");
    const int tres = receta("TRES");
    Tf_rlst* l = lista();
    l->qlista->locate("id_rec", tres);
    // Deleting recipe 3 makes the predicted key and the real one differ: the editor proposes the
    // highest key plus one, 3, but the database does not give a deleted key out again and will use
    // 4.
    e.dialogos.respuestas << true;
    l->b_delClick();
    // A leftover text under the identifier the editor will predict is not this recipe's.
    e.ejecutar("INSERT INTO rec_pasos(id_rec,pasos) VALUES(3,'ajeno')");

    Tf_rec* r = editorNuevo();
    QCOMPARE(r->id->asInteger(), 3);
    // Starts with a value the window would not show, so that an empty result proves the steps were
    // read and found empty.
    QString mostrado = "?";
    conPasos(e, r, [&](Tf_pasos* p) {
        mostrado = p->tpasos->toPlainText();
        p->tpasos->setPlainText("Batir ");
        p->b_saveClick();
    });
    QCOMPARE(mostrado, QString());
    QCOMPARE(e.dialogos.ultimo(),
             QStringLiteral("Paso a Paso listo: se guardará al Guardar la Receta."));
    // The one row is still the leftover inserted above: the steps of a new recipe wait in the
    // editor, because their final key is not known before the recipe is saved.
    QCOMPARE(e.contar("rec_pasos"), 1);
    QCOMPARE(r->pasos, QStringLiteral("Batir"));
    r->rnom->setText("cuatro");
    r->b_saveClick();
    QCOMPARE(r->id->asInteger(), 4);
    // The steps go in under key 4, which the recipe really received, and the leftover text under
    // the predicted 3 is neither overwritten nor taken over.
    QCOMPARE(e.filas("SELECT id_rec, pasos FROM rec_pasos ORDER BY id_rec"),
             QList<QVariantList>({{3, "ajeno"}, {4, "Batir"}}));
}

// ---- Recipe list ----

void TestRecetas::filtro_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("cuenta");
    QTest::newRow("parte del nombre") << "pollo"
                                      << "2";
    QTest::newRow("solo blancos") << "   "
                                  << "3";
    QTest::newRow("acento plegado, palabras en otro orden") << "limón pollo"
                                                            << "1";
    // As an SQL pattern the underscore would stand for any letter and "A_R" would find ARROZ; a
    // count of 0 shows it is searched for literally. Blanks alone do not filter anything, so the 3
    // recipes remain.
    QTest::newRow("guion bajo no es comodín") << "A_R"
                                              << "0";
    QTest::newRow("vacío") << ""
                           << "3";
}

void TestRecetas::filtro()
{
    QFETCH(QString, texto);
    QFETCH(QString, cuenta);
    Entorno e;
    receta("POLLO ASADO");
    receta("POLLO AL LIMON");
    receta("ARROZ CON LECHE");
    Tf_rlst* l = lista();
    // A different text goes in first because setting a box to the text it already has emits no
    // signal: without this the case of the empty filter would not run the filter at all.
    l->xnom->setText("x");
    l->xnom->setText(texto);
    QCOMPARE(l->rcan->text(), cuenta);
    QCOMPARE(QString::number(l->qlista->recordCount()), cuenta);
}

void TestRecetas::eliminar_data()
{
    QTest::addColumn<bool>("respuesta");
    QTest::addColumn<bool>("falla");
    QTest::addColumn<bool>("enDietas"); // two saved diets plan the recipe
    QTest::addColumn<bool>("borrada");
    QTest::newRow("sí") << true << false << false << true;
    QTest::newRow("no") << false << false << false << false;
    QTest::newRow("falla a mitad") << true << true << false << false;
    QTest::newRow("la usan dietas") << true << false << true << false;
}

// A recipe goes with its ingredients and steps, all or nothing; one that saved diets plan stays,
// and the user is told which diets, before any question.
void TestRecetas::eliminar()
{
    QFETCH(bool, respuesta);
    QFETCH(bool, falla);
    QFETCH(bool, enDietas);
    QFETCH(bool, borrada);
    Entorno e;
    e.alimento("A", 100, 100);
    // This recipe is there to stay: it has ingredients, steps and a diet of its own, OTRA, so a
    // deletion that reached too far, or a message that named too many diets, would be noticed.
    const int queda = receta("ARROZ", {{1, 10}}, "Cocer");
    const int id = receta("POLLO", {{1, 20}}, "Asar");
    e.ejecutar(QStringLiteral("INSERT INTO dietas(dnom) VALUES('VERANO'),('INVIERNO'),('OTRA')"));
    e.ejecutar(QStringLiteral("INSERT INTO die_detalle(id_die,fil,col,dia,comida,can,kcal,uni,"
                              "id_rec) VALUES(3,1,1,'Lunes','ARROZ (10,0)',1,10,1,%1)")
                   .arg(queda));
    // INVIERNO plans the recipe twice and VERANO once. The message must name each diet a single
    // time and in alphabetical order, although VERANO has the lower key.
    if (enDietas)
        e.ejecutar(QStringLiteral("INSERT INTO die_detalle(id_die,fil,col,dia,comida,can,kcal,uni,"
                                  "id_rec) VALUES(1,1,1,'Lunes','POLLO (20,0)',1,20,1,%1),"
                                  "(2,1,1,'Lunes','POLLO (20,0)',1,20,1,%1),"
                                  "(2,2,1,'Lunes','POLLO (20,0)',1,20,1,%1)")
                       .arg(id));
    Tf_rlst* l = lista();
    l->qlista->locate("id_rec", id);
    // The failure strikes on the steps, so that whatever had already been deleted from the other
    // tables must come back. The button is pressed with click(), which sends the error to the
    // dialogs.
    if (falla)
        e.ejecutar("CREATE TEMP TRIGGER falla BEFORE DELETE ON rec_pasos "
                   "BEGIN SELECT RAISE(ABORT, 'fallo simulado'); END");
    e.dialogos.respuestas << respuesta;
    l->b_del->click();
    if (enDietas) {
        QVERIFY(e.dialogos.preguntas.isEmpty());
        QCOMPARE(e.dialogos.textos(),
                 QStringList{"No se puede ELIMINAR la RECETA \"POLLO\": la usan estas Dietas:\r"
                             "- INVIERNO\r- VERANO\rQuítela de esas Dietas para poder "
                             "eliminarla."});
    } else {
        QCOMPARE(e.dialogos.preguntas.last().titulo, QStringLiteral("ATENCION!!"));
        QCOMPARE(e.dialogos.preguntas.last().texto,
                 QStringLiteral("Está seguro que desea ELIMINAR esta RECETA?\r- POLLO"));
    }
    QCOMPARE(e.dialogos.errores.size(), falla ? 1 : 0);
    const QString donde = " WHERE id_rec=" + QString::number(id);
    // The three tables must agree: the recipe has one row in each of them, and either all are gone
    // or all are still there. The other recipe keeps its own in every case.
    for (const char* t : {"recetas", "rec_detalle", "rec_pasos"}) {
        QCOMPARE(e.contar(t + donde), borrada ? 0 : 1);
        QCOMPARE(e.contar(t + QStringLiteral(" WHERE id_rec=%1").arg(queda)), 1);
    }
    QCOMPARE(l->rcan->text(), borrada ? QStringLiteral("1") : QStringLiteral("2"));
    // The store itself keeps a planned recipe, whoever asks.
    if (enDietas) {
        // The check is also made below the window: the store returns the names of the diets that
        // stand in the way and deletes nothing.
        QCOMPARE(AlmacenRecetas(ui::conex()).eliminar(id), (QStringList{"INVIERNO", "VERANO"}));
        QCOMPARE(e.contar("recetas" + donde), 1);
    }
}

void TestRecetas::listaVaciaNoHaceNada()
{
    Entorno e;
    Tf_rlst* l = lista();
    QCOMPARE(l->rcan->text(), QStringLiteral("0"));
    // A Yes is queued so that, if one of these handlers asked by mistake, it would also go on and
    // act; with an empty list they must return before asking, opening or saying anything.
    e.dialogos.respuestas << true;
    l->b_openClick();
    l->listaDblClick();
    l->b_delClick();
    l->b_impClick();
    QVERIFY(e.dialogos.ventanas.isEmpty());
    QVERIFY(e.dialogos.preguntas.isEmpty());
    QVERIFY(e.dialogos.mensajes.isEmpty());
}

void TestRecetas::listaBotonesEnOrden()
{
    Entorno e;
    Tf_rlst* l = lista();
    QVERIFY(QTest::qWaitForWindowExposed(l));
    // The narrower size and a larger one: the buttons must keep their order and stay inside the
    // window when it is stretched.
    for (const QSize& tamano : {QSize(649, 474), QSize(900, 600)}) {
        l->resize(tamano);
        QApplication::processEvents();
        QList<QPushButton*> botones = {l->b_del, l->b_imp, l->b_open, l->b_new};
        // Sorting by position on screen gives the order the user sees from left to right, whatever
        // the order in which the buttons were created.
        std::sort(botones.begin(), botones.end(),
                  [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
        QStringList orden;
        for (QPushButton* b : botones)
            orden << b->text();
        QCOMPARE(orden, QStringList({"Abrir", "Nueva", "Imprimir", "Eliminar"}));
        QCOMPARE(fueraDeLaVentana(l), QStringList());
    }
}

void TestRecetas::listaMuestraTotalesGrandes()
{
    Entorno e;
    receta("CORTA");
    receta("MUCHAS CALORIAS");
    receta("LA MAYOR");
    e.ejecutar("UPDATE recetas SET tcals=54667 WHERE rnom='MUCHAS CALORIAS'");
    // 255 ingredients of 10 kg of oil.
    e.ejecutar("UPDATE recetas SET tcals=22950000 WHERE rnom='LA MAYOR'");
    Tf_rlst* l = lista();
    l->resize(l->minimumSize());
    QVERIFY(QTest::qWaitForWindowExposed(l));
    // The list is sorted by name, CORTA, LA MAYOR, MUCHAS CALORIAS, so row 2 is the recipe with
    // 54.667 kcal. The column must also be wide enough for 22.950.000,00, which is 255 × 10.000 g
    // × 9 kcal.
    QCOMPARE(l->lista->model()->index(2, 2).data().toString(), QStringLiteral("54.667,00"));
    QVERIFY(anchoPedido(l->lista, 2) <= l->lista->columnWidth(2));
    QCOMPARE(l->lista->horizontalScrollBar()->maximum(), 0);
}

// A name stored before every letter was capitalised opens capitalised, and only that is no
// change to save.
void TestRecetas::nombreGuardadoSeMuestraEnMayusculas()
{
    // The helper writes the name as given, with lower-case accented letters among the capitals.
    // The editor must compare with the name as it shows it and not as it is stored, or merely
    // opening and closing the recipe would raise the question about unsaved changes.
    Entorno e;
    const int id = receta(QStringLiteral("LIMóN CON CRèME"));
    Tf_rec* r = abrir(e, lista(), id);
    QVERIFY(r);
    QCOMPARE(r->rnom->text(), QStringLiteral("LIMÓN CON CRÈME"));
    QVERIFY(!r->hayCambios());
}

// Provides main() with a QApplication, which the windows need, and runs the slots. The moc file is
// included after it because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestRecetas)
#include "test_recetas.moc"
