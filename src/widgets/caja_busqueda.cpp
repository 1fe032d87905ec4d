#include "widgets/caja_busqueda.h"

#include <QCompleter>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListView>

ModeloLista::ModeloLista(db::Query* query, QString campo, QObject* parent)
    : QAbstractListModel(parent), m_query(query), m_campo(std::move(campo))
{
    connect(query, &db::Query::reset, this, &ModeloLista::recargar);
    recargar();
}

void ModeloLista::recargar()
{
    beginResetModel();
    m_columna = m_query ? m_query->fieldIndex(m_campo) : -1;
    endResetModel();
}

int ModeloLista::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_query || m_columna < 0 ? 0 : m_query->recordCount();
}

QVariant ModeloLista::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || m_columna < 0)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::AccessibleTextRole)
        return m_query->value(index.row(), m_columna).toString();
    return {};
}

CajaBusqueda::CajaBusqueda(Modo modo, QWidget* parent) : QComboBox(parent)
{
    setEditable(modo == Editable);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    // Sizing to the contents would measure every entry of the catalogue.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    // Uniform rows keep the drop-down fast over a long catalogue.
    auto* vista = new QListView(this);
    vista->setUniformItemSizes(true);
    setView(vista);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
        emit seleccion();
        emit edicionTerminada();
    });
    if (lineEdit()) {
        connect(lineEdit(), &QLineEdit::returnPressed, this, &CajaBusqueda::edicionTerminada);
    }
}

void CajaBusqueda::setOrigen(db::Query* query, const QString& campoClave, const QString& campoLista)
{
    m_query = query;
    m_clave = campoClave;
    m_lista = campoLista;
    m_modelo = new ModeloLista(query, campoLista, this);
    const QString texto = currentText();
    setModel(m_modelo);
    if (isEditable()) {
        auto* completer = new QCompleter(m_modelo, this);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        completer->setFilterMode(Qt::MatchStartsWith);
        completer->setMaxVisibleItems(8);
        setCompleter(completer);
        connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
                [this](const QString&) {
                    emit seleccion();
                    emit edicionTerminada();
                });
    }
    setCurrentIndex(-1);
    if (isEditable())
        setEditText(texto);
    // Reopening the query keeps what the box shows.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] {
        const QString t = currentText();
        if (isEditable()) {
            setCurrentIndex(-1);
            setEditText(t);
        } else {
            setCurrentIndex(-1);
        }
    });
}

int CajaBusqueda::filaActual() const
{
    if (!m_query || !m_query->active())
        return -1;
    const QString t = currentText();
    if (t.isEmpty())
        return -1;
    const int i = currentIndex();
    if (i >= 0 && itemText(i) == t)
        return i;
    const int col = m_query->fieldIndex(m_lista);
    if (col < 0)
        return -1;
    for (int r = 0; r < m_query->recordCount(); ++r) {
        if (m_query->value(r, col).toString() == t)
            return r;
    }
    return -1;
}

QVariant CajaBusqueda::clave() const
{
    const int fila = filaActual();
    if (fila < 0)
        return {};
    return m_query->value(fila, m_query->fieldIndex(m_clave));
}

void CajaBusqueda::setTexto(const QString& texto)
{
    if (isEditable()) {
        setEditText(texto);
    } else {
        setCurrentIndex(findText(texto, Qt::MatchExactly));
    }
}

void CajaBusqueda::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason)
        emit edicionTerminada();
}
