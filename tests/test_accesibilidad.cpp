// Every input control of every window carries a name that screen readers and UI automation can
// find: its accessible name, or for buttons and check boxes the text on them.
#include "fixture.h"

#include "about/acerca_de.h"
#include "app/main.h"
#include "diets/compras.h"
#include "diets/dieta.h"
#include "diets/lista_die.h"
#include "diets/objetivos.h"
#include "foods/alimento.h"
#include "foods/lista_alim.h"
#include "foods/marcas.h"
#include "maintenance/sistema.h"
#include "photos/fpreview.h"
#include "recipes/lista_rec.h"
#include "recipes/pasos.h"
#include "recipes/receta.h"
#include "widgets/etiqueta_valor.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>
#include <QtTest>

class TestAccesibilidad : public QObject
{
    Q_OBJECT

private slots:
    void controlesConNombre_data();
    void controlesConNombre();
    void etiquetasDicenSuValor_data() { controlesConNombre_data(); }
    void etiquetasDicenSuValor();
    void menuRespondeAntesDeAbrir();
};

void TestAccesibilidad::controlesConNombre_data()
{
    QTest::addColumn<int>("ventana");
    const char* nombres[] = {"marcas",   "alimento",  "lista_alim", "receta",  "lista_rec",
                             "pasos",    "dieta",     "lista_die",  "sistema", "acerca_de",
                             "fpreview", "objetivos", "compras"};
    for (int i = 0; i < int(std::size(nombres)); ++i)
        QTest::newRow(nombres[i]) << i;
}

namespace
{

QWidget* crear(int i)
{
    switch (i) {
    case 0:
        return new Tf_marc(f_main);
    case 1:
        return new Tf_alim(f_main);
    case 2:
        return new Tf_lst(f_main);
    case 3:
        return new Tf_rec(f_main);
    case 4:
        return new Tf_rlst(f_main);
    case 5:
        return new Tf_pasos(f_main);
    case 6:
        return new Tf_diet(f_main);
    case 7:
        return new Tf_dlst(f_main);
    case 8:
        return new Tf_sis(f_main);
    case 9:
        return new Tf_about(f_main);
    case 10:
        return new Tf_vpre(f_main);
    case 11:
        return new Tf_obj(f_main);
    default:
        return new Tf_compras(f_main);
    }
}

// Controls that belong to a composite control (the edit line of a combo or spin box, the
// viewport of a list, a drop-down's list) are named through their owner.
bool parteDeOtro(QWidget* w, QWidget* ventana)
{
    if (w->window() != ventana)
        return true;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) ||
            qobject_cast<QAbstractItemView*>(p))
            return true;
        if (p->isWindow())
            break;
    }
    return false;
}

} // namespace

void TestAccesibilidad::controlesConNombre()
{
    QFETCH(int, ventana);
    Entorno e;
    QWidget* w = crear(ventana);
    QStringList sinNombre;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) ||
                             qobject_cast<QAbstractButton*>(c) ||
                             qobject_cast<QAbstractItemView*>(c) ||
                             qobject_cast<QPlainTextEdit*>(c) || qobject_cast<QAbstractSpinBox*>(c);
        if (!control || parteDeOtro(c, w) || c->focusPolicy() == Qt::NoFocus)
            continue;
        QString nombre = c->accessibleName();
        if (auto* b = qobject_cast<QAbstractButton*>(c); b && nombre.isEmpty())
            nombre = b->text();
        if (nombre.trimmed().isEmpty())
            sinNombre << QStringLiteral("%1 %2").arg(
                QString::fromLatin1(c->metaObject()->className()), c->objectName());
    }
    QVERIFY2(sinNombre.isEmpty(), qPrintable(sinNombre.join(", ")));
}

// A label whose accessible name is its caption and not what it shows hides the value from screen
// readers ("Alimentos Cargados" but never "285"): a named label must carry its own text, and
// keep carrying it as the text changes.
void TestAccesibilidad::etiquetasDicenSuValor()
{
    QFETCH(int, ventana);
    Entorno e;
    QWidget* w = crear(ventana);
    QStringList ocultan;
    const auto revisar = [&] {
        for (QLabel* l : w->findChildren<QLabel*>()) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(l);
            const QString nombre = a ? a->text(QAccessible::Name) : QString();
            const QString texto =
                QTextDocumentFragment::fromHtml(l->text()).toPlainText().simplified();
            if (!texto.isEmpty() && !nombre.simplified().contains(texto, Qt::CaseInsensitive))
                ocultan << QStringLiteral("\"%1\" dice \"%2\"").arg(l->text(), nombre);
        }
    };
    revisar();
    for (auto* valor : w->findChildren<EtiquetaValor*>())
        valor->setText(QStringLiteral("1.234"));
    revisar();
    QVERIFY2(ocultan.isEmpty(), qPrintable(ocultan.join(", ")));
}

// A main-menu command run through the accessibility bus (what a screen reader or voice control
// does) answers the caller at once, and its window opens afterwards: the caller never waits on
// the window's own loop.
void TestAccesibilidad::menuRespondeAntesDeAbrir()
{
    Entorno e;
    QAccessibleInterface* objetivos = nullptr;
    for (QMenu* menu : f_main->findChildren<QMenu*>()) {
        QAccessibleInterface* m = QAccessible::queryAccessibleInterface(menu);
        for (int i = 0; m && i < m->childCount(); ++i) {
            if (m->child(i)->text(QAccessible::Name) == QStringLiteral("Objetivos Diarios"))
                objetivos = m->child(i);
        }
    }
    QVERIFY(objetivos && objetivos->actionInterface());
    QStringList abiertas;
    e.dialogos.alMostrar = [&](QDialog* d) {
        abiertas << QString::fromLatin1(d->metaObject()->className());
    };
    objetivos->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(abiertas.isEmpty());
    QTRY_COMPARE(abiertas, QStringList{QStringLiteral("Tf_obj")});
}

QTEST_MAIN(TestAccesibilidad)
#include "test_accesibilidad.moc"
