/*
 * Runs the export dialogs and hands the result to the csv writers. Both exports ask for a path
 * first and call the function that produces the data after the user has chosen one, so cancelling
 * costs no reads. They return true once the file is written; false means either a cancelled dialog
 * or a write error already shown to the user.
 */
#include "intercambio/exportar.h"

#include "widgets/dialogos.h"

#include <QDir>
#include <QStandardPaths>

namespace intercambio
{

QString nombreDeArchivo(const QString& titulo, const QString& extension)
{
    QString nombre;
    for (QChar c : titulo) {
        if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-'))
            nombre += c;
    }
    // Dropping characters can leave double blanks, which simplified joins: "Pan / agua" becomes
    // "Pan agua". A title with nothing usable left falls back to a fixed name, so the file is
    // never just an extension.
    nombre = nombre.simplified();
    return (nombre.isEmpty() ? QStringLiteral("ORBEL") : nombre) + QLatin1Char('.') + extension;
}

bool exportarPlanilla(QWidget* parent, const QString& nombrePropuesto,
                      const std::function<csv::Tabla()>& tabla)
{
    const int forma = ui::dialogos().elegir(
        parent, ui::Icono::Pregunta, QStringLiteral("Exportar a una planilla"),
        QStringLiteral("¿Cómo se separan las columnas y los decimales en la planilla?\rPunto y "
                       "coma con coma decimal es lo que abren LibreOffice y Excel en castellano."),
        {QStringLiteral("Punto y coma (1234,5)"), QStringLiteral("Coma (1234.5)"),
         QStringLiteral("Cancelar")});
    // The answer is the position of the button in the list above, so reordering the buttons means
    // changing this test and the choice of Formato below.
    if (forma != 0 && forma != 1)
        return false;
    const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString ruta = ui::dialogos().guardarArchivo(
        parent, QStringLiteral("Exportar a una planilla"),
        QDir(carpeta).filePath(nombreDeArchivo(nombrePropuesto, QStringLiteral("csv"))),
        QStringLiteral("Planilla CSV (*.csv)"));
    if (ruta.isEmpty())
        return false;
    try {
        // The table is built before the file is touched. Just csv::Error is handled here; another
        // exception from tabla() goes on to the caller.
        csv::escribir(ruta, tabla(),
                      forma == 0 ? csv::Formato::espanol() : csv::Formato::internacional());
    } catch (const csv::Error& e) {
        ui::error(parent, e.mensaje());
        return false;
    }
    return true;
}

bool exportarRecetas(QWidget* parent, const QString& nombrePropuesto, FormatoReceta formato,
                     const std::function<QList<recetario::Receta>()>& recetas)
{
    const bool mm = formato == FormatoReceta::MealMaster;
    const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString ruta = ui::dialogos().guardarArchivo(
        parent, QStringLiteral("Exportar recetas"),
        QDir(carpeta).filePath(
            nombreDeArchivo(nombrePropuesto, mm ? QStringLiteral("mmf") : QStringLiteral("json"))),
        mm ? QStringLiteral("Recetas MealMaster (*.mmf *.mm *.txt)")
           : QStringLiteral("Recetas schema.org JSON-LD (*.json *.jsonld)"));
    if (ruta.isEmpty())
        return false;
    // Called outside the try, so whatever recetas() throws reaches the caller, with no file
    // written.
    const QList<recetario::Receta> lista = recetas();
    try {
        csv::escribirArchivo(ruta, mm ? recetario::escribirMealMaster(lista).toUtf8()
                                      : recetario::escribirJsonLd(lista));
    } catch (const csv::Error& e) {
        ui::error(parent, e.mensaje());
        return false;
    }
    return true;
}

} // namespace intercambio
