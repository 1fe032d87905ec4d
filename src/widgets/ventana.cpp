#include "widgets/ventana.h"

#include "widgets/dialogos.h"
#include "widgets/errores.h"

#include <QCloseEvent>

Ventana::Ventana(QWidget* owner) : QDialog(owner)
{
    // Windows stay with their owner after closing, as the owner may still read them.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void Ventana::activar()
{
    m_cerrado = false;
    ui::protegido(this, [this] { FormActivate(); });
}

void Ventana::cerrando()
{
    if (m_cerrado)
        return;
    m_cerrado = true;
    ui::protegido(this, [this] { FormClose(); });
}

void Ventana::done(int r)
{
    cerrando();
    QDialog::done(r);
}

void Ventana::closeEvent(QCloseEvent* e)
{
    cerrando();
    QDialog::closeEvent(e);
}

namespace
{
// Whatever must run when a window becomes active again after a child closed.
void reactivar(QWidget* w)
{
    if (!w)
        return;
    if (auto* v = qobject_cast<Ventana*>(w)) {
        v->activar();
        return;
    }
    QMetaObject::invokeMethod(w, "activar", Qt::DirectConnection);
}
} // namespace

void mostrarModal(QDialog* ventana)
{
    ui::dialogos().mostrarModal(ventana);
    reactivar(ventana->parentWidget());
}
