// The about window: its texts and the two links to the maker's pages.
#include "fixture.h"

#include "about/acerca_de.h"
#include "app/main.h"
#include "widgets/producto.h"

#include <QtTest>

// Checks the about window through its child controls, found by object name, so that one test body
// serves each row of its data table. A run first makes an Entorno, then a new Tf_about with f_main
// as parent, kept in the global f_about. The label rows compare text, font and colour; the link
// rows press a button and then read what Entorno recorded. Qt Test pairs a slot with the _data
// slot of the same name, so both must be renamed together.
class TestAcercaDe : public QObject
{
    Q_OBJECT

private slots:
    void rotulos_data();
    void rotulos();
    void enlaces_data();
    void enlaces();
};

void TestAcercaDe::rotulos_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("pixeles");
    QTest::addColumn<bool>("negrita");
    QTest::addColumn<QColor>("color");
    // A default-constructed QColor is invalid, which marks a row whose colour is not checked. A
    // pixeles of 0 does the same for the font, and negrita is then ignored.
    const QColor cualquiera;
    QTest::newRow("Label4") << "Label4"
                            << "Orbel - Versión 1.2" << 21 << true << QColor(0, 128, 0);
    QTest::newRow("Label6") << "Label6"
                            << "Cuenta con una base de datos de alimentos y sus respectivos "
                               "valores nutricionales, de forma inicial, para poder crear Dietas "
                               "para distintos tipos de planes alimentarios."
                            << 0 << false << cualquiera;
    QTest::newRow("Label5") << "Label5"
                            << "Sistema Gratuito! \nNo deje que nadie se lo venda!" << 15 << true
                            << QColor(Qt::black);
    QTest::newRow("Label8") << "Label8"
                            << "Deseas ayudarnos con una donación para poder seguir creando "
                               "software gratuito? Muchas Gracias!!"
                            << 15 << false << QColor(Qt::black);
    QTest::newRow("Label1") << "Label1"
                            << "Aplicación creada por:" << 0 << false << cualquiera;
    QTest::newRow("w_link") << "w_link"
                            << "Halvoro Sistemas" << 11 << false << QColor(Qt::blue);
    QTest::newRow("Label2") << "Label2" << producto::kAvisoDerechos << 0 << false << cualquiera;
}

// Each control's text; where a look is given, Tahoma at that pixel size, weight and colour.
void TestAcercaDe::rotulos()
{
    QFETCH(QString, control);
    QFETCH(QString, texto);
    QFETCH(int, pixeles);
    QFETCH(bool, negrita);
    QFETCH(QColor, color);
    Entorno e;
    f_about = new Tf_about(f_main);
    auto* w = f_about->findChild<QWidget*>(control);
    QVERIFY(w);
    // A control that is not a QLabel is taken to be a QPushButton, so a row naming a third kind of
    // widget needs a branch of its own.
    if (auto* l = qobject_cast<QLabel*>(w))
        QCOMPARE(l->text(), texto);
    else
        QCOMPARE(qobject_cast<QPushButton*>(w)->text(), texto);
    if (pixeles > 0) {
        QCOMPARE(w->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(w->font().pixelSize(), pixeles);
        QCOMPARE(w->font().bold(), negrita);
    }
    if (color.isValid()) {
        // Labels paint their text with the WindowText role and buttons with ButtonText.
        const auto papel = qobject_cast<QLabel*>(w) ? QPalette::WindowText : QPalette::ButtonText;
        QCOMPARE(w->palette().color(papel), color);
    }
    QCOMPARE(f_about->windowTitle(), QStringLiteral("Acerca de"));
}

void TestAcercaDe::enlaces_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("direccion");
    QTest::addColumn<bool>("abre");
    QTest::newRow("sitio, navegador") << "w_link" << producto::kSitioWeb << true;
    QTest::newRow("sitio, sin navegador") << "w_link" << producto::kSitioWeb << false;
    QTest::newRow("donar, navegador") << "b_donar" << producto::kPaginaDonacion << true;
    QTest::newRow("donar, sin navegador") << "b_donar" << producto::kPaginaDonacion << false;
}

// Reached and pressed from the keyboard, each control opens its page once; whether or not a
// browser opens it, nothing is shown and the window stays open.
void TestAcercaDe::enlaces()
{
    QFETCH(QString, control);
    QFETCH(QString, direccion);
    QFETCH(bool, abre);
    Entorno e;
    // The outcome has to be set before the key press that opens the page.
    e.dialogos.urlAbre = abre;
    f_about = new Tf_about(f_main);
    f_about->show();
    auto* b = f_about->findChild<QPushButton*>(control);
    QVERIFY(b);
    QVERIFY(b->focusPolicy() & Qt::TabFocus);
    QVERIFY(!b->accessibleName().isEmpty());

    b->setFocus();
    // A focused button clicks when Space is released; keyClick sends both press and release.
    QTest::keyClick(b, Qt::Key_Space);

    // Comparing the whole list checks the address and the number of requests together, since a
    // second request would make it longer.
    QCOMPARE(e.dialogos.urls, QList<QUrl>{QUrl(direccion)});
    QVERIFY(e.dialogos.mensajes.isEmpty());
    QVERIFY(e.dialogos.errores.isEmpty());
    QVERIFY(f_about->isVisible());
}

QTEST_MAIN(TestAcercaDe)
#include "test_acerca_de.moc"
