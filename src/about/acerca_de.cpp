#include "about/acerca_de.h"

QPointer<Tf_about> f_about;

Tf_about::Tf_about(QWidget* owner) : Ventana(owner)
{
    setWindowTitle(QStringLiteral("Acerca de"));
}
