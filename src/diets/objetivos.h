#pragma once

#include "diets/almacen_dietas.h"
#include "widgets/caja_numero.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/ventana.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <optional>

// The daily targets a diet is checked against. Opened for no diet it edits the defaults every
// diet follows; opened for a saved diet it edits that diet's own targets (a patient's), or lets
// it follow the defaults again; opened for a new diet it chooses the targets the diet will be
// saved with. The reference intakes, and where they come from, are one button away. The kJ
// follow the kcal: energy is one target.
class Tf_obj : public Ventana
{
    Q_OBJECT
public:
    explicit Tf_obj(QWidget* owner = nullptr);

    // The targets of a saved diet, or with 0 the defaults; shown until the window closes.
    void cargar(qint32 idDieta, const QString& nombreDieta = QString());
    // The targets of a new diet: its own when it was given some, else the defaults.
    void cargarNueva(const std::optional<Objetivos>& propiosDeLaDieta,
                     const QString& nombreDieta = QString());
    // For a new diet, what was chosen: its own targets, or none to follow the defaults.
    std::optional<Objetivos> elegidos() const { return m_elegidos; }

    static const QString kTextoBandas;

    EtiquetaValor* dieta;
    QCheckBox* propios;
    std::array<CajaNumero*, kNutrientes> valores{};
    // The share of the day's energy each meal should bring, Desayuno first: one for every diet,
    // edited with the general targets.
    std::array<CajaNumero*, 5> reparto{};
    QLabel* fuente;
    QLabel* bandas;
    QPushButton* b_ref;
    QPushButton* b_save;
    QPushButton* b_close;

    // The value shown for a nutrient.
    CajaNumero* caja(Nutriente n) const { return valores[static_cast<int>(n)]; }
    bool hayCambios() const override;

    void b_refClick();
    void b_saveClick();
    void propiosClick();

signals:
    // The targets were written: whoever shows percentages reads them again.
    void objetivosGuardados();
    // A new diet's targets were chosen (elegidos()): they are saved with the diet.
    void objetivosElegidos();

private:
    Objetivos mostrados() const;
    RepartoComidas repartoMostrado() const;
    bool editaGenerales() const { return m_idDieta == 0 && !m_nueva; }
    void mostrar(const Objetivos& o);
    void habilitar();
    void mostrarCargados();

    AlmacenDietas m_almacen;
    qint32 m_idDieta = 0;
    Objetivos m_cargados{};
    RepartoComidas m_repartoCargado{};
    bool m_propiosCargados = false;
    bool m_nueva = false;
    std::optional<Objetivos> m_elegidos;
};
