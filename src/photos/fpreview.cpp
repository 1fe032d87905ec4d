#include "photos/fpreview.h"

QPointer<Tf_vpre> f_vpre;

Tf_vpre::Tf_vpre(QWidget* owner) : Ventana(owner)
{
    setWindowTitle(QStringLiteral("Visualizador de Foto Real"));
}
