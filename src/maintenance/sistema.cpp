#include "maintenance/sistema.h"

QPointer<Tf_sis> f_sis;

Tf_sis::Tf_sis(QWidget* owner) : Ventana(owner)
{
    setWindowTitle(QStringLiteral("Ajustes y Herramientas del Sistema"));
}
