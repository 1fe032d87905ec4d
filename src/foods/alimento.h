#pragma once

#include "widgets/ventana.h"
#include <QLabel>

#include <QPointer>

// Window under construction: opened from the menu, it shows only its caption for now.
class Tf_alim : public Ventana
{
    Q_OBJECT
public:
    explicit Tf_alim(QWidget* owner = nullptr);
    QLabel* ainfo;
    // Reloads the brand lookup after a brand was added in the brands window.
    void recargarMarcas() {}
};

extern QPointer<Tf_alim> f_alim;
