// The diet as a nutrition plan: every nutrient of a week counted from its items' foods and
// recipes, items saved before they knew what they are, and the daily targets the totals are
// checked against.
#include "fixture.h"

#include "app/main.h"
#include "app/ventanas.h"
#include "base/formato.h"
#include "database/conexion.h"
#include "database/directo.h"
#include "database/esquema.h"
#include "diets/almacen_dietas.h"
#include "diets/dieta.h"
#include "diets/informe_semana.h"
#include "diets/objetivos.h"
#include "diets/panel_nutrientes.h"
#include "reports/informe.h"
#include "reports/vista_previa.h"
#include "widgets/sesion.h"

#include <QAccessible>
#include <QHeaderView>
#include <QScrollBar>
#include <QtTest>
#include <sqlite3.h>

namespace
{

// A slice of bread whose values are for 50 g (a user's own food), milk for 100 ml with a cup of
// 240 ml, and a recipe of 100 g of bread and 200 ml of milk. Cholesterol is stored in grams, as
// the food editor keeps it: milk's 10 mg are 0,01 g.
void cargarAlimentos(Entorno& e)
{
    e.ejecutar(QStringLiteral(
        "INSERT INTO alimentos(id_al,anom,porc,grs,ene,cal,ch,azu,pro,gto,gsa,gmo,gpo,gtr,col,"
        "fib,sod,pot) VALUES"
        " (1,'PAN','1 rebanada (50 g)',50,550,130,25,2,4,1.5,0.3,0.4,0.6,0,0,1.5,250,60),"
        " (2,'LECHE','100 ml',100,250,60,5,5,3,3,2,0.8,0.1,0.1,0.01,0,40,150)"));
    e.ejecutar(QStringLiteral("INSERT INTO medidas(id_med,id_al,nom,grs) VALUES(7,2,'taza',240)"));
    e.ejecutar(
        QStringLiteral("INSERT INTO recetas(id_rec,rnom,tcals) VALUES(1,'TOSTADA CON LECHE',380)"));
    e.ejecutar(QStringLiteral(
        "INSERT INTO rec_detalle(id_rec,id_al,ord,can) VALUES(1,1,1,100),(1,2,2,200)"));
}

// An id left at 0 means the item has no link of that kind, so the short call with five arguments
// gives an item known just by its text and kilocalories.
ItemDieta item(int dia, const QString& texto, Unidad unidad, double cantidad, double kcal,
               qint32 idAlimento = 0, qint32 idReceta = 0, qint32 idMedida = 0, double gramos = 0)
{
    // dia counts from 1 for Monday while the list of day names counts from 0.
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

// One hand-counted figure: the total of nutrient n on day dia, with days from 1 as in the items.
struct Esperado {
    int dia;
    Nutriente n;
    double valor;
};

// Counted by hand: milk x 2,4, bread x 2, the recipe's bread x 1 and milk x 1 on Monday; bread
// x 0,6 on Tuesday. Carbohydrate is the available part: bread's 25 g less its 1,5 g of fibre.
const QList<Esperado> kEsperados = {
    {1, Nutriente::Kcal, 594},
    {1, Nutriente::KJ, 2500},
    {1, Nutriente::Carbohidratos, 87.5},
    {1, Nutriente::Azucares, 23},
    {1, Nutriente::Proteinas, 22.2},
    {1, Nutriente::Grasas, 14.7},
    {1, Nutriente::Saturadas, 7.7},
    {1, Nutriente::Monoinsaturadas, 3.92},
    {1, Nutriente::Poliinsaturadas, 2.14},
    {1, Nutriente::Trans, 0.34},
    {1, Nutriente::Colesterol, 34}, // mg
    {1, Nutriente::Fibra, 4.5},
    {1, Nutriente::Sodio, 886},
    {1, Nutriente::Potasio, 690},
    // The unknown item adds its stored kilocalories and nothing else.
    {2, Nutriente::Kcal, 177},
    {2, Nutriente::KJ, 330},
    {2, Nutriente::Carbohidratos, 14.1},
    {2, Nutriente::Sodio, 150},
    {3, Nutriente::Kcal, 60},
    {3, Nutriente::Carbohidratos, 0},
    {4, Nutriente::Kcal, 0},
};

void compararTotales(const TotalesSemana& t)
{
    for (const Esperado& x : kEsperados) {
        const double v = t[x.dia - 1][x.n];
        QVERIFY2(qAbs(v - x.valor) < 1e-9 * std::max(1.0, x.valor),
                 qPrintable(QStringLiteral("%1, %2: %3 y debía ser %4")
                                .arg(diasDeLaSemana().at(x.dia - 1), datosDe(x.n).nombre)
                                .arg(v)
                                .arg(x.valor)));
    }
    QCOMPARE(t[0].sinValores, 0);
    QCOMPARE(t[1].sinValores, 1);
    QCOMPARE(t[2].sinValores, 2);
    // Only Monday to Wednesday hold items: the average is theirs.
    QCOMPARE(diasPlanificados(t), 3);
    QCOMPARE(promedioDiario(t)[Nutriente::Kcal], (594.0 + 177 + 60) / 3);
}

// A database file of an older version holding old-format items: names that match one food,
// one recipe, several foods, a food and a recipe, and none.
void crearVersionVieja(const QString& ruta, int version)
{
    // Just the tables of the given version are made, without the catalogue, so the names below are
    // the full set the items can match.
    db::crearBaseDeDatos(ruta, db::Contenido::SoloTablas, version);
    sqlite3* h = nullptr;
    sqlite3_open(ruta.toUtf8().constData(), &h);
    // The rows go in through a plain SQLite handle because connecting with db::Conexion brings a
    // writable file up to the current version, and the old-format items must be there before that
    // happens.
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
    // The measures table exists from version 2 on; inserting into it in a version 1 file would
    // fail.
    if (version >= 2)
        db::directo::ejecutar(h, "INSERT INTO medidas(id_al,nom,grs) VALUES(1,'taza',240)");
    // Closed here so that the connection under test opens the file with no other handle on it.
    sqlite3_close(h);
}

QList<QVariantList> filas(db::Conexion& c, const char* sql)
{
    return db::directo::filas(c.handle(), sql);
}

// The planner shown as its openers show it: on a new diet, or on the saved diet `id`.
Tf_diet* planificador(qint32 id = 0, const QString& nombre = {})
{
    f_diet = new Tf_diet(f_main);
    if (id == 0)
        f_diet->abrirNueva();
    else
        f_diet->abrirGuardada(id, nombre);
    f_diet->show();
    f_diet->activar();
    return f_diet;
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
    void nutrientesNoUbicadosAlFinal_data();
    void nutrientesNoUbicadosAlFinal();
    void bandasEnLosBordes_data();
    void bandasEnLosBordes();
    void panelSigueALaSemana();
    void valoresSinDatoEnLosTotales();
    void energiaConSusFactores();
    void ventanaDeObjetivos();
    void colesterolDelCatalogoEnMg();
    void kcalDeLosAlimentosDeHoy();
    void objetivosDeUnaDietaNueva();
    void mineralesYVitaminasEnSusPaginas();
    void palabrasEnterasEnElPanel_data();
    void palabrasEnterasEnElPanel();
    void objetivoRechazadoNoSeGuarda();
    void bandasDeLasComidas_data();
    void bandasDeLasComidas();
    void energiaDeCadaComida();
    void repartoDeLasComidasEnLosObjetivos();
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
    // The order is part of the result: the reference quantity, then the food's own measures, then
    // single units. The reference text "100 ml" makes the last one ml, where the bread's "50 g"
    // makes it g.
    QCOMPARE(almacen.unidadesDe({2, QStringLiteral("LECHE"), QStringLiteral("100 ml"), 100, 60}),
             (QList<UnidadAlimento>{
                 {Unidad::Referencia, 0, "100 ml", "x 100 ml", 100},
                 {Unidad::Medida, 7, "taza (240 ml)", "taza", 240},
                 {Unidad::Gramos, 0, "ml", "ml", 1},
             }));
    // Bread has no row in medidas, so two choices remain. One reference is the whole slice, 50 g,
    // not 1 g.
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
    // The two versions differ in the measures table, which version 1 lacks; the linked items must
    // come out the same from both.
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
    QVERIFY2(c.conectar(), qPrintable(c.lastError()));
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
    // Both tests fetch the same column, so a version added to the other table is tried here too.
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
    QVERIFY(archivos::soloLectura(d.path(), ruta));
    {
        archivos::ComoOtroUsuario otro;
        db::Conexion c;
        c.setDatabase(ruta);
        QVERIFY2(c.conectar(), qPrintable(c.lastError()));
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
    QVERIFY(QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner));
}

void TestNutricion::objetivosGeneralesYDeUnaDieta()
{
    Entorno e;
    AlmacenDietas almacen(ui::conex());
    const qint32 propia = almacen.insertar(QStringLiteral("PACIENTE"), QDateTime(), {});
    const qint32 otra = almacen.insertar(QStringLiteral("OTRA"), QDateTime(), {});
    QCOMPARE(almacen.objetivos(propia), objetivosDeReferencia());

    // One energy target: the kJ given beside 1.800 kcal are not kept, those of the kcal are.
    Objetivos generales = objetivosDeReferencia();
    generales[static_cast<int>(Nutriente::Kcal)] = 1800;
    almacen.guardarObjetivos(0, generales);
    generales[static_cast<int>(Nutriente::KJ)] = 1800 * 4.184;
    QCOMPARE(e.valor(QStringLiteral("SELECT kj FROM objetivos WHERE id_die = 0")).toDouble(),
             1800 * 4.184);
    Objetivos paciente{};
    paciente[static_cast<int>(Nutriente::Sodio)] = 1500;
    almacen.guardarObjetivos(propia, paciente);
    QCOMPARE(almacen.objetivos(propia), paciente);
    QCOMPARE(almacen.objetivos(otra), generales);
    // Targets stored with kJ of their own, as earlier versions did, read as those of their kcal.
    e.ejecutar(QStringLiteral("UPDATE objetivos SET kj = 8400 WHERE id_die = 0"));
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

// A view lists the nutrients it places in its own order, then every other one of the table: none
// is left out, none shows twice.
void TestNutricion::nutrientesNoUbicadosAlFinal_data()
{
    QTest::addColumn<QList<Nutriente>>("ubicados");
    QTest::addColumn<QList<Nutriente>>("esperados");
    QList<Nutriente> alReves = nutrientes::todos();
    std::reverse(alReves.begin(), alReves.end());
    QList<Nutriente> sinSodioNiKcal = nutrientes::todos();
    sinSodioNiKcal.removeAll(Nutriente::Sodio);
    sinSodioNiKcal.removeAll(Nutriente::Kcal);
    QTest::newRow("ninguno") << QList<Nutriente>{} << nutrientes::todos();
    QTest::newRow("dos") << QList<Nutriente>{Nutriente::Sodio, Nutriente::Kcal}
                         << QList<Nutriente>{Nutriente::Sodio, Nutriente::Kcal} + sinSodioNiKcal;
    QTest::newRow("todos en otro orden") << alReves << alReves;
}

void TestNutricion::nutrientesNoUbicadosAlFinal()
{
    QFETCH(QList<Nutriente>, ubicados);
    QFETCH(QList<Nutriente>, esperados);
    QCOMPARE(esperados.size(), kNutrientes);
    QCOMPARE(nutrientes::conLosDemas(ubicados), esperados);
}

void TestNutricion::bandasEnLosBordes_data()
{
    QTest::addColumn<int>("nutriente");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("banda");
    QTest::addColumn<QString>("palabra");
    const auto fila = [](const char* nombre, Nutriente n, double valor, const char* texto, Banda b,
                         const char* palabra) {
        QTest::newRow(nombre) << int(n) << valor << QString::fromUtf8(texto) << int(b)
                              << QString::fromUtf8(palabra);
    };
    // The band is that of the percentage as shown, a whole number. Energy is a range (2.000
    // kcal): too little and too much are both warnings.
    fila("energía nada", Nutriente::Kcal, 0, "0,0\n0 % bajo", Banda::Bajo, "bajo");
    fila("energía 89,4 %", Nutriente::Kcal, 1788, "1.788,0\n89 % bajo", Banda::Bajo, "bajo");
    fila("energía 89,6 %", Nutriente::Kcal, 1792, "1.792,0\n90 % dentro", Banda::Dentro, "dentro");
    fila("energía 110,4 %", Nutriente::Kcal, 2208, "2.208,0\n110 % dentro", Banda::Dentro,
         "dentro");
    fila("energía 110,6 %", Nutriente::Kcal, 2212, "2.212,0\n111 % sobre", Banda::Sobre, "sobre");
    // Fibre is a goal (25 g): past it is fine, short of it the warning.
    fila("fibra 206 %", Nutriente::Fibra, 51.5, "51,5\n206 % alcanzado", Banda::Dentro,
         "alcanzado");
    fila("fibra 99,6 %", Nutriente::Fibra, 24.9, "24,9\n100 % alcanzado", Banda::Dentro,
         "alcanzado");
    fila("fibra 99,2 %", Nutriente::Fibra, 24.8, "24,8\n99 % falta", Banda::Bajo, "falta");
    fila("proteínas 173 %", Nutriente::Proteinas, 86.5, "86,5\n173 % alcanzado", Banda::Dentro,
         "alcanzado");
    fila("potasio 211 %", Nutriente::Potasio, 4220, "4.220,0\n211 % alcanzado", Banda::Dentro,
         "alcanzado");
    // Sodium is a limit (2.400 mg): short of it is fine, past it the warning.
    fila("sodio 49 %", Nutriente::Sodio, 1176, "1.176,0\n49 % dentro del límite", Banda::Dentro,
         "dentro del límite");
    fila("sodio 100,4 %", Nutriente::Sodio, 2410, "2.410,0\n100 % dentro del límite", Banda::Dentro,
         "dentro del límite");
    fila("sodio 101 %", Nutriente::Sodio, 2424, "2.424,0\n101 % excede", Banda::Sobre, "excede");
    fila("colesterol 157 %", Nutriente::Colesterol, 471, "471,0\n157 % excede", Banda::Sobre,
         "excede");
    fila("saturadas nada", Nutriente::Saturadas, 0, "0,0\n0 % dentro del límite", Banda::Dentro,
         "dentro del límite");
}

void TestNutricion::bandasEnLosBordes()
{
    QFETCH(int, nutriente);
    QFETCH(double, valor);
    QFETCH(QString, texto);
    QFETCH(int, banda);
    QFETCH(QString, palabra);
    PanelNutrientes panel;
    TotalesSemana semana{};
    semana[0].valores[nutriente] = valor;
    semana[0].items = 1;
    panel.mostrar(semana, objetivosDeReferencia());
    for (int fila : {0, PanelNutrientes::kFilaPromedio}) {
        const QTableWidgetItem* celda = panel.item(fila, nutriente);
        QCOMPARE(celda->text(), texto);
        QCOMPARE(celda->background().color(), PanelNutrientes::colorDe(Banda(banda)));
        QVERIFY2(celda->data(Qt::AccessibleTextRole)
                     .toString()
                     .endsWith(QStringLiteral(" del objetivo, ") + palabra),
                 qPrintable(celda->data(Qt::AccessibleTextRole).toString()));
    }
    // No target, no percentage and no colour.
    const QTableWidgetItem* trans = panel.item(0, static_cast<int>(Nutriente::Trans));
    QCOMPARE(trans->text(), QStringLiteral("0,0"));
    QCOMPARE(trans->background().style(), Qt::NoBrush);
}

// The week's minerals and vitamins have pages of their own, each value against its reference as
// a goal; choline, which has no reference, has no target.
void TestNutricion::mineralesYVitaminasEnSusPaginas()
{
    Entorno e;
    cargarAlimentos(e);
    e.ejecutar(QStringLiteral("UPDATE alimentos SET calc=IIF(anom='PAN', 50, 120), vic=1"));
    Tf_diet* d = planificador();
    d->lst_rec->setTexto(QStringLiteral("TOSTADA CON LECHE"));
    d->lst_recEditingDone();
    d->can->setText(QStringLiteral("0,5"));
    QVERIFY(d->can->leave());
    d->canEditingDone();
    d->b_addClick();
    QCOMPARE(d->minerales->columnas(), nutrientes::minerales());
    QCOMPARE(d->vitaminas->columnas(), nutrientes::vitaminas());
    const int calcio = int(nutrientes::minerales().indexOf(Nutriente::Calcio));
    QCOMPARE(d->minerales->horizontalHeaderItem(calcio)->text(), QStringLiteral("Calcio\n(mg)"));
    // Half a portion: (100 g of bread at 50 mg per 50 g + 200 ml of milk at 120 mg) / 2.
    QCOMPARE(d->minerales->item(0, calcio)->text(), QStringLiteral("170,0\n21 % falta"));
    const int vitaminaC = int(nutrientes::vitaminas().indexOf(Nutriente::VitaminaC));
    // 2,5 % shows as 2 %: halves go to the even neighbour.
    QCOMPARE(d->vitaminas->item(0, vitaminaC)->text(), QStringLiteral("2,0\n2 % falta"));
    const int colina = int(nutrientes::vitaminas().indexOf(Nutriente::Colina));
    QCOMPARE(d->vitaminas->item(PanelNutrientes::kFilaObjetivo, colina)->text(),
             QStringLiteral("—"));
}

void TestNutricion::panelSigueALaSemana()
{
    Entorno e;
    cargarAlimentos(e);
    Tf_diet* d = planificador();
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
    // Half of 100 g of bread (25 g of carbohydrate less 1,5 g of fibre per 50 g) and 200 ml of
    // milk (5 g per 100 ml): the available carbohydrate.
    QCOMPARE(celda(0, Nutriente::Carbohidratos), QStringLiteral("28,5"));
    // A day with nothing planned is not judged.
    QCOMPARE(d->nutrientes->item(1, static_cast<int>(Nutriente::Fibra))->text(),
             QStringLiteral("0,0"));
    QCOMPARE(d->nutrientes->item(1, static_cast<int>(Nutriente::Fibra))->background().style(),
             Qt::NoBrush);
    // One planned day: the average is that day's, and says so.
    QCOMPARE(celda(PanelNutrientes::kFilaPromedio, Nutriente::Kcal), QStringLiteral("190,0"));
    QCOMPARE(d->nutrientes->verticalHeaderItem(PanelNutrientes::kFilaPromedio)->text(),
             QStringLiteral("Promedio\n1 día"));

    // An item without known values marks its day and leaves the known part.
    e.ejecutar(QStringLiteral("INSERT INTO dtemp(fil,col,dia,comida,can,kcal) "
                              "VALUES(2,1,'Lunes','ALGO (99,0)',1,99)"));
    d->mostrarNutrientes();
    QCOMPARE(celda(0, Nutriente::Kcal), QStringLiteral("289,0"));
    QCOMPARE(celda(0, Nutriente::Carbohidratos), QStringLiteral("≥ 28,5"));
    QCOMPARE(d->nutrientes->verticalHeaderItem(0)->data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Lunes: valores no disponibles de 1 ítems"));

    d->dieta->setCurrentCell(0, 0);
    d->b_delClick();
    QCOMPARE(celda(0, Nutriente::Kcal), QStringLiteral("99,0"));
    QCOMPARE(celda(0, Nutriente::Carbohidratos), QStringLiteral("≥ 0,0"));
}

// A value a food does not know leaves the day's total a lower bound, counts the items that lack
// it, and with no known item knowing it reads "s/d" and is not judged; an ingredient that does not
// know it does the same to its recipe's item. Available carbohydrate is unknown with the fibre.
void TestNutricion::valoresSinDatoEnLosTotales()
{
    Entorno e;
    cargarAlimentos(e);
    e.ejecutar(QStringLiteral(
        "INSERT INTO alimentos(id_al,anom,porc,grs,ene,cal,ch,azu,pro,gto,fib,sod,pot) VALUES"
        " (3,'TEMPEH','100 g',100,808,193,9.39,NULL,18.54,10.8,NULL,9,412)"));
    e.ejecutar(
        QStringLiteral("INSERT INTO recetas(id_rec,rnom,tcals) VALUES(2,'TEMPEH CON PAN',323)"));
    e.ejecutar(QStringLiteral(
        "INSERT INTO rec_detalle(id_rec,id_al,ord,can) VALUES(2,3,1,100),(2,1,2,50)"));
    AlmacenDietas almacen(ui::conex());
    almacen.iniciarSemana(
        {item(1, "TEMPEH 1 x 100 g (193,0)", Unidad::Referencia, 1, 193, 3, 0, 0, 100),
         item(2, "PAN 2 x 1 rebanada (50 g) (260,0)", Unidad::Referencia, 2, 260, 1, 0, 0, 50),
         item(2, "TEMPEH 1 x 100 g (193,0)", Unidad::Referencia, 1, 193, 3, 0, 0, 100),
         item(3, "TEMPEH CON PAN 1 porción (323,0)", Unidad::PorcionReceta, 1, 323, 0, 2, 0, 1)},
        0);
    const TotalesSemana t = almacen.totalesSemana();
    const QString f = QStringLiteral("#,0.0");
    QCOMPARE(t[0].texto(Nutriente::Fibra, f), kTextoSinDato);
    QCOMPARE(t[0].texto(Nutriente::Carbohidratos, f), kTextoSinDato);
    QCOMPARE(t[0].texto(Nutriente::Kcal, f), QStringLiteral("193,0"));
    QCOMPARE(t[1].texto(Nutriente::Fibra, f), QStringLiteral("≥ 3,0"));
    QCOMPARE(t[1].texto(Nutriente::Carbohidratos, f), QStringLiteral("≥ 47,0"));
    QCOMPARE(t[1].texto(Nutriente::Azucares, f), QStringLiteral("≥ 4,0"));
    QCOMPARE(t[1].texto(Nutriente::Proteinas, f), QStringLiteral("26,5"));
    QCOMPARE(t[1].sinDatoDe(Nutriente::Fibra), 1);
    QCOMPARE(t[1].sinDatoDe(Nutriente::Proteinas), 0);
    QCOMPARE(t[2].texto(Nutriente::Fibra, f), QStringLiteral("≥ 1,5"));
    QCOMPARE(t[2].texto(Nutriente::Proteinas, f), QStringLiteral("22,5"));
    const TotalDia promedio = promedioDiario(t);
    QCOMPARE(promedio.sinDatoDe(Nutriente::Fibra), 3);
    QCOMPARE(promedio.texto(Nutriente::Fibra, f), QStringLiteral("≥ 1,5"));

    PanelNutrientes panel;
    panel.mostrar(t, objetivosDeReferencia());
    const int fibra = static_cast<int>(Nutriente::Fibra);
    QCOMPARE(panel.item(0, fibra)->text(), QStringLiteral("s/d\n1 s/d"));
    QCOMPARE(panel.item(0, fibra)->background().style(), Qt::NoBrush);
    QCOMPARE(panel.item(1, fibra)->text(), QStringLiteral("≥ 3,0\n≥ 12 % falta\n1 s/d"));
    QVERIFY2(panel.item(1, fibra)
                 ->data(Qt::AccessibleTextRole)
                 .toString()
                 .endsWith(QStringLiteral(", 1 elemento sin dato de Fibra")),
             qPrintable(panel.item(1, fibra)->data(Qt::AccessibleTextRole).toString()));
    QVERIFY(panel.item(PanelNutrientes::kFilaPromedio, fibra)
                ->text()
                .endsWith(QStringLiteral("\n3 s/d")));
    // The carbohydrate target judges the available part, and the column says so.
    QCOMPARE(panel.horizontalHeaderItem(static_cast<int>(Nutriente::Carbohidratos))->text(),
             QStringLiteral("H. disp.\n(g)"));

    // The printed week writes the same, and says what its totals leave out.
    Dieta dieta;
    dieta.nombre = QStringLiteral("SEMANA");
    // The nutrients' pages: the second, and a third when the notes on what is unknown do not fit.
    QStringList pagina2;
    const informes::Informe impreso = semana_impresa::preparar(dieta, t, objetivosDeReferencia());
    for (int p = 1; p < impreso.paginas.size(); ++p)
        for (const informes::Celda& c : impreso.paginas.at(p).celdas)
            pagina2 << c.texto;
    const qsizetype fila = pagina2.indexOf(QStringLiteral("Fibra (g)"));
    QVERIFY(fila >= 0);
    QCOMPARE(pagina2.mid(fila + 1, 4), (QStringList{"s/d", "≥ 3,0", "≥ 1,5", "0,0"}));
    QVERIFY(pagina2.contains(QStringLiteral("Hidratos disponibles (g)")));
    QVERIFY2(pagina2.join('|').contains(QStringLiteral("3 elementos sin dato de Fibra")),
             qPrintable(pagina2.join('|')));
}

// The energy split counts available carbohydrate and protein at 4 kcal per gram, fat at 9 and
// fibre at 2.
void TestNutricion::energiaConSusFactores()
{
    TotalDia dia;
    dia.valores[static_cast<int>(Nutriente::Carbohidratos)] = 10;
    dia.valores[static_cast<int>(Nutriente::Proteinas)] = 5;
    dia.valores[static_cast<int>(Nutriente::Grasas)] = 2;
    dia.valores[static_cast<int>(Nutriente::Fibra)] = 4;
    QCOMPARE(energiaPorOrigen(dia), (std::array<double, 4>{40, 20, 18, 8}));
    const auto partes = GraficoEnergia::reparto(dia);
    QCOMPARE(partes[3], 8 * 100.0 / 86);
    QCOMPARE(partes[0] + partes[1] + partes[2] + partes[3], 100.0);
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
    // One energy target: the kJ follow the kcal as they are typed, and cannot be typed apart.
    QCOMPARE(general.caja(Nutriente::KJ)->text(), QStringLiteral("8.368,0"));
    QVERIFY(general.caja(Nutriente::KJ)->isReadOnly() || !general.caja(Nutriente::KJ)->isEnabled());
    general.caja(Nutriente::Kcal)->setText(QStringLiteral("1800"));
    QCOMPARE(general.caja(Nutriente::KJ)->text(), QStringLiteral("7.531,2"));
    QVERIFY(general.caja(Nutriente::Kcal)->leave());
    QVERIFY(general.hayCambios());
    general.b_saveClick();
    QCOMPARE(e.dialogos.ultimo(), QStringLiteral("Objetivos Guardados Correctamente!"));
    QCOMPARE(e.filas(QStringLiteral("SELECT id_die, kcal, sod FROM objetivos")),
             (QList<QVariantList>{{0, 1800.0, 2400.0}}));

    // A saved diet, opened from the planner: it follows the defaults until given its own.
    Tf_diet* d = planificador(id, QStringLiteral("PACIENTE"));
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

// The catalogue keeps cholesterol as SR21's mg over a thousand; the planner counts it in mg and
// judges it against the 300 mg limit.
void TestNutricion::colesterolDelCatalogoEnMg()
{
    Entorno e(db::Contenido::ConCatalogo);
    const auto leer = [&e](const char* nombre) {
        const auto f = e.filas(QStringLiteral("SELECT id_al, grs, col FROM alimentos "
                                              "WHERE anom = '%1'")
                                   .arg(QString::fromUtf8(nombre)));
        return f.value(0);
    };
    const QVariantList huevo = leer("HUEVO");
    const QVariantList leche = leer("LECHE 1% GRASA");
    QCOMPARE(huevo.size(), 3);
    QCOMPARE(leche.size(), 3);
    // Two eggs of 60 g and a cup of milk, in mg as the catalogue's grams say.
    const double mg = (huevo[2].toDouble() * 120 / huevo[1].toDouble() +
                       leche[2].toDouble() * 240 / leche[1].toDouble()) *
                      1000;
    QVERIFY2(mg > 300 && mg < 1000, qPrintable(QString::number(mg)));

    Tf_diet* d = planificador();
    const auto agregar = [d](const QString& nombre, const QString& unidad,
                             const QString& cantidad) {
        d->lst_ali->setTexto(nombre);
        d->lst_aliEditingDone();
        d->uni->setCurrentIndex(d->uni->findText(unidad));
        QVERIFY(d->uni->currentIndex() >= 0);
        d->can->setText(cantidad);
        QVERIFY(d->can->leave());
        d->semana->setCurrentIndex(0);
        d->b_addClick();
    };
    agregar(QStringLiteral("HUEVO"), QStringLiteral("g"), QStringLiteral("120"));
    agregar(QStringLiteral("LECHE 1% GRASA"), QStringLiteral("ml"), QStringLiteral("240"));
    QVERIFY2(e.dialogos.mensajes.isEmpty(), qPrintable(e.dialogos.textos().join('\n')));

    const QTableWidgetItem* celda = d->nutrientes->item(0, static_cast<int>(Nutriente::Colesterol));
    const QString porcentaje = fmt::formatFloat(QStringLiteral("#,0"), mg * 100 / 300);
    QCOMPARE(celda->text(), fmt::formatFloat(QStringLiteral("#,0.0"), mg) + QStringLiteral("\n") +
                                porcentaje + QStringLiteral(" % excede"));
    QCOMPARE(celda->background().color(), PanelNutrientes::colorDe(Banda::Sobre));
    QVERIFY(celda->data(Qt::AccessibleTextRole).toString().contains(QStringLiteral(" mg, ")));
    QCOMPARE(
        d->nutrientes->horizontalHeaderItem(static_cast<int>(Nutriente::Colesterol))->toolTip(),
        QStringLiteral("Colesterol (mg)"));
}

// A food changed after a week was planned: the day's box, the item's text, the panel and both
// printed pages count it as it is now, and saving writes what they showed.
void TestNutricion::kcalDeLosAlimentosDeHoy()
{
    Entorno e;
    cargarAlimentos(e);
    AlmacenDietas almacen(ui::conex());
    const qint32 id = almacen.insertar(QStringLiteral("SEMANA"), QDateTime(),
                                       {kSemana[1], kSemana[2], kSemana[4]});
    // Bread from 130 to 140 kcal a slice: 2 slices 280; half the recipe (100 g of bread and
    // 200 ml of milk) 200. The item that knows no food keeps its 99.
    e.ejecutar(QStringLiteral("UPDATE alimentos SET cal = 140 WHERE id_al = 1"));
    const std::optional<Dieta> leida = almacen.cargar(id);
    QVERIFY(leida);
    QVERIFY(leida->puestaAlDia);
    QStringList textos;
    for (const ItemDieta& i : leida->items)
        textos << i.texto;
    QCOMPARE(textos, (QStringList{"PAN 2 x 1 rebanada (50 g) (280,0)",
                                  "TOSTADA CON LECHE 0,5 porciones (200,0)", "ALGO (99,0)"}));

    Tf_diet* d = planificador(id, QStringLiteral("SEMANA"));
    QCOMPARE(d->totalDia(1)->text(), QStringLiteral("480,0"));
    QCOMPARE(d->totalDia(2)->text(), QStringLiteral("99,0"));
    QCOMPARE(d->nutrientes->item(0, static_cast<int>(Nutriente::Kcal))->text().section('\n', 0, 0),
             QStringLiteral("480,0"));
    QVERIFY(d->dieta->celda(1, 1).contains(QStringLiteral("PAN 2 x 1 rebanada (50 g) (280,0)")));
    // The recipe is offered with its kilocalories of today too.
    d->lst_rec->setTexto(QStringLiteral("TOSTADA CON LECHE"));
    d->lst_recEditingDone();
    QCOMPARE(d->baseKcal(), 400.0);
    d->lst_rec->setTexto(QString());

    // Both printed pages, from the planner and from the list.
    QList<informes::Informe> hojas;
    e.dialogos.alMostrar = [&](QDialog* v) {
        if (auto* vista = qobject_cast<Tf_preview*>(v))
            hojas << vista->informe();
    };
    d->b_imp->click();
    QCOMPARE(hojas.size(), 1);
    const auto textosDe = [](const informes::Pagina& p) {
        QStringList t;
        for (const informes::Celda& c : p.celdas)
            t << c.texto;
        return t;
    };
    const QStringList pagina1 = textosDe(hojas[0].paginas.value(0));
    QVERIFY2(pagina1.join('\n').contains(QStringLiteral("• PAN 2 x 1 rebanada (50 g) (280,0)\n")),
             qPrintable(pagina1.join('|')));
    const int kcalDia = pagina1.indexOf(QStringLiteral("Kcal del día"));
    QVERIFY(kcalDia >= 0);
    QCOMPARE(pagina1.value(kcalDia + 1), QStringLiteral("480,0"));
    const QStringList pagina2 = textosDe(hojas[0].paginas.value(1));
    const int energia = pagina2.indexOf(QStringLiteral("Energía (kcal)"));
    QVERIFY(energia >= 0);
    QCOMPARE(pagina2.value(energia + 1), QStringLiteral("480,0"));

    // Saved with only its name touched, the diet keeps what it showed.
    d->b_saveClick();
    QCOMPARE(e.dialogos.ultimo(), QStringLiteral("Dieta Modificada Correctamente!"));
    QVERIFY(!e.dialogos.textos().contains(
        QStringLiteral("No se modificó el contenido/detalle de la dieta.")));
    QCOMPARE(e.filas(QStringLiteral("SELECT comida, kcal FROM die_detalle ORDER BY rowid")),
             (QList<QVariantList>{{"PAN 2 x 1 rebanada (50 g) (280,0)", 280.0},
                                  {"TOSTADA CON LECHE 0,5 porciones (200,0)", 200.0},
                                  {"ALGO (99,0)", 99.0}}));
    QVERIFY(!almacen.cargar(id)->puestaAlDia);
}

// A diet not saved yet can be given targets of its own: the planner checks it against them, and
// they are saved with it.
void TestNutricion::objetivosDeUnaDietaNueva()
{
    Entorno e;
    Tf_diet* d = planificador();
    const int kcal = static_cast<int>(Nutriente::Kcal);
    const int kj = static_cast<int>(Nutriente::KJ);
    e.dialogos.alMostrar = [](QDialog* v) {
        auto* o = qobject_cast<Tf_obj*>(v);
        QVERIFY(o);
        QVERIFY(o->propios->isVisibleTo(o));
        QVERIFY(!o->propios->isChecked());
        QVERIFY(!o->caja(Nutriente::Kcal)->isEnabled());
        o->propios->click();
        QVERIFY(o->caja(Nutriente::Kcal)->isEnabled());
        o->caja(Nutriente::Kcal)->setText(QStringLiteral("1500"));
        QVERIFY(o->caja(Nutriente::Kcal)->leave());
        o->b_saveClick();
    };
    d->b_objClick();
    QCOMPARE(e.dialogos.ultimo(), QStringLiteral("Objetivos elegidos: se guardarán con la Dieta."));
    QCOMPARE(e.contar(QStringLiteral("objetivos")), 0);
    QVERIFY(d->hayCambios());
    QCOMPARE(d->nutrientes->item(PanelNutrientes::kFilaObjetivo, kcal)->text(),
             QStringLiteral("1.500,0"));
    QCOMPARE(d->nutrientes->item(PanelNutrientes::kFilaObjetivo, kj)->text(),
             QStringLiteral("6.276,0"));

    // Opened again, the window shows the diet's own targets.
    bool marcada = false;
    QString mostrada;
    e.dialogos.alMostrar = [&](QDialog* v) {
        auto* o = qobject_cast<Tf_obj*>(v);
        marcada = o->propios->isChecked();
        mostrada = o->caja(Nutriente::Kcal)->text();
    };
    d->b_objClick();
    QVERIFY(marcada);
    QCOMPARE(mostrada, QStringLiteral("1.500,0"));

    d->dnom->setText(QStringLiteral("PACIENTE NUEVO"));
    d->b_saveClick();
    QCOMPARE(e.filas(QStringLiteral("SELECT o.kcal, o.kj FROM objetivos o JOIN dietas d "
                                    "ON d.id_die = o.id_die WHERE d.dnom = 'PACIENTE NUEVO'")),
             (QList<QVariantList>{{1500.0, 1500 * 4.184}}));
    QCOMPARE(e.contar(QStringLiteral("objetivos")), 1);
}

void TestNutricion::palabrasEnterasEnElPanel_data()
{
    QTest::addColumn<int>("vista");
    QTest::addColumn<QList<Nutriente>>("columnas");
    QTest::newRow("nutrientes") << 1 << nutrientes::principales();
    QTest::newRow("minerales") << 2 << nutrientes::minerales();
    QTest::newRow("vitaminas") << 3 << nutrientes::vitaminas();
}

// In the planner's panels every cell shows its whole text: the value, the percentage and the word
// of its band, however long, never cut.
void TestNutricion::palabrasEnterasEnElPanel()
{
    QFETCH(int, vista);
    QFETCH(QList<Nutriente>, columnas);
    Entorno e;
    Tf_diet* d = planificador();
    // Every day some nutrients far past, some far short of their targets, and a few unknown
    // items, so that rows say "≥" and their captions say what is missing.
    TotalesSemana semana{};
    for (int dia = 0; dia < 7; ++dia) {
        for (int i = 0; i < kNutrientes; ++i)
            semana[dia].valores[i] = objetivosDeReferencia()[i] * (i % 2 ? 0.4 : 2.12) + 1234.5;
        semana[dia].items = 3;
        semana[dia].sinValores = dia % 2;
    }
    PanelNutrientes* p = QList{d->nutrientes, d->minerales, d->vitaminas}.at(vista - 1);
    QCOMPARE(p->columnas(), columnas);
    p->mostrar(semana, objetivosDeReferencia());
    // Shown behind the week's tab, the panel lays its rows out when its page is chosen: the
    // nutrients' tab, then the group.
    d->vistas->setCurrentIndex(1);
    d->verGrupo->setCurrentIndex(vista - 1);
    QCoreApplication::processEvents();
    QVERIFY(p->isVisible());
    const QFontMetrics fm(p->font());
    const int margen = 2 * (p->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, p) + 1);
    for (int f = 0; f < p->rowCount(); ++f) {
        for (int c = 0; c < p->columnCount(); ++c) {
            const QString texto = p->item(f, c)->text();
            const int ancho = p->columnWidth(c) - margen;
            for (const QString& palabra : texto.split(QRegularExpression(QStringLiteral("\\s"))))
                QVERIFY2(fm.horizontalAdvance(palabra) <= ancho,
                         qPrintable(QStringLiteral("%1, %2: %3").arg(f).arg(c).arg(palabra)));
            const QRect necesario = fm.boundingRect(QRect(0, 0, ancho, 10000),
                                                    Qt::AlignCenter | Qt::TextWordWrap, texto);
            QVERIFY2(necesario.height() <= p->rowHeight(f),
                     qPrintable(QStringLiteral("%1, %2: %3 (%4 > %5)")
                                    .arg(f)
                                    .arg(c)
                                    .arg(texto)
                                    .arg(necesario.height())
                                    .arg(p->rowHeight(f))));
        }
    }
    // What is left below the visible rows is reached by scrolling.
    int alto = 0;
    for (int f = 0; f < p->rowCount(); ++f)
        alto += p->rowHeight(f);
    QTRY_VERIFY(alto <= p->viewport()->height() || p->verticalScrollBar()->isVisible());
    QVERIFY(p->columnWidth(p->columnCount() - 1) > 0);
    QVERIFY(p->horizontalHeader()->length() <= p->viewport()->width());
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
    // One energy target: the kJ follow the kcal.
    esperados[static_cast<int>(Nutriente::KJ)] = 1800 * kKjPorKcal;
    QCOMPARE(almacen.objetivos(0), esperados);
}

void TestNutricion::bandasDeLasComidas_data()
{
    QTest::addColumn<double>("parte");
    QTest::addColumn<double>("objetivo");
    QTest::addColumn<int>("banda");
    QTest::newRow("5 puntos menos") << 15.0 << 20.0 << int(Banda::Dentro);
    // Judged on the whole number shown: 14,5 shows as 14.
    QTest::newRow("14,5 de 20") << 14.5 << 20.0 << int(Banda::Bajo);
    QTest::newRow("14,6 de 20") << 14.6 << 20.0 << int(Banda::Dentro);
    QTest::newRow("5 puntos más") << 35.0 << 30.0 << int(Banda::Dentro);
    QTest::newRow("35,6 de 30") << 35.6 << 30.0 << int(Banda::Sobre);
    QTest::newRow("colación sin nada") << 0.0 << 10.0 << int(Banda::Bajo);
    QTest::newRow("colación de 5") << 5.0 << 10.0 << int(Banda::Dentro);
}

void TestNutricion::bandasDeLasComidas()
{
    QFETCH(double, parte);
    QFETCH(double, objetivo);
    QFETCH(int, banda);
    QCOMPARE(int(bandaDeComida(parte, objetivo)), banda);
}

// Each meal's kilocalories per day and their share of the day against the meal's share; the
// nutrients' page shows one meal against its share of the daily targets.
void TestNutricion::energiaDeCadaComida()
{
    Entorno e;
    e.ejecutar(QStringLiteral("INSERT INTO recetas(rnom,tcals) VALUES('DESAYUNO',500),"
                              "('GUISO',1500)"));
    Tf_diet* d = planificador();
    for (auto [comida, receta] : {std::pair{1, "DESAYUNO"}, {3, "GUISO"}}) {
        d->semana->setCurrentIndex(0);
        d->comidas->setCurrentIndex(comida - 1);
        d->lst_rec->setTexto(QString::fromLatin1(receta));
        d->lst_recEditingDone();
        d->b_addClick();
    }
    const auto celda = [d](int comida, int columna) { return d->porComida->item(comida, columna); };
    QCOMPARE(celda(0, 0)->text(), QStringLiteral("500,0 kcal\n25 % dentro"));
    QCOMPARE(celda(1, 0)->text(), QStringLiteral("0,0 kcal\n0 % bajo"));
    QCOMPARE(celda(2, 0)->text(), QStringLiteral("1.500,0 kcal\n75 % sobre"));
    QCOMPARE(celda(2, 0)->background().color(), PanelNutrientes::colorDe(Banda::Sobre));
    QCOMPARE(celda(2, 0)->data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Lunes, Almuerzo: 1.500,0 kcal, 75 % del día, sobre"));
    // A day without energy is not judged; the average is that of the planned days.
    QCOMPARE(celda(2, 1)->text(), QStringLiteral("0,0 kcal"));
    QCOMPARE(celda(2, 1)->background().style(), Qt::NoBrush);
    QCOMPARE(celda(2, PanelComidas::kColumnaPromedio)->text(),
             QStringLiteral("1.500,0 kcal\n75 % sobre"));
    QCOMPARE(d->porComida->verticalHeaderItem(4)->text(), QStringLiteral("Cena\n25 %"));

    const int kcal = static_cast<int>(Nutriente::Kcal);
    const auto nutriente = [d, kcal](int fila) { return d->nutrientes->item(fila, kcal)->text(); };
    QCOMPARE(nutriente(0).section('\n', 0, 0), QStringLiteral("2.000,0"));
    d->verComida->setCurrentIndex(1);
    QCOMPARE(nutriente(0), QStringLiteral("500,0\n125 % sobre"));
    QCOMPARE(nutriente(PanelNutrientes::kFilaObjetivo), QStringLiteral("400,0"));
    d->verComida->setCurrentIndex(3);
    QCOMPARE(nutriente(0).section('\n', 0, 0), QStringLiteral("1.500,0"));
    QCOMPARE(nutriente(PanelNutrientes::kFilaObjetivo), QStringLiteral("600,0"));
    // The chosen meal follows the week's changes.
    d->dieta->setCurrentCell(2, 0);
    d->b_delClick();
    QCOMPARE(nutriente(0).section('\n', 0, 0), QStringLiteral("0,0"));
    d->verComida->setCurrentIndex(0);
    QCOMPARE(nutriente(0).section('\n', 0, 0), QStringLiteral("500,0"));
}

// The meals' shares are edited with the general targets, must make up the day, and every planner
// judges its meals by them.
void TestNutricion::repartoDeLasComidasEnLosObjetivos()
{
    Entorno e;
    AlmacenDietas almacen(ui::conex());
    const qint32 id = almacen.insertar(QStringLiteral("PACIENTE"), QDateTime(), {});
    Tf_obj general(f_main);
    general.show();
    QStringList mostrado;
    for (CajaNumero* c : general.reparto)
        mostrado << c->text();
    QCOMPARE(mostrado, (QStringList{"20,0", "10,0", "30,0", "15,0", "25,0"}));
    QVERIFY(general.reparto[0]->isEnabled());

    general.reparto[0]->setText(QStringLiteral("30"));
    QVERIFY(general.reparto[0]->leave());
    QVERIFY(general.hayCambios());
    general.b_saveClick();
    QCOMPARE(e.dialogos.ultimo(),
             QStringLiteral("El reparto de la energía entre las comidas suma 110,0 %: debe sumar "
                            "100 %."));
    QCOMPARE(e.contar(QStringLiteral("reparto_comidas")), 0);
    QVERIFY(general.isVisible());
    general.reparto[2]->setText(QStringLiteral("20"));
    QVERIFY(general.reparto[2]->leave());
    general.b_saveClick();
    QCOMPARE(e.dialogos.ultimo(), QStringLiteral("Objetivos Guardados Correctamente!"));
    QCOMPARE(almacen.reparto(), (RepartoComidas{30, 10, 20, 15, 25}));

    // A diet's own targets do not change the shares of every diet.
    Tf_obj propia(f_main);
    propia.cargar(id, QStringLiteral("PACIENTE"));
    propia.show();
    QCOMPARE(propia.reparto[0]->text(), QStringLiteral("30,0"));
    QVERIFY(!propia.reparto[0]->isEnabled());

    Tf_diet* d = planificador(id, QStringLiteral("PACIENTE"));
    QCOMPARE(d->porComida->verticalHeaderItem(0)->text(), QStringLiteral("Desayuno\n30 %"));
}

QTEST_MAIN(TestNutricion)
#include "test_nutricion.moc"
