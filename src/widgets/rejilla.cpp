#include "widgets/rejilla.h"

#include "base/formato.h"
#include "base/texto.h"

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace
{

// Draws a cell as the style does (background, alternate row, selection, focus frame) but keeps each
// text laid out: the style's own item drawing shapes every text several times over on every
// paint, which made repainting a list after each keystroke cost more than the query behind it.
// Lists repeat most of their texts (quantities, brands, portions), and a text seen once is drawn
// again from its laid-out glyphs.
class DelegadoCelda : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& opcion,
               const QModelIndex& indice) const override
    {
        QStyleOptionViewItem o = opcion;
        initStyleOption(&o, indice);
        const QWidget* vista = o.widget;
        const QStyle* estilo = vista ? vista->style() : QApplication::style();
        p->save();
        p->setClipRect(o.rect);
        if (llevaPanel(o))
            estilo->drawPrimitive(QStyle::PE_PanelItemViewItem, &o, p, vista);
        if (!o.text.isEmpty())
            dibujarTexto(p, o, estilo);
        if (o.state & QStyle::State_HasFocus)
            dibujarFoco(p, o, estilo);
        p->restore();
    }

private:
    // Texts laid out in one font, and what a text too wide for a width becomes there; emptied
    // when the font changes or when they hold too many.
    struct Textos {
        QFont fuente;
        QHash<QString, QStaticText> dispuestos;
        QHash<std::pair<QString, int>, QString> recortados;
    };
    static constexpr int kMaxTextos = 4096;

    // A plain cell (no colour of its own, not selected, under no pointer, without focus) has no
    // panel to draw: most cells of a list are so.
    static bool llevaPanel(const QStyleOptionViewItem& o)
    {
        const auto marcado =
            QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus;
        return (o.state & marcado) || o.backgroundBrush.style() != Qt::NoBrush;
    }

    static QPalette::ColorGroup grupo(const QStyleOptionViewItem& o)
    {
        if (!(o.state & QStyle::State_Enabled))
            return QPalette::Disabled;
        return o.state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive;
    }

    Textos& textos(const QFont& fuente) const
    {
        Textos& t = fuente.bold() ? m_negrita : m_normal;
        if (t.fuente != fuente || t.dispuestos.size() + t.recortados.size() >= kMaxTextos) {
            t.fuente = fuente;
            t.dispuestos.clear();
            t.recortados.clear();
        }
        return t;
    }

    // A copy, not a reference into the kept texts: laying the result out may start them afresh.
    QString recortado(const QStyleOptionViewItem& o, int ancho) const
    {
        Textos& t = textos(o.font);
        auto it = t.recortados.find({o.text, ancho});
        if (it == t.recortados.end())
            it = t.recortados.insert({o.text, ancho},
                                     o.fontMetrics.elidedText(o.text, o.textElideMode, ancho));
        return *it;
    }

    const QStaticText& dispuesto(const QString& texto, const QFont& fuente) const
    {
        Textos& t = textos(fuente);
        auto it = t.dispuestos.find(texto);
        if (it == t.dispuestos.end()) {
            QStaticText nuevo(texto);
            nuevo.setTextFormat(Qt::PlainText);
            nuevo.prepare(QTransform(), fuente);
            it = t.dispuestos.insert(texto, nuevo);
        }
        return *it;
    }

    void dibujarTexto(QPainter* p, const QStyleOptionViewItem& o, const QStyle* estilo) const
    {
        const int margen = estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, o.widget) + 1;
        const QRect caja = o.rect.adjusted(margen, 0, -margen, 0);
        p->setPen(o.palette.color(grupo(o), o.state & QStyle::State_Selected
                                                ? QPalette::HighlightedText
                                                : QPalette::Text));
        p->setFont(o.font);
        const QStaticText* texto = &dispuesto(o.text, o.font);
        if (texto->size().width() > caja.width())
            texto = &dispuesto(recortado(o, caja.width()), o.font);
        const qreal ancho = texto->size().width();
        const Qt::Alignment alineacion = QStyle::visualAlignment(o.direction, o.displayAlignment);
        qreal x = caja.x();
        if (alineacion & Qt::AlignRight)
            x += caja.width() - ancho;
        else if (alineacion & Qt::AlignHCenter)
            x += (caja.width() - ancho) / 2;
        const QRect lugar =
            QStyle::alignedRect(o.direction, o.displayAlignment,
                                QSize(caja.width(), o.fontMetrics.lineSpacing()), caja);
        p->drawStaticText(QPointF(x, lugar.y()), *texto);
    }

    static void dibujarFoco(QPainter* p, const QStyleOptionViewItem& o, const QStyle* estilo)
    {
        QStyleOptionFocusRect foco;
        foco.QStyleOption::operator=(o);
        foco.rect = estilo->subElementRect(QStyle::SE_ItemViewItemFocusRect, &o, o.widget);
        foco.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        foco.backgroundColor = o.palette.color(
            o.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
            o.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
        estilo->drawPrimitive(QStyle::PE_FrameFocusRect, &foco, p, o.widget);
    }

    mutable Textos m_normal;
    mutable Textos m_negrita;
};

// A grid's column titles never change, but the header measures every one of them again each
// time the rows are replaced (every keystroke of a filter), laying out each title's text anew.
// The size of each title is kept while the header's font and style stay the same.
class Cabecera : public QHeaderView
{
public:
    using QHeaderView::QHeaderView;

protected:
    QSize sectionSizeFromContents(int seccion) const override
    {
        // Checked here rather than on the change's event: the header measures itself again
        // while the change reaches its children, before its own event.
        if (font() != m_fuente || style() != m_estilo) {
            m_medidas.clear();
            m_fuente = font();
            m_estilo = style();
        }
        const QString titulo =
            model() ? model()->headerData(seccion, orientation()).toString() : QString();
        auto it = m_medidas.constFind(titulo);
        if (it == m_medidas.cend())
            it = m_medidas.insert(titulo, QHeaderView::sectionSizeFromContents(seccion));
        return *it;
    }

private:
    mutable QHash<QString, QSize> m_medidas;
    mutable QFont m_fuente;
    mutable const QStyle* m_estilo = nullptr;
};

} // namespace

QString textoCelda(const QVariant& v, const QString& formato)
{
    if (v.isNull())
        return {};
    const int tipo = v.typeId();
    const bool numero =
        tipo == QMetaType::Double || tipo == QMetaType::LongLong || tipo == QMetaType::Int;
    if (!numero && formato == kFormatoFecha) {
        const QDate fecha = QDate::fromString(v.toString().left(10), Qt::ISODate);
        return fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
    }
    if (!numero)
        return formato == kFormatoNombre ? texto::mayusculas(v.toString()) : v.toString();
    if (!formato.isEmpty())
        return fmt::formatFloat(formato, v.toDouble());
    if (tipo == QMetaType::Double)
        return fmt::plainNumber(v.toDouble(), 15);
    return QString::number(v.toLongLong());
}

ModeloQuery::ModeloQuery(db::Query* query, QVector<Columna> columnas, QObject* parent)
    : QAbstractTableModel(parent), m_query(query), m_columnas(std::move(columnas))
{
    connect(query, &db::Query::aboutToReset, this, &ModeloQuery::beginResetModel);
    connect(query, &db::Query::reset, this, [this] {
        leerColumnas();
        endResetModel();
    });
    leerColumnas();
}

void ModeloQuery::leerColumnas()
{
    m_indices.clear();
    for (const Columna& c : m_columnas)
        m_indices << (m_query ? m_query->fieldIndex(c.campo) : -1);
}

int ModeloQuery::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_query ? 0 : m_query->recordCount();
}

int ModeloQuery::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columnas.size();
}

QString ModeloQuery::texto(int fila, int columna) const
{
    const int qc = m_indices.value(columna, -1);
    if (qc < 0 || !m_query || fila < 0 || fila >= m_query->recordCount())
        return {};
    const Columna& c = m_columnas.at(columna);
    const QVariant v = m_query->value(fila, qc);
    if (v.isNull())
        return c.textoNulo;
    if (c.escala != 1 && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong))
        return textoCelda(v.toDouble() * c.escala, c.formato);
    return textoCelda(v, c.formato);
}

QVariant ModeloQuery::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Columna& c = m_columnas.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return texto(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.alineacion | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (c.fondo.isValid())
            return c.fondo;
        if (m_alterna.isValid() && index.row() % 2 == 1)
            return m_alterna;
        return {};
    case Qt::FontRole:
        if (c.negrita) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    default:
        return {};
    }
}

QVariant ModeloQuery::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (section < 0 || section >= m_columnas.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columnas.at(section).titulo;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columnas.at(section).alineacionTitulo | Qt::AlignVCenter);
    return {};
}

Rejilla::Rejilla(db::Query* query, QVector<Columna> columnas, QWidget* parent)
    : QTableView(parent), m_query(query)
{
    for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        // As the view's own headers are made.
        auto* cabecera = new Cabecera(o, this);
        cabecera->setSectionsClickable(true);
        cabecera->setHighlightSections(true);
        if (o == Qt::Horizontal)
            setHorizontalHeader(cabecera);
        else
            setVerticalHeader(cabecera);
    }
    m_modelo = new ModeloQuery(query, std::move(columnas), this);
    setModel(m_modelo);
    setItemDelegate(new DelegadoCelda(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setFixedWidth(12);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    const QVector<Columna>& anchos = m_modelo->columnas();
    for (int i = 0; i < anchos.size(); ++i) {
        if (anchos.at(i).ancho > 0)
            setColumnWidth(i, std::max(anchos.at(i).ancho, anchoTitulo(i)));
    }
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) {
                if (!m_sincronizando && cur.isValid())
                    m_query->setRecNo(cur.row());
            });
    connect(query, &db::Query::currentRowChanged, this, &Rejilla::seguirQuery);
}

int Rejilla::anchoTitulo(int columna) const
{
    // A column is never narrower than its title, however large the desktop's font.
    const int margen =
        2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
    int ancho = 0;
    for (const QString& linea : m_modelo->columnas().at(columna).titulo.split(QLatin1Char('\n')))
        ancho = std::max(ancho, horizontalHeader()->fontMetrics().horizontalAdvance(linea));
    return ancho + margen;
}

void Rejilla::setAltoFila(int alto)
{
    // The drawn height, or a line of the grid's letter when the desktop's font makes it taller.
    constexpr int kMargen = 4;
    verticalHeader()->setDefaultSectionSize(std::max(alto, fontMetrics().height() + kMargen));
}

void Rejilla::seguirQuery(int fila)
{
    if (m_sincronizando)
        return;
    m_sincronizando = true;
    if (fila >= 0 && fila < m_modelo->rowCount()) {
        const QModelIndex idx = m_modelo->index(fila, std::max(0, currentIndex().column()));
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect |
                                                   QItemSelectionModel::Rows);
        scrollTo(idx);
    }
    m_sincronizando = false;
}

void Rejilla::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableView::mouseDoubleClickEvent(e);
    emit dobleClic();
}

void Rejilla::keyPressEvent(QKeyEvent* e)
{
    // Enter on a row opens it, as a double click does.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        emit dobleClic();
        return;
    }
    QTableView::keyPressEvent(e);
}
