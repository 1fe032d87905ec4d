#include "widgets/rejilla.h"

#include "widgets/formato.h"

#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>

QString textoCelda(const QVariant& v, const QString& formato)
{
    if (v.isNull())
        return {};
    const int tipo = v.typeId();
    const bool numero =
        tipo == QMetaType::Double || tipo == QMetaType::LongLong || tipo == QMetaType::Int;
    if (!numero)
        return v.toString();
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
    return textoCelda(m_query->value(fila, qc), m_columnas.at(columna).formato);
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
    m_modelo = new ModeloQuery(query, columnas, this);
    setModel(m_modelo);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setFixedWidth(12);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    for (int i = 0; i < columnas.size(); ++i) {
        if (columnas.at(i).ancho > 0)
            setColumnWidth(i, columnas.at(i).ancho);
    }
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) {
                if (!m_sincronizando && cur.isValid())
                    m_query->setRecNo(cur.row());
            });
    connect(query, &db::Query::currentRowChanged, this, &Rejilla::seguirQuery);
}

void Rejilla::setAltoFila(int alto)
{
    verticalHeader()->setDefaultSectionSize(alto);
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
