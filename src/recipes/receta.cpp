#include "recipes/receta.h"

QPointer<Tf_rec> f_rec;

Tf_rec::Tf_rec(QWidget* owner) : Ventana(owner)
{
    setWindowTitle(QStringLiteral("ORBEL - Receta"));
}
