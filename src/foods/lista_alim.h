#pragma once

#include "database/query.h"
#include "foods/almacen_alimentos.h"
#include "widgets/caja_busqueda.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/rejilla.h"
#include "widgets/ventana.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

class Tf_alim;

// The food list: every food with its brand and the count shown, narrowed by a piece of the name
// or by a brand, or ordered by a nutrient. A double click opens the food in the editor.
class Tf_lst : public Ventana
{
    Q_OBJECT
public:
    explicit Tf_lst(QWidget* owner = nullptr);

    db::Query* qlista;
    db::Query* qmarcas;

    QLineEdit* xnom;
    CajaBusqueda* lst_marcas;
    QComboBox* lst_valor;
    QLabel* Label1;
    EtiquetaValor* acan;
    EtiquetaValor* vinfo;
    Rejilla* lista;
    QLabel* Label2;
    QPushButton* b_new;
    QPushButton* b_del;
    QPushButton* b_imp;
    QPushButton* b_exportar;

    // All foods by name; "Eliminar" enabled only when there are some.
    void recargarLista();
    // Shows a food just saved: the filter emptied, the whole list reloaded and, when asked, the
    // food selected.
    void mostrarAlimento(qint32 idAl, bool seleccionar);

    void xnomChange();
    void lst_marcasSelect();
    void lst_valorSelect();
    void listaDblClick();
    void b_newClick();
    void b_delClick();
    void b_impClick();
    // The foods as the list shows them, to a spreadsheet.
    void b_exportarClick();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    void crearControles();
    void actualizarCuenta();

    AlmacenAlimentos m_almacen;
};
