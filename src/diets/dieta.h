#pragma once

#include "widgets/caja_numero.h"
#include "widgets/ventana.h"

#include <QPointer>

// Window under construction: opened from the menu, it shows only its caption for now.
class Tf_diet : public Ventana
{
    Q_OBJECT
public:
    explicit Tf_diet(QWidget* owner = nullptr);
    CajaNumero* id;
};

extern QPointer<Tf_diet> f_diet;
