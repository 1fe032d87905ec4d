#include "reports/informe.h"

#include "database/query.h"
#include "reports/maquetador.h"
#include "reports/plantilla.h"
#include "reports/vista_previa.h"
#include "widgets/dialogos.h"
#include "widgets/texto.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QProgressDialog>
#include <memory>

namespace informes
{

namespace
{

struct Equivalencia {
    QString familia;
    QStringList archivos;   // free fonts with the same name and metrics, when installed
    QStringList sustitutos; // installed families with close metrics
};

// Debian's fonts-wine carries a Tahoma with Tahoma's metrics outside the system font folders;
// Liberation Sans and Serif share the metrics of Arial and Times New Roman.
const QList<Equivalencia>& equivalencias()
{
    static const QString wine = QStringLiteral("/usr/share/wine/fonts/");
    static const QList<Equivalencia> tabla = {
        {QStringLiteral("Tahoma"),
         {wine + QStringLiteral("tahoma.ttf"), wine + QStringLiteral("tahomabd.ttf")},
         {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}},
        {QStringLiteral("Arial"), {}, {QStringLiteral("Liberation Sans")}},
        {QStringLiteral("Times New Roman"), {}, {QStringLiteral("Liberation Serif")}},
        {QStringLiteral("Segoe UI Semibold"),
         {},
         {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}},
    };
    return tabla;
}

// Lists with this many rows show a progress window while they are prepared.
constexpr int kFilasLargas = 500;

} // namespace

void prepararFuentes()
{
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    for (const Equivalencia& e : equivalencias()) {
        if (QFontDatabase::hasFamily(e.familia))
            continue;
        for (const QString& archivo : e.archivos)
            if (QFile::exists(archivo))
                QFontDatabase::addApplicationFont(archivo);
        if (!QFontDatabase::hasFamily(e.familia))
            QFont::insertSubstitutions(e.familia, e.sustitutos);
    }
}

Variables variablesReceta(int id, const QString& nombre, double totalCalorias, const QString& pasos)
{
    const QString nombreImpreso = texto::mayusculas(nombre);
    return [=](const QString& variable) -> QVariant {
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

Informe preparar(const QString& plantilla, const db::Query& datos, const Variables& variables,
                 const Progreso& progreso)
{
    prepararFuentes();
    return Maquetador(cargarPlantilla(plantilla), datos, variables).maquetar(progreso);
}

void imprimir(QWidget* parent, const QString& plantilla, const db::Query& datos,
              const Variables& variables)
{
    prepararFuentes();
    Informe informe;
    try {
        const Plantilla p = cargarPlantilla(plantilla);
        if (p.sinFilasNoImprime && datos.isEmpty())
            return;
        Progreso progreso;
        std::unique_ptr<QProgressDialog> avance;
        if (datos.recordCount() >= kFilasLargas) {
            avance = std::make_unique<QProgressDialog>(QStringLiteral("Preparando el informe..."),
                                                       QStringLiteral("Cancelar"), 0,
                                                       datos.recordCount(), parent);
            avance->setWindowModality(Qt::WindowModal);
            avance->setMinimumDuration(300);
            progreso = [&avance](int hecho, int total) {
                avance->setMaximum(total);
                avance->setValue(hecho);
                QCoreApplication::processEvents();
                return !avance->wasCanceled();
            };
        }
        informe = Maquetador(p, datos, variables).maquetar(progreso);
    } catch (const Error& e) {
        ui::error(parent, e.mensaje());
        return;
    } catch (const Cancelado&) {
        return;
    }
    auto* vista = new Tf_preview(std::move(informe), parent);
    f_preview = vista;
    mostrarModal(vista);
    // The prepared pages live until the preview is closed.
    vista->deleteLater();
}

} // namespace informes
