#include "recipes/pasos.h"

QPointer<Tf_pasos> f_pasos;

Tf_pasos::Tf_pasos(QWidget* owner) : Ventana(owner)
{
    setWindowTitle(QStringLiteral("Instrucciones : Paso a paso de Receta"));
}
