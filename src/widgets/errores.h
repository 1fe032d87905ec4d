#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace ui
{

// The general error report: shows an error that no handler caught and lets the user go on or end
// the program. The only place where such errors end up. A database error shows its Spanish text,
// with SQLite's original text as the detail. Ending asks first when a window holds unsaved
// changes, and then leaves the event loops with a failure status.
void reportarError(QWidget* parent, const QString& mensaje, const QString& detalle = {});
// True once the user chose to end the program from the error report, also before any event
// loop ran; until the program starts again (reiniciarTerminacion).
bool terminacionPedida();
void reiniciarTerminacion();

// Runs a handler; an error it throws goes to the general error report instead of further up.
void protegido(QWidget* parent, const std::function<void()>& handler);

// Connects a signal to a handler method taking no arguments, through the error report.
template <class Emisor, class Senal, class Ventana>
void conectar(Emisor* emisor, Senal senal, Ventana* ventana, void (Ventana::*handler)())
{
    QObject::connect(emisor, senal, ventana,
                     [ventana, handler] { protegido(ventana, [&] { (ventana->*handler)(); }); });
}

} // namespace ui
