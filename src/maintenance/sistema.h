#pragma once

#include "maintenance/almacen_sistema.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/ventana.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

// Tools on the database as a whole: foods with a zero reference quantity, emptying the recipe
// and diet tables, backup into db/ and restore from such a backup; and the country the food
// names are shown as.
class Tf_sis : public Ventana
{
    Q_OBJECT
public:
    explicit Tf_sis(QWidget* owner = nullptr);

    // The tools' statements, and the second connection backup and restore work on.
    AlmacenSistema almacen;

    QPushButton* b_cc;
    QLabel* Label1;
    EtiquetaValor* ccc;
    EtiquetaValor* ckok;

    QPushButton* b_vt;
    QLabel* Label2;
    QCheckBox* ck_ali;
    QCheckBox* ck_rec;
    QCheckBox* ck_die;
    QCheckBox* ck_pac;
    EtiquetaValor* vtok;

    QPushButton* b_bk;
    QLabel* Label3;
    EtiquetaValor* bkok;

    QPushButton* b_re;
    QLabel* Label4;
    EtiquetaValor* reok;

    // Who signs the printed sheets, and how they print.
    QPushButton* b_pro;
    QLabel* Label5;

    void b_ccClick();
    void b_vtClick();
    void b_bkClick();
    void b_reClick();
    void b_proClick();

    // The country whose names of the foods the lists, lookups and reports show.
    QLabel* l_pais;
    QComboBox* cb_pais;
    void cb_paisSelect();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    void mostrarPais();
    bool confirmarVaciado(bool recetas, bool dietas);
    bool confirmarVaciadoPacientes(bool dietas);
    bool confirmarRestauracion(const QString& archivo, const AlmacenSistema::Cuentas& actuales);
    void informarRestauracionFallida(const copia::Resultado& r);
    // Opens the program's connection again on the restored file; asks to try again while it
    // fails, and says plainly what to do when the user stops trying.
    bool reconectar(const QString& copiaPrevia);
};
