#include "widgets/caja_busqueda.h"

#include "widgets/sesion.h"

#include <QCompleter>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QStyledItemDelegate>
#include <QTimer>

namespace
{
// Paints each entry of a list as its model's kRolVista gives it. The entry's own text (what the
// combo box matches a picked suggestion against) stays the name.
class DelegadoVista : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(opcion, index);
        opcion->text = index.data(ModeloLista::kRolVista).toString();
    }
};

QHash<QString, CajaBusqueda::Busqueda>& busquedas()
{
    static QHash<QString, CajaBusqueda::Busqueda> registradas;
    return registradas;
}
} // namespace

ModeloLista::ModeloLista(db::Query* query, QString campo, QObject* parent, QString campoVista)
    : QAbstractListModel(parent), m_query(query), m_campo(std::move(campo)),
      m_campoVista(std::move(campoVista))
{
    connect(query, &db::Query::aboutToReset, this, &ModeloLista::beginResetModel);
    connect(query, &db::Query::reset, this, [this] {
        leerColumna();
        endResetModel();
    });
    leerColumna();
}

void ModeloLista::leerColumna()
{
    m_columna = m_query ? m_query->fieldIndex(m_campo) : -1;
    m_columnaVista = m_query && !m_campoVista.isEmpty() ? m_query->fieldIndex(m_campoVista) : -1;
}

int ModeloLista::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_query || m_columna < 0 ? 0 : m_query->recordCount();
}

QVariant ModeloLista::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || m_columna < 0 || index.row() >= rowCount())
        return {};
    const bool vista = role == kRolVista || role == Qt::AccessibleTextRole;
    if (vista || role == Qt::DisplayRole || role == Qt::EditRole)
        return m_query
            ->value(index.row(), vista && m_columnaVista >= 0 ? m_columnaVista : m_columna)
            .toString();
    return {};
}

CajaBusqueda::CajaBusqueda(Modo modo, QWidget* parent) : QComboBox(parent)
{
    setEditable(modo == Editable);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(kFilasVisibles);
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
        // Entries with a search registered for them suggest what it finds; the others, the
        // entries whose name starts with the text.
        if (const auto busqueda = busquedas().constFind(campoClave);
            busqueda != busquedas().cend()) {
            setBusqueda(*busqueda);
        } else {
            auto* completer = new QCompleter(m_modelo, this);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            completer->setCompletionMode(QCompleter::PopupCompletion);
            completer->setFilterMode(Qt::MatchStartsWith);
            completer->setMaxVisibleItems(kFilasVisibles);
            conectarCompleter(completer);
            // This completer completes from the entries themselves.
            connect(lineEdit(), &QLineEdit::textEdited, this, [this] { necesitarEntradas(); });
        }
    }
    setCurrentIndex(-1);
    if (isEditable())
        setEditText(texto);
    // Reopening the query keeps what the box shows: the combo box would otherwise pick its first
    // entry, and a lookup must never choose a food or a brand the user did not choose.
    connect(m_modelo, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // A pick-only box shows nothing while its query is closed; what it showed before is
        // still what it should show once the query is open again.
        if (isEditable() || count() > 0)
            m_textoAntes = currentText();
        m_senalesAntes = blockSignals(true);
    });
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] {
        const int i = m_textoAntes.isEmpty() ? -1 : findText(m_textoAntes, Qt::MatchExactly);
        setCurrentIndex(i);
        if (isEditable() && i < 0)
            setEditText(m_textoAntes);
        blockSignals(m_senalesAntes);
    });
}

void CajaBusqueda::abrirAlNecesitar(std::function<void()> abrir)
{
    m_abrir = std::move(abrir);
    m_pendiente = true;
    if (m_query)
        m_query->close();
}

void CajaBusqueda::necesitarEntradas() const
{
    if (!m_pendiente)
        return;
    // A read that fails reaches whoever needed the entries, and is tried again at the next need.
    m_abrir();
    m_pendiente = false;
}

void CajaBusqueda::showPopup()
{
    necesitarEntradas();
    QComboBox::showPopup();
}

void CajaBusqueda::keyPressEvent(QKeyEvent* e)
{
    // The keys that move from entry to entry, which the box cannot do over entries not read; in
    // a pick-only box Home, End and a letter (the entry it starts) move too.
    const int k = e->key();
    const bool paso =
        k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown;
    if (paso || (!isEditable() && (k == Qt::Key_Home || k == Qt::Key_End || !e->text().isEmpty())))
        necesitarEntradas();
    QComboBox::keyPressEvent(e);
}

void CajaBusqueda::wheelEvent(QWheelEvent* e)
{
    necesitarEntradas();
    QComboBox::wheelEvent(e);
}

void CajaBusqueda::conectarCompleter(QCompleter* completer)
{
    // A letter may suggest most of the catalogue: rows of one height spare the list measuring
    // every one of them each time the text changes. The list is made when first typed in (the
    // line edit completes right after this signal), not with the window.
    connect(lineEdit(), &QLineEdit::textEdited, completer, [completer] {
        if (auto* lista = qobject_cast<QListView*>(completer->popup()))
            lista->setUniformItemSizes(true);
    });
    setCompleter(completer);
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString&) {
                emit seleccion();
                emit edicionTerminada();
            });
}

void CajaBusqueda::registrarBusqueda(const QString& campoClave, Busqueda busqueda)
{
    busquedas()[campoClave] = std::move(busqueda);
}

void CajaBusqueda::setBusqueda(Busqueda busqueda)
{
    if (!isEditable() || m_sugeridos)
        return;
    m_sugeridos = new db::Query(ui::conex(), this);
    auto* completer =
        new QCompleter(new ModeloLista(m_sugeridos, m_lista, this, kCampoVista), this);
    // The search already chose the rows: the list shows them all, in the search's order.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setMaxVisibleItems(kFilasVisibles);
    conectarCompleter(completer);
    connect(lineEdit(), &QLineEdit::textEdited, completer, [completer] {
        QAbstractItemView* lista = completer->popup();
        if (!dynamic_cast<DelegadoVista*>(lista->itemDelegate()))
            lista->setItemDelegate(new DelegadoVista(lista));
    });
    // The line edit updates its list right after this signal, so the search is in place by then.
    connect(lineEdit(), &QLineEdit::textEdited, this,
            [this, busqueda = std::move(busqueda)](const QString& texto) {
                if (texto.trimmed().isEmpty())
                    m_sugeridos->close();
                else
                    busqueda(*m_sugeridos, texto);
            });
}

int CajaBusqueda::filaActual() const
{
    const QString t = currentText();
    if (t.isEmpty() || !m_query)
        return -1;
    necesitarEntradas();
    if (!m_query->active())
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
        necesitarEntradas();
        setCurrentIndex(findText(texto, Qt::MatchExactly));
    }
}

void CajaBusqueda::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    // What the box shows is selected, so the next name typed replaces it instead of being
    // appended to it. Selecting after the event lets a mouse click keep its own selection.
    if (isEditable() && e->reason() != Qt::PopupFocusReason)
        QTimer::singleShot(0, this, [this] {
            if (hasFocus() && lineEdit())
                lineEdit()->selectAll();
        });
}

void CajaBusqueda::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason)
        emit edicionTerminada();
}
