#pragma once

#include "database/query.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QTableView>

// One column of a data grid: what it shows and how.
struct Columna {
    QString titulo;
    QString campo;
    int ancho = 0; // 0: the view's default
    Qt::Alignment alineacion = Qt::AlignLeft;
    QString formato; // display pattern; empty shows the stored value as it is
    QColor fondo = {};
    bool negrita = false;
    Qt::Alignment alineacionTitulo = Qt::AlignHCenter;
    double escala = 1; // a number is shown times this: grams stored, mg shown
    QString textoNulo; // what a NULL shows: a nutrient nobody measured reads "s/d"
};

// The rows of an opened query as a table. Rows are read from the query only when the view asks
// for them, so a long list costs one query and no widget per row.
class ModeloQuery : public QAbstractTableModel
{
    Q_OBJECT
public:
    ModeloQuery(db::Query* query, QVector<Columna> columnas, QObject* parent = nullptr);

    void setFilaAlterna(const QColor& c) { m_alterna = c; }
    // The text a cell shows: its value in the column's display format.
    QString texto(int fila, int columna) const;
    const QVector<Columna>& columnas() const { return m_columnas; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    void leerColumnas();

    QPointer<db::Query> m_query;
    QVector<Columna> m_columnas;
    QVector<int> m_indices; // query column of each grid column
    QColor m_alterna;
};

// A read-only grid over a query whose selected row is the query's current row, both ways.
class Rejilla : public QTableView
{
    Q_OBJECT
public:
    Rejilla(db::Query* query, QVector<Columna> columnas, QWidget* parent = nullptr);
    ModeloQuery* modelo() const { return m_modelo; }
    void setFilaAlterna(const QColor& c) { m_modelo->setFilaAlterna(c); }
    void setAltoFila(int alto);
    // The width the column's title needs in the grid's header.
    int anchoTitulo(int columna) const;

signals:
    void dobleClic();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void seguirQuery(int fila);

    db::Query* m_query;
    ModeloQuery* m_modelo;
    bool m_sincronizando = false;
};

// The display pattern of a column of names: in capitals, every letter, as names are stored; a
// file written before accented letters were capitalised still holds some small ones.
inline const QString kFormatoNombre = QStringLiteral("NOMBRE");
// The display pattern of a column of dates stored as text (yyyy-MM-dd...): shown dd/MM/yyyy, a
// text that is no date as it is.
inline const QString kFormatoFecha = QStringLiteral("FECHA");

// A cell's value as text in a display pattern; plain values keep their stored form.
QString textoCelda(const QVariant& v, const QString& formato);
