// The "Imprimir" buttons of the food list, the recipe list and the recipe editor: each prints the
// rows its window shows, through the report preview, and an empty list prints nothing.
#include "fixture.h"

#include "app/main.h"
#include "app/programa.h"
#include "foods/lista_alim.h"
#include "recipes/lista_rec.h"
#include "recipes/receta.h"
#include "reports/vista_previa.h"

#include <QtTest>

// Each test fills the database through Entorno, opens the real window, calls its print handler
// directly and then reads what reached e.dialogos: the report held by the last preview, or nothing
// at all.
class TestImpresion : public QObject
{
    Q_OBJECT

private slots:
    void listaDeAlimentosFiltrada();
    void listasVaciasNoImprimen();
    void listaDeRecetas();
    void hojaDeRecetaNueva();

private:
    // The texts the preview shown last holds, page by page joined.
    static QStringList textos(Entorno& e);
    // The title of the report the preview shown last holds.
    static QString titulo(Entorno& e);
    // The last preview among the recorded windows, or null when none was shown; titulo and textos
    // both start from it.
    static Tf_preview* vista(Entorno& e);
};

Tf_preview* TestImpresion::vista(Entorno& e)
{
    Tf_preview* vista = nullptr;
    // No break on a match, so a later preview replaces an earlier one; dialogs of other types are
    // passed over by the cast.
    for (QDialog* d : e.dialogos.ventanas) {
        if (auto* p = qobject_cast<Tf_preview*>(d))
            vista = p;
    }
    return vista;
}

QString TestImpresion::titulo(Entorno& e)
{
    // Without a preview the title is empty, so the comparison in the test fails instead of a null
    // pointer being used.
    return vista(e) ? vista(e)->informe().titulo : QString();
}

QStringList TestImpresion::textos(Entorno& e)
{
    QStringList t;
    // The local variable hides the function of the same name, hence the qualified call.
    Tf_preview* vista = TestImpresion::vista(e);
    if (!vista)
        return t;
    for (const informes::Pagina& pagina : vista->informe().paginas) {
        // The templates pad their texts with spaces, as in "1.234,50 "; trimming lets the tests
        // look for the bare value.
        for (const informes::Celda& c : pagina.celdas)
            t << c.texto.trimmed();
    }
    return t;
}

void TestImpresion::listaDeAlimentosFiltrada()
{
    Entorno e;
    e.marca(QStringLiteral("GENERICO"));
    e.alimento(QStringLiteral("LIMON"), 100, 29);
    e.alimento(QStringLiteral("PERA"), 100, 57);
    e.alimento(QStringLiteral("LIMA"), 100, 1234.5);
    f_lst = new Tf_lst(f_main);
    f_lst->show();
    f_lst->activar();
    // Matches LIMON and LIMA but not PERA, and the lower-case filter has to find upper-case names.
    f_lst->xnom->setText(QStringLiteral("lim"));
    f_lst->b_impClick();
    const QStringList t = textos(e);
    QVERIFY(t.contains(QStringLiteral("ORBEL - Lista de Alimentos")));
    QVERIFY(t.contains(QStringLiteral("LIMA")));
    QVERIFY(t.contains(QStringLiteral("LIMON")));
    QVERIFY(!t.contains(QStringLiteral("PERA")));
    QVERIFY(t.contains(QStringLiteral("1.234,50")));
    // contains() compares whole cells, so a "2" without a "3" means that the printed rows are
    // numbered 1 and 2.
    QVERIFY(t.contains(QStringLiteral("2")));
    QVERIFY(!t.contains(QStringLiteral("3")));
    QCOMPARE(titulo(e), QStringLiteral("Lista de Alimentos"));
}

void TestImpresion::listasVaciasNoImprimen()
{
    Entorno e;
    f_lst = new Tf_lst(f_main);
    f_lst->show();
    f_lst->activar();
    f_lst->b_impClick();
    f_rlst = new Tf_rlst(f_main);
    f_rlst->show();
    f_rlst->activar();
    f_rlst->b_impClick();
    // An empty list gives no preview, and no message or error either.
    QVERIFY(e.dialogos.ventanas.isEmpty());
    QVERIFY(e.dialogos.mensajes.isEmpty());
    QVERIFY(e.dialogos.errores.isEmpty());
}

void TestImpresion::listaDeRecetas()
{
    Entorno e;
    e.ejecutar(QStringLiteral("INSERT INTO recetas(rnom,nota,tcals,foto) VALUES"
                              "('POLLO ASADO','',1234.5,'x'),('SOPA','',80,'x'),"
                              "('POLLO AL HORNO','',300,'x')"));
    f_rlst = new Tf_rlst(f_main);
    f_rlst->show();
    f_rlst->activar();
    f_rlst->xnom->setText(QStringLiteral("pollo"));
    f_rlst->b_impClick();
    const QStringList t = textos(e);
    QVERIFY(t.contains(QStringLiteral("ORBEL - Lista de Recetas")));
    QVERIFY(t.contains(QStringLiteral("POLLO AL HORNO")));
    QVERIFY(t.contains(QStringLiteral("1.234,50")));
    QVERIFY(!t.contains(QStringLiteral("SOPA")));
    QCOMPARE(titulo(e), QStringLiteral("Lista de Recetas"));
}

void TestImpresion::hojaDeRecetaNueva()
{
    Entorno e;
    e.marca(QStringLiteral("GENERICO"));
    e.alimento(QStringLiteral("POLLO"), 100, 250, 1, QString(), 1046);
    // This recipe takes number 1, so the new one is expected to get 2.
    e.ejecutar(QStringLiteral("INSERT INTO recetas(rnom,nota,tcals,foto) VALUES('A','',0,'x')"));
    f_rec = new Tf_rec(f_main);
    f_rec->abrirNueva();
    f_rec->show();
    f_rec->activar();
    f_rec->rnom->setText(QStringLiteral("pollo al horno"));
    f_rec->lst_ing->setTexto(QStringLiteral("POLLO"));
    // The handlers are called by hand in the order a user would cause them: choose the food, set
    // the amount, add it, print.
    f_rec->lst_ingEditingDone();
    f_rec->can->setValue(150);
    f_rec->b_addClick();
    f_rec->b_impClick();
    const QStringList t = textos(e);
    // A new recipe prints the number it is expected to get.
    QVERIFY2(t.contains(QStringLiteral("ORBEL - Receta Nº 2")), qPrintable(t.join('|')));
    QVERIFY(t.contains(QStringLiteral("\"POLLO AL HORNO\"")));
    // 150 g of a food with 250 kcal per 100 g: 250 × 150 / 100 = 375.
    QVERIFY(t.contains(QStringLiteral("375,00")));
    QVERIFY(t.contains(QStringLiteral("Instrucciones - Paso a paso:")));
    QCOMPARE(titulo(e), QStringLiteral("Receta 2 - POLLO AL HORNO"));
}

// A full widget application is needed, since the tests show real windows.
QTEST_MAIN(TestImpresion)
#include "test_impresion.moc"
