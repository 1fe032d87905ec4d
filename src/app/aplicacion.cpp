#include "app/aplicacion.h"

#include "app/instancia.h"
#include "app/logo.h"
#include "app/main.h"
#include "app/programa.h"
#include "app/version.h"
#include "reports/informe.h"
#include "widgets/dialogos.h"
#include "widgets/errores.h"
#include "widgets/producto.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <exception>
#include <optional>

Aplicacion::Aplicacion(int& argc, char** argv) : QApplication(argc, argv)
{
    app::nombrarPrograma();
    setWindowIcon(app::iconoVentanas());
    app::instalarTraducciones(*this);
}

bool Aplicacion::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ui::reportarError(nullptr, QString::fromUtf8(e.what()));
    } catch (...) {
        ui::reportarError(nullptr, QStringLiteral("Error desconocido"));
    }
    return false;
}

namespace app
{

namespace
{

// A start that fails before the main window exists is told in a message box and also on the
// standard error, where a launcher or a terminal keeps it.
void avisarAlIniciar(ui::Icono icono, const QString& texto)
{
    QString linea = texto;
    linea.replace('\r', '\n');
    std::fprintf(stderr, "orbel: %s\n", linea.toLocal8Bit().constData());
    ui::dialogos().mensaje(nullptr, icono, QString(), texto);
}

// Says that another copy holds the lock on `datos` (a program folder or a database file), and,
// when the program cannot tell whether that copy still runs, which file to delete if it does not.
QString textoYaAbierto(const QString& datos, const Candado& candado, Candado::Estado estado)
{
    QString texto = QStringLiteral("ORBEL ya está abierto!\rSolo una copia del programa a la vez "
                                   "puede trabajar con los datos de:\r%1")
                        .arg(QDir::toNativeSeparators(datos));
    const QString archivo = QDir::toNativeSeparators(candado.archivo());
    if (estado == Candado::EnOtroEquipo)
        texto += QStringLiteral("\rLo tiene abierto el equipo «%1». Si ORBEL no está abierto allí, "
                                "cierre este mensaje y borre el archivo:\r%2")
                     .arg(candado.equipo(), archivo);
    else if (estado == Candado::Indeciso)
        texto += QStringLiteral("\rNo se pudo saber si otra copia de ORBEL lo tiene abierto. Si "
                                "ORBEL no está abierto en ningún equipo, borre el archivo:\r%1")
                     .arg(archivo);
    return texto;
}

// Brings the running copy to the front for a later launch: the window the user works in (an open
// editor, or the main window), out of the task bar if minimised.
void traerAlFrente()
{
    if (!f_main)
        return;
    if (f_main->isMinimized())
        f_main->showNormal();
    QWidget* ventana = QApplication::activeModalWidget();
    if (!ventana)
        ventana = f_main;
    ventana->raise();
    ventana->activateWindow();
}

// Runs prepararTrasMostrar() once, as soon as the event loop is free after the window's first
// paint: on an X server that paint waits for the window to be exposed.
class TrasPrimeraPintura : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            o->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [] { prepararTrasMostrar(); });
            deleteLater();
        }
        return QObject::eventFilter(o, e);
    }
};

// Shows the main window over the program folder already chosen and runs until it closes.
int abrirVentanaPrincipal()
{
    ui::reiniciarTerminacion();
    if (!mostrarVentanaPrincipal()) {
        delete f_main;
        return 1;
    }
    QObject::connect(qApp, &QApplication::lastWindowClosed, qApp, &QApplication::quit);
    // An error report of the start-up may already have ended the program.
    const int r = ui::terminacionPedida() ? EXIT_FAILURE : QApplication::exec();
    delete f_main;
    return r;
}

// Tells, once the main window is up, which folder the data are in when it is not the one beside
// the program: in the status bar at every start, in a message the first time.
void anunciarCarpeta(const CarpetaElegida& elegida)
{
    QTimer::singleShot(0, qApp, [elegida] {
        if (!f_main)
            return;
        const QString enUso = textoCarpetaEnUso(elegida);
        if (!enUso.isEmpty()) {
            auto* nota = new QLabel(enUso, f_main->statusBar());
            nota->setAccessibleName(QStringLiteral("Carpeta de datos"));
            f_main->statusBar()->addPermanentWidget(nota);
        }
        for (const QString& aviso : avisosDeCarpeta(elegida))
            ui::aviso(f_main, aviso);
    });
}

} // namespace

bool mostrarVentanaPrincipal()
{
    crearVentanaPrincipal();
    // Centred on the screen the program starts on.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        f_main->move(pantalla->availableGeometry().center() - f_main->rect().center());
    // The rest of start-up waits until the user sees the program.
    f_main->installEventFilter(new TrasPrimeraPintura(f_main));
    f_main->show();
    f_main->activar();
    return f_main->conex->connected();
}

QString version()
{
    return QStringLiteral(ORBEL_VERSION);
}

QString idEscritorio()
{
    return QStringLiteral(ORBEL_ID_ESCRITORIO);
}

void nombrarPrograma()
{
    QCoreApplication::setApplicationName(QStringLiteral("orbel"));
    QCoreApplication::setApplicationVersion(version());
    QGuiApplication::setDesktopFileName(idEscritorio());
}

void instalarTraducciones(QCoreApplication& a)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* nombre : {"qtbase_es", "qt_es"}) {
        auto* t = new QTranslator(&a);
        if (t->load(QString::fromLatin1(nombre), dir))
            a.installTranslator(t);
        else
            delete t;
    }
}

namespace
{

// Qt's own options, which the application object takes out of the arguments when it starts: the
// command line is read before that, so that a wrong option is answered without a window system.
// Qt takes each of them with one dash or two.
enum class OpcionDeQt { No, Sola, ConValor };

OpcionDeQt opcionDeQt(const QString& argumento)
{
    static const QStringList conValor = {
        "platform", "platformpluginpath", "platformtheme", "plugin",      "qwindowgeometry",
        "geometry", "qwindowtitle",       "title",         "qwindowicon", "icon",
        "style",    "stylesheet",         "session",       "display",     "name",
        "visual"};
    static const QStringList solas = {"reverse", "widgetcount", "testability",
                                      "nograb",  "dograb",      "sync"};
    static const QStringList conIgual = {"style=", "stylesheet=", "qmljsdebugger="};
    if (!argumento.startsWith('-'))
        return OpcionDeQt::No;
    const QString nombre = argumento.mid(argumento.startsWith(QLatin1String("--")) ? 2 : 1);
    if (conValor.contains(nombre))
        return OpcionDeQt::ConValor;
    if (solas.contains(nombre))
        return OpcionDeQt::Sola;
    for (const QString& prefijo : conIgual) {
        if (nombre.startsWith(prefijo))
            return OpcionDeQt::Sola;
    }
    return OpcionDeQt::No;
}

} // namespace

Orden leerOrdenes(const QStringList& argumentos)
{
    Orden orden;
    for (int i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos.at(i);
        const OpcionDeQt deQt = opcionDeQt(a);
        if (deQt != OpcionDeQt::No) {
            if (deQt == OpcionDeQt::ConValor)
                ++i;
            continue;
        }
        if (a == QLatin1String("-h") || a == QLatin1String("--help") ||
            a == QLatin1String("--ayuda"))
            return {Orden::Ayuda, {}, {}};
        if (a == QLatin1String("-v") || a == QLatin1String("--version"))
            return {Orden::Version, {}, {}};
        if (!orden.error.isEmpty())
            continue;
        if (a == QLatin1String("--carpeta")) {
            const bool conValor =
                i + 1 < argumentos.size() && !argumentos.at(i + 1).startsWith(QLatin1String("--"));
            if (conValor)
                orden.carpeta = argumentos.at(++i);
            else
                orden.error = QStringLiteral("falta la carpeta después de --carpeta");
        } else if (a.startsWith(QLatin1String("--carpeta="))) {
            orden.carpeta = a.mid(10);
            if (orden.carpeta.isEmpty())
                orden.error = QStringLiteral("falta la carpeta después de --carpeta=");
        } else {
            orden.error = QStringLiteral("opción desconocida: %1").arg(a);
        }
    }
    if (!orden.error.isEmpty())
        orden.accion = Orden::Error;
    return orden;
}

QString textoAyuda()
{
    return QStringLiteral(
               "Uso: orbel [--carpeta CARPETA]\n"
               "ORBEL - Plan Dietario e Información Alimenticia: dietas semanales armadas con "
               "una base de datos de alimentos y recetas.\n"
               "\n"
               "  --carpeta CARPETA  trabaja con la carpeta del programa CARPETA, que contiene\n"
               "                     db/dbase.sqlite y pics/\n"
               "  -h, --help         muestra esta ayuda y termina\n"
               "  -v, --version      muestra la versión y termina\n"
               "\n"
               "Sin --carpeta, ORBEL trabaja en la carpeta del programa si esta contiene db/ y "
               "se puede escribir;\n"
               "si no, en la carpeta de datos del usuario:\n"
               "  %1\n"
               "que se crea en el primer inicio con la base de datos entregada y las fotos por "
               "defecto.\n"
               "Solo una copia de ORBEL a la vez puede trabajar con cada carpeta.\n")
        .arg(QDir::toNativeSeparators(carpetaDatosUsuario()));
}

QString textoVersion()
{
    return QStringLiteral("ORBEL %1\n%2\n%3\n")
        .arg(version(), producto::kAvisoDerechos, producto::kSitioWeb);
}

int iniciar(const QString& carpetaPedida)
{
    crearSoloParaElUsuario();
    const CarpetaElegida elegida = elegirCarpeta(carpetaPedida);
    if (elegida.origen == CarpetaElegida::Pedida && !QFileInfo(elegida.ruta).isDir()) {
        avisarAlIniciar(ui::Icono::Error, QStringLiteral("Error! No existe la carpeta %1")
                                              .arg(QDir::toNativeSeparators(elegida.ruta)));
        return 1;
    }
    const bool deUsuario = elegida.origen == CarpetaElegida::DatosDelUsuario;
    // The user's folder gets its db/ first: the lock lives there and the preparation below runs
    // under it. When db/ cannot be made, the preparation says so.
    if (deUsuario)
        QDir().mkpath(QDir(elegida.ruta).filePath(QStringLiteral("db")));

    Candado candado(archivoCandado(elegida.ruta));
    const Candado::Estado estado = candado.tomar();
    // A copy running on this computer comes to the front, and this launch ends touching nothing.
    if (estado == Candado::EnUso && pedirQueSeMuestre(elegida.ruta))
        return 0;
    if (estado != Candado::Tomado && estado != Candado::SinCandado) {
        avisarAlIniciar(ui::Icono::Aviso, textoYaAbierto(elegida.ruta, candado, estado));
        return 1;
    }
    // A lock that cannot be made at all comes from a folder that cannot be written, or holds no
    // database: a second copy can change nothing there, and the connection tells what is wrong.

    if (deUsuario) {
        try {
            prepararCarpeta(elegida.ruta);
        } catch (const std::exception& e) {
            avisarAlIniciar(
                ui::Icono::Error,
                QStringLiteral("Error! No se pudo preparar la carpeta de datos %1\r%2")
                    .arg(QDir::toNativeSeparators(elegida.ruta), QString::fromUtf8(e.what())));
            return 1;
        }
    }
    setCarpetaPrograma(elegida.ruta);
    // The database may be another folder's file, through a link: its own lock keeps two copies
    // from working on it at once.
    std::optional<Candado> candadoBase;
    if (const QString otro = candadoDeLaBase(archivoBaseDatos());
        !otro.isEmpty() &&
        QFileInfo(otro).absolutePath() !=
            QFileInfo(QFileInfo(candado.archivo()).absolutePath()).canonicalFilePath()) {
        candadoBase.emplace(otro);
        const Candado::Estado estadoBase = candadoBase->tomar();
        if (estadoBase != Candado::Tomado && estadoBase != Candado::SinCandado) {
            avisarAlIniciar(ui::Icono::Aviso,
                            textoYaAbierto(QFileInfo(archivoBaseDatos()).canonicalFilePath(),
                                           *candadoBase, estadoBase));
            return 1;
        }
    }
    anunciarCarpeta(elegida);
    Anfitrion anfitrion(elegida.ruta, traerAlFrente);
    anfitrion.escuchar();
    return abrirVentanaPrincipal();
}

} // namespace app
