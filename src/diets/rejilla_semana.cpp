#include "diets/rejilla_semana.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace
{
constexpr int kFilas = 6;
constexpr int kColumnas = 8;
// How close to a divider the pointer must be to grab it.
constexpr int kTolerancia = 3;
const QColor kColorTitulos(0xC6, 0xE2, 0xF2);

// Draws a cell's text over several lines: its CR LF breaks start new lines and long lines wrap
// at word boundaries. Fitting a row to its content measures the text the same way.
class DelegadoVariasLineas : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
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
} // namespace

MedidasSemana medidasSemana(QSize rejilla)
{
    return {(rejilla.width() - kAnchoTitulos) / 7, (rejilla.height() - kAltoTitulos) / 5};
}

RejillaSemana::RejillaSemana(QWidget* parent) : QTableWidget(kFilas, kColumnas, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setTabKeyNavigation(false);
    setShowGrid(true);
    setWordWrap(true);
    setFrameShape(QFrame::Box);
    setMouseTracking(true);
    setItemDelegate(new DelegadoVariasLineas(this));
    QFont letra(QStringLiteral("Tahoma"), 8);
    setFont(letra);
    QPalette p = palette();
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);

    for (int f = 0; f < kFilas; ++f) {
        for (int c = 0; c < kColumnas; ++c) {
            auto* item = new QTableWidgetItem;
            const bool titulo = f == 0 || c == 0;
            item->setFlags(titulo ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setTextAlignment(f == 0 && c > 0 ? Qt::AlignCenter
                                                   : Qt::AlignLeft | Qt::AlignTop);
            if (titulo)
                item->setBackground(kColorTitulos);
            setItem(f, c, item);
        }
    }
    for (int c = 0; c < kColumnas; ++c)
        setColumnWidth(c, 120);
    for (int f = 0; f < kFilas; ++f)
        setRowHeight(f, 60);
}

QString RejillaSemana::celda(int columna, int fila) const
{
    const QTableWidgetItem* i = item(fila, columna);
    return i ? i->text() : QString();
}

void RejillaSemana::setCelda(int columna, int fila, const QString& texto)
{
    if (QTableWidgetItem* i = item(fila, columna))
        i->setText(texto);
}

void RejillaSemana::ajustarMedidas()
{
    const MedidasSemana m = medidasSemana(size());
    for (int c = 1; c < kColumnas; ++c)
        setColumnWidth(c, m.anchoDia);
    setColumnWidth(0, kAnchoTitulos);
    for (int f = 1; f < kFilas; ++f)
        setRowHeight(f, m.altoComida);
    setRowHeight(0, kAltoTitulos);
}

void RejillaSemana::resizeEvent(QResizeEvent* e)
{
    QTableWidget::resizeEvent(e);
    emit redimensionada();
}

bool RejillaSemana::enTitulos(const QPoint& p) const
{
    return rowAt(p.y()) == 0 || columnAt(p.x()) == 0;
}

RejillaSemana::Divisor RejillaSemana::divisorEn(const QPoint& p) const
{
    if (rowAt(p.y()) == 0) {
        for (int c = 0; c < columnCount(); ++c) {
            const int borde = columnViewportPosition(c) + columnWidth(c);
            if (std::abs(p.x() - borde) <= kTolerancia)
                return {Qt::Horizontal, c};
        }
    }
    if (columnAt(p.x()) == 0) {
        for (int f = 0; f < rowCount(); ++f) {
            const int borde = rowViewportPosition(f) + rowHeight(f);
            if (std::abs(p.y() - borde) <= kTolerancia)
                return {Qt::Vertical, f};
        }
    }
    return {};
}

void RejillaSemana::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    const Divisor d = divisorEn(p);
    if (d.valido() && e->button() == Qt::LeftButton) {
        m_arrastre = d;
        const bool columna = d.orientacion == Qt::Horizontal;
        m_inicioArrastre = columna ? p.x() : p.y();
        m_tamInicial = columna ? columnWidth(d.seccion) : rowHeight(d.seccion);
        return;
    }
    // Title cells are not selectable: a click there leaves the current cell where it was.
    if (enTitulos(p))
        return;
    QTableWidget::mousePressEvent(e);
}

void RejillaSemana::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (m_arrastre.valido()) {
        const bool columna = m_arrastre.orientacion == Qt::Horizontal;
        const int tam = std::max(1, m_tamInicial + (columna ? p.x() : p.y()) - m_inicioArrastre);
        if (columna)
            setColumnWidth(m_arrastre.seccion, tam);
        else
            setRowHeight(m_arrastre.seccion, tam);
        return;
    }
    const Divisor d = divisorEn(p);
    if (d.valido())
        viewport()->setCursor(d.orientacion == Qt::Horizontal ? Qt::SplitHCursor
                                                              : Qt::SplitVCursor);
    else
        viewport()->unsetCursor();
    if (!enTitulos(p))
        QTableWidget::mouseMoveEvent(e);
}

void RejillaSemana::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_arrastre.valido()) {
        m_arrastre = {};
        return;
    }
    QTableWidget::mouseReleaseEvent(e);
}

void RejillaSemana::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    const Divisor d = divisorEn(p);
    if (d.valido()) {
        if (d.orientacion == Qt::Horizontal)
            resizeColumnToContents(d.seccion);
        else
            resizeRowToContents(d.seccion);
        return;
    }
    if (enTitulos(p))
        return;
    QTableWidget::mouseDoubleClickEvent(e);
}

QModelIndex RejillaSemana::moveCursor(CursorAction accion, Qt::KeyboardModifiers mods)
{
    // The keyboard moves among the day cells only.
    const QModelIndex destino = QTableWidget::moveCursor(accion, mods);
    if (!destino.isValid())
        return destino;
    return model()->index(std::max(1, destino.row()), std::max(1, destino.column()));
}
