/*
 * Supplies the values and title of a recipe sheet and takes a report from its template to the
 * screen. preparar() only lays out the pages and lets exceptions reach its caller, while
 * imprimir() also shows progress, turns an Error into a message and opens the preview.
 */
#include "reports/informe.h"

#include "base/texto.h"
#include "database/query.h"
#include "reports/maquetador.h"
#include "reports/plantilla.h"
#include "reports/vista_previa.h"
#include "widgets/dialogos.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <memory>

namespace informes
{

namespace
{

// Lists with this many rows show a progress window while they are prepared.
constexpr int kFilasLargas = 500;

} // namespace

QString textoRinde(int rinde)
{
    return rinde == 1 ? QStringLiteral("Rinde 1 porción")
                      : QStringLiteral("Rinde %1 porciones").arg(rinde);
}

Variables variablesReceta(int id, const QString& nombre, double totalCalorias, const QString& pasos,
                          int rinde, const QString& nota)
{
    const QString nombreImpreso = texto::mayusculas(nombre);
    const QString notaImpresa =
        nota.trimmed().isEmpty() ? QString() : QStringLiteral("Nota: ") + nota.trimmed();
    // Captures by copy because the returned function outlives this call's arguments. A name not
    // listed gets an invalid QVariant.
    return [=](const QString& variable) -> QVariant {
        if (variable == QLatin1String("RIN"))
            return rinde;
        if (variable == QLatin1String("RINDE"))
            return textoRinde(rinde);
        if (variable == QLatin1String("NOTA"))
            return notaImpresa;
        if (variable == QLatin1String("ID"))
            return id;
        if (variable == QLatin1String("RN"))
            return nombreImpreso;
        if (variable == QLatin1String("TC"))
            return totalCalorias;
        if (variable == QLatin1String("PAS"))
            return pasos;
        return {};
    };
}

QString tituloReceta(int id, const QString& nombre)
{
    const QString titulo = QStringLiteral("Receta %1").arg(id);
    // Simplified so the title stays on one line; a blank name leaves just "Receta 121", without
    // the dash.
    const QString impreso = texto::mayusculas(nombre).simplified();
    return impreso.isEmpty() ? titulo : titulo + QStringLiteral(" - ") + impreso;
}

Informe preparar(const QString& plantilla, const db::Query& datos, const Variables& variables,
                 const Progreso& progreso)
{
    // Must come before the layout, which measures texts in these fonts.
    registrarFuentes();
    return Maquetador(cargarPlantilla(plantilla), datos, variables).maquetar(progreso);
}

void imprimir(QWidget* parent, const QString& plantilla, const QString& titulo,
              const db::Query& datos, const Variables& variables)
{
    Informe informe;
    try {
        const Plantilla p = cargarPlantilla(plantilla);
        if (p.sinFilasNoImprime && datos.isEmpty())
            return;
        // Stays empty below kFilasLargas rows, so a list of 499 is laid out with no window and no
        // way to cancel.
        Progreso progreso;
        std::unique_ptr<QProgressDialog> avance;
        if (datos.recordCount() >= kFilasLargas) {
            avance = std::make_unique<QProgressDialog>(QStringLiteral("Preparando el informe..."),
                                                       QStringLiteral("Cancelar"), 0,
                                                       datos.recordCount(), parent);
            avance->setWindowModality(Qt::WindowModal);
            avance->setMinimumDuration(300);
            // Holds the window by reference, which is sound because the layout that calls it runs
            // inside this same block.
            progreso = [&avance](int hecho, int total) {
                avance->setMaximum(total);
                avance->setValue(hecho);
                // The layout keeps this thread busy, so without this a click on Cancelar would not
                // be seen.
                QCoreApplication::processEvents();
                return !avance->wasCanceled();
            };
        }
        informe = Maquetador(p, datos, variables).maquetar(progreso);
        informe.titulo = titulo;
    } catch (const Error& e) {
        // Leaving the try block has already destroyed the progress window, so the message does not
        // appear behind it.
        ui::error(parent, e.mensaje());
        return;
    } catch (const Cancelado&) {
        // The user asked to stop, so there is nothing to tell.
        return;
    }
    auto* vista = new Tf_preview(std::move(informe), parent);
    f_preview = vista;
    mostrarModal(vista);
    // The prepared pages live until the preview is closed.
    vista->deleteLater();
}

} // namespace informes
