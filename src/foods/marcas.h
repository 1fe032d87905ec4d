#pragma once

#include "database/query.h"
#include "foods/almacen_alimentos.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/rejilla.h"
#include "widgets/ventana.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

// Brands: lists them with their count, adds a brand whose name is not taken, renames the selected
// one. No brand is ever deleted.
class Tf_marc : public Ventana
{
    Q_OBJECT
public:
    explicit Tf_marc(QWidget* owner = nullptr);

    db::Query* qlista;
    QLabel* Label1;
    EtiquetaValor* cm;
    Rejilla* mlista;
    QLineEdit* mnom;
    QPushButton* b_new;
    QPushButton* b_mod;
    QPushButton* b_del;

    void b_newClick();
    void b_modClick();
    void b_delClick();

    // A name typed in the box and not yet added or given to a brand.
    bool hayCambios() const override;

signals:
    void marcaAgregada();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    void refrescarLista();

    AlmacenAlimentos m_almacen;
};
