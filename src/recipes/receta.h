#pragma once

#include "widgets/ventana.h"

#include <QPointer>

// Window under construction: opened from the menu, it shows only its caption for now.
class Tf_rec : public Ventana
{
    Q_OBJECT
public:
    explicit Tf_rec(QWidget* owner = nullptr);
};

extern QPointer<Tf_rec> f_rec;
