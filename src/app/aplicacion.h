#pragma once

#include <QApplication>
#include <QStringList>

// The program's application object: its name on the desktop, its window icon, Spanish texts for
// Qt's own dialogs, and a last net for an error thrown out of an event handler, which goes to the
// general error report.
class Aplicacion : public QApplication
{
    Q_OBJECT
public:
    Aplicacion(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

namespace app
{

QString version();
// The name the desktop knows the program by: its menu entry, icon and metadata files.
QString idEscritorio();

// Names the program for the desktop and the standard folders ("orbel", so its data folder is
// ~/.local/share/orbel). Needs no application object.
void nombrarPrograma();

// Loads Qt's Spanish translations so its buttons and dialogs speak Spanish.
void instalarTraducciones(QCoreApplication& a);

// What the command line asks for.
struct Orden {
    enum Accion { Abrir, Ayuda, Version, Error };
    Accion accion = Abrir;
    QString carpeta; // --carpeta: the program folder to work in, empty for the usual one
    QString error;   // why the command line is wrong
};

// Reads the arguments after the program's name, passing over Qt's own options (-platform,
// -style, ...). Help and version win wherever they stand.
Orden leerOrdenes(const QStringList& argumentos);
QString textoAyuda();
QString textoVersion();

// Starts the program on its folder: chooses it (`carpetaPedida` when given), prepares the user's
// data folder on the first start, takes the folder's one-copy lock, shows the main window and
// runs until it closes. Returns the exit status. A second copy on the same folder says that
// ORBEL is already open and ends without touching the database.
int iniciar(const QString& carpetaPedida);

// Creates the main window over the program folder already chosen, centred, shows it and
// connects; once it has been painted, builds what only the other windows need
// (prepararTrasMostrar). False when the database could not be connected.
bool mostrarVentanaPrincipal();

} // namespace app
