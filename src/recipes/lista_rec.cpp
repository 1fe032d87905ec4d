#include "recipes/lista_rec.h"

QPointer<Tf_rlst> f_rlst;

Tf_rlst::Tf_rlst(QWidget* owner) : Ventana(owner)
{
    setWindowTitle(QStringLiteral("Receta"));
}
