// The brands window: list and count, add with its duplicate check, rename, the delete question.
#include "fixture.h"

#include "app/main.h"
#include "foods/marcas.h"

#include <QtTest>

// Drives the brands window against a real table and checks what the user sees together with what
// the database holds. In each test an Entorno comes first, then the brands are seeded, and then
// abrir() shows the window; the tests call its button handlers directly and read back its fields,
// the recorded dialogs and the row count. The table starts with one brand, SIN MARCA, so counts
// are one more than the brands a test adds.
class TestMarcas : public QObject
{
    Q_OBJECT

private slots:
    void listaYEstado();
    void agregar_data();
    void agregar();
    void agregarSeleccionaLaNueva();
    void nombreVacio();
    void renombrar();
    void renombrarListaVaciaNoHaceNada();
    void eliminarSoloPregunta_data();
    void eliminarSoloPregunta();
    void nombreSinAgregarNoSePierde();

private:
    static Tf_marc* abrir();
};

// The window is parented to f_main, so the caller's Entorno must already exist. The global f_marc
// and the returned pointer are the same window, and a second call replaces the global.
Tf_marc* TestMarcas::abrir()
{
    f_marc = new Tf_marc(f_main);
    f_marc->show();
    f_marc->activar();
    return f_marc;
}

void TestMarcas::listaYEstado()
{
    Entorno e;
    e.marca(QStringLiteral("ZETA"));
    e.marca(QStringLiteral("ALFA"));
    Tf_marc* w = abrir();
    QCOMPARE(w->cm->text(), QStringLiteral("3")); // with SIN MARCA
    // ALFA was inserted last yet comes first: the list is ordered by name, not by insertion.
    QCOMPARE(w->mlista->modelo()->texto(0, 1), QStringLiteral("ALFA"));
    QCOMPARE(w->mlista->modelo()->texto(0, 0), QStringLiteral("2"));
    QCOMPARE(f_main->textoEstado(), QStringLiteral("Gestionando Marcas"));
    w->close();
    QCOMPARE(f_main->textoEstado(), QStringLiteral("Pantalla Principal"));
}

void TestMarcas::agregar_data()
{
    QTest::addColumn<QString>("existente");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("guardado"); // empty: refused as a duplicate
    // The expected name has Á, so upper-casing must cover accented letters as well as a-z.
    QTest::newRow("recorta y mayúsculas a-z") << ""
                                              << "  Lácteos sur  "
                                              << "LÁCTEOS SUR";
    QTest::newRow("duplicado en minúsculas") << "LECHE"
                                             << "leche"
                                             << "";
    QTest::newRow("duplicado con blanco") << "LECHE"
                                          << "Leche "
                                          << "";
    QTest::newRow("solo blancos") << ""
                                  << "   "
                                  << "";
    // Quotes, semicolon and percent sign must reach the table literally; only the letter case
    // changes.
    QTest::newRow("caracteres de SQL") << ""
                                       << "O'Brien; 50% \"x\""
                                       << "O'BRIEN; 50% \"X\"";
}

void TestMarcas::agregar()
{
    QFETCH(QString, existente);
    QFETCH(QString, tecleado);
    QFETCH(QString, guardado);
    Entorno e;
    if (!existente.isEmpty())
        e.marca(existente);
    Tf_marc* w = abrir();
    // Taken after seeding, so it includes SIN MARCA and the existing brand, if there is one.
    const int antes = e.contar(QStringLiteral("marcas"));
    w->mnom->setText(tecleado);
    w->b_newClick();
    // The branch depends on existente, not guardado: the row of blanks has both empty, yet its add
    // succeeds and stores an empty name.
    if (!existente.isEmpty()) {
        QCOMPARE(e.dialogos.ultimo(),
                 QStringLiteral("La marca que intenta cargar Ya se Encuentra en la Lista!"));
        QCOMPARE(e.contar(QStringLiteral("marcas")), antes);
        return;
    }
    QVERIFY(e.dialogos.mensajes.isEmpty());
    // The new brand has the highest id_mar, so descending order puts it first.
    QCOMPARE(e.valor(QStringLiteral("SELECT mnom FROM marcas ORDER BY id_mar DESC")).toString(),
             guardado);
    QCOMPARE(w->cm->text(), QString::number(antes + 1));
    QVERIFY(w->mnom->text().isEmpty());
    // A blank name once stored makes a second blank name a duplicate.
    if (guardado.isEmpty()) {
        w->mnom->setText(QStringLiteral(" "));
        w->b_newClick();
        QCOMPARE(e.contar(QStringLiteral("marcas")), antes + 1);
    }
}

void TestMarcas::agregarSeleccionaLaNueva()
{
    Entorno e;
    e.marca(QStringLiteral("BETA"));
    e.marca(QStringLiteral("DELTA"));
    Tf_marc* w = abrir();
    w->mnom->setText(QStringLiteral("charlie"));
    w->b_newClick();
    QCOMPARE(w->qlista->fieldByName(QStringLiteral("mnom")).asString(), QStringLiteral("CHARLIE"));
    // By name the rows are BETA, CHARLIE, DELTA, SIN MARCA, so the new brand is selected at row 1.
    QCOMPARE(w->mlista->currentIndex().row(), 1);
    QCOMPARE(w->cm->text(), QStringLiteral("4"));
}

void TestMarcas::nombreVacio()
{
    Entorno e;
    Tf_marc* w = abrir();
    // An untouched box is refused, whereas agregar() shows that typed blanks are accepted once.
    w->b_newClick();
    w->b_modClick();
    QCOMPARE(e.dialogos.textos(), QStringList({QStringLiteral("Indique el Nombre de la Marca!"),
                                               QStringLiteral("Indique el Nombre de la Marca!")}));
    QCOMPARE(e.contar(QStringLiteral("marcas")), 1); // SIN MARCA alone
}

void TestMarcas::renombrar()
{
    Entorno e;
    e.marca(QStringLiteral("AAA"));
    const int id = e.marca(QStringLiteral("BBB"));
    e.marca(QStringLiteral("CCC"));
    Tf_marc* w = abrir();
    // The rename acts on the list's current row, so BBB must be selected first.
    QVERIFY(w->qlista->locate(QStringLiteral("id_mar"), id));
    // A name another brand has is accepted on a rename.
    w->mnom->setText(QStringLiteral(" ccc "));
    w->b_modClick();
    QCOMPARE(e.valor(QStringLiteral("SELECT mnom FROM marcas WHERE id_mar=%1").arg(id)).toString(),
             QStringLiteral("CCC"));
    // Two brands are now called CCC; only the id proves that the selection stayed on the renamed
    // one.
    QCOMPARE(w->qlista->fieldByName(QStringLiteral("id_mar")).asInteger(), id);
    QVERIFY(w->mnom->text().isEmpty());
    QCOMPARE(w->cm->text(), QStringLiteral("4"));
}

void TestMarcas::renombrarListaVaciaNoHaceNada()
{
    Entorno e;
    // Removes SIN MARCA too, before the window opens, so the rename finds no current row.
    e.ejecutar(QStringLiteral("DELETE FROM marcas"));
    Tf_marc* w = abrir();
    w->mnom->setText(QStringLiteral("X"));
    w->b_modClick();
    QVERIFY(e.dialogos.errores.isEmpty());
    QVERIFY(e.dialogos.mensajes.isEmpty());
    QCOMPARE(e.contar(QStringLiteral("marcas")), 0);
}

void TestMarcas::eliminarSoloPregunta_data()
{
    QTest::addColumn<bool>("respuesta");
    QTest::newRow("no") << false;
    QTest::newRow("sí") << true;
}

void TestMarcas::eliminarSoloPregunta()
{
    QFETCH(bool, respuesta);
    Entorno e;
    e.marca(QStringLiteral("LECHERA"));
    Tf_marc* w = abrir();
    // Queued before the click, because the question is asked and answered inside b_delClick().
    e.dialogos.respuestas << respuesta;
    w->b_delClick();
    QCOMPARE(e.dialogos.preguntas.size(), 1);
    QCOMPARE(e.dialogos.preguntas.first().titulo, QStringLiteral("ATENCION!!"));
    QCOMPARE(e.dialogos.preguntas.first().texto,
             QStringLiteral("Está seguro que desea ELIMINAR esta Marca?\r- LECHERA"));
    QCOMPARE(e.dialogos.textos(), respuesta
                                      ? QStringList{QStringLiteral("No disponible en esta Versión")}
                                      : QStringList{});
    // LECHERA and SIN MARCA both remain, whichever answer was given.
    QCOMPARE(e.contar(QStringLiteral("marcas")), 2);
}

// A name typed and not added is not lost: Esc and the close box ask first. Once added, or with
// nothing but blanks typed, the window closes at once.
void TestMarcas::nombreSinAgregarNoSePierde()
{
    Entorno e;
    Tf_marc* w = abrir();
    // Simulated keys need an active window to reach the name box.
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClicks(w->mnom, QStringLiteral("La Serenisima"));
    QTest::keyClick(w->mnom, Qt::Key_Escape);
    QVERIFY(w->isVisible());
    QCOMPARE(w->mnom->text(), QStringLiteral("La Serenisima"));
    QCOMPARE(e.dialogos.preguntas.size(), 1);
    // No answer was queued, and both attempts to close leave the window open with the text kept.
    w->close();
    QVERIFY(w->isVisible());
    QCOMPARE(e.dialogos.preguntas.size(), 2);

    // Adding empties the box, so the next Esc closes without a third question.
    w->b_newClick();
    QTest::keyClick(w->mnom, Qt::Key_Escape);
    QVERIFY(!w->isVisible());

    w = abrir();
    QTest::keyClicks(w->mnom, QStringLiteral("  "));
    w->close();
    QVERIFY(!w->isVisible());
    QCOMPARE(e.dialogos.preguntas.size(), 2);
    // SIN MARCA and the added name; the blanks typed in the second window were not stored.
    QCOMPARE(e.contar(QStringLiteral("marcas")), 2);
}

QTEST_MAIN(TestMarcas)
#include "test_marcas.moc"
