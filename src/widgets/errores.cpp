#include "widgets/errores.h"

#include "database/conexion.h"
#include "widgets/dialogos.h"

#include <QCoreApplication>
#include <exception>

namespace ui
{

void reportarError(QWidget* parent, const QString& mensaje, const QString& detalle)
{
    if (ui::dialogos().reporteError(parent, mensaje, detalle)) {
        // The user chose to end the program now; every saved statement is already on disk.
        std::exit(EXIT_FAILURE);
    }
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
