#pragma once

#include "database/query.h"
#include "patients/almacen_pacientes.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/rejilla.h"
#include "widgets/ventana.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The patients by name with their count, narrowed by the words typed (each word anywhere in the
// name, accents and case aside). Opens a record in the record window, starts a new one, or
// deletes one after saying what becomes of its diets.
class Tf_plst : public Ventana
{
    Q_OBJECT
public:
    explicit Tf_plst(QWidget* owner = nullptr);

    db::Query* qlista;
    QLineEdit* xnom;
    QLabel* Label1;
    EtiquetaValor* pcan;
    Rejilla* lista;
    QPushButton* b_new;
    QPushButton* b_open;
    QPushButton* b_del;

    // Reads the list again under the filter typed, keeping the patient `idElegido` selected
    // when it is still listed (0: the first).
    void recargar(qint32 idElegido = 0);
    // The patient the list points at; 0 when it is empty.
    qint32 elegido() const;

    void xnomChange();
    void b_newClick();
    void b_openClick();
    void b_delClick();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    void abrirFicha(qint32 id);

    AlmacenPacientes m_almacen;
};
