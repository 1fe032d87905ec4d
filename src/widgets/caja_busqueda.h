#pragma once

#include "database/query.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QPointer>

// The values of one column of an opened query as a list, read row by row as the view asks.
class ModeloLista : public QAbstractListModel
{
    Q_OBJECT
public:
    ModeloLista(db::Query* query, QString campo, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void leerColumna();
    QPointer<db::Query> m_query;
    QString m_campo;
    int m_columna = -1;
};

// A lookup box over a query: shows one field of its rows, stands for the key field of the entry
// it shows, completes typed text (editable boxes) and drops its list while typing. Its list is
// the query itself, so a catalogue of any size costs no widget item per row.
class CajaBusqueda : public QComboBox
{
    Q_OBJECT
public:
    enum Modo { Editable, SoloLista };

    CajaBusqueda(Modo modo, QWidget* parent = nullptr);
    // Entries a lookup's list shows at a time.
    static constexpr int kFilasVisibles = 5;
    void setOrigen(db::Query* query, const QString& campoClave, const QString& campoLista);

    // The key of the entry the box shows; null when its text matches no entry.
    QVariant clave() const;
    // Row of the query for the entry the box shows, or -1.
    int filaActual() const;
    void setTexto(const QString& texto);

signals:
    // An entry was picked from the list.
    void seleccion();
    // The user finished with the box: an entry picked, Enter, or the focus leaving it.
    void edicionTerminada();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    db::Query* m_query = nullptr;
    ModeloLista* m_modelo = nullptr;
    QString m_clave;
    QString m_lista;
    QString m_textoAntes;
    bool m_senalesAntes = false;
};
