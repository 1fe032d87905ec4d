/*
 * Builds the main window and turns its menu entries into the program's other windows. The
 * constructor takes over a database connection, offers itself as the session other windows use,
 * and lays out the logo, status bar and menu. A menu action is queued, then runs a handler that
 * creates a window, points its global reference at it and shows it modally. Activation is the step
 * that makes sure the database is connected, offering a restore when it cannot be opened. Closing
 * goes through one check for unsaved changes.
 */
#include "app/main.h"

#include "about/acerca_de.h"
#include "app/logo.h"
#include "app/programa.h"
#include "diets/dieta.h"
#include "diets/lista_die.h"
#include "diets/objetivos.h"
#include "foods/alimento.h"
#include "foods/almacen_alimentos.h"
#include "foods/lista_alim.h"
#include "foods/marcas.h"
#include "intercambio/importar_alimentos.h"
#include "intercambio/importar_recetas.h"
#include "maintenance/copia_seguridad.h"
#include "maintenance/recuperacion.h"
#include "maintenance/sistema.h"
#include "patients/lista_pac.h"
#include "photos/fpreview.h"
#include "recipes/almacen_recetas.h"
#include "recipes/lista_rec.h"
#include "recipes/pasos.h"
#include "recipes/receta.h"
#include "widgets/caja_busqueda.h"
#include "widgets/dialogos.h"
#include "widgets/errores.h"
#include "widgets/producto.h"
#include "widgets/sesion.h"
#include "widgets/ventana.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QVBoxLayout>
#include <future>

namespace
{
// Every lookup of foods or recipes, in whichever window, finds what the lists' name filters find.
void registrarBusquedas()
{
    CajaBusqueda::registrarBusqueda(
        QStringLiteral("id_al"), [](db::Query& sugeridos, const QString& texto) {
            // The connection is asked for when a search runs, not captured at registration, so the
            // registered function holds no pointer to a particular window or connection.
            AlmacenAlimentos(ui::conex()).buscarPorNombre(sugeridos, texto);
        });
    CajaBusqueda::registrarBusqueda(QStringLiteral("id_rec"),
                                    [](db::Query& sugeridos, const QString& texto) {
                                        AlmacenRecetas(ui::conex()).filtrar(sugeridos, texto);
                                    });
}
} // namespace

Tf_main::Tf_main(QWidget* parent) : Tf_main(new db::Conexion, parent) {}

Tf_main::Tf_main(db::Conexion* conexion, QWidget* parent) : QMainWindow(parent), conex(conexion)
{
    // The window now owns the connection, even one created by the caller. Qt deletes it with the
    // window's other children, after the destructor body has withdrawn the session.
    conex->setParent(this);
    setWindowTitle(QStringLiteral(
        "ORBEL - Guía referencial para planes dietarios de alimentos | build 150923"));
    // The session can be reached from here on, but setEstado works only once estado has been
    // created further down.
    ui::instalarSesion(this);
    registrarBusquedas();

    auto* centro = new QWidget(this);
    // Without this a plain child widget does not paint its palette's Window colour, and the grey
    // set below would not show.
    centro->setAutoFillBackground(true);
    QPalette pal = centro->palette();
    pal.setColor(QPalette::Window, QColor(181, 181, 181));
    centro->setPalette(pal);
    setCentralWidget(centro);

    icon_logo = new QLabel(centro);
    // The logo, its name included (Qt draws text into images on any thread), is drawn on
    // another thread while the rest of the window is built.
    auto logo = std::async(std::launch::async, app::dibujarLogo, icon_logo->devicePixelRatioF());
    // The fixed size lets the layout settle before the picture exists, so setting the pixmap later
    // moves nothing.
    icon_logo->setFixedSize(272, 224);
    icon_logo->setAccessibleName(QStringLiteral("ORBEL"));
    Label1 = new QLabel(QStringLiteral("ORBEL creado por ") + producto::kDominio, centro);
    Label1->setAlignment(Qt::AlignCenter);
    auto* lay = new QVBoxLayout(centro);
    lay->addStretch();
    lay->addWidget(icon_logo, 0, Qt::AlignHCenter);
    lay->addWidget(Label1, 0, Qt::AlignHCenter);
    lay->addStretch();

    estado = new QStatusBar(this);
    estado->setSizeGripEnabled(false);
    setStatusBar(estado);
    estado->showMessage(QStringLiteral("INFO"));

    // Must come before the height is computed, because it sets topmenu.
    crearMenu();
    // Client area 1200 x 748 below the menu bar, not resizable.
    const int alto = 748 + topmenu->sizeHint().height();
    // A menu bar whose size hint is 22 pixels high, for example, gives a window of 1200 x 770.
    setFixedSize(1200, alto);
    // get() waits for the drawing thread and rethrows here whatever it threw. The thread hands
    // over an image, and the conversion to QPixmap stays on the GUI thread.
    icon_logo->setPixmap(QPixmap::fromImage(logo.get()));
}

Tf_main::~Tf_main()
{
    ui::retirarSesion(this);
}

QString Tf_main::carpetaFotos() const
{
    // The app:: prefix matters: the member hides the function of the same name, so an unqualified
    // call would call itself without end. The two methods below follow the same rule.
    return app::carpetaFotos();
}

QString Tf_main::carpetaDb() const
{
    return app::carpetaDb();
}

QString Tf_main::archivoBaseDatos() const
{
    return app::archivoBaseDatos();
}

void Tf_main::ventanaAbierta(QDialog* ventana)
{
    // Repoints the global reference of the window's class and connects its signals the first time
    // only, so registering a window again does not double its notifications. A dialog of no listed
    // class changes nothing.
    app::registrarVentana(ventana);
}

void Tf_main::crearMenu()
{
    topmenu = menuBar();
    QMenu* m_ini = topmenu->addMenu(QStringLiteral("MENU PRINCIPAL"));
    QMenu* m_tabs = m_ini->addMenu(QStringLiteral("Alimentos"));
    // Qt::Key_unknown stands for an entry without a shortcut.
    auto item = [this](QMenu* menu, const QString& texto, Qt::Key tecla, void (Tf_main::*h)()) {
        QAction* a = menu->addAction(texto);
        if (tecla != Qt::Key_unknown)
            a->setShortcut(QKeySequence(tecla));
        // The function keys belong to the main window: inside an editor they must neither open
        // more windows nor end the program.
        a->setShortcutContext(Qt::WindowShortcut);
        abrirTrasResponder(a, h);
        return a;
    };
    m_nvoali = item(m_tabs, QStringLiteral("Nuevo Alimento"), Qt::Key_F1, &Tf_main::m_nvoaliClick);
    m_lstali =
        item(m_tabs, QStringLiteral("Listado Alimentos"), Qt::Key_F2, &Tf_main::m_lstaliClick);
    m_marcs = item(m_tabs, QStringLiteral("Marcas"), Qt::Key_F7, &Tf_main::m_marcsClick);
    m_impali = item(m_tabs, QStringLiteral("Importar alimentos…"), Qt::Key_unknown,
                    &Tf_main::m_impaliClick);
    QMenu* m_recs = m_ini->addMenu(QStringLiteral("Recetas"));
    m_nvarec = item(m_recs, QStringLiteral("Nueva Receta"), Qt::Key_F3, &Tf_main::m_nvarecClick);
    m_lstrec = item(m_recs, QStringLiteral("Listado Recetas"), Qt::Key_F4, &Tf_main::m_lstrecClick);
    m_imprec =
        item(m_recs, QStringLiteral("Importar recetas…"), Qt::Key_unknown, &Tf_main::m_imprecClick);
    QMenu* m_diets = m_ini->addMenu(QStringLiteral("Dietas"));
    m_nvadie = item(m_diets, QStringLiteral("Nueva Dieta"), Qt::Key_F5, &Tf_main::m_nvadieClick);
    m_lstdie = item(m_diets, QStringLiteral("Listado Dietas"), Qt::Key_F6, &Tf_main::m_lstdieClick);
    m_obj =
        item(m_diets, QStringLiteral("Objetivos Diarios"), Qt::Key_unknown, &Tf_main::m_objClick);
    m_pacs = item(m_ini, QStringLiteral("Pacientes"), Qt::Key_F11, &Tf_main::m_pacsClick);
    m_ini->addSeparator();
    m_sis = item(m_ini, QStringLiteral("Sistema"), Qt::Key_F8, &Tf_main::m_sisClick);
    m_ini->addSeparator();
    m_quit = item(m_ini, QStringLiteral("Salir"), Qt::Key_F9, &Tf_main::m_quitClick);
    m_about = topmenu->addAction(QStringLiteral("Acerca de..."));
    // This action sits directly on the bar, so it skips the helper above but still needs the
    // queued connection.
    abrirTrasResponder(m_about, &Tf_main::m_aboutClick);
}

// The window is the connection's context object, so a command still queued when the window is
// destroyed is dropped instead of running on a dead object.
void Tf_main::abrirTrasResponder(QAction* accion, void (Tf_main::*comando)())
{
    // A command's window runs its own loop until it closes. Whatever triggered the command (a
    // menu, a key, a screen reader's or voice control's action over the accessibility bus, which
    // waits for its answer) gets it first; the window opens once the event loop is back.
    connect(
        accion, &QAction::triggered, this,
        [this, comando] { ui::protegido(this, [this, comando] { (this->*comando)(); }); },
        Qt::QueuedConnection);
}

void Tf_main::activar()
{
    ui::protegido(this, [this] { FormActivate(); });
}

void Tf_main::FormActivate()
{
    conex->setDatabase(app::archivoBaseDatos());
    // Read before connecting, since afterwards it would always be false. It limits the cleanup and
    // the read-only notice to a new connection, not every return from a window.
    const bool recienConectada = !conex->connected();
    // Leaves the loop only with a connection or by closing. If the first attempt fails and a
    // backup is restored, the second attempt succeeds and recienConectada is still true, so the
    // cleanup runs.
    while (!conex->conectar()) {
        const recuperacion::Salida salida = recuperacion::ofrecerRestauracion(this, *conex);
        if (salida == recuperacion::Salida::Restaurada)
            continue;
        if (salida == recuperacion::Salida::Cerrar) {
            close();
            return;
        }
        ui::dialogos().mensaje(
            this, ui::Icono::Ninguno, QString(),
            QStringLiteral("Error! No se pudo conectar con la Base de Datos!\r") +
                conex->lastError() +
                QStringLiteral("\rEl sistema se cerrará, contacte con el soporte técnico.\r") +
                producto::kContactoSoporte);
        close();
        return;
    }
    // What a backup or a restore killed half way left in db/ serves nobody, and is as large as
    // the database.
    if (recienConectada)
        copia::limpiarRestos(app::carpetaDb());
    if (recienConectada && conex->soloLectura())
        ui::aviso(this, QStringLiteral("La base de datos es de solo lectura: el archivo o su "
                                       "carpeta no admiten cambios.\rPuede consultar e imprimir "
                                       "alimentos, recetas y dietas, pero no se podrá guardar "
                                       "nada."));
    // Numbers are shown and read with the decimal comma and thousands point from here on; the
    // formatting functions in base/formato.h always write them so.
    setEstado(QStringLiteral("Check: Sistema correcto"));
}

void Tf_main::m_nvoaliClick()
{
    // Assigned before the modal loop starts, so a brand added meanwhile reaches this editor
    // through f_alim.
    f_alim = new Tf_alim(this);
    f_alim->abrirNuevo();
    mostrarModal(f_alim);
}

void Tf_main::m_lstaliClick()
{
    f_lst = new Tf_lst(this);
    mostrarModal(f_lst);
}

void Tf_main::m_impaliClick()
{
    // The import is started by a static function, so no global reference is set here.
    Tf_impalim::importar(this);
}

void Tf_main::m_imprecClick()
{
    Tf_imprec::importar(this);
}

void Tf_main::m_marcsClick()
{
    f_marc = new Tf_marc(this);
    mostrarModal(f_marc);
}

void Tf_main::m_nvarecClick()
{
    f_rec = new Tf_rec(this);
    f_rec->abrirNueva();
    mostrarModal(f_rec);
}

void Tf_main::m_lstrecClick()
{
    f_rlst = new Tf_rlst(this);
    mostrarModal(f_rlst);
}

void Tf_main::m_nvadieClick()
{
    // A diet started here is given no patient; the patient record uses abrirNuevaPara with an id
    // instead.
    f_diet = new Tf_diet(this);
    f_diet->abrirNueva();
    mostrarModal(f_diet);
}

void Tf_main::m_lstdieClick()
{
    f_dlst = new Tf_dlst(this);
    mostrarModal(f_dlst);
}

void Tf_main::m_objClick()
{
    f_obj = new Tf_obj(this);
    mostrarModal(f_obj);
}

void Tf_main::m_pacsClick()
{
    f_plst = new Tf_plst(this);
    mostrarModal(f_plst);
}

void Tf_main::m_sisClick()
{
    f_sis = new Tf_sis(this);
    mostrarModal(f_sis);
}

void Tf_main::m_quitClick()
{
    // Goes through closeEvent, so unsaved changes are asked about here too.
    close();
}

void Tf_main::closeEvent(QCloseEvent* e)
{
    // The question appears only when some window holds changes, and refusing it keeps the program
    // open. An exit through app::salirSinPreguntar ends the event loops without closing windows,
    // so it does not pass here.
    if (!Ventana::conCambios(this).isEmpty() && !Ventana::descartarCambios(this)) {
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}

void Tf_main::m_aboutClick()
{
    f_about = new Tf_about(this);
    mostrarModal(f_about);
}
