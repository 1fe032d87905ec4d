#pragma once

#include "patients/almacen_pacientes.h"
#include "widgets/caja_numero.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/ventana.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <array>

// A patient's own daily targets: each nutrient with the value the record gives and how it came
// about, and the value and kind the patient is judged by. A value or kind the dietitian changes
// is marked as set by hand and kept when the record changes; unmarking it follows the record
// again. The kJ follow the kcal: energy is one target.
class Tf_pobj : public Ventana
{
    Q_OBJECT
public:
    explicit Tf_pobj(QWidget* owner = nullptr);

    // The targets of a saved patient, shown until the window closes.
    void cargar(qint32 idPaciente, const QString& nombre);

    EtiquetaValor* paciente;
    QLabel* avisos;
    std::array<EtiquetaValor*, kNutrientes> derivados{};
    std::array<CajaNumero*, kNutrientes> valores{};
    std::array<QComboBox*, kNutrientes> tipos{};
    std::array<QCheckBox*, kNutrientes> propios{};
    QLabel* fuente;
    QLabel* bandas;
    QPushButton* b_save;
    QPushButton* b_close;

    // The boxes of a nutrient.
    CajaNumero* caja(Nutriente n) const { return valores[static_cast<int>(n)]; }
    QComboBox* tipo(Nutriente n) const { return tipos[static_cast<int>(n)]; }
    QCheckBox* propio(Nutriente n) const { return propios[static_cast<int>(n)]; }

    // The targets set by hand as the window holds them, in table order.
    QList<ObjetivoEditado> editados() const;
    bool hayCambios() const override;

    void b_saveClick();

signals:
    // The targets were written: whoever judges a week by them reads them again.
    void objetivosGuardados(qint32 idPaciente);

private:
    void construirFila(int i, class QGridLayout* rejilla, QWidget* padre);
    // The nutrient's value or kind was changed by the user: it becomes set by hand.
    void marcar(int i);
    // Unmarked, the nutrient shows again what the record gives.
    void propioClick(int i);
    void mostrarFila(int i, const ObjetivoPaciente& o);

    AlmacenPacientes m_almacen;
    qint32 m_id = 0;
    // What the record gives, without any hand-set target.
    ObjetivosPaciente m_derivados;
    QList<ObjetivoEditado> m_cargados;
    bool m_mostrando = false;
};
