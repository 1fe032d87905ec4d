// The foods store without windows: brands and foods written and read back with SQL, the list
// reads a grid shows, and writes that fail leaving the database as it was.
#include "base_temporal.h"

#include "foods/almacen_alimentos.h"

#include <QtTest>
#include <sqlite3.h>

// Runs AlmacenAlimentos against a real SQLite database and checks what it wrote through plain SQL
// that bypasses the store, so a fault in reading cannot hide one in writing. Each test builds its
// own BaseTemporal, once per data row, and hands that connection to a store; no state passes
// between tests. The write tests compare stored rows before and after a call, failing ones
// included, while the list tests fill the tables, open a db::Query through the store and compare
// its rows in order. Lists and lookups get the same search text and must agree, though they give
// the shown name in different columns.
class TestAlmacenAlimentos : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test, except that a slot ending in _data only supplies
    // rows to the slot of the same name without the suffix. A new pair needs matching names, or
    // the test runs without its rows.
    void marcas();
    void marcaExisteSegunSuFormaGuardada_data();
    void marcaExisteSegunSuFormaGuardada();
    void alimentoIdaYVuelta();
    void alimentoInexistente();
    void nombresEnUnaLinea_data();
    void nombresEnUnaLinea();
    void escrituraFallidaNoDejaNada_data();
    void escrituraFallidaNoDejaNada();
    void listas_data();
    void listas();
    void filtroPorOtrosNombres_data();
    void busquedaOrdenada_data();
    void busquedaOrdenada();
    void nombresDelPais_data();
    void nombresDelPais();
    void medidasConElAlimento();
    void medidasQueFallanNoDejanNada_data();
    void medidasQueFallanNoDejanNada();
    void filtroPorOtrosNombres();

private:
    static Alimento completo();
};

// A food with every nutrient filled in and text that is not yet in stored form. Tests that compare
// it with what was read back must first replace nombre and porcion by their stored forms.
Alimento TestAlmacenAlimentos::completo()
{
    Alimento a;
    a.nombre = QStringLiteral("Limón verde ");
    a.porcion = QStringLiteral(" 1 Taza Grande");
    a.grs = 120.5;
    // Consecutive values 1.5, 2.5, 3.5 and so on differ from each other, so two nutrients swapped
    // between writing and reading make the comparison fail.
    double valor = 1.5;
    for (double& v : a.valores)
        v = valor++;
    // These four replace what the loop gave them, so they must come after it. Potassium's eight
    // digits would show a column or a conversion that rounds.
    a[Nutriente::KJ] = 126;
    a[Nutriente::Kcal] = 30.25;
    a[Nutriente::Sodio] = 15;
    a[Nutriente::Potasio] = 99999999;
    a.foto = QStringLiteral("limon_verde.jpg");
    return a;
}

void TestAlmacenAlimentos::marcas()
{
    BaseTemporal e;
    AlmacenAlimentos almacen(e.con());
    e.marca(QStringLiteral("ZETA"));
    const qint32 id = almacen.agregarMarca(QStringLiteral("  Lácteos sur  "));
    // The returned key must be the new row's own. ZETA went in earlier, so the highest key in the
    // table belongs to the brand just added.
    QCOMPARE(id, e.valor(QStringLiteral("SELECT MAX(id_mar) FROM marcas")).toInt());
    QCOMPARE(e.valor(QStringLiteral("SELECT mnom FROM marcas WHERE id_mar=%1").arg(id)).toString(),
             QStringLiteral("LÁCTEOS SUR"));

    db::Query lista(e.con());
    almacen.listarMarcas(lista);
    QCOMPARE(lista.recordCount(), 3); // with SIN MARCA
    // Row 0 shows the order by name: LÁCTEOS SUR comes before SIN MARCA and ZETA although it was
    // added last. The accent stays in a brand's stored form, while a food's name loses it (see
    // alimentoIdaYVuelta).
    QCOMPARE(lista.value(0, lista.fieldIndex(QStringLiteral("mnom"))).toString(),
             QStringLiteral("LÁCTEOS SUR"));
    QCOMPARE(lista.value(0, lista.fieldIndex(QStringLiteral("id_mar"))).toInt(), id);

    // A rename takes the stored form too and touches no other brand; it checks no duplicate.
    almacen.renombrarMarca(id, QStringLiteral(" zeta"));
    QCOMPARE(e.filas(QStringLiteral("SELECT mnom FROM marcas ORDER BY id_mar")),
             (QList<QVariantList>{{QStringLiteral("SIN MARCA")},
                                  {QStringLiteral("ZETA")},
                                  {QStringLiteral("ZETA")}}));
}

// The name asked for is brought to stored form before it is compared: outer blanks, the tab
// included, are dropped and letters become capitals. Only the whole name counts, so LECHERA does
// not match LECHE, and É stays different from E.
void TestAlmacenAlimentos::marcaExisteSegunSuFormaGuardada_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<bool>("existe");
    QTest::newRow("igual") << "LECHE" << true;
    QTest::newRow("en minúsculas") << "leche" << true;
    QTest::newRow("con blancos") << "\tLeche " << true;
    QTest::newRow("otra") << "LECHERA" << false;
    QTest::newRow("acento no se pliega") << "LÉCHE" << false;
    // The quote has to reach SQL as part of the name. If it ended the text literal, the statement
    // would fail instead of answering false.
    QTest::newRow("comilla") << "LECHE'" << false;
}

void TestAlmacenAlimentos::marcaExisteSegunSuFormaGuardada()
{
    QFETCH(QString, nombre);
    QFETCH(bool, existe);
    BaseTemporal e;
    e.marca(QStringLiteral("LECHE"));
    // The store here is a temporary that lives only for this call; it works on the connection that
    // e keeps open.
    QCOMPARE(AlmacenAlimentos(e.con()).marcaExiste(nombre), existe);
}

void TestAlmacenAlimentos::alimentoIdaYVuelta()
{
    BaseTemporal e;
    AlmacenAlimentos almacen(e.con());
    // On an empty table the next key is 1. The insert below must then return that same number, and
    // the next key moves on to 2.
    QCOMPARE(almacen.siguienteId(), 1);
    const int marca = e.marca(QStringLiteral("LA HUERTA"));
    Alimento a = completo();
    a.id = 77; // ignored: the database gives the key
    a.idMarca = marca;
    const qint32 id = almacen.insertar(a);
    QCOMPARE(id, 1);
    QCOMPARE(almacen.siguienteId(), 2);

    // The expected food differs from the one passed in by exactly what the store changes: the key
    // from the database, the brand's name looked up through idMarca, and the two texts. The name
    // loses its accent and goes to capitals; the portion goes to small letters.
    Alimento esperado = a;
    esperado.id = id;
    esperado.marca = QStringLiteral("LA HUERTA");
    esperado.nombre = QStringLiteral("LIMON VERDE");
    esperado.porcion = QStringLiteral("1 taza grande");
    QCOMPARE(almacen.alimento(id), esperado);

    // An update writes every column of that food, and a food whose brand is gone still reads.
    Alimento cambiado = completo();
    cambiado.id = id;
    // No brand has key 99. The food must still be found, with marca left empty as it is in
    // cambiado, so reading one food cannot depend on its brand row being there. The lists do leave
    // such a food out.
    cambiado.idMarca = 99;
    cambiado.nombre = QStringLiteral("pera");
    // Zero grams is stored and read back as zero, not replaced by a default.
    cambiado.grs = 0;
    cambiado[Nutriente::Kcal] = 1000000;
    cambiado[Nutriente::KJ] = 4184000;
    cambiado.foto = QStringLiteral("sin_foto.jpg");
    almacen.actualizar(cambiado);
    cambiado.nombre = QStringLiteral("PERA");
    cambiado.porcion = QStringLiteral("1 taza grande");
    QCOMPARE(almacen.alimento(id), cambiado);
    // Still one row: the update changed the food in place and did not add a second one.
    QCOMPARE(e.contar(QStringLiteral("alimentos")), 1);
}

void TestAlmacenAlimentos::nombresEnUnaLinea_data()
{
    QTest::addColumn<QString>("escrito");
    QTest::addColumn<QString>("guardado"); // as a food's name; a brand's and a portion's alike
    QTest::newRow("salto de línea") << "Pan\nde molde"
                                    << "PAN DE MOLDE";
    // A run of blanks becomes a single space: CR and LF together give one, not two. A break at the
    // end of the text leaves nothing behind, as the last row shows.
    QTest::newRow("CR LF y tabulador") << "Pan\r\nde\tmolde"
                                       << "PAN DE MOLDE";
    // U+2028 breaks a line too, though it is neither CR nor LF, so handling only those two would
    // let it through. QStringLiteral keeps it as one UTF-16 character.
    QTest::newRow("separador de línea") << QStringLiteral("Pan\u2028molde") << "PAN MOLDE";
    QTest::newRow("salto al final") << "Pan\n"
                                    << "PAN";
}

// However a name reaches the store (typed, pasted, set by an assistive tool), it is stored on one
// line.
void TestAlmacenAlimentos::nombresEnUnaLinea()
{
    QFETCH(QString, escrito);
    QFETCH(QString, guardado);
    BaseTemporal e;
    AlmacenAlimentos almacen(e.con());
    Alimento a = completo();
    a.nombre = escrito;
    a.porcion = escrito;
    const qint32 id = almacen.insertar(a);
    const qint32 marca = almacen.agregarMarca(escrito);

    QCOMPARE(almacen.alimento(id).nombre, guardado);
    // The portion follows the same blank rules as the name but is kept in small letters, hence the
    // lowered expectation.
    QCOMPARE(almacen.alimento(id).porcion, guardado.toLower());
    QCOMPARE(e.valor(QStringLiteral("SELECT mnom FROM marcas WHERE id_mar=%1").arg(marca)),
             QVariant(guardado));
}

void TestAlmacenAlimentos::alimentoInexistente()
{
    BaseTemporal e;
    e.alimento(QStringLiteral("PAN"), 100, 10);
    // The only food has another key, so the read finds no row. That must raise db::Error; an empty
    // Alimento returned instead could be taken for a real food and saved.
    QVERIFY_THROWS_EXCEPTION(db::Error, AlmacenAlimentos(e.con()).alimento(2));
}

// Each row gives a trigger that makes one kind of write fail, and the position of that write in
// the escrituras array of the test. The two orders must stay in step.
void TestAlmacenAlimentos::escrituraFallidaNoDejaNada_data()
{
    QTest::addColumn<QString>("disparador");
    QTest::addColumn<int>("escritura");
    // RAISE(ABORT) makes SQLite fail the statement that fired the trigger and undo its changes.
    // With AFTER, the row has already been written when the failure comes, so there is something
    // to undo.
    const QString falla = QStringLiteral("CREATE TEMP TRIGGER falla %1 BEGIN "
                                         "SELECT RAISE(ABORT, 'disco lleno'); END");
    QTest::newRow("alimento nuevo") << falla.arg("AFTER INSERT ON alimentos") << 0;
    QTest::newRow("alimento editado") << falla.arg("AFTER UPDATE ON alimentos") << 1;
    QTest::newRow("marca nueva") << falla.arg("AFTER INSERT ON marcas") << 2;
    QTest::newRow("marca renombrada") << falla.arg("AFTER UPDATE ON marcas") << 3;
}

void TestAlmacenAlimentos::escrituraFallidaNoDejaNada()
{
    QFETCH(QString, disparador);
    QFETCH(int, escritura);
    BaseTemporal e;
    AlmacenAlimentos almacen(e.con());
    const int marca = e.marca(QStringLiteral("SUR"));
    const int id = e.alimento(QStringLiteral("PAN"), 100, 10, marca);
    // Reads both tables whole, so a change to any row or column shows, also in the table the write
    // was not meant to touch.
    auto todo = [&e] {
        return e.filas(QStringLiteral("SELECT * FROM alimentos")) +
               e.filas(QStringLiteral("SELECT * FROM marcas"));
    };
    const QList<QVariantList> antes = todo();
    Alimento a = completo();
    a.id = id;
    // The lambdas hold references, so the same call can be made twice: once with the trigger in
    // place and once without it.
    const std::function<void()> escrituras[] = {
        [&] { almacen.insertar(a); },
        [&] { almacen.actualizar(a); },
        [&] { almacen.agregarMarca(QStringLiteral("NORTE")); },
        [&] { almacen.renombrarMarca(marca, QStringLiteral("NORTE")); },
    };
    // The trigger is created only after the rows above are in and antes has been read; earlier it
    // would stop the test's own inserts.
    e.ejecutar(disparador);
    QVERIFY_THROWS_EXCEPTION(db::Error, escrituras[escritura]());
    // sqlite3_get_autocommit returns nonzero while no transaction is open on the connection. A
    // store that began one and left it open after the error would give zero here.
    QCOMPARE(todo(), antes);
    // No transaction is left open: the next write stands by itself.
    QVERIFY(sqlite3_get_autocommit(e.con().handle()));
    e.ejecutar(QStringLiteral("DROP TRIGGER falla"));
    escrituras[escritura]();
    // The same call now has to change something. This shows that the trigger caused the failure
    // above, not the arguments, and that the store still works after an error.
    QVERIFY(todo() != antes);
}

void TestAlmacenAlimentos::listas_data()
{
    QTest::addColumn<int>("lista"); // 0 all, 1 by name, 2 by brand, 3 by nutrient
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("valor"); // brand index or sort position
    QTest::addColumn<QStringList>("nombres");
    // A food saved without a brand is listed under SIN MARCA; one whose brand row is gone is not.
    QTest::newRow("todos por nombre")
        << 0 << "" << 0 << QStringList{"CREMA", "LECHE", "QUESO", "SIN MARCA"};
    QTest::newRow("trozo del nombre") << 1 << " ues " << 0 << QStringList{"QUESO"};
    QTest::newRow("de una marca") << 2 << "" << 0 << QStringList{"CREMA", "QUESO"};
    QTest::newRow("marca sin alimentos") << 2 << "" << 2 << QStringList{};
    // Protein is 60, 9, 5 and 1 in this order. HUERFANO has 50 and would come second if foods
    // without a brand row were listed.
    QTest::newRow("proteinas, mayor primero")
        << 3 << "" << 11 << QStringList{"SIN MARCA", "LECHE", "CREMA", "QUESO"};
    QTest::newRow("sodio, la última con columna")
        << 3 << "" << 12 << QStringList{"QUESO", "SIN MARCA", "CREMA", "LECHE"};
    // Position 18 has no column to sort by in the foods table, so the list falls back to name
    // order instead of failing.
    QTest::newRow("vitamina d, sin columna: por nombre")
        << 3 << "" << 18 << QStringList{"CREMA", "LECHE", "QUESO", "SIN MARCA"};
}

void TestAlmacenAlimentos::listas()
{
    QFETCH(int, lista);
    QFETCH(QString, texto);
    QFETCH(int, valor);
    QFETCH(QStringList, nombres);
    BaseTemporal e;
    // The order matters: the data rows pick a brand by its index here, and index 2 has to stay
    // VACIA, the one without foods.
    const QList<int> marcas = {e.marca(QStringLiteral("SUR")), e.marca(QStringLiteral("ANDINA")),
                               e.marca(QStringLiteral("VACIA"))};
    // Written in plain SQL so that brand keys 99 and 0 go in as they are. QString::arg fills both
    // places marked %1 in one call, so QUESO and CREMA share the first brand.
    e.ejecutar(QStringLiteral("INSERT INTO alimentos(id_mar,anom,pro,sod) VALUES"
                              "(%1,'QUESO',1,300),(%2,'LECHE',9,5),(%1,'CREMA',5,40),"
                              "(99,'HUERFANO',50,50),(0,'SIN MARCA',60,60)")
                   .arg(marcas[0])
                   .arg(marcas[1]));
    AlmacenAlimentos almacen(e.con());
    db::Query q(e.con());
    switch (lista) {
    case 0:
        almacen.listarTodos(q);
        break;
    case 1:
        almacen.listarPorNombre(q, texto);
        break;
    case 2:
        almacen.listarPorMarca(q, marcas[valor]);
        break;
    default:
        almacen.listarPorNutriente(q, valor);
    }
    QStringList leidos;
    for (int r = 0; r < q.recordCount(); ++r)
        leidos << q.value(r, q.fieldIndex(QStringLiteral("anom"))).toString();
    // Comparing the whole list in order checks at once which foods are found, how they are sorted
    // and that none comes twice.
    QCOMPARE(leidos, nombres);
    // The grid and the report read the brand's name beside every food column.
    for (const char* campo : {"id_al", "foto", "pot", "mnom"})
        QVERIFY2(q.fieldIndex(QString::fromLatin1(campo)) >= 0, campo);
    // In name order, the whole catalogue and a filter read the names' index alone, not every
    // food's row.
    if (lista <= 1) {
        // Asks SQLite how it would run the list's own SQL; the last column of each step holds its
        // description. A covering index answers the scan without reading the table's rows. The
        // text is matched exactly, so another alias than a, another index name or a column the
        // index lacks fails this check.
        QStringList plan;
        for (const QVariantList& paso : e.filas(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql()))
            plan << paso.last().toString();
        QVERIFY2(plan.contains(QStringLiteral("SCAN a USING COVERING INDEX alimentos_anom")),
                 qPrintable(plan.join(u'\n')));
    }
}

void TestAlmacenAlimentos::filtroPorOtrosNombres_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("sinOtrosNombres"); // an older database, opened read-only
    QTest::addColumn<QStringList>("nombres");
    QTest::newRow("otro nombre") << "palta" << false << QStringList{"AGUACATE — palta"};
    QTest::newRow("otro nombre con acento") << "Pálta" << false << QStringList{"AGUACATE — palta"};
    // Every word must be found, in any order. POLLO ASADO has pollo but not pechuga, so it stays
    // out.
    QTest::newRow("palabras en otro orden")
        << "pollo pechuga" << false << QStringList{"PECHUGA DE POLLO"};
    // PAPAYA matches by its own name, if only in part, and so comes before PATATA, which matches
    // through another name. PATATA has both PAPA and PAPA BLANCA, yet is listed once, with the
    // closer of the two.
    QTest::newRow("nombre y otro nombre, una vez cada uno, el nombre antes")
        << "papa" << false << QStringList{"PAPAYA", "PATATA — papa"};
    QTest::newRow("el otro nombre que mejor coincide")
        << "hass" << false << QStringList{"AGUACATE — aguacate hass"};
    // AGUACATE HASS matches too, but a food found by its own name is shown without another one
    // beside it.
    QTest::newRow("por su nombre y por otro, una vez")
        << "aguacate" << false << QStringList{"AGUACATE"};
    // Both words belong to the same food, one in its name and one in another name. A match needs
    // all the words within a single name, so nothing is found.
    QTest::newRow("palabras de dos nombres distintos no se juntan")
        << "palta aguacate" << false << QStringList{};
    QTest::newRow("sin tabla de otros nombres") << "papa" << true << QStringList{"PAPAYA"};
}

void TestAlmacenAlimentos::filtroPorOtrosNombres()
{
    QFETCH(QString, texto);
    QFETCH(bool, sinOtrosNombres);
    QFETCH(QStringList, nombres);
    BaseTemporal e;
    const int marca = e.marca(QStringLiteral("M"));
    const int aguacate = e.alimento(QStringLiteral("AGUACATE"), 100, 160, marca);
    const int patata = e.alimento(QStringLiteral("PATATA"), 100, 77, marca);
    e.alimento(QStringLiteral("PAPAYA"), 100, 43, marca);
    e.alimento(QStringLiteral("PECHUGA DE POLLO"), 100, 120, marca);
    e.alimento(QStringLiteral("POLLO ASADO"), 100, 190, marca);
    e.ejecutar(
        QStringLiteral("INSERT INTO sinonimos(id_al,snom) VALUES(%1,'PALTA'),(%1,'AGUACATE HASS'),"
                       "(%2,'PAPA'),(%2,'PAPA BLANCA')")
            .arg(aguacate)
            .arg(patata));
    // Without the table the search must still work on the foods' own names: papa finds PAPAYA and
    // no longer PATATA.
    if (sinOtrosNombres)
        e.ejecutar(QStringLiteral("DROP TABLE sinonimos"));
    AlmacenAlimentos almacen(e.con());
    const auto nombresDe = [](const db::Query& q) {
        QStringList leidos;
        for (int r = 0; r < q.recordCount(); ++r)
            leidos << q.value(r, q.fieldIndex(QStringLiteral("anom"))).toString();
        return leidos;
    };
    // The food list and the lookups find the same foods; the list shows the other name that
    // found one beside its name, a lookup's list too (vista) while its entry is the name.
    db::Query lista(e.con());
    almacen.listarPorNombre(lista, texto);
    QCOMPARE(nombresDe(lista), nombres);
    db::Query busqueda(e.con());
    almacen.buscarPorNombre(busqueda, texto);
    QStringList entradas;
    QStringList vistas;
    for (int r = 0; r < busqueda.recordCount(); ++r) {
        entradas << busqueda.value(r, busqueda.fieldIndex(QStringLiteral("anom"))).toString();
        vistas << busqueda.value(r, busqueda.fieldIndex(QStringLiteral("vista"))).toString();
    }
    QCOMPARE(vistas, nombres);
    QStringList soloNombres;
    // Cuts the expected text at the dash to get the bare name: "PATATA — papa" gives "PATATA", and
    // a text without a dash stays whole. The lookup must give this in anom, since its entry is the
    // food's name and not the text shown.
    for (const QString& n : nombres)
        soloNombres << n.section(QStringLiteral(" — "), 0, 0);
    QCOMPARE(entradas, soloNombres);
}

void TestAlmacenAlimentos::busquedaOrdenada_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("nombres");
    // The steps show one by one: the exact name, a name that begins with the word, the word
    // further inside, a name that begins with the letters (TERNERA), and last the names that
    // merely contain them, in alphabetical order.
    QTest::newRow("la palabra entera, y primero el nombre que empieza por ella")
        << "te" << QStringList{"TE",           "TE VERDE",          "HELADO DE TE",
                               "TERNERA",      "FILETE DE MERLUZA", "MATE COCIDO",
                               "TOMATE COCIDO"};
    // By alphabet ABADEJO would come first. It goes last because it matches only through another
    // name, and there only as part of a word.
    QTest::newRow("el otro nombre, después de los nombres")
        << "pollo" << QStringList{"POLLO ASADO", "CALDO DE POLLO", "ABADEJO DE ALASKA — pollock"};
    QTest::newRow("palabras enteras antes que partes")
        << "mate cocido" << QStringList{"MATE COCIDO", "TOMATE COCIDO"};
    // The search folds ñ to n when comparing, but what is shown keeps it: PIÑA here, castañas in
    // the next row.
    QTest::newRow("ñ buscada sin tilde") << "pina" << QStringList{"PIÑA"};
    QTest::newRow("ñ buscada sin tilde, otro nombre")
        << "castanas" << QStringList{"TERNERA — carne de castañas"};
}

// What a search finds comes best matches first, in the food list as in every lookup.
void TestAlmacenAlimentos::busquedaOrdenada()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, nombres);
    BaseTemporal e;
    const int marca = e.marca(QStringLiteral("M"));
    // Inserted out of the expected order on purpose for the check: FILETE before TE and TOMATE
    // before MATE, so rows returned as they were stored would fail.
    for (const char* n : {"FILETE DE MERLUZA", "TE", "TERNERA", "HELADO DE TE", "TE VERDE",
                          "POLLO ASADO", "CALDO DE POLLO", "TOMATE COCIDO", "MATE COCIDO", "PIÑA"})
        e.alimento(QString::fromUtf8(n), 100, 50, marca);
    const int abadejo = e.alimento(QStringLiteral("ABADEJO DE ALASKA"), 100, 90, marca);
    e.ejecutar(QStringLiteral("INSERT INTO sinonimos(id_al,snom) VALUES(%1,'POLLOCK'),"
                              "((SELECT id_al FROM alimentos WHERE anom='TERNERA'),"
                              "'CARNE DE CASTAÑAS')")
                   .arg(abadejo));
    AlmacenAlimentos almacen(e.con());
    const auto columna = [](const db::Query& q, const char* campo) {
        QStringList leidos;
        for (int r = 0; r < q.recordCount(); ++r)
            leidos << q.value(r, q.fieldIndex(QString::fromLatin1(campo))).toString();
        return leidos;
    };
    db::Query lista(e.con());
    almacen.listarPorNombre(lista, texto);
    QCOMPARE(columna(lista, "anom"), nombres);
    db::Query busqueda(e.con());
    almacen.buscarPorNombre(busqueda, texto);
    QCOMPARE(columna(busqueda, "vista"), nombres);
}

void TestAlmacenAlimentos::nombresDelPais_data()
{
    QTest::addColumn<QString>("pais");
    QTest::addColumn<QStringList>("todos");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("hallados");
    // Argentina is the country until the user chooses another.
    QTest::newRow("sin elegir") << QString() << QStringList{"BERENJENA", "PALTA", "PAPA"}
                                << "patata" << QStringList{"PAPA — patata"};
    QTest::newRow("su nombre, buscado")
        << "AR" << QStringList{"BERENJENA", "PALTA", "PAPA"} << "papa" << QStringList{"PAPA"};
    // PAPA is marked for AR and UY, PALTA for AR only. So for UY the potato changes its name and
    // the avocado keeps AGUACATE.
    QTest::newRow("otro país, otro nombre") << "UY" << QStringList{"AGUACATE", "BERENJENA", "PAPA"}
                                            << "aguacate" << QStringList{"AGUACATE"};
    QTest::newRow("un país sin nombres propios")
        << "ES" << QStringList{"AGUACATE", "BERENJENA", "PATATA"} << "papa"
        << QStringList{"PATATA — papa"};
}

// The lists and lookups show each food as the chosen country calls it, in the order of those
// names, and find it by any of its names.
void TestAlmacenAlimentos::nombresDelPais()
{
    QFETCH(QString, pais);
    QFETCH(QStringList, todos);
    QFETCH(QString, texto);
    QFETCH(QStringList, hallados);
    BaseTemporal e;
    const int marca = e.marca(QStringLiteral("M"));
    const int patata = e.alimento(QStringLiteral("PATATA"), 100, 77, marca);
    const int aguacate = e.alimento(QStringLiteral("AGUACATE"), 100, 160, marca);
    e.alimento(QStringLiteral("BERENJENA"), 100, 25, marca);
    // paises is a comma-separated list of country codes. PAPA BLANCA has none, so it serves for
    // searching and is not shown as the food's name for any country tested.
    e.ejecutar(QStringLiteral("INSERT INTO sinonimos(id_al,snom,paises) VALUES"
                              "(%1,'PAPA BLANCA',''),(%1,'PAPA','AR,UY'),(%2,'PALTA','AR')")
                   .arg(patata)
                   .arg(aguacate));
    if (!pais.isEmpty())
        e.con().elegirPais(pais);
    else
        e.con().reconnect(); // the names of a file opened as it is
    AlmacenAlimentos almacen(e.con());
    const auto nombres = [](const db::Query& q, const char* campo = "anom") {
        QStringList leidos;
        for (int r = 0; r < q.recordCount(); ++r)
            leidos << q.value(r, q.fieldIndex(QString::fromLatin1(campo))).toString();
        return leidos;
    };
    db::Query q(e.con());
    almacen.listarTodos(q);
    QCOMPARE(nombres(q), todos);
    QStringList leidos;
    // Moves the query row by row and reads the current record by field name, a different path from
    // value(r, column) above. Both must give the country's names.
    for (int r = 0; r < q.recordCount(); ++r) {
        q.setRecNo(r);
        leidos << q.fieldByName(QStringLiteral("anom")).asString();
    }
    QCOMPARE(leidos, todos); // read by key as the grid reads a row
    db::Query entera(e.con());
    q.abrirEntera(entera);
    QCOMPARE(nombres(entera), todos); // as the report reads them
    // The SELECT given here fetches one food by its key, bound as :K, and names anom as any caller
    // would. The result must still be the whole catalogue in order, with the country's names.
    AlmacenAlimentos::abrirCatalogo(
        q, QStringLiteral("SELECT id_al,anom,porc FROM alimentos WHERE id_al=:K"));
    QCOMPARE(nombres(q), todos);
    almacen.listarPorNombre(q, texto);
    QCOMPARE(nombres(q), hallados);
    almacen.buscarPorNombre(q, texto);
    QCOMPARE(nombres(q, "vista"), hallados);
}

// Measures are written with their food: renamed ones keep their key, removed ones go, new ones
// are added, and another food's measures stay as they were.
void TestAlmacenAlimentos::medidasConElAlimento()
{
    BaseTemporal e;
    AlmacenAlimentos almacen(e.con());
    const int otro = e.alimento(QStringLiteral("LECHE"), 100, 61);
    e.ejecutar(
        QStringLiteral("INSERT INTO medidas(id_al,nom,grs) VALUES(%1,'taza',244)").arg(otro));
    Alimento a = completo();
    // Key 0 marks a measure that has no row yet. The list is given heaviest first, so the order
    // read back comes from the store and not from the input.
    const qint32 id = almacen.insertar(
        a, {{0, QStringLiteral(" Cucharada "), 14.2}, {0, QStringLiteral("cucharadita"), 4.7}});
    const QList<Medida> guardadas = almacen.medidas(id);
    QCOMPARE(guardadas.size(), 2);
    QCOMPARE(guardadas[0].nombre, QStringLiteral("cucharadita")); // lightest first
    QCOMPARE(guardadas[1].nombre, QStringLiteral("cucharada"));   // stored form of the name

    a.id = id;
    const Medida renombrada{guardadas[1].id, QStringLiteral("cucharada sopera"), 15};
    // The list passed is the food's full set of measures, not a set of changes: an entry with a
    // key is updated, one with 0 is added, and cucharadita, which is absent, is removed.
    almacen.actualizar(a, {renombrada, {0, QStringLiteral("taza"), 227}});
    // The same key with a new name and weight shows that the row was changed, not deleted and
    // written again. The new taza takes the key right after it; if cucharadita had held that key,
    // its row was gone before taza went in.
    QCOMPARE(e.filas(QStringLiteral("SELECT id_med, nom, grs FROM medidas WHERE id_al=%1 "
                                    "ORDER BY grs")
                         .arg(id)),
             (QList<QVariantList>{{renombrada.id, "cucharada sopera", 15.0},
                                  {renombrada.id + 1, "taza", 227.0}}));
    QCOMPARE(e.filas(QStringLiteral("SELECT nom, grs FROM medidas WHERE id_al=%1").arg(otro)),
             (QList<QVariantList>{{"taza", 244.0}}));
    // An empty list removes all of this food's measures. The one row left is LECHE's, which also
    // shows that the removal is limited to the food being saved.
    almacen.actualizar(a, {});
    QVERIFY(almacen.medidas(id).isEmpty());
    QCOMPARE(e.contar(QStringLiteral("medidas")), 1);
}

// One trigger for each thing an update can do to a measure. The update in the test adds, changes
// and removes, so whichever trigger is set, it fires.
void TestAlmacenAlimentos::medidasQueFallanNoDejanNada_data()
{
    QTest::addColumn<QString>("disparador");
    QTest::newRow("al agregar una medida")
        << "CREATE TRIGGER falla BEFORE INSERT ON medidas BEGIN SELECT RAISE(ABORT,'x'); END";
    QTest::newRow("al cambiar una medida")
        << "CREATE TRIGGER falla BEFORE UPDATE ON medidas BEGIN SELECT RAISE(ABORT,'x'); END";
    QTest::newRow("al quitar una medida")
        << "CREATE TRIGGER falla BEFORE DELETE ON medidas BEGIN SELECT RAISE(ABORT,'x'); END";
}

// The food and its measures are one save: a measure that cannot be written leaves the food's
// row and every measure as they were.
void TestAlmacenAlimentos::medidasQueFallanNoDejanNada()
{
    QFETCH(QString, disparador);
    BaseTemporal e;
    AlmacenAlimentos almacen(e.con());
    Alimento a = completo();
    a.id =
        almacen.insertar(a, {{0, QStringLiteral("taza"), 240}, {0, QStringLiteral("vaso"), 200}});
    const auto todo = [&e] {
        return e.filas(QStringLiteral("SELECT * FROM alimentos")) +
               e.filas(QStringLiteral("SELECT * FROM medidas ORDER BY id_med"));
    };
    const auto antes = todo();
    // Read back to get the keys, lightest first: vaso (200) is entry 0 and gets renamed, taza
    // (240) is last and gets dropped, and jarra with key 0 is new.
    QList<Medida> cambiadas = almacen.medidas(a.id);
    cambiadas[0].nombre = QStringLiteral("vaso grande");
    cambiadas.removeLast();
    cambiadas.append({0, QStringLiteral("jarra"), 1000});
    // The food's own row changes as well. Otherwise a store that saved the food and then failed on
    // its measures would leave the same rows and pass.
    a.nombre = QStringLiteral("LIMA");
    e.ejecutar(disparador);
    QVERIFY_THROWS_EXCEPTION(db::Error, almacen.actualizar(a, cambiadas));
    QCOMPARE(todo(), antes);
    QVERIFY(sqlite3_get_autocommit(e.con().handle()));
}

// Supplies main() with a QCoreApplication, so the tests run without a display. The moc output is
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestAlmacenAlimentos)
#include "test_almacen_alimentos.moc"
