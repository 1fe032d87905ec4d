#pragma once

#include "recipes/almacen_recetas.h"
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

    QLabel* nrec;
    QPlainTextEdit* tpasos;
    QLabel* nrec1;
    EtiquetaValor* cc;
    QPushButton* b_save;
    QPushButton* b_back;

    void tpasosChange();
    void b_saveClick();
    void b_backClick();

    // The text differs from the one the window opened with and was neither stored nor handed
    // back.
    bool hayCambios() const override;

protected:
    void FormActivate() override;

private:
    Tf_rec& receta() const;
    void limitarTexto();
    void contar();
    void cerrarSinCambios();

    AlmacenRecetas m_almacen;
    // The text the window opened with; nothing until it is first shown.
    std::optional<QString> m_textoInicial;
};
