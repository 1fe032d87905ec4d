#include "foods/lista_alim.h"

QPointer<Tf_lst> f_lst;

Tf_lst::Tf_lst(QWidget* owner) : Ventana(owner)
{
    setWindowTitle(QStringLiteral("Lista de Alimentos"));
}
