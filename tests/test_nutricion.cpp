// The diet as a nutrition plan: every nutrient of a week counted from its items' foods and
// recipes, items saved before they knew what they are, and the daily targets the totals are
// checked against.
#include "fixture.h"

#include "app/main.h"
#include "app/ventanas.h"
#include "database/conexion.h"
#include "database/directo.h"
#include "database/esquema.h"
#include "diets/almacen_dietas.h"
#include "diets/dieta.h"
#include "diets/objetivos.h"
#include "diets/panel_nutrientes.h"
#include "widgets/sesion.h"

#include <QAccessible>
#include <QtTest>
#include <sqlite3.h>

namespace
{

// A slice of bread whose values are for 50 g (a user's own food), milk for 100 ml with a cup of
// 240 ml, and a recipe of 100 g of bread and 200 ml of milk.
void cargarAlimentos(Entorno& e)
{
    e.ejecutar(QStringLiteral(
        "INSERT INTO alimentos(id_al,anom,porc,grs,ene,cal,ch,azu,pro,gto,gsa,gmo,gpo,gtr,col,"
        "fib,sod,pot) VALUES"
        " (1,'PAN','1 rebanada (50 g)',50,550,130,25,2,4,1.5,0.3,0.4,0.6,0,0,1.5,250,60),"
        " (2,'LECHE','100 ml',100,250,60,5,5,3,3,2,0.8,0.1,0.1,10,0,40,150)"));
    e.ejecutar(QStringLiteral("INSERT INTO medidas(id_med,id_al,nom,grs) VALUES(7,2,'taza',240)"));
    e.ejecutar(
        QStringLiteral("INSERT INTO recetas(id_rec,rnom,tcals) VALUES(1,'TOSTADA CON LECHE',380)"));
    e.ejecutar(QStringLiteral("INSERT INTO rec_detalle VALUES(1,1,1,100),(1,2,2,200)"));
}

ItemDieta item(int dia, const QString& texto, Unidad unidad, double cantidad, double kcal,
               qint32 idAlimento = 0, qint32 idReceta = 0, qint32 idMedida = 0, double gramos = 0)
{
    ItemDieta i{1, dia, diasDeLaSemana().value(dia - 1), texto, cantidad, kcal};
    i.unidad = unidad;
    i.idAlimento = idAlimento;
    i.idReceta = idReceta;
    i.idMedida = idMedida;
    i.gramosUnidad = gramos;
    return i;
}

// Monday: a cup of milk, two slices of bread, half the recipe. Tuesday: 30 g of bread and an
// item saved before items knew their food. Wednesday: a food and a recipe since deleted.
const QList<ItemDieta> kSemana = {
    item(1, "LECHE 1 taza (144,0)", Unidad::Medida, 1, 144, 2, 0, 7, 240),
    item(1, "PAN 2 x 1 rebanada (50 g) (260,0)", Unidad::Referencia, 2, 260, 1, 0, 0, 50),
    item(1, "TOSTADA CON LECHE 0,5 porciones (190,0)", Unidad::PorcionReceta, 0.5, 190, 0, 1, 0, 1),
    item(2, "PAN 30 g (78,0)", Unidad::Gramos, 30, 78, 1, 0, 0, 1),
    item(2, "ALGO (99,0)", Unidad::Desconocida, 1, 99),
    item(3, "QUESO 1 x 100 g (50,0)", Unidad::Referencia, 1, 50, 99, 0, 0, 100),
    item(3, "GUISO 1 porción (10,0)", Unidad::PorcionReceta, 1, 10, 0, 42, 0, 1),
};

struct Esperado {
    int dia;
    Nutriente n;
    double valor;
};

// Counted by hand: milk x 2,4, bread x 2, the recipe's bread x 1 and milk x 1 on Monday; bread
// x 0,6 on Tuesday.
const QList<Esperado> kEsperados = {
    {1, Nutriente::Kcal, 594},
    {1, Nutriente::KJ, 2500},
    {1, Nutriente::Carbohidratos, 92},
    {1, Nutriente::Azucares, 23},
    {1, Nutriente::Proteinas, 22.2},
    {1, Nutriente::Grasas, 14.7},
    {1, Nutriente::Saturadas, 7.7},
    {1, Nutriente::Monoinsaturadas, 3.92},
    {1, Nutriente::Poliinsaturadas, 2.14},
    {1, Nutriente::Trans, 0.34},
    {1, Nutriente::Colesterol, 34},
    {1, Nutriente::Fibra, 4.5},
    {1, Nutriente::Sodio, 886},
    {1, Nutriente::Potasio, 690},
    // The unknown item adds its stored kilocalories and nothing else.
    {2, Nutriente::Kcal, 177},
    {2, Nutriente::KJ, 330},
    {2, Nutriente::Carbohidratos, 15},
    {2, Nutriente::Sodio, 150},
    {3, Nutriente::Kcal, 60},
    {3, Nutriente::Carbohidratos, 0},
    {4, Nutriente::Kcal, 0},
};

void compararTotales(const TotalesSemana& t)
{
    for (const Esperado& x : kEsperados) {
        const double v = t[x.dia - 1][x.n];
        QVERIFY2(qAbs(v - x.valor) < 1e-9,
                 qPrintable(QStringLiteral("%1, %2: %3 y debía ser %4")
                                .arg(diasDeLaSemana().at(x.dia - 1), datosDe(x.n).nombre)
                                .arg(v)
                                .arg(x.valor)));
    }
    QCOMPARE(t[0].sinValores, 0);
    QCOMPARE(t[1].sinValores, 1);
    QCOMPARE(t[2].sinValores, 2);
    QCOMPARE(promedioDiario(t)[Nutriente::Kcal], (594.0 + 177 + 60) / 7);
}

// A database file of an older version holding old-format items: names that match one food,
// one recipe, several foods, a food and a recipe, and none.
void crearVersionVieja(const QString& ruta, int version)
{
    db::crearBaseDeDatos(ruta, db::Contenido::SoloTablas, version);
    sqlite3* h = nullptr;
    sqlite3_open(ruta.toUtf8().constData(), &h);
    db::directo::ejecutar(
        h, "INSERT INTO alimentos(id_al,anom,porc,grs,cal,ch) VALUES"
           " (1,'LECHE','100 ml',100,60,5), (2,'PAN DUPLICADO','100 g',100,250,50),"
           " (3,'PAN DUPLICADO','100 g',100,260,50), (4,'GUISO','100 g',100,90,5),"
           " (5,'VITAMINA B12','100 g',100,10,1), (6,'SOPA (DE AJO)','1 plato (250 g)',250,80,9);"
           "INSERT INTO recetas(id_rec,rnom,tcals) VALUES(1,'TOSTADA',120),(2,'GUISO',50);"
           "INSERT INTO rec_detalle VALUES(1,1,1,200);"
           "INSERT INTO dietas(id_die,dnom,fec) VALUES(1,'VIEJA','2019-10-18 00:00:00');"
           "INSERT INTO die_detalle(id_die,fil,col,dia,comida,can,kcal) VALUES"
           " (1,1,1,'Lunes','LECHE (144,0)',2.4,144),"
           " (1,1,1,'Lunes','TOSTADA (120,0)',1,120),"
           " (1,2,1,'Lunes','PAN DUPLICADO (10,0)',1,10),"
           " (1,2,1,'Lunes','GUISO (50,0)',1,50),"
           " (1,3,1,'Lunes','LECHE',1,60),"
           " (1,3,1,'Lunes','VITAMINA B12 (5,0)',0.5,5),"
           " (1,4,1,'Lunes','SOPA (DE AJO) (1.234,5)',2,1234.5),"
           " (1,5,1,'Lunes','NADA (12,0)',1,12);");
    if (version >= 2)
        db::directo::ejecutar(h, "INSERT INTO medidas(id_al,nom,grs) VALUES(1,'taza',240)");
    sqlite3_close(h);
}

QList<QVariantList> filas(db::Conexion& c, const char* sql)
{
    return db::directo::filas(c.handle(), sql);
}

} // namespace

class TestNutricion : public QObject
{
    Q_OBJECT

private slots:
    void totalesPorDia();
    void dietaGuardadaDaLosMismosTotales();
    void unidadesDeUnAlimento();
    void itemsViejosEnlazadosPorNombre_data();
    void itemsViejosEnlazadosPorNombre();
    void baseViejaDeSoloLectura_data();
    void baseViejaDeSoloLectura();
    void objetivosGeneralesYDeUnaDieta();
    void bandasEnLosBordes_data();
    void bandasEnLosBordes();
    void panelSigueALaSemana();
    void ventanaDeObjetivos();
    void objetivoRechazadoNoSeGuarda();
};

void TestNutricion::totalesPorDia()
{
    Entorno e;
    cargarAlimentos(e);
    AlmacenDietas almacen(ui::conex());
    almacen.iniciarSemana(kSemana, 0);
    compararTotales(almacen.totalesSemana());
}

void TestNutricion::dietaGuardadaDaLosMismosTotales()
{
    Entorno e;
    cargarAlimentos(e);
    AlmacenDietas almacen(ui::conex());
    const qint32 id = almacen.insertar(QStringLiteral("SEMANA"), QDateTime(), kSemana);
    const std::optional<Dieta> leida = almacen.cargar(id);
    QVERIFY(leida);
    // Everything an item knows comes back, the quantity at full precision.
    QList<ItemDieta> esperados = kSemana;
    std::stable_sort(esperados.begin(), esperados.end(),
                     [](const ItemDieta& a, const ItemDieta& b) {
                         return std::pair(a.comida, a.dia) < std::pair(b.comida, b.dia);
                     });
    QCOMPARE(leida->items, esperados);
    compararTotales(almacen.totalesDieta(id));
    almacen.iniciarSemana(leida->items, 0);
    compararTotales(almacen.totalesSemana());
}

void TestNutricion::unidadesDeUnAlimento()
{
    Entorno e;
    cargarAlimentos(e);
    AlmacenDietas almacen(ui::conex());
    QCOMPARE(almacen.unidadesDe({2, QStringLiteral("LECHE"), QStringLiteral("100 ml"), 100, 60}),
             (QList<UnidadAlimento>{
                 {Unidad::Referencia, 0, "100 ml", "x 100 ml", 100},
                 {Unidad::Medida, 7, "taza (240 ml)", "taza", 240},
                 {Unidad::Gramos, 0, "ml", "ml", 1},
             }));
    QCOMPARE(almacen.unidadesDe(
                 {1, QStringLiteral("PAN"), QStringLiteral("1 rebanada (50 g)"), 50, 130}),
             (QList<UnidadAlimento>{
                 {Unidad::Referencia, 0, "1 rebanada (50 g)", "x 1 rebanada (50 g)", 50},
                 {Unidad::Gramos, 0, "g", "g", 1},
             }));
}

void TestNutricion::itemsViejosEnlazadosPorNombre_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("versión 1") << 1;
    QTest::newRow("versión 2") << 2;
}

void TestNutricion::itemsViejosEnlazadosPorNombre()
{
    QFETCH(int, version);
    QTemporaryDir d;
    const QString ruta = d.filePath(QStringLiteral("vieja.sqlite"));
    crearVersionVieja(ruta, version);
    db::Conexion c;
    c.setDatabase(ruta);
    QVERIFY2(c.connect(), qPrintable(c.lastError()));
    QCOMPARE(db::versionDe(c.handle()), db::versionDelPrograma());
    QCOMPARE(db::motivoRechazoEsquema(c.handle()), QString());
    // The old columns are as they were; only the new ones say what each item is.
    const auto leidos = filas(c, "SELECT comida, can, kcal, uni, id_al, id_rec, id_med, ugrs "
                                 "FROM die_detalle ORDER BY rowid");
    const QList<QVariantList> esperados = {
        {"LECHE (144,0)", 2.4, 144.0, 2, 1, 0, 0, 100.0},
        {"TOSTADA (120,0)", 1.0, 120.0, 1, 0, 1, 0, 0.0},
        {"PAN DUPLICADO (10,0)", 1.0, 10.0, 0, 0, 0, 0, 0.0},
        {"GUISO (50,0)", 1.0, 50.0, 0, 0, 0, 0, 0.0},
        {"LECHE", 1.0, 60.0, 0, 0, 0, 0, 0.0},
        {"VITAMINA B12 (5,0)", 0.5, 5.0, 2, 5, 0, 0, 100.0},
        {"SOPA (DE AJO) (1.234,5)", 2.0, 1234.5, 2, 6, 0, 0, 250.0},
        {"NADA (12,0)", 1.0, 12.0, 0, 0, 0, 0, 0.0},
    };
    QCOMPARE(leidos.size(), esperados.size());
    for (int i = 0; i < esperados.size(); ++i) {
        for (int j = 0; j < esperados[i].size(); ++j)
            QVERIFY2(leidos[i][j].toString() == esperados[i][j].toString(),
                     qPrintable(QStringLiteral("fila %1, columna %2: %3")
                                    .arg(i)
                                    .arg(j)
                                    .arg(leidos[i][j].toString())));
    }
    // Linked items count every nutrient; the others are marked and add their stored kcal.
    AlmacenDietas almacen(c);
    const TotalesSemana t = almacen.totalesDieta(1);
    QCOMPARE(t[0].sinValores, 4);
    QCOMPARE(t[0][Nutriente::Kcal], 2.4 * 60 + 120 + 10 + 50 + 60 + 0.5 * 10 + 2 * 80 + 12);
    QCOMPARE(t[0][Nutriente::Carbohidratos], 2.4 * 5 + 2 * 5 + 0.5 * 1 + 2 * 9);
}

void TestNutricion::baseViejaDeSoloLectura_data()
{
    itemsViejosEnlazadosPorNombre_data();
}

// A file of an older version that cannot be written is not upgraded: its diets still load and
// show their kilocalories, and the planner's work table takes their items.
void TestNutricion::baseViejaDeSoloLectura()
{
    QFETCH(int, version);
    QTemporaryDir d;
    const QString ruta = d.filePath(QStringLiteral("vieja.sqlite"));
    crearVersionVieja(ruta, version);
    const auto lectura = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto paso = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(d.path(), lectura | paso | QFile::WriteOwner));
    QVERIFY(QFile::setPermissions(ruta, lectura));
    {
        archivos::ComoOtroUsuario otro;
        db::Conexion c;
        c.setDatabase(ruta);
        QVERIFY2(c.connect(), qPrintable(c.lastError()));
        QVERIFY(c.soloLectura());
        QCOMPARE(db::versionDe(c.handle()), version);
        AlmacenDietas almacen(c);
        const std::optional<Dieta> vieja = almacen.cargar(1);
        QVERIFY(vieja);
        QCOMPARE(vieja->items.size(), 8);
        QCOMPARE(vieja->items.first().texto, QStringLiteral("LECHE (144,0)"));
        QCOMPARE(vieja->items.first().unidad, Unidad::Desconocida);
        QCOMPARE(almacen.iniciarSemana(vieja->items, 0).items, vieja->items);
        for (const TotalesSemana& t : {almacen.totalesDieta(1), almacen.totalesSemana()}) {
            QCOMPARE(t[0].sinValores, 8);
            QCOMPARE(t[0][Nutriente::Kcal], 144 + 120 + 10 + 50 + 60 + 5 + 1234.5 + 12);
        }
        // Without the measures table a food still offers its reference quantity and grams.
        QCOMPARE(almacen.unidadesDe({1, QStringLiteral("LECHE"), QStringLiteral("100 ml"), 100, 60})
                     .size(),
                 version == 1 ? 2 : 3);
        QCOMPARE(almacen.objetivos(1), objetivosDeReferencia());
    }
    QVERIFY(QFile::setPermissions(ruta, lectura | QFile::WriteOwner));
}

void TestNutricion::objetivosGeneralesYDeUnaDieta()
{
    Entorno e;
    AlmacenDietas almacen(ui::conex());
    const qint32 propia = almacen.insertar(QStringLiteral("PACIENTE"), QDateTime(), {});
    const qint32 otra = almacen.insertar(QStringLiteral("OTRA"), QDateTime(), {});
    QCOMPARE(almacen.objetivos(propia), objetivosDeReferencia());

    Objetivos generales = objetivosDeReferencia();
    generales[static_cast<int>(Nutriente::Kcal)] = 1800;
    almacen.guardarObjetivos(0, generales);
    Objetivos paciente{};
    paciente[static_cast<int>(Nutriente::Sodio)] = 1500;
    almacen.guardarObjetivos(propia, paciente);
    QCOMPARE(almacen.objetivos(propia), paciente);
    QCOMPARE(almacen.objetivos(otra), generales);
    QVERIFY(almacen.tieneObjetivosPropios(propia));
    QVERIFY(!almacen.tieneObjetivosPropios(otra));

    // Without its own, a diet follows the defaults again; a deleted diet takes its own along.
    almacen.quitarObjetivos(propia);
    QCOMPARE(almacen.objetivos(propia), generales);
    almacen.guardarObjetivos(propia, paciente);
    almacen.eliminar(propia);
    QCOMPARE(e.valor(QStringLiteral("SELECT group_concat(id_die) FROM objetivos")).toString(),
             QStringLiteral("0"));
}

void TestNutricion::bandasEnLosBordes_data()
{
    QTest::addColumn<double>("kcal");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("banda");
    // Against 2.000 kcal; the band is that of the percentage as shown, a whole number.
    QTest::newRow("nada") << 0.0 << "0,0\n0 % bajo" << int(Banda::Bajo);
    QTest::newRow("89,4 %") << 1788.0 << "1.788,0\n89 % bajo" << int(Banda::Bajo);
    QTest::newRow("89,6 %") << 1792.0 << "1.792,0\n90 % dentro" << int(Banda::Dentro);
    QTest::newRow("110,4 %") << 2208.0 << "2.208,0\n110 % dentro" << int(Banda::Dentro);
    QTest::newRow("110,6 %") << 2212.0 << "2.212,0\n111 % sobre" << int(Banda::Sobre);
}

void TestNutricion::bandasEnLosBordes()
{
    QFETCH(double, kcal);
    QFETCH(QString, texto);
    QFETCH(int, banda);
    PanelNutrientes panel;
    TotalesSemana semana{};
    semana[0].valores[static_cast<int>(Nutriente::Kcal)] = kcal;
    panel.mostrar(semana, objetivosDeReferencia());
    const QTableWidgetItem* celda = panel.item(0, static_cast<int>(Nutriente::Kcal));
    QCOMPARE(celda->text(), texto);
    QCOMPARE(celda->background().color(), PanelNutrientes::colorDe(Banda(banda)));
    QVERIFY(celda->data(Qt::AccessibleTextRole)
                .toString()
                .endsWith(QStringLiteral(" del objetivo, ") + palabraDe(Banda(banda))));
    // No target, no percentage and no colour.
    const QTableWidgetItem* trans = panel.item(0, static_cast<int>(Nutriente::Trans));
    QCOMPARE(trans->text(), QStringLiteral("0,0"));
    QCOMPARE(trans->background().style(), Qt::NoBrush);
}

void TestNutricion::panelSigueALaSemana()
{
    Entorno e;
    cargarAlimentos(e);
    f_diet = new Tf_diet(f_main);
    Tf_diet* d = f_diet;
    d->setWindowTitle(Tf_diet::kTituloNueva);
    d->show();
    d->activar();
    const auto celda = [d](int fila, Nutriente n) {
        return d->nutrientes->item(fila, static_cast<int>(n))->text().section('\n', 0, 0);
    };
    d->lst_rec->setTexto(QStringLiteral("TOSTADA CON LECHE"));
    d->lst_recEditingDone();
    d->can->setText(QStringLiteral("0,5"));
    QVERIFY(d->can->leave());
    d->canEditingDone();
    d->b_addClick();
    QCOMPARE(celda(0, Nutriente::Kcal), QStringLiteral("190,0"));
    QCOMPARE(celda(0, Nutriente::Carbohidratos), QStringLiteral("30,0"));
    QCOMPARE(celda(PanelNutrientes::kFilaPromedio, Nutriente::Kcal), QStringLiteral("27,1"));

    // An item without known values marks its day and leaves the known part.
    e.ejecutar(QStringLiteral("INSERT INTO dtemp(fil,col,dia,comida,can,kcal) "
                              "VALUES(2,1,'Lunes','ALGO (99,0)',1,99)"));
    d->mostrarNutrientes();
    QCOMPARE(celda(0, Nutriente::Kcal), QStringLiteral("289,0"));
    QCOMPARE(celda(0, Nutriente::Carbohidratos), QStringLiteral("≥ 30,0"));
    QCOMPARE(d->nutrientes->verticalHeaderItem(0)->data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Lunes: valores no disponibles de 1 ítems"));

    d->dieta->setCurrentCell(0, 0);
    d->b_delClick();
    QCOMPARE(celda(0, Nutriente::Kcal), QStringLiteral("99,0"));
    QCOMPARE(celda(0, Nutriente::Carbohidratos), QStringLiteral("≥ 0,0"));
}

void TestNutricion::ventanaDeObjetivos()
{
    Entorno e;
    AlmacenDietas almacen(ui::conex());
    const qint32 id = almacen.insertar(QStringLiteral("PACIENTE"), QDateTime(), {});

    // The defaults: the reference intakes until edited, and where they come from.
    Tf_obj general(f_main);
    general.show();
    QCOMPARE(general.caja(Nutriente::Kcal)->text(), QStringLiteral("2.000,0"));
    QCOMPARE(general.caja(Nutriente::Sodio)->text(), QStringLiteral("2.400,0"));
    QVERIFY(general.fuente->text().contains(QStringLiteral("1169/2011")));
    QVERIFY(general.bandas->text().contains(QStringLiteral("del 90 % al 110 %")));
    QVERIFY(!general.propios->isVisible());
    general.caja(Nutriente::Kcal)->setText(QStringLiteral("1800"));
    QVERIFY(general.caja(Nutriente::Kcal)->leave());
    QVERIFY(general.hayCambios());
    general.b_saveClick();
    QCOMPARE(e.dialogos.ultimo(), QStringLiteral("Objetivos Guardados Correctamente!"));
    QCOMPARE(e.filas(QStringLiteral("SELECT id_die, kcal, sod FROM objetivos")),
             (QList<QVariantList>{{0, 1800.0, 2400.0}}));

    // A saved diet, opened from the planner: it follows the defaults until given its own.
    f_diet = new Tf_diet(f_main);
    Tf_diet* d = f_diet;
    d->setWindowTitle(Tf_diet::kTituloGuardada);
    d->id->setValue(id);
    d->dnom->setText(QStringLiteral("PACIENTE"));
    d->show();
    d->activar();
    const int kcal = static_cast<int>(Nutriente::Kcal);
    QCOMPARE(d->nutrientes->item(PanelNutrientes::kFilaObjetivo, kcal)->text(),
             QStringLiteral("1.800,0"));
    e.dialogos.alMostrar = [](QDialog* v) {
        auto* o = qobject_cast<Tf_obj*>(v);
        QVERIFY(o);
        QVERIFY(o->propios->isVisibleTo(o));
        QVERIFY(!o->propios->isChecked());
        QVERIFY(!o->caja(Nutriente::Kcal)->isEnabled());
        QCOMPARE(o->caja(Nutriente::Kcal)->text(), QStringLiteral("1.800,0"));
        o->propios->click();
        o->caja(Nutriente::Kcal)->setText(QStringLiteral("2500"));
        QVERIFY(o->caja(Nutriente::Kcal)->leave());
        o->b_saveClick();
    };
    d->b_objClick();
    QCOMPARE(e.filas(QStringLiteral("SELECT id_die, kcal FROM objetivos ORDER BY id_die")),
             (QList<QVariantList>{{0, 1800.0}, {id, 2500.0}}));
    QCOMPARE(d->nutrientes->item(PanelNutrientes::kFilaObjetivo, kcal)->text(),
             QStringLiteral("2.500,0"));
}

// Guardar pressed through its accessible action while a target box holds a refused figure stores
// nothing and names the box; saved once corrected, a target nobody touched keeps its decimals.
void TestNutricion::objetivoRechazadoNoSeGuarda()
{
    Entorno e;
    AlmacenDietas almacen(ui::conex());
    Objetivos guardados = objetivosDeReferencia();
    guardados[static_cast<int>(Nutriente::Fibra)] = 25.55;
    almacen.guardarObjetivos(0, guardados);
    Tf_obj general(f_main);
    general.show();
    QVERIFY(QTest::qWaitForWindowActive(&general));
    CajaNumero* kcal = general.caja(Nutriente::Kcal);
    kcal->setFocus();
    QTRY_VERIFY(kcal->hasFocus());
    kcal->selectAll();
    QTest::keyClicks(kcal, QStringLiteral("200000"));
    QSignalSpy pulsado(general.b_save, &QPushButton::clicked);
    QAccessible::queryAccessibleInterface(general.b_save)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(pulsado.count(), 1);
    QVERIFY2(e.dialogos.ultimo().startsWith(kcal->accessibleName() +
                                            QStringLiteral(": 200000 está fuera de lo permitido")),
             qPrintable(e.dialogos.ultimo()));
    QCOMPARE(almacen.objetivos(0), guardados);
    QVERIFY(general.isVisible());

    kcal->setText(QStringLiteral("1.800"));
    general.b_saveClick();
    Objetivos esperados = guardados;
    esperados[static_cast<int>(Nutriente::Kcal)] = 1800;
    QCOMPARE(almacen.objetivos(0), esperados);
}

QTEST_MAIN(TestNutricion)
#include "test_nutricion.moc"
