#include "diets/lista_die.h"

QPointer<Tf_dlst> f_dlst;

Tf_dlst::Tf_dlst(QWidget* owner) : Ventana(owner)
{
    setWindowTitle(QStringLiteral("Dietas"));
}
