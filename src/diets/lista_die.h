#pragma once

#include "database/query.h"
#include "diets/almacen_dietas.h"
#include "reports/informe.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/rejilla.h"
#include "widgets/ventana.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

// The saved diets by name with their count: opens one in the planner or deletes it with its items.
class Tf_dlst : public Ventana
{
    Q_OBJECT
public:
    explicit Tf_dlst(QWidget* owner = nullptr);

    db::Query* qlista;
    QLabel* Label1;
    EtiquetaValor* dcan;
    Rejilla* lista;
    QPushButton* b_load;
    // A new diet that starts from the chosen one's week: a saved week as a template.
    QPushButton* b_desde;
    QPushButton* b_imp;
    QPushButton* b_expdf;
    QPushButton* b_compras;
    QPushButton* b_del;

    // Reloads the list and its count; the planner runs it after saving a diet.
    void refrescarLista();

    void b_loadClick();
    void b_desdeClick();
    void b_delClick();
    void b_impClick();
    void b_expdfClick();
    void b_comprasClick();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    // The week sheet of the diet the list points at; none for an empty list.
    std::optional<informes::Informe> hojaElegida() const;

    AlmacenDietas m_almacen;
};
