#pragma once

#include "reports/almacen_impresion.h"
#include "widgets/ventana.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// "Datos del profesional": who signs every printed sheet (name, registration number, practice)
// and how the sheets print (the paper, and the week as the patient takes it home). Opened from
// the system tools; "Aceptar" keeps the choices in the database, "Cancelar" leaves them as they
// were.
class Tf_profesional : public Ventana
{
    Q_OBJECT
public:
    explicit Tf_profesional(QWidget* owner = nullptr);

    QLineEdit* nombre;
    QLineEdit* matricula;
    QLineEdit* consultorio;
    QComboBox* papel;
    QCheckBox* sinKcal;
    QCheckBox* porComida;
    QPushButton* b_ok;
    QPushButton* b_cancelar;

    // The choices as the window shows them.
    impresion::Opciones opciones() const;
    bool hayCambios() const override { return opciones() != m_guardadas; }

    void b_okClick();

private:
    void mostrar(const impresion::Opciones& o);

    impresion::Opciones m_guardadas;
};
