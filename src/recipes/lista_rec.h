#pragma once

#include "database/query.h"
#include "recipes/almacen_recetas.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/rejilla.h"
#include "widgets/ventana.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

class Tf_rec;

// The saved recipes with their total kilocalories: filtered by name, opened in the recipe
// editor (which this window loads and owns), started anew, and deleted with their ingredients
// and steps.
class Tf_rlst : public Ventana
{
    Q_OBJECT
public:
    explicit Tf_rlst(QWidget* owner = nullptr);

    db::Query* qlista;
    QLineEdit* xnom;
    QLabel* Label1;
    EtiquetaValor* rcan;
    Rejilla* lista;
    QPushButton* b_open;
    QPushButton* b_new;
    QPushButton* b_imp;
    QPushButton* b_del;
    QPushButton* b_exportar; // its menu holds the exports

    // What "Exportar…" writes: the list, the selected recipe or every recipe, in a spreadsheet
    // or a recipe file.
    enum class Exportacion {
        ListaEnPlanilla,
        RecetaEnPlanilla,
        RecetaEnMealMaster,
        RecetaEnJsonLd,
        TodasEnMealMaster,
        TodasEnJsonLd
    };
    void exportar(Exportacion que);

    void xnomChange();
    void listaDblClick();
    void b_openClick();
    void b_newClick();
    void b_impClick();
    void b_delClick();

    // Reloads the list and selects the recipe (after an editor saved it).
    void mostrarReceta(qint32 idRec);

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    void recargarLista();
    void contar();
    void abrirReceta();

    AlmacenRecetas m_almacen;
};
