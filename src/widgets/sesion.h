#pragma once

#include "database/conexion.h"

#include <QString>

class QDialog;

// What every window needs from the program around it: the one database connection, the status
// text, the program's folders and the shared photo pair. The main window provides it, so the
// windows never reach up to the main window itself.
namespace ui
{

// The photo an editor shows and stores: the photo folder and the file name inside it. The window
// that opens an editor sets it; the editor, its save and the photo viewer read it.
struct FotoCompartida {
    QString dir_fotos;
    QString arch_foto;
    QString ruta() const { return dir_fotos + arch_foto; }
};

class Sesion
{
public:
    virtual ~Sesion() = default;

    virtual db::Conexion& conexion() = 0;
    virtual void setEstado(const QString& texto) = 0;
    virtual FotoCompartida& foto() = 0;
    // Folders with a trailing separator, and the database file.
    virtual QString carpetaFotos() const = 0;
    virtual QString carpetaDb() const = 0;
    virtual QString archivoBaseDatos() const = 0;
    // Told of every window as it is shown, so the program can keep track of it.
    virtual void ventanaAbierta(QDialog* ventana) = 0;
};

// The session in force; throws db::Error when the program has none (no main window yet).
Sesion& sesion();
// Installs the session (the main window, on its creation); removes it again when it goes.
void instalarSesion(Sesion* s);
void retirarSesion(Sesion* s);

// Short forms used by the windows.
db::Conexion& conex();
void setEstado(const QString& texto);
FotoCompartida& foto();
void avisarVentanaAbierta(QDialog* ventana);

} // namespace ui
