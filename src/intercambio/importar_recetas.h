#pragma once

#include "intercambio/almacen_intercambio.h"
#include "widgets/caja_numero.h"
#include "widgets/ventana.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

// Recipes from a MealMaster or JSON-LD file: every ingredient line beside the catalogue food it
// was matched to and its amount in grams; the lines without a food are marked, for the user to
// pick one from the candidates or leave out. Nothing is stored before "Guardar recetas".
class Tf_imprec : public Ventana
{
    Q_OBJECT
public:
    explicit Tf_imprec(QWidget* owner = nullptr);

    // Asks for the file, reads it and shows the window; tells the user why when the file holds
    // no recipe, and shows nothing then.
    static void importar(QWidget* owner);
    // False, having told the user why, when the file cannot be read or holds no recipe.
    bool cargar(const QString& ruta);

    enum Columna { ColReceta, ColLinea, ColAlimento, ColGramos, ColEstado };
    QTableWidget* lineas;
    QLabel* resumen;
    QPushButton* b_guardar;
    QPushButton* b_cancelar;

    QComboBox* alimento(int fila) const;
    CajaNumero* gramos(int fila) const;

    void b_guardarClick();

signals:
    void recetasImportadas();

private:
    void mostrar();
    // The recipes as the boxes leave them: a food picked by hand, or an amount changed, is
    // counted in grams.
    QList<intercambio::RecetaLeida> elegidas() const;

    AlmacenIntercambio m_almacen;
    QList<intercambio::RecetaLeida> m_recetas;
};
