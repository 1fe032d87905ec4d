/*
 * Keeps one pointer to the session in force, which it never deletes; connection and photo access
 * throw without one, while status texts and window notices are silently dropped.
 */
#include "widgets/sesion.h"

namespace ui
{

namespace
{
Sesion* g_sesion = nullptr;
}

Sesion& sesion()
{
    if (!g_sesion)
        throw db::Error("No hay conexión con la Base de Datos");
    return *g_sesion;
}

void instalarSesion(Sesion* s)
{
    g_sesion = s;
}

void retirarSesion(Sesion* s)
{
    // A session that was already replaced leaves its successor installed.
    if (g_sesion == s)
        g_sesion = nullptr;
}

db::Conexion& conex()
{
    return sesion().conexion();
}

void setEstado(const QString& texto)
{
    if (g_sesion)
        g_sesion->setEstado(texto);
}

void avisarVentanaAbierta(QDialog* ventana)
{
    if (g_sesion)
        g_sesion->ventanaAbierta(ventana);
}

FotoCompartida& foto()
{
    return sesion().foto();
}

} // namespace ui
