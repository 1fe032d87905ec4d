#pragma once

#include "widgets/ventana.h"

#include <QPointer>

// Window under construction: opened from the menu, it shows only its caption for now.
class Tf_rlst : public Ventana
{
    Q_OBJECT
public:
    explicit Tf_rlst(QWidget* owner = nullptr);
};

extern QPointer<Tf_rlst> f_rlst;
