#pragma once

#include "database/query.h"
#include "maintenance/copia_seguridad.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/ventana.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

// Tools on the database as a whole: foods with a zero reference quantity, emptying the recipe
// and diet tables, backup into db/ and restore from such a backup.
class Tf_sis : public Ventana
{
    Q_OBJECT
public:
    explicit Tf_sis(QWidget* owner = nullptr);

    db::Query* qlista;
    db::Query* qexe;
    // Second connection, on the live database file, for backup and restore.
    copia::ConexionDirecta sqll3;

    QPushButton* b_cc;
    QLabel* Label1;
    EtiquetaValor* ccc;
    EtiquetaValor* ckok;

    QPushButton* b_vt;
    QLabel* Label2;
    QCheckBox* ck_ali;
    QCheckBox* ck_rec;
    QCheckBox* ck_die;
    EtiquetaValor* vtok;

    QPushButton* b_bk;
    QLabel* Label3;
    EtiquetaValor* bkok;

    QPushButton* b_re;
    QLabel* Label4;
    EtiquetaValor* reok;

    void b_ccClick();
    void b_vtClick();
    void b_bkClick();
    void b_reClick();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    bool abrirSegundaConexion();
    void ejecutar(const QString& sql);
    void vaciarRecetas();
    void vaciarDietas();
    copia::Resultado respaldarConProgreso(const QString& destino);
};
