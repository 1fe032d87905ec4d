#include "diets/dieta.h"

QPointer<Tf_diet> f_diet;

Tf_diet::Tf_diet(QWidget* owner) : Ventana(owner)
{
    setWindowTitle(QStringLiteral("Dieta"));
    id = CajaNumero::entero(this);
}
