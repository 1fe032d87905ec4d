// Every input control of every window carries a name that screen readers and UI automation can
// find: its accessible name, or for buttons and check boxes the text on them. Every window stays
// readable at the desktop's font size: no text cut, no controls over each other.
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
#include "intercambio/importar_alimentos.h"
#include "intercambio/importar_recetas.h"
#include "maintenance/sistema.h"
#include "patients/ficha_pac.h"
#include "patients/lista_pac.h"
#include "patients/objetivos_pac.h"
#include "photos/fpreview.h"
#include "recipes/lista_rec.h"
#include "recipes/pasos.h"
#include "recipes/receta.h"
#include "reports/datos_profesional.h"
#include "reports/informe.h"
#include "reports/vista_previa.h"
#include "widgets/etiqueta_valor.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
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
    void textosEnteros_data();
    void textosEnteros();
};

void TestAccesibilidad::controlesConNombre_data()
{
    QTest::addColumn<int>("ventana");
    const char* nombres[] = {"marcas",      "alimento",      "lista_alim",  "receta",
                             "lista_rec",   "pasos",         "dieta",       "lista_die",
                             "sistema",     "acerca_de",     "fpreview",    "objetivos",
                             "compras",     "lista_pac",     "ficha_pac",   "objetivos_pac",
                             "profesional", "importar_alim", "importar_rec"};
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
    case 12:
        return new Tf_compras(f_main);
    case 13:
        return new Tf_plst(f_main);
    case 14:
        return new Tf_pac(f_main);
    case 15:
        return new Tf_pobj(f_main);
    case 16:
        return new Tf_profesional(f_main);
    case 17:
        return new Tf_impalim(f_main);
    default:
        return new Tf_imprec(f_main);
    }
}

// The windows the readability test builds beyond those of crear(): the main window and the print
// preview of a food list.
enum { kPrincipal = 19, kVistaPrevia = 20 };

QWidget* crearCualquiera(int i)
{
    if (i == kPrincipal)
        return f_main;
    if (i == kVistaPrevia) {
        db::Query q(*f_main->conex);
        q.setSQL(QStringLiteral("SELECT * FROM alimentos ORDER BY anom"));
        q.open();
        return new Tf_preview(informes::preparar(QStringLiteral("lalims"), q), f_main);
    }
    return crear(i);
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

void TestAccesibilidad::textosEnteros_data()
{
    QTest::addColumn<int>("ventana");
    QTest::addColumn<int>("puntos");
    const char* nombres[] = {
        "marcas",       "alimento",  "lista_alim",  "receta",        "lista_rec",   "pasos",
        "dieta",        "lista_die", "sistema",     "acerca_de",     "fpreview",    "objetivos",
        "compras",      "lista_pac", "ficha_pac",   "objetivos_pac", "profesional", "importar_alim",
        "importar_rec", "principal", "vista_previa"};
    for (int puntos : {9, 11, 14}) {
        for (int i = 0; i < int(std::size(nombres)); ++i)
            QTest::addRow("%s %d pt", nombres[i], puntos) << i << puntos;
    }
}

namespace
{

// The font the desktop gives the program, for as long as it lives.
class FuenteDeEscritorio
{
public:
    explicit FuenteDeEscritorio(int puntos) : m_antes(QApplication::font())
    {
        QFont f = m_antes;
        f.setPointSize(puntos);
        QApplication::setFont(f);
    }
    ~FuenteDeEscritorio() { QApplication::setFont(m_antes); }

private:
    QFont m_antes;
};

QString nombreDe(const QWidget* w)
{
    QString texto;
    if (auto* l = qobject_cast<const QLabel*>(w))
        texto = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w))
        texto = b->text();
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), texto);
}

// A button's text as drawn: "&&" is an ampersand, a single one marks the shortcut.
QString textoVisible(QString texto)
{
    texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    texto.remove(QLatin1Char('&'));
    texto.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return texto;
}

// What the text of one control needs and does not have, or nothing.
QString textoCortado(QWidget* c)
{
    const QSize tiene = c->size();
    QSize necesita;
    if (auto* l = qobject_cast<QLabel*>(c)) {
        necesita = l->wordWrap() ? QSize(0, l->heightForWidth(l->width())) : l->minimumSizeHint();
    } else if (qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c)) {
        necesita = c->sizeHint();
    } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
        // The text and icon inside the button's frame and margins (a flat one, drawn as a link,
        // has neither); a style's least width for a button is no part of its text.
        const QStyle* s = b->style();
        auto* boton = qobject_cast<QPushButton*>(b);
        const bool plano = boton && boton->isFlat();
        const int marco = plano ? 0 : 2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        const int margen = plano ? 0 : s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
        const int icono = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        necesita = QSize(b->fontMetrics().horizontalAdvance(textoVisible(b->text())) + icono +
                             margen + marco,
                         b->fontMetrics().height() + marco);
    } else if (qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) ||
               qobject_cast<QAbstractSpinBox*>(c)) {
        necesita = QSize(0, c->minimumSizeHint().height());
    } else if (auto* t = qobject_cast<QTabBar*>(c)) {
        for (int i = 0; i < t->count(); ++i) {
            const QRect r = t->tabRect(i);
            if (!t->rect().contains(r) ||
                r.width() < t->fontMetrics().horizontalAdvance(textoVisible(t->tabText(i))))
                return QStringLiteral("pestaña \"%1\" cortada").arg(t->tabText(i));
        }
        return {};
    } else {
        return {};
    }
    if (necesita.width() <= tiene.width() && necesita.height() <= tiene.height())
        return {};
    return QStringLiteral("%1 necesita %2x%3 y tiene %4x%5")
        .arg(nombreDe(c))
        .arg(necesita.width())
        .arg(necesita.height())
        .arg(tiene.width())
        .arg(tiene.height());
}

// Titles of a table cut in their sections, and rows lower than a line of text; sections
// scrolled partly out of sight are not cut.
QStringList tablaCortada(QTableView* v)
{
    QStringList cortes;
    for (QHeaderView* h : {v->horizontalHeader(), v->verticalHeader()}) {
        if (!h->isVisible())
            continue;
        const bool horizontal = h->orientation() == Qt::Horizontal;
        const int espacio = horizontal ? h->width() : h->height();
        for (int i = 0; i < h->count(); ++i) {
            const int desde = h->sectionViewportPosition(i);
            if (h->isSectionHidden(i) || desde < 0 || desde + h->sectionSize(i) > espacio)
                continue;
            const QString titulo =
                v->model()->headerData(i, h->orientation(), Qt::DisplayRole).toString();
            int ancho = 0;
            for (const QString& linea : titulo.split(QLatin1Char('\n')))
                ancho = std::max(ancho, h->fontMetrics().horizontalAdvance(linea));
            const int cabe = horizontal ? h->sectionSize(i) : h->width();
            if (ancho > cabe)
                cortes
                    << QStringLiteral("título \"%1\" de %2 en %3").arg(titulo).arg(ancho).arg(cabe);
        }
    }
    // The cells of a table of our own items (a panel of values, not a list of rows) hold their
    // lines whole; cells scrolled partly out of sight are not cut.
    if (auto* t = qobject_cast<QTableWidget*>(v)) {
        const QRect vista = t->viewport()->rect();
        for (int f = 0; f < t->rowCount(); ++f) {
            for (int c = 0; c < t->columnCount(); ++c) {
                const QTableWidgetItem* item = t->item(f, c);
                const QRect celda = t->visualItemRect(item);
                if (!item || !vista.contains(celda))
                    continue;
                const QFontMetrics fm(item->data(Qt::FontRole).isValid() ? item->font()
                                                                         : t->font());
                const QStringList lineas = item->text().split(QLatin1Char('\n'));
                int ancho = 0;
                for (const QString& l : lineas)
                    ancho = std::max(ancho, fm.horizontalAdvance(l));
                if (ancho > celda.width() || int(lineas.size()) * fm.height() > celda.height())
                    cortes << QStringLiteral("celda \"%1\" de %2 en %3x%4")
                                  .arg(item->text())
                                  .arg(ancho)
                                  .arg(celda.width())
                                  .arg(celda.height());
            }
        }
    }
    const int linea = v->fontMetrics().height();
    if (v->model()->rowCount() > 0 && v->rowHeight(0) < linea)
        cortes << QStringLiteral("%1: filas de %2 para líneas de %3")
                      .arg(nombreDe(v))
                      .arg(v->rowHeight(0))
                      .arg(linea);
    return cortes;
}

// Controls shown to the user as one piece (not the parts of a list, combo or spin box, except the
// labels a table carries over its titles).
bool controlVisible(QWidget* c, QWidget* ventana)
{
    if (c->window() != ventana || !c->isVisibleTo(ventana))
        return false;
    for (QWidget* p = c->parentWidget(); p && p != ventana; p = p->parentWidget()) {
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) ||
            qobject_cast<QTabBar*>(p))
            return false;
        if (qobject_cast<QAbstractItemView*>(p) && !qobject_cast<QLabel*>(c))
            return false;
    }
    return qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c) ||
           qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) ||
           qobject_cast<QAbstractSpinBox*>(c) || qobject_cast<QTabBar*>(c) ||
           qobject_cast<QAbstractItemView*>(c) || qobject_cast<QPlainTextEdit*>(c);
}

// A picture or an empty label shows no text to cut.
bool sinTexto(QWidget* c)
{
    auto* l = qobject_cast<QLabel*>(c);
    return l && l->text().isEmpty();
}

// A title laid over a table's empty top-left corner, where its row and column titles meet, is
// meant to lie on the table.
bool tituloDeEsquina(QWidget* titulo, QWidget* tabla)
{
    auto* t = qobject_cast<QTableView*>(tabla);
    if (!t || !qobject_cast<QLabel*>(titulo))
        return false;
    const QRect esquina(t->geometry().topLeft(),
                        QSize(t->verticalHeader()->width(), t->horizontalHeader()->height()));
    return esquina.adjusted(0, 0, t->frameWidth(), t->frameWidth()).contains(titulo->geometry());
}

// Whether the control lies in the contents of a scroll area of the window (not the area itself).
bool dentroDeUnaAreaConDesplazamiento(QWidget* c, QWidget* ventana)
{
    for (QWidget* p = c->parentWidget(); p && p != ventana; p = p->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget() != c)
            return true;
    }
    return false;
}

// Adds what the window shows cut, overlapping or in a fixed small letter to `problemas`.
void revisarLectura(QWidget* w, QStringList& problemas)
{
    const int letra = QFontInfo(QApplication::font()).pixelSize();
    QList<QWidget*> controles;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!controlVisible(c, w) || sinTexto(c))
            continue;
        controles << c;
        if (const QString corte = textoCortado(c); !corte.isEmpty())
            problemas << corte;
        if (auto* t = qobject_cast<QTableView*>(c))
            problemas << tablaCortada(t);
        // A control in a scrolled area is in view once scrolled to; its area must be in view.
        if (!dentroDeUnaAreaConDesplazamiento(c, w) &&
            (!w->rect().contains(QRect(c->mapTo(w, QPoint(0, 0)), c->size())) ||
             !c->parentWidget()->rect().contains(c->geometry())))
            problemas << nombreDe(c) + QStringLiteral(" queda fuera de la vista");
        // A text shown smaller than the desktop's by more than a step reads as a fixed size.
        if (QFontInfo(c->font()).pixelSize() < letra * 0.85)
            problemas << QStringLiteral("%1 en letra de %2 px, la del escritorio es de %3 px")
                             .arg(nombreDe(c))
                             .arg(QFontInfo(c->font()).pixelSize())
                             .arg(letra);
    }
    for (int i = 0; i < controles.size(); ++i) {
        for (int j = i + 1; j < controles.size(); ++j) {
            QWidget* a = controles.at(i);
            QWidget* b = controles.at(j);
            if (a->parentWidget() == b->parentWidget() && a->geometry().intersects(b->geometry()) &&
                !tituloDeEsquina(a, b) && !tituloDeEsquina(b, a))
                problemas << nombreDe(a) + QStringLiteral(" se solapa con ") + nombreDe(b);
        }
    }
}

} // namespace

// Built at the desktop's font size, every window shows each text whole: labels, buttons, tabs and
// table titles fit their frames, no control lies over another or outside the window, and no part
// keeps a small font of its own while the desktop's grows.
void TestAccesibilidad::textosEnteros()
{
    QFETCH(int, ventana);
    QFETCH(int, puntos);
    FuenteDeEscritorio fuente(puntos);
    Entorno e;
    e.recetasYDieta();
    QWidget* w = crearCualquiera(ventana);
    w->show();
    if (auto* v = qobject_cast<Ventana*>(w))
        v->activar();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCoreApplication::processEvents();

    QStringList problemas;
    revisarLectura(w, problemas);
    // The pages a window shows one at a time (the planner's views) are read each in turn.
    for (QStackedWidget* paginas : w->findChildren<QStackedWidget*>()) {
        for (int i = 0; i < paginas->count(); ++i) {
            paginas->setCurrentIndex(i);
            QCoreApplication::processEvents();
            revisarLectura(w, problemas);
        }
    }
    problemas.removeDuplicates();
    for (const QString& p : problemas)
        qWarning().noquote() << p;
    QVERIFY2(problemas.isEmpty(), qPrintable(QStringLiteral("%1 textos cortados o solapados, el "
                                                            "primero: %2")
                                                 .arg(problemas.size())
                                                 .arg(problemas.value(0))));
}

QTEST_MAIN(TestAccesibilidad)
#include "test_accesibilidad.moc"
