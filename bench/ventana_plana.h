#pragma once

// The yardstick's side of opening a window: what a built window shows, made again by the
// shortest path Qt offers. Each control the window shows becomes the plain Qt control of its kind
// (line edit, combo box, label, button, tab bar, table, frame), placed where the window's layout
// put it, with the same text, items, font, palette and picture; no layout, no model over a query,
// no handler. Tables get their cells' texts as items, except those over a query, which the
// benchmark fills from its own statements (only the rows in view, as a view asks for them).

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <functional>
#include <memory>
#include <vector>

namespace bench
{

class VentanaPlana
{
public:
    // Fills a table that shows the rows of a query: its row count, and the items of the rows in
    // view (`enVista` of them from the top), read by the benchmark's own statements.
    using Llenar = std::function<void(QTableWidget& tabla, int enVista)>;
    // Gives the picture a label of that size shows, made as the benchmark's yardstick makes it.
    using Imagen = std::function<QPixmap(QSize)>;

    // Takes down what `modelo` shows, once it is built, shown and filled.
    explicit VentanaPlana(const QWidget& modelo, Llenar llenar = {}, Imagen imagen = {})
        : m_titulo(modelo.windowTitle()), m_tam(modelo.size()), m_llenar(std::move(llenar)),
          m_imagen(std::move(imagen))
    {
        tomar(modelo, -1, modelo);
    }

    // Builds the window, shows it, paints it when asked (as the event loop would) and deletes it.
    void abrir(bool pintar) const
    {
        auto ventana = std::make_unique<QDialog>();
        ventana->setWindowTitle(m_titulo);
        ventana->resize(m_tam);
        std::vector<QWidget*> hechos;
        hechos.reserve(m_controles.size());
        for (const Control& c : m_controles)
            hechos.push_back(hacer(c, c.padre < 0 ? ventana.get() : hechos[c.padre]));
        ventana->show();
        if (pintar)
            QApplication::processEvents();
        ventana->close();
    }

    int controles() const { return int(m_controles.size()); }

private:
    enum class Clase { Marco, Caja, Lista, Rotulo, Boton, Pestanas, Tabla };
    struct Control {
        int padre = -1;
        Clase clase = Clase::Marco;
        QRect lugar;
        QString texto;
        QStringList elementos; // combo items, tabs, or table cells row after row
        QStringList titulos;   // table column titles
        int actual = -1;
        int filas = 0, columnas = 0, enVista = 0;
        bool editable = false, soloLectura = false, habilitado = true, ajuste = false;
        bool porConsulta = false, conImagen = false, titulosH = true, titulosV = true;
        Qt::Alignment alineacion;
        QFrame::Shape forma = QFrame::NoFrame;
        QFont fuente;
        QPalette paleta;
        bool fuentePropia = false, paletaPropia = false, fondo = false;
        QPixmap imagen;
        QIcon icono;
        std::vector<int> anchos;
    };

    // Records the control and, for a container, the controls inside it that are shown.
    void tomar(const QWidget& w, int padre, const QWidget& raiz)
    {
        int yo = padre;
        if (&w != &raiz) {
            Control c;
            c.padre = padre;
            c.lugar = w.geometry();
            c.habilitado = w.isEnabled();
            c.fuentePropia = w.testAttribute(Qt::WA_SetFont);
            c.paletaPropia = w.testAttribute(Qt::WA_SetPalette);
            c.fuente = w.font();
            c.paleta = w.palette();
            c.fondo = w.autoFillBackground();
            const bool hoja = describir(w, c);
            m_controles.push_back(std::move(c));
            yo = int(m_controles.size()) - 1;
            if (hoja)
                return;
        }
        for (QObject* o : w.children()) {
            auto* hijo = qobject_cast<QWidget*>(o);
            if (hijo && !hijo->isWindow() && hijo->isVisibleTo(&raiz))
                tomar(*hijo, yo, raiz);
        }
    }

    // The kind of control and what it shows; true when nothing inside it is a control of its own.
    static bool describir(const QWidget& w, Control& c)
    {
        if (const auto* t = qobject_cast<const QAbstractItemView*>(&w)) {
            c.clase = Clase::Tabla;
            const QAbstractItemModel* m = t->model();
            c.filas = m ? m->rowCount() : 0;
            c.columnas = m ? m->columnCount() : 0;
            c.porConsulta = !qobject_cast<const QTableWidget*>(&w);
            const auto* tv = qobject_cast<const QTableView*>(&w);
            c.titulosH = !tv || !tv->horizontalHeader()->isHidden();
            c.titulosV = !tv || !tv->verticalHeader()->isHidden();
            for (int col = 0; col < c.columnas; ++col) {
                c.titulos << m->headerData(col, Qt::Horizontal).toString();
                c.anchos.push_back(tv ? tv->columnWidth(col) : 0);
            }
            const int arriba = t->indexAt(QPoint(0, 0)).row();
            const int abajo = t->indexAt(QPoint(0, t->viewport()->height() - 1)).row();
            c.enVista = arriba < 0 ? 0 : (abajo < 0 ? c.filas : abajo + 1) - arriba;
            if (!c.porConsulta)
                for (int f = 0; f < c.filas; ++f)
                    for (int col = 0; col < c.columnas; ++col)
                        c.elementos << m->index(f, col).data().toString();
            return true;
        }
        if (const auto* b = qobject_cast<const QComboBox*>(&w)) {
            c.clase = Clase::Lista;
            c.editable = b->isEditable();
            c.texto = b->currentText();
            // Entries of a list that a query fills are not on screen until it drops.
            if (!b->isEditable())
                for (int i = 0; i < b->count(); ++i)
                    c.elementos << b->itemText(i);
            c.actual = b->currentIndex();
            return true;
        }
        if (const auto* e = qobject_cast<const QLineEdit*>(&w)) {
            c.clase = Clase::Caja;
            c.texto = e->text();
            c.soloLectura = e->isReadOnly();
            c.alineacion = e->alignment();
            return true;
        }
        if (const auto* r = qobject_cast<const QLabel*>(&w)) {
            c.clase = Clase::Rotulo;
            c.texto = r->text();
            c.ajuste = r->wordWrap();
            c.alineacion = r->alignment();
            c.forma = r->frameShape();
            c.conImagen = !r->pixmap().isNull();
            c.imagen = r->pixmap();
            return true;
        }
        if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) {
            c.clase = Clase::Boton;
            c.texto = b->text();
            c.icono = b->icon();
            return true;
        }
        if (const auto* p = qobject_cast<const QTabBar*>(&w)) {
            c.clase = Clase::Pestanas;
            for (int i = 0; i < p->count(); ++i)
                c.elementos << p->tabText(i);
            c.actual = p->currentIndex();
            return true;
        }
        if (const auto* f = qobject_cast<const QFrame*>(&w))
            c.forma = f->frameShape();
        c.clase = Clase::Marco;
        return false;
    }

    QWidget* hacer(const Control& c, QWidget* padre) const
    {
        QWidget* w = nullptr;
        switch (c.clase) {
        case Clase::Marco: {
            auto* f = new QFrame(padre);
            f->setFrameShape(c.forma);
            w = f;
            break;
        }
        case Clase::Caja: {
            auto* e = new QLineEdit(c.texto, padre);
            e->setReadOnly(c.soloLectura);
            e->setAlignment(c.alineacion);
            w = e;
            break;
        }
        case Clase::Lista: {
            auto* b = new QComboBox(padre);
            b->setEditable(c.editable);
            b->addItems(c.elementos);
            b->setCurrentIndex(c.actual);
            if (c.editable)
                b->setEditText(c.texto);
            w = b;
            break;
        }
        case Clase::Rotulo: {
            auto* r = new QLabel(c.texto, padre);
            r->setWordWrap(c.ajuste);
            r->setAlignment(c.alineacion);
            r->setFrameShape(c.forma);
            if (c.conImagen)
                r->setPixmap(m_imagen ? m_imagen(c.lugar.size()) : c.imagen);
            w = r;
            break;
        }
        case Clase::Boton: {
            auto* b = new QPushButton(c.icono, c.texto, padre);
            w = b;
            break;
        }
        case Clase::Pestanas: {
            auto* p = new QTabBar(padre);
            for (const QString& t : c.elementos)
                p->addTab(t);
            p->setCurrentIndex(c.actual);
            w = p;
            break;
        }
        case Clase::Tabla: {
            auto* t = new QTableWidget(padre);
            t->setColumnCount(c.columnas);
            t->setHorizontalHeaderLabels(c.titulos);
            t->horizontalHeader()->setVisible(c.titulosH);
            t->verticalHeader()->setVisible(c.titulosV);
            for (int col = 0; col < c.columnas; ++col)
                if (c.anchos[col] > 0)
                    t->setColumnWidth(col, c.anchos[col]);
            if (c.porConsulta && m_llenar) {
                m_llenar(*t, c.enVista);
            } else {
                t->setRowCount(c.filas);
                for (int i = 0; i < c.elementos.size(); ++i)
                    if (!c.elementos[i].isEmpty())
                        t->setItem(i / c.columnas, i % c.columnas,
                                   new QTableWidgetItem(c.elementos[i]));
            }
            w = t;
            break;
        }
        }
        w->setGeometry(c.lugar);
        w->setEnabled(c.habilitado);
        if (c.fuentePropia)
            w->setFont(c.fuente);
        if (c.paletaPropia)
            w->setPalette(c.paleta);
        w->setAutoFillBackground(c.fondo);
        return w;
    }

    QString m_titulo;
    QSize m_tam;
    Llenar m_llenar;
    Imagen m_imagen;
    std::vector<Control> m_controles;
};

} // namespace bench
