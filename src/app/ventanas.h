#pragma once

#include <QPointer>

class QDialog;
class Tf_main;
class Tf_lst;
class Tf_alim;
class Tf_sis;
class Tf_rlst;
class Tf_rec;
class Tf_dlst;
class Tf_diet;
class Tf_vpre;
class Tf_pasos;
class Tf_marc;
class Tf_about;
class Tf_obj;
class Tf_plst;
class Tf_pac;
class Tf_pobj;

// The window references: one per window class, each naming the most recent instance. A command
// that opens a window creates it; the reference follows as soon as the window is shown, and
// what one window makes another do (a saved food reloading the food list, a new brand reaching
// the food editor) is connected here, so no window reaches another through its reference.
extern QPointer<Tf_main> f_main;
extern QPointer<Tf_lst> f_lst;
extern QPointer<Tf_alim> f_alim;
extern QPointer<Tf_sis> f_sis;
extern QPointer<Tf_rlst> f_rlst;
extern QPointer<Tf_rec> f_rec;
extern QPointer<Tf_dlst> f_dlst;
extern QPointer<Tf_diet> f_diet;
extern QPointer<Tf_vpre> f_vpre;
extern QPointer<Tf_pasos> f_pasos;
extern QPointer<Tf_marc> f_marc;
extern QPointer<Tf_about> f_about;
extern QPointer<Tf_obj> f_obj;
extern QPointer<Tf_plst> f_plst;
extern QPointer<Tf_pac> f_pac;
extern QPointer<Tf_pobj> f_pobj;

namespace app
{

// Makes the window the one its reference names, and connects what it asks of other windows.
// Runs for every window shown modally; a window already known keeps its connections.
void registrarVentana(QDialog* ventana);

// Creates the main window and the other eleven windows in their fixed order; only the main
// window is shown. The program does it in two steps, the main window first and the rest once it
// has been painted (prepararTrasMostrar).
void crearVentanas();
void crearVentanaPrincipal();
// The report fonts, then the eleven other windows in their fixed order.
void prepararTrasMostrar();

} // namespace app
