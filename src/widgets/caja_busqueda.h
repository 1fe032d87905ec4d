#pragma once

#include "database/query.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QPointer>
#include <functional>

// The values of one column of an opened query as a list, read row by row as the view asks. When
// the query also has the column `campoVista`, kRolVista (and what a reader of the screen hears)
// gives that one, while the entry stays `campo`'s value: the combo box finds a picked entry by it.
class ModeloLista : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int kRolVista = Qt::UserRole + 1;
    ModeloLista(db::Query* query, QString campo, QObject* parent = nullptr,
                QString campoVista = {});
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void leerColumna();
    QPointer<db::Query> m_query;
    QString m_campo;
    QString m_campoVista;
    int m_columna = -1;
    int m_columnaVista = -1;
};

// A lookup box over a query: shows one field of its rows, stands for the key field of the entry
// it shows, completes typed text (editable boxes) and drops its list while typing. Its list is
// the query itself, so a catalogue of any size costs no widget item per row.
class QCompleter;

class CajaBusqueda : public QComboBox
{
    Q_OBJECT
public:
    enum Modo { Editable, SoloLista };

    CajaBusqueda(Modo modo, QWidget* parent = nullptr);
    // Entries a lookup's list shows at a time.
    static constexpr int kFilasVisibles = 5;
    void setOrigen(db::Query* query, const QString& campoClave, const QString& campoLista);
    // Closes the origin and leaves it to `abrir` to open when the box first needs its entries:
    // its list dropped or stepped through, the entry it shows looked up (clave, filaActual), or
    // typed text completed from them. A window then opens without reading a catalogue of which
    // the user may never see more than what a search finds. Each call reads the entries again,
    // as they are by then, on the next need.
    void abrirAlNecesitar(std::function<void()> abrir);
    // A search for typed text: reopens the query with the entries it finds, by a store.
    using Busqueda = std::function<void(db::Query& sugeridos, const QString& texto)>;
    // Makes the list shown while typing the entries the search finds, in its order, instead of
    // those whose name starts with the text: the store decides what matches (other names, words
    // in any order, accents aside). Picking a suggestion shows the origin's entry of that name.
    // A search may give each entry a column kCampoVista, which its list shows instead of the
    // name (the name with the other name that found it, say); picking one puts the name in.
    static inline const QString kCampoVista = QStringLiteral("vista");
    void setBusqueda(Busqueda busqueda);
    // The search every editable lookup keyed by `campoClave` uses from its setOrigen on, so that
    // all lookups of one kind of entry find the same; registered once at start-up.
    static void registrarBusqueda(const QString& campoClave, Busqueda busqueda);
    // The entries suggested for the text typed last; null without a search.
    db::Query* sugeridos() const { return m_sugeridos; }

    // The key of the entry the box shows; null when its text matches no entry.
    QVariant clave() const;
    // Row of the query for the entry the box shows, or -1.
    int filaActual() const;
    void setTexto(const QString& texto);
    void showPopup() override;

signals:
    // An entry was picked from the list.
    void seleccion();
    // The user finished with the box: an entry picked, Enter, or the focus leaving it.
    void edicionTerminada();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void conectarCompleter(QCompleter* completer);
    // Opens the origin left for later by abrirAlNecesitar, once. Const because looking an entry
    // up is: what the box shows does not change, only what it has read.
    void necesitarEntradas() const;
    std::function<void()> m_abrir;
    mutable bool m_pendiente = false;
    db::Query* m_query = nullptr;
    db::Query* m_sugeridos = nullptr;
    ModeloLista* m_modelo = nullptr;
    QString m_clave;
    QString m_lista;
    QString m_textoAntes;
    bool m_senalesAntes = false;
};
