#include "foods/alimento.h"

QPointer<Tf_alim> f_alim;

Tf_alim::Tf_alim(QWidget* owner) : Ventana(owner)
{
    setWindowTitle(QStringLiteral("Datos del Alimento y Tabla Nutricional"));
    ainfo = new QLabel(this);
}
