// The recipe store without windows: what each write leaves in the tables, read back with SQL, and
// that a write failing half way leaves nothing.
#include "base_temporal.h"

#include "database/directo.h"
#include "recipes/almacen_recetas.h"

#include <QtTest>
#include <sqlite3.h>

namespace
{

// A work-table row for a food, as the editor adds it: kcal and fibre given, the rest 0.
ingredientes::Fila fila(int nro, qint32 idAl, const QString& anom, double grs, double cal = 0,
                        double fib = 0)
{
    // Only two nutrients are set, so a test that needs a unit, a measure or a base fills those
    // fields on the returned row.
    ingredientes::Fila f;
    f.nro = nro;
    f.idAl = idAl;
    f.anom = anom;
    f.grs = grs;
    f.valores[ingredientes::Cal] = cal;
    f.valores[ingredientes::Fib] = fib;
    return f;
}

// Everything the store writes, so a failed write can be compared with the state before it.
QList<QList<QVariantList>> todo(BaseTemporal& e)
{
    // One list of rows per table, each with a fixed order, so two snapshots compare equal only
    // when every column of every row matches. The work table is included because loading, removing
    // and moving change it too.
    QList<QList<QVariantList>> t;
    for (const char* sql :
         {"SELECT * FROM recetas ORDER BY id_rec", "SELECT * FROM rec_detalle ORDER BY id_rec, ord",
          "SELECT * FROM rec_pasos ORDER BY id_rec", "SELECT * FROM rtemp ORDER BY nro"})
        t << e.filas(QString::fromLatin1(sql));
    return t;
}

// The work table as "position name" strings, for example "2 D", so one comparison checks both the
// order and the renumbering.
QStringList tabla(BaseTemporal& e)
{
    QStringList out;
    for (const QVariantList& f : e.filas("SELECT nro, anom FROM rtemp ORDER BY nro"))
        out << f[0].toString() + ' ' + f[1].toString();
    return out;
}

} // namespace

// Qt Test runs the private slots as tests, calling a slot that ends in _data first to supply the
// rows of the one with the same name. Each test builds its own database or rows, so none depends
// on what another left behind.
class TestAlmacenRecetas : public QObject
{
    Q_OBJECT

private slots:
    void guardarNuevaYCargar();
    void actualizar_data();
    void actualizar();
    void eliminarSoloLaReceta();
    void cargarSinIngredientesOBorrada();
    void cargarDeBaseViejaDeSoloLectura();
    void tablaDeTrabajo();
    void cantidadComoSeEntro_data();
    void cantidadComoSeEntro();
    void escrituraQueFallaNoDejaNada_data();
    void escrituraQueFallaNoDejaNada();
};

void TestAlmacenRecetas::guardarNuevaYCargar()
{
    BaseTemporal e;
    const int pollo = e.alimento("POLLO", 100, 200, 1, {}, 837);
    const int arroz = e.alimento("ARROZ", 100, 130);
    AlmacenRecetas a(e.con());
    QCOMPARE(a.siguienteId(), 1);
    // A row entered by household measure: 150 g at 75 g per unit is two units. The rice row keeps
    // the default unit, so both kinds go through the save and the load.
    ingredientes::Fila porMedida = fila(1, pollo, "POLLO", 150, 300);
    porMedida.unidad = unidades::Tipo::Medida;
    porMedida.idMedida = 7;
    porMedida.nombreUnidad = QStringLiteral("pechuga entera");
    porMedida.grsUnidad = 75;
    a.agregar(porMedida);
    a.agregar(fila(2, arroz, "ARROZ", 33, 42.9));

    // The id passed in is 0 and the real one comes back from the call. The name is stored trimmed,
    // in capitals and without its accent.
    const qint32 id = a.guardarNueva({0, "pollo al limón ", "con arroz", 342.9, "pollo.jpg"},
                                     QStringLiteral("Hervir"));
    QCOMPARE(id, 1);
    QCOMPARE(a.siguienteId(), 2);
    QCOMPARE(e.filas("SELECT id_rec, rnom, nota, tcals, foto FROM recetas"),
             QList<QVariantList>({{1, "POLLO AL LIMON", "con arroz", 342.9, "pollo.jpg"}}));
    QCOMPARE(e.filas("SELECT id_al, ord, can FROM rec_detalle WHERE id_rec=1 ORDER BY ord"),
             QList<QVariantList>({{pollo, 1, 150.0}, {arroz, 2, 33.0}}));
    // The unit goes to the table as its enum number, 3 for a measure. A row without a unit is
    // stored as 0 with an empty name and 0 grams, which the load must accept.
    QCOMPARE(e.filas("SELECT uni, id_med, unom, ugrs FROM rec_detalle WHERE id_rec=1 ORDER BY ord"),
             QList<QVariantList>({{3, 7, "pechuga entera", 75.0}, {0, 0, "", 0.0}}));
    QCOMPARE(e.filas("SELECT id_rec, pasos FROM rec_pasos"), QList<QVariantList>({{1, "Hervir"}}));
    QCOMPARE(a.pasos(id), std::optional<QString>("Hervir"));

    // The foods changed since: the load scales with their current values, not the saved ones,
    // and keeps every decimal of the quotient.
    e.ejecutar("UPDATE alimentos SET cal=cal*2");
    // Emptied first so that the rows checked below can only come from the load.
    a.vaciarTabla();
    const RecetaCargada c = a.cargar(id);
    QCOMPARE(c.receta.id, id);
    QCOMPARE(c.receta.nombre, QStringLiteral("POLLO AL LIMON"));
    QCOMPARE(c.receta.nota, QStringLiteral("con arroz"));
    QCOMPARE(c.receta.tcals, 342.9);
    QCOMPARE(c.receta.foto, QStringLiteral("pollo.jpg"));
    QCOMPARE(c.ingredientes, 2);
    QCOMPARE(c.pasos, QStringLiteral("Hervir"));
    // Worked from the doubled values per 100 g: chicken 400 * 1.5 = 600 kcal, rice 260 * 0.33 =
    // 85.8. The energy column was not doubled and is rounded to a whole number: 837 * 1.5 = 1255.5
    // gives 1256.
    QCOMPARE(e.filas("SELECT nro, id_al, anom, grs, ene, cal FROM rtemp ORDER BY nro"),
             QList<QVariantList>(
                 {{1, pollo, "POLLO", 150.0, 1256, 600.0}, {2, arroz, "ARROZ", 33.0, 0, 85.8}}));
    QCOMPARE(e.filas("SELECT uni, id_med, unom, ugrs, cant FROM rtemp ORDER BY nro"),
             QList<QVariantList>({{3, 7, "pechuga entera", 75.0, "2 pechugas enteras (150 g)"},
                                  {0, 0, "", 0.0, "33 g"}}));
    QCOMPARE(a.sumar()[ingredientes::Cal], 685.8);
}

void TestAlmacenRecetas::actualizar_data()
{
    QTest::addColumn<bool>("reescribir");
    QTest::addColumn<QList<QVariantList>>("detalle");
    // Columns are food, position and grams. Without rewriting, the saved ingredients stay even
    // though the work table has lost food 1; with it, food 2 is all that remains and its position
    // closes up from 2 to 1.
    QTest::newRow("solo la fila") << false << QList<QVariantList>({{1, 1, 10.0}, {2, 2, 20.0}});
    QTest::newRow("con ingredientes") << true << QList<QVariantList>({{2, 1, 20.0}});
}

void TestAlmacenRecetas::actualizar()
{
    QFETCH(bool, reescribir);
    QFETCH(QList<QVariantList>, detalle);
    BaseTemporal e;
    e.alimento("A", 100, 100);
    e.alimento("B", 100, 50);
    AlmacenRecetas a(e.con());
    a.agregar(fila(1, 1, "A", 10));
    a.agregar(fila(2, 2, "B", 20));
    const qint32 id = a.guardarNueva({0, "pollo", "", 0, "sin_foto_rec.jpg"}, std::nullopt);
    // Saving leaves the work table as it was, so this second recipe gets the same two ingredients.
    // It is there to show that updating the first touches no other recipe.
    const qint32 otra = a.guardarNueva({0, "otra", "", 0, "sin_foto_rec.jpg"}, std::nullopt);
    // The argument is the food's id, not its position in the table. The recipe already saved does
    // not change until the update below.
    a.quitar(1);

    a.actualizar({id, " pollo al limón", "nota nueva", 10, "pollo.jpg"}, reescribir);
    // A renamed recipe keeps its accents.
    QCOMPARE(
        e.filas("SELECT rnom, nota, tcals, foto FROM recetas WHERE id_rec=" + QString::number(id)),
        QList<QVariantList>({{"POLLO AL LIMÓN", "nota nueva", 10.0, "pollo.jpg"}}));
    QCOMPARE(e.filas("SELECT id_al, ord, can FROM rec_detalle WHERE id_rec=" + QString::number(id) +
                     " ORDER BY ord"),
             detalle);
    QCOMPARE(e.contar("rec_detalle WHERE id_rec=" + QString::number(otra)), 2);
    QCOMPARE(e.valor("SELECT rnom FROM recetas WHERE id_rec=" + QString::number(otra)),
             QVariant("OTRA"));
}

void TestAlmacenRecetas::eliminarSoloLaReceta()
{
    BaseTemporal e;
    e.alimento("A", 100, 100);
    AlmacenRecetas a(e.con());
    a.agregar(fila(1, 1, "A", 10));
    const qint32 queda = a.guardarNueva({0, "queda", "", 0, ""}, QStringLiteral("Cocer"));
    const qint32 va = a.guardarNueva({0, "va", "", 0, ""}, QStringLiteral("Asar"));
    a.eliminar(va);
    // The deleted recipe must leave no row in any of the three tables, while the other keeps its
    // single row in each.
    for (const char* t : {"recetas", "rec_detalle", "rec_pasos"}) {
        QCOMPARE(e.contar(t + QStringLiteral(" WHERE id_rec=%1").arg(va)), 0);
        QCOMPARE(e.contar(t + QStringLiteral(" WHERE id_rec=%1").arg(queda)), 1);
    }
    // Steps asked for directly are nullopt when there are none, whereas a loaded recipe carries
    // them as an empty string.
    QCOMPARE(a.pasos(va), std::nullopt);
}

void TestAlmacenRecetas::cargarSinIngredientesOBorrada()
{
    BaseTemporal e;
    AlmacenRecetas a(e.con());
    // Food 999 is not in the food table, yet the work table takes the row and the recipe can be
    // saved with it.
    a.agregar(fila(1, 999, "YA NO EXISTE", 10));
    const qint32 id = a.guardarNueva({0, "vieja", "", 0, ""}, std::nullopt);
    // A leftover row, to check that a load replaces the contents of the work table instead of
    // adding to them, even when it brings no rows.
    a.agregar(fila(2, 998, "SOBRA", 10));
    // Its only food is gone: the recipe opens with an empty work table.
    const RecetaCargada c = a.cargar(id);
    QCOMPARE(c.ingredientes, 0);
    QCOMPARE(c.pasos, QString());
    QCOMPARE(e.contar("rtemp"), 0);
    // Adding up an empty table must give zeros.
    const ingredientes::Totales vacio = a.sumar();
    QCOMPARE(vacio[ingredientes::Cal], 0.0);
    QCOMPARE(vacio[ingredientes::Fib], 0.0);

    a.agregar(fila(1, 998, "SOBRA", 10));
    // An id that does not exist throws, and the row already in the work table must survive the
    // failed load.
    QVERIFY_THROWS_EXCEPTION(db::Error, a.cargar(id + 1));
    QCOMPARE(tabla(e), QStringList({"1 SOBRA"}));
}

// A file of a version that kept no units, opened read-only so it is not upgraded: its recipes
// still open, their amounts in grams.
void TestAlmacenRecetas::cargarDeBaseViejaDeSoloLectura()
{
    QTemporaryDir d;
    const QString ruta = d.filePath(QStringLiteral("vieja.sqlite"));
    db::crearBaseDeDatos(ruta, db::Contenido::SoloTablas, 4);
    {
        sqlite3* h = nullptr;
        sqlite3_open(ruta.toUtf8().constData(), &h);
        // The detail row is inserted without column names, which SQLite accepts only if the table
        // has exactly these four columns, so it also pins the old layout without units.
        db::directo::ejecutar(h, "INSERT INTO alimentos(id_al,anom,porc,grs,cal) VALUES"
                                 " (1,'LECHE','100 ml',100,60);"
                                 "INSERT INTO recetas(id_rec,rnom,tcals) VALUES(1,'BATIDO',150);"
                                 "INSERT INTO rec_detalle VALUES(1,1,1,250);");
        sqlite3_close(h);
    }
    QVERIFY(archivos::soloLectura(d.path(), ruta));
    // Declared before the connection and the store, so it outlives both: connecting, loading and
    // querying all happen while it exists.
    archivos::ComoOtroUsuario otro;
    db::Conexion c;
    c.setDatabase(ruta);
    QVERIFY2(c.conectar(), qPrintable(c.lastError()));
    // Without this check the test could pass on a file that had been opened for writing and
    // upgraded, and prove nothing about the old layout.
    QVERIFY(c.soloLectura());
    AlmacenRecetas a(c);
    QCOMPARE(a.cargar(1).ingredientes, 1);
    // 250 of a food with 60 kcal per 100 gives 150 kcal. The text says ml because the food's
    // portion is given as 100 ml.
    QCOMPARE(db::directo::filas(c.handle(), "SELECT anom, grs, cal, uni, cant FROM rtemp"),
             QList<QVariantList>({{"LECHE", 250.0, 150.0, 0, "250 ml"}}));
}

void TestAlmacenRecetas::tablaDeTrabajo()
{
    BaseTemporal e;
    AlmacenRecetas a(e.con());
    // The food ids differ from the positions, so a call that confused one with the other would
    // show.
    a.agregar(fila(1, 11, "A", 10, 100.5, 2.4));
    a.agregar(fila(2, 12, "B", 10, 20, 2.4));
    a.agregar(fila(3, 13, "C", 10));
    a.agregar(fila(4, 14, "D", 10));
    QVERIFY(a.contiene(12));
    QVERIFY(!a.contiene(15));
    const ingredientes::Totales t = a.sumar();
    QCOMPARE(t[ingredientes::Cal], 120.5);
    QCOMPARE(t[ingredientes::Fib], 5.0); // 4,8 shows as a whole number

    a.quitar(12);
    QCOMPARE(tabla(e), QStringList({"1 A", "2 C", "3 D"}));
    QVERIFY(!a.contiene(12));

    // The result is the new position: D goes from 3 to 2 and C takes its place.
    QCOMPARE(a.mover(14, -1), std::optional<int>(2));
    QCOMPARE(tabla(e), QStringList({"1 A", "2 D", "3 C"}));
    QCOMPARE(a.mover(11, +1), std::optional<int>(2));
    QCOMPARE(tabla(e), QStringList({"1 D", "2 A", "3 C"}));
    // The first row cannot go up, the last cannot go down, a food not listed does not move.
    QCOMPARE(a.mover(14, -1), std::nullopt);
    QCOMPARE(a.mover(13, +1), std::nullopt);
    QCOMPARE(a.mover(99, -1), std::nullopt);
    QCOMPARE(tabla(e), QStringList({"1 D", "2 A", "3 C"}));

    a.vaciarTabla();
    QCOMPARE(e.contar("rtemp"), 0);
}

void TestAlmacenRecetas::cantidadComoSeEntro_data()
{
    QTest::addColumn<int>("unidad");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<double>("grsUnidad");
    QTest::addColumn<double>("grs");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("texto");
    const auto medida = [](const char* fila, const char* nombre, double grsUnidad, double grs,
                           const char* texto) {
        // Values must follow the order and types of the columns above. The 3 is the number of the
        // measure unit, and fromUtf8 keeps the accents of the literals.
        QTest::newRow(fila) << 3 << QString::fromUtf8(nombre) << grsUnidad << grs << "g"
                            << QString::fromUtf8(texto);
    };
    // The count is grams divided by grams per unit; only a count of exactly 1 keeps the singular
    // here, since 0,5 below takes the plural.
    medida("una", "taza", 125, 125, "1 taza (125 g)");
    medida("vocal", "taza", 125, 250, "2 tazas (250 g)");
    // The adjective takes the plural along with the noun. In the next row the words from "de"
    // onwards stay as they are, and "porción" loses its accent in "porciones".
    medida("con adjetivos", "unidad mediana", 118, 354, "3 unidades medianas (354 g)");
    medida("complemento", "porción de dos cucharadas", 32, 64,
           "2 porciones de dos cucharadas (64 g)");
    medida("adverbio", "unidad muy pequeña", 10, 20, "2 unidades muy pequeñas (20 g)");
    medida("en z", "nuez", 5, 15, "3 nueces (15 g)");
    medida("aguda en n", "terrón", 4, 8, "2 terrones (8 g)");
    medida("en consonante", "brik individual", 200, 400, "2 briks individuales (400 g)");
    medida("invariable", "tomate cherry", 17, 34, "2 tomates cherry (34 g)");
    medida("fracción", "taza en rodajas", 100, 50, "0,5 tazas en rodajas (50 g)");
    // 0.333 * 4.7 = 1.5651 g: the count shows up to three decimals and the grams two, with a
    // decimal comma.
    medida("tres decimales", "cucharadita", 4.7, 0.333 * 4.7, "0,333 cucharaditas (1,57 g)");
    // A reference portion already starts with a figure, so the count is joined to it with an x:
    // 250 / 100 = 2,5.
    QTest::newRow("referencia") << 2 << "100 ml" << 100.0 << 250.0 << "ml"
                                << "2,5 x 100 ml (250 ml)";
    QTest::newRow("gramos") << 4 << "g" << 1.0 << 33.3 << "g"
                            << "33,3 g";
    // Grams per unit is 0 here, so there is no count to work out and only the grams are shown.
    QTest::newRow("guardado sin unidad") << 0 << "" << 0.0 << 158.0 << "g"
                                         << "158 g";
}

// The amount as the grid and the recipe sheet show it, in the unit it was entered in.
void TestAlmacenRecetas::cantidadComoSeEntro()
{
    QFETCH(int, unidad);
    QFETCH(QString, nombre);
    QFETCH(double, grsUnidad);
    QFETCH(double, grs);
    QFETCH(QString, base);
    QFETCH(QString, texto);
    ingredientes::Fila f = fila(1, 1, "A", grs);
    f.unidad = static_cast<unidades::Tipo>(unidad);
    f.nombreUnidad = nombre;
    f.grsUnidad = grsUnidad;
    f.base = base;
    QCOMPARE(ingredientes::textoCantidad(f), texto);
}

void TestAlmacenRecetas::escrituraQueFallaNoDejaNada_data()
{
    QTest::addColumn<QString>("escritura");
    QTest::addColumn<QString>("falla");
    // A temporary trigger exists only on the connection that creates it, so it must be the store's
    // own. ABORT undoes just the failing statement and leaves an open transaction with its earlier
    // changes, so the store itself has to roll back.
    const QString antesDe = QStringLiteral(
        "CREATE TEMP TRIGGER falla BEFORE %1 BEGIN SELECT RAISE(ABORT, 'fallo simulado'); END");
    QTest::newRow("nueva: ingredientes") << "guardarNueva" << antesDe.arg("INSERT ON rec_detalle");
    QTest::newRow("nueva: pasos") << "guardarNueva" << antesDe.arg("INSERT ON rec_pasos");
    QTest::newRow("actualizar: ingredientes")
        << "actualizar" << antesDe.arg("INSERT ON rec_detalle");
    // The trigger fires per deleted row, so this case needs the recipe to have steps saved.
    QTest::newRow("eliminar: pasos") << "eliminar" << antesDe.arg("DELETE ON rec_pasos");
    QTest::newRow("pasos: nuevo texto") << "guardarPasos" << antesDe.arg("INSERT ON rec_pasos");
    QTest::newRow("cargar: tabla de trabajo") << "cargar" << antesDe.arg("INSERT ON rtemp");
    // Renumbering updates a row only if one lies below the removed food, which is why the table
    // holds two.
    QTest::newRow("quitar: renumerar") << "quitar" << antesDe.arg("UPDATE ON rtemp");
    // The second of the two updates, the one that moves the neighbour.
    QTest::newRow("mover: vecino") << "mover" << antesDe.arg("UPDATE ON rtemp WHEN OLD.id_al=1");
}

void TestAlmacenRecetas::escrituraQueFallaNoDejaNada()
{
    QFETCH(QString, escritura);
    QFETCH(QString, falla);
    BaseTemporal e;
    e.alimento("A", 100, 100);
    e.alimento("B", 100, 50);
    AlmacenRecetas a(e.con());
    a.agregar(fila(1, 1, "A", 10));
    a.agregar(fila(2, 2, "B", 20));
    const qint32 id = a.guardarNueva({0, "guardada", "", 0, ""}, QStringLiteral("Hervir"));
    // The work table now holds A and C while the saved recipe has A and B, so a half-done update
    // or load would show up in the comparison.
    a.quitar(2);
    a.agregar(fila(2, 3, "C", 5));
    // Installed after the preparation, whose own inserts would otherwise set it off. The snapshot
    // follows, so it holds the state just before the write under test.
    e.ejecutar(falla);
    const auto antes = todo(e);

    // The data rows name a write and only that one is called. A misspelt name makes at() throw
    // std::out_of_range, which fails the test because it is not a db::Error.
    const std::map<QString, std::function<void()>> escrituras = {
        {"guardarNueva",
         [&] {
             a.guardarNueva({0, "otra", "", 0, ""}, QStringLiteral("Batir"));
         }},
        {"actualizar",
         [&] {
             a.actualizar({id, "cambiada", "", 0, ""}, true);
         }},
        {"eliminar", [&] { a.eliminar(id); }},
        {"guardarPasos", [&] { a.guardarPasos(id, QStringLiteral("Freír")); }},
        {"cargar", [&] { a.cargar(id); }},
        {"quitar", [&] { a.quitar(1); }},
        {"mover", [&] { a.mover(3, -1); }}};
    QVERIFY_THROWS_EXCEPTION(db::Error, escrituras.at(escritura)());
    QCOMPARE(todo(e), antes);
}

// This main creates a QCoreApplication, so the tests need no display. The moc include is required
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestAlmacenRecetas)
#include "test_almacen_recetas.moc"
