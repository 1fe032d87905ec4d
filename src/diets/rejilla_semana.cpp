/*
 * Lays out a week as a table of five meals by seven days, with titles above and to the left and a
 * separate label over the corner where the titles meet. Callers read and write text by one
 * numbering in which column 0 and row 0 are the titles and days and meals count from 1. A new row
 * or corner title resizes the title strips first and then the day cells, which share what is left.
 * Resizing the grid shares that space again, while moves and layout updates put the corner label
 * back in place.
 */
#include "diets/rejilla_semana.h"

#include "widgets/medidas.h"

#include <QHeaderView>
#include <QLabel>
#include <QStyledItemDelegate>

namespace
{
constexpr int kDias = 7;
constexpr int kComidas = 5;
constexpr int kTamInicial = 120;
const QString kColorTitulos = QStringLiteral("#C6E2F2");

// Draws a cell's text over several lines: its CR LF breaks start new lines and long lines wrap
// at word boundaries. Fitting a row to its content measures the text the same way.
class DelegadoVariasLineas : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // "a\r\nb\nc\rd" is drawn as the three lines "a", "b" and "cd": either kind of break becomes
    // one separator, and a CR without its LF is dropped. The change is made to the drawing option,
    // so the text stored in the item keeps its own breaks.
    void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcion, indice);
        QString texto = opcion->text;
        texto.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
        texto.replace(QLatin1Char('\n'), QChar::LineSeparator);
        texto.remove(QLatin1Char('\r'));
        opcion->text = texto;
        opcion->features |= QStyleOptionViewItem::WrapText;
        opcion->textElideMode = Qt::ElideNone;
    }
};

// A title row or column: the title colour, grid lines between its sections, never selected.
void prepararTitulos(QHeaderView* h, Qt::Alignment alineacion)
{
    h->setSectionsClickable(false);
    h->setHighlightSections(false);
    h->setMinimumSectionSize(1);
    // Interactive sections keep the sizes set from code; Stretch or ResizeToContents would replace
    // those that ajustarMedidas computes.
    h->setSectionResizeMode(QHeaderView::Interactive);
    h->setDefaultAlignment(alineacion);
    h->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; color: black;"
                                    " border: none; border-right: 1px solid #A0A0A0;"
                                    " border-bottom: 1px solid #A0A0A0; padding: 0px; }")
                         .arg(kColorTitulos));
}
} // namespace

// Sizes are whole pixels: a grid 800 wide with titles of 95 leaves 705, so each day gets 100 and
// the 5 pixels of remainder go to no column.
MedidasSemana medidasSemana(QSize rejilla, QSize titulos)
{
    return {(rejilla.width() - titulos.width()) / kDias,
            (rejilla.height() - titulos.height()) / kComidas};
}

RejillaSemana::RejillaSemana(QWidget* parent) : QTableWidget(kComidas, kDias, parent)
{
    // The corner above the meal labels carries its own title. A table tells the accessibility bus
    // of its cells and headers only, so the title is a label of the grid's parent, laid over the
    // grid's corner, where readers find it beside the grid.
    m_esquina = new QLabel(parent ? parent : this);
    m_esquina->setStyleSheet(QStringLiteral("background-color: %1; color: black;"
                                            " border-right: 1px solid #A0A0A0;"
                                            " border-bottom: 1px solid #A0A0A0;")
                                 .arg(kColorTitulos));
    m_esquina->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A flat grid without a frame: the titles and the day cells share exactly the grid's area.
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setCornerButtonEnabled(false);
    // Tab moves on to the next widget instead of stepping through the 35 cells.
    setTabKeyNavigation(false);
    setShowGrid(true);
    setWordWrap(true);
    // A view does not own its delegate, so the grid is made its parent to have it deleted along
    // with the grid.
    setItemDelegate(new DelegadoVariasLineas(this));
    setFont(medidas::puntos(QFont(QStringLiteral("Tahoma")), 8));
    QPalette p = palette();
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);

    prepararTitulos(horizontalHeader(), Qt::AlignCenter);
    prepararTitulos(verticalHeader(), Qt::AlignLeft | Qt::AlignTop);
    horizontalHeader()->setFixedHeight(kAltoTitulos);
    verticalHeader()->setFixedWidth(kAnchoTitulos);
    // ajustarTitulos reads the row title items without checking for null, and setCelda ignores a
    // position that has no item, so titles and cells all get one here, before any text arrives.
    for (int c = 0; c < kDias; ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem);
    for (int f = 0; f < kComidas; ++f)
        setVerticalHeaderItem(f, new QTableWidgetItem);

    for (int f = 0; f < kComidas; ++f) {
        for (int c = 0; c < kDias; ++c) {
            auto* item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
            setItem(f, c, item);
        }
    }
    horizontalHeader()->setDefaultSectionSize(kTamInicial);
    verticalHeader()->setDefaultSectionSize(kTamInicial / 2);
}

// The column comes first, the reverse of Qt's order: celda(3, 2) is day 3, meal 2, read from
// item(1, 2), and celda(0, 2) is the title of meal 2. A position outside the grid gives an empty
// string.
QString RejillaSemana::celda(int columna, int fila) const
{
    if (columna == 0 && fila == 0)
        return m_esquina->text();
    const QTableWidgetItem* i = columna == 0 ? verticalHeaderItem(fila - 1)
                                : fila == 0  ? horizontalHeaderItem(columna - 1)
                                             : item(fila - 1, columna - 1);
    return i ? i->text() : QString();
}

void RejillaSemana::setCelda(int columna, int fila, const QString& texto)
{
    if (columna == 0 && fila == 0) {
        m_esquina->setText(texto);
        ajustarTitulos();
        return;
    }
    QTableWidgetItem* i = columna == 0 ? verticalHeaderItem(fila - 1)
                          : fila == 0  ? horizontalHeaderItem(columna - 1)
                                       : item(fila - 1, columna - 1);
    if (!i)
        return;
    i->setText(texto);
    // Titles take part in the layout, so they are measured again and get no tooltip or accessible
    // text of their own here.
    if (columna == 0 || fila == 0) {
        ajustarTitulos();
        return;
    }
    // A cell may hold more items than its height shows: its tooltip and its accessible text
    // name every one.
    const QStringList items = QString(texto)
                                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // "Pan\r\n\r\nLeche" gives a tooltip of two lines and the accessible text "Pan; Leche", as
    // blank lines are skipped. An empty cell clears its tooltip and is read as "vacía".
    i->setToolTip(items.join(QLatin1Char('\n')));
    i->setData(Qt::AccessibleTextRole,
               items.isEmpty() ? QStringLiteral("vacía") : items.join(QStringLiteral("; ")));
}

// The title column fits the widest of the corner and meal titles plus a margin, and never goes
// below kAnchoTitulos. Day titles are not measured, since their width comes from the shared space.
// The headers must have their new sizes before ajustarMedidas subtracts them from the grid.
void RejillaSemana::ajustarTitulos()
{
    constexpr int kMargen = 4;
    const QFontMetrics titulos = verticalHeader()->fontMetrics();
    int ancho = m_esquina->fontMetrics().horizontalAdvance(m_esquina->text());
    for (int f = 0; f < kComidas; ++f)
        ancho = std::max(ancho, titulos.horizontalAdvance(verticalHeaderItem(f)->text()));
    const int alto = std::max(m_esquina->fontMetrics().height(), titulos.height());
    verticalHeader()->setFixedWidth(std::max(kAnchoTitulos, ancho + kMargen));
    horizontalHeader()->setFixedHeight(std::max(kAltoTitulos, alto + kMargen));
    ajustarMedidas();
}

// Room for the longest day name in each column and three lines of text in each row: with a line
// spacing of 13, a meal needs 3 * 13 + 4 = 43 pixels.
QSize RejillaSemana::minimumSizeHint() const
{
    constexpr int kLineas = 3;
    const QFontMetrics fm = fontMetrics();
    return {verticalHeader()->width() +
                kDias * (fm.horizontalAdvance(QStringLiteral("MIERCOLES")) + 4),
            horizontalHeader()->height() + kComidas * (kLineas * fm.lineSpacing() + 4)};
}

// Counts from 1, as celda does, and 0 means that no cell is current.
int RejillaSemana::diaActual() const
{
    return currentIndex().isValid() ? currentColumn() + 1 : 0;
}

int RejillaSemana::comidaActual() const
{
    return currentIndex().isValid() ? currentRow() + 1 : 0;
}

// The inverse of diaActual and comidaActual. Their 0 becomes -1 here, for which the model returns
// an invalid index.
QModelIndex RejillaSemana::indice(int dia, int comida) const
{
    return model()->index(comida - 1, dia - 1);
}

int RejillaSemana::anchoColumna(int columna) const
{
    return columna == 0 ? verticalHeader()->width() : columnWidth(columna - 1);
}

int RejillaSemana::altoFila(int fila) const
{
    return fila == 0 ? horizontalHeader()->height() : rowHeight(fila - 1);
}

void RejillaSemana::ajustarMedidas()
{
    // size() can stand for the area of titles and cells together because the grid has no frame and
    // no scroll bars.
    const MedidasSemana m =
        medidasSemana(size(), QSize(verticalHeader()->width(), horizontalHeader()->height()));
    for (int c = 0; c < kDias; ++c)
        setColumnWidth(c, m.anchoDia);
    for (int f = 0; f < kComidas; ++f)
        setRowHeight(f, m.altoComida);
}

void RejillaSemana::resizeEvent(QResizeEvent* e)
{
    QTableWidget::resizeEvent(e);
    // However the grid's area changes, the days and meals fill it: no band is left blank.
    ajustarMedidas();
}

void RejillaSemana::updateGeometries()
{
    // The base class places the headers first, so the corner label is then laid out from their
    // current sizes.
    QTableWidget::updateGeometries();
    if (!m_esquina)
        return;
    colocarEsquina();
}

// A label that is the grid's sibling does not move with it and would stay at the old position.
void RejillaSemana::moveEvent(QMoveEvent* e)
{
    QTableWidget::moveEvent(e);
    colocarEsquina();
}

void RejillaSemana::colocarEsquina()
{
    // pos() is in the coordinates of the grid's parent, so it suits the label only while both
    // share that parent; a label inside the grid starts at 0, 0.
    const QPoint origen = m_esquina->parentWidget() == this ? QPoint() : pos();
    m_esquina->setGeometry(
        QRect(origen, QSize(verticalHeader()->width(), horizontalHeader()->height())));
    m_esquina->raise();
}
