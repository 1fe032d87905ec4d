/*
 * Offers to put a backup in the place of a database that could not be opened. The kind of failure
 * is read once from the connection and decides both whether anything is offered and what the
 * message says. A loop then finds the newest sound copy, asks the user and restores the chosen
 * file through AlmacenSistema. A cancelled file choice or a failed restore starts another round,
 * so the loop ends with a restored copy or with the user closing. Opening the connection again is
 * left to the caller.
 */
#include "maintenance/recuperacion.h"

#include "database/conexion.h"
#include "maintenance/almacen_sistema.h"
#include "widgets/dialogos.h"

#include <QDir>
#include <QFileInfo>

namespace recuperacion
{

namespace
{

// What went wrong, in one line; the connection's own reason, which may run to a whole check
// report, is the detail.
QString queOcurrio(db::Fallo fallo)
{
    // The empty text of the default case is also a signal: ofrecerRestauracion takes it to mean
    // that no restore applies to this failure.
    switch (fallo) {
    case db::Fallo::Danada:
        return QStringLiteral("La base de datos está dañada.");
    case db::Fallo::Ajena:
        return QStringLiteral("El archivo de la base de datos no es una Base de Datos de ORBEL.");
    case db::Fallo::Falta:
        return QStringLiteral("No se encuentra el archivo de la base de datos.");
    default:
        return {};
    }
}

QString nombre(const QString& archivo)
{
    return QFileInfo(archivo).fileName();
}

QString texto(db::Fallo fallo, const QString& reciente)
{
    QString t = QStringLiteral("Error! No se pudo conectar con la Base de Datos!\r") +
                queOcurrio(fallo) +
                QStringLiteral("\rPuede restaurar una Copia de Seguridad en su lugar");
    if (reciente.isEmpty())
        return t + QStringLiteral(": no hay ninguna en la carpeta \"db\" del programa, pero "
                                  "puede elegirla en otra carpeta.");
    const QDateTime fecha = copia::fechaDeCopia(reciente);
    // The three values go in with a single arg call, so a "%2" inside a file name is not taken for
    // a placeholder.
    t += QStringLiteral("; la más reciente es %1, del %2 a las %3.")
             .arg(nombre(reciente), fecha.toString(QStringLiteral("dd/MM/yyyy")),
                  fecha.toString(QStringLiteral("HH:mm")));
    // A missing file leaves nothing to set aside, so the promise is made just for the other
    // failures.
    if (fallo != db::Fallo::Falta)
        t += QStringLiteral("\rEl archivo actual no se borra: se guarda aparte, con otro nombre.");
    return t;
}

void informarRestaurada(QWidget* parent, const QString& elegido, const QString& apartada)
{
    QString t = QStringLiteral("OK! Restauracion Finalizada!\rSe restauró la Copia de Seguridad ") +
                QDir::toNativeSeparators(elegido) + QLatin1Char('.');
    if (!apartada.isEmpty())
        t += QStringLiteral("\rEl archivo que no se pudo abrir quedó guardado como:\r") +
             QDir::toNativeSeparators(apartada);
    ui::info(parent, t, QStringLiteral("ATENCION"));
}

} // namespace

Salida ofrecerRestauracion(QWidget* parent, db::Conexion& conexion)
{
    const db::Fallo fallo = conexion.fallo();
    AlmacenSistema almacen(conexion);
    if (queOcurrio(fallo).isEmpty() || !QFileInfo(almacen.carpetaDb()).isDir())
        return Salida::NoAplica;
    for (;;) {
        // Searched again in each round, so the offer follows what the folder holds now.
        const QString reciente = copia::copiaSanaMasReciente(almacen.carpetaDb());
        QStringList botones;
        if (!reciente.isEmpty())
            botones << QStringLiteral("Restaurar %1").arg(nombre(reciente));
        botones << QStringLiteral("Elegir otra copia...") << QStringLiteral("Cerrar ORBEL");
        const int elegido =
            ui::dialogos().elegir(parent, ui::Icono::Error, QString(), texto(fallo, reciente),
                                  botones, conexion.lastError());
        // The closing button is the last one: index 2 of three when there is a copy to offer,
        // index 1 of two when there is none. A negative index counts as closing too.
        if (elegido < 0 || elegido >= botones.size() - 1)
            return Salida::Cerrar;
        // Index 0 is the newest copy only if that button was added; with no copy, index 0 is
        // "Elegir otra copia..." and must open the file dialog.
        const QString archivo =
            !reciente.isEmpty() && elegido == 0
                ? reciente
                : ui::dialogos().abrirArchivo(
                      parent, QStringLiteral("Seleccione una Copia de Seguridad:"),
                      almacen.carpetaDb(), QStringLiteral("Copia de Seguridad (*.sql)"));
        if (archivo.isEmpty())
            continue;
        const copia::Resultado r = almacen.restaurarEnLugar(archivo, ui::dialogos().ahora());
        if (r.ok()) {
            informarRestaurada(parent, archivo, r.archivo);
            return Salida::Restaurada;
        }
        ui::errorConDetalle(
            parent,
            QStringLiteral("No se pudo restaurar la Copia de Seguridad elegida:\r") + r.error,
            r.detalle, QStringLiteral("ATENCION"));
    }
}

} // namespace recuperacion
