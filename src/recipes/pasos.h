#pragma once

#include "database/query.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/ventana.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <optional>

// The step-by-step text of a recipe: one text of at most 2000 characters per recipe. The window
// edits the text of the recipe open in the recipe editor (f_rec) and either stores it
// ("Guardar") or only hands it back to the editor for printing ("Volver").
class Tf_rec;

// The step-by-step text of the recipe open in the editor that opens this window.
class Tf_pasos : public Ventana
{
    Q_OBJECT
public:
    explicit Tf_pasos(QWidget* owner = nullptr);

    static constexpr int kMaxCaracteres = 2000;

    db::Query* qexe;
    QLabel* nrec;
    QPlainTextEdit* tpasos;
    QLabel* nrec1;
    EtiquetaValor* cc;
    QPushButton* b_save;
    QPushButton* b_back;

    void tpasosChange();
    void b_saveClick();
    void b_backClick();

protected:
    void FormActivate() override;

private:
    Tf_rec& receta() const;
    void limitarTexto();
    void contar();
};

// Statements on rec_pasos shared by the step window and the recipe editor's first save.
namespace instrucciones
{
// The recipe's stored text, or nothing when it has none.
std::optional<QString> leer(db::Query& qexe, qint32 idRec);
// Replaces the recipe's text. The caller holds the transaction that makes both statements one.
void grabar(db::Query& qexe, qint32 idRec, const QString& texto);
} // namespace instrucciones
