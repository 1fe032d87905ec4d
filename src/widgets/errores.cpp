#include "widgets/errores.h"

#include "database/conexion.h"
#include "widgets/dialogos.h"
#include "widgets/ventana.h"

#include <QApplication>
#include <QSet>
#include <exception>

namespace ui
{

namespace
{

bool g_terminacionPedida = false;

// The windows holding unsaved changes, each once: an open window is a top-level window of its
// own and also a child of the window that opened it.
QSet<Ventana*> ventanasConCambios()
{
    QSet<Ventana*> ventanas;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        for (Ventana* v : Ventana::conCambios(w))
            ventanas.insert(v);
    }
    return ventanas;
}

} // namespace

void reportarError(QWidget* parent, const QString& mensaje, const QString& detalle)
{
    if (!ui::dialogos().reporteError(parent, mensaje, detalle))
        return;
    // Ending loses what the open windows hold unsaved: as closing the program, it asks first.
    if (!ventanasConCambios().isEmpty() && !Ventana::descartarCambios(parent))
        return;
    // Every event loop, the open windows' too, returns; the program then ends as when its main
    // window closes, which closes the database cleanly and frees the folder's lock.
    g_terminacionPedida = true;
    QCoreApplication::exit(EXIT_FAILURE);
}

bool terminacionPedida()
{
    return g_terminacionPedida;
}

void reiniciarTerminacion()
{
    g_terminacionPedida = false;
}

void protegido(QWidget* parent, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const db::Error& e) {
        reportarError(parent, QString::fromUtf8(e.what()), e.detalle());
    } catch (const std::exception& e) {
        reportarError(parent, QString::fromUtf8(e.what()));
    } catch (...) {
        reportarError(parent, QStringLiteral("Error desconocido"));
    }
}

} // namespace ui
