#include "widgets/ventana.h"

#include "widgets/dialogos.h"
#include "widgets/errores.h"
#include "widgets/sesion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <malloc.h>

Ventana::Ventana(QWidget* owner) : QDialog(owner)
{
    // Windows stay with their owner after closing, as the owner may still read them.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

Ventana::~Ventana()
{
    // The window's own parts are gone by now, but hiding it (next, as a dialog) still takes the
    // focus from its controls, and their signals would run its handlers on what is left.
    blockSignals(true);
    for (QObject* parte : findChildren<QObject*>())
        parte->blockSignals(true);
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

void Ventana::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        ui::avisarVentanaAbierta(this);
}

void Ventana::closeEvent(QCloseEvent* e)
{
    // The close goes through reject(), which may keep the window open.
    QDialog::closeEvent(e);
    if (e->isAccepted())
        cerrando();
}

void Ventana::reject()
{
    if (hayCambios() && !descartarCambios(this))
        return;
    QDialog::reject();
}

QList<Ventana*> Ventana::conCambios(QWidget* raiz)
{
    QList<Ventana*> ventanas = raiz->findChildren<Ventana*>();
    if (auto* propia = qobject_cast<Ventana*>(raiz))
        ventanas.prepend(propia);
    QList<Ventana*> out;
    for (Ventana* v : ventanas) {
        if (v->isVisible() && v->hayCambios())
            out << v;
    }
    return out;
}

bool Ventana::descartarCambios(QWidget* parent)
{
    return ui::dialogos().confirmar(parent, ui::Icono::Aviso, QStringLiteral("ATENCION!!"),
                                    QStringLiteral("Hay cambios sin guardar.\r"
                                                   "¿Descartar los cambios?"));
}

namespace
{
// Whatever must run when a window becomes active again after a child closed.
void reactivar(QWidget* w)
{
    if (auto* a = dynamic_cast<Activable*>(w))
        a->activar();
}
} // namespace

void mostrarModal(QDialog* ventana)
{
    ui::dialogos().mostrarModal(ventana);
    reactivar(ventana->parentWidget());
    // Every opening makes a new window and nothing shows a closed one again: it goes, with the
    // rows it read, so opening and closing windows all day costs no memory. The allocator keeps
    // freed memory for itself unless told: a list of 100,000 foods would otherwise stay resident.
    QObject::connect(ventana, &QObject::destroyed, qApp,
                     [] { QTimer::singleShot(0, [] { malloc_trim(0); }); });
    ventana->deleteLater();
}
