// Start-up: the program from its first instruction to the main window painted, connected and
// with its status text written, beside a bare QMainWindow with a menu and a status text built
// and painted by the same Qt. Each side is a whole new process (this executable started again
// with "A" or "B"), so loading libraries and fonts counts on both sides alike. The program opens
// a catalogue of 100,000 foods.
#include "about/acerca_de.h"
#include "app/aplicacion.h"
#include "app/main.h"
#include "app/programa.h"
#include "app/ventanas.h"
#include "comparar.h"
#include "database/esquema.h"
#include "database/huella.h"
#include "fixture.h"

#include <QDir>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdlib>

namespace
{

// The catalogue the program is measured over, as the lists are.
constexpr int kAlimentos = 100000;

// Ends the process as soon as the window has been painted once, before anything else the event
// loop holds and without tearing the windows down: both sides stop at the same point.
void terminar()
{
    std::fflush(stdout);
    std::_Exit(0);
}

class AlPintar : public QObject
{
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &terminar);
        return QObject::eventFilter(o, e);
    }
};

// The program's own start on the folder, as `orbel` does once the folder is chosen. With
// `completo`, it ends only when the other windows have also been built after the first paint.
int ladoPrograma(int argc, char** argv, const QString& carpeta, bool completo)
{
    Aplicacion a(argc, argv);
    app::setCarpetaPrograma(carpeta);
    AlPintar pintado;
    QTimer listas;
    if (completo) {
        QObject::connect(&listas, &QTimer::timeout, &a, [] {
            if (f_about)
                terminar();
        });
        listas.start(0);
    }
    if (!app::mostrarVentanaPrincipal()) {
        std::fprintf(stderr, "sin conexión\n");
        return 1;
    }
    if (!completo)
        f_main->installEventFilter(&pintado); // the window is painted in the event loop, later
    if (f_main->textoEstado() != QStringLiteral("Check: Sistema correcto")) {
        std::fprintf(stderr, "estado: %s\n", qPrintable(f_main->textoEstado()));
        return 1;
    }
    const int r = a.exec();
    delete f_main;
    return r;
}

int ladoVentanaDesnuda(int argc, char** argv)
{
    QApplication a(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("ORBEL"));
    QMenu* menu = w.menuBar()->addMenu(QStringLiteral("MENU PRINCIPAL"));
    menu->addAction(QStringLiteral("Salir"));
    w.statusBar()->showMessage(QStringLiteral("Check: Sistema correcto"));
    w.resize(1200, 768);
    AlPintar pintado;
    w.installEventFilter(&pintado);
    w.show();
    return a.exec();
}

double medirProceso(const QString& lado, const QString& carpeta)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), {lado, carpeta});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        std::fprintf(stderr, "el lado %s falló: %s\n", qPrintable(lado),
                     p.readAllStandardError().constData());
        std::exit(1);
    }
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    // Under an X server both sides show real windows; without one, offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 3 && (QByteArray(argv[1]) == "A" || QByteArray(argv[1]) == "A+"))
        return ladoPrograma(argc, argv, QString::fromLocal8Bit(argv[2]),
                            QByteArray(argv[1]) == "A+");
    if (argc >= 2 && QByteArray(argv[1]) == "B")
        return ladoVentanaDesnuda(argc, argv);

    QCoreApplication a(argc, argv);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("db"));
    QDir(dir.path()).mkpath(QStringLiteral("pics"));
    const QString base = dir.filePath(QStringLiteral("db/dbase.sqlite"));
    db::crearBaseDeDatos(base, db::Contenido::ConCatalogo);
    {
        db::Conexion c;
        c.setDatabase(base);
        if (!c.conectar()) {
            std::fprintf(stderr, "%s\n", qPrintable(c.lastError()));
            return 1;
        }
        llenarCatalogo(c, kAlimentos);
    }
    // The file as a user's program left it yesterday: checked, used and closed cleanly.
    QThread::msleep(300);
    {
        db::Conexion c;
        c.setDatabase(base);
        c.conectar();
    }
    if (!db::comoLoDejoElPrograma(base)) {
        std::fprintf(stderr, "el archivo no quedó recordado como lo dejó el programa\n");
        return 1;
    }
    bench::informarCarga();
    const auto c = bench::comparar([&] { medirProceso(QStringLiteral("A"), dir.path()); },
                                   [&] { medirProceso(QStringLiteral("B"), dir.path()); }, 15);
    bench::informar(QStringLiteral("arranque hasta la ventana principal pintada"), c);
    // Starting does not write the file: every run above found it as the program left it.
    if (!db::comoLoDejoElPrograma(base)) {
        std::fprintf(stderr, "el arranque cambió el archivo\n");
        return 1;
    }
    // What the program builds after that paint, before the user's first command, counted too.
    const auto d = bench::comparar([&] { medirProceso(QStringLiteral("A+"), dir.path()); },
                                   [&] { medirProceso(QStringLiteral("B"), dir.path()); }, 15);
    bench::informar(QStringLiteral("  y hasta las otras ventanas construidas"), d);
    // A file the program has not closed itself (copied in, restored, written by another
    // program) has every page checked before the window is connected.
    const auto e = bench::comparar(
        [&] {
            QFile::remove(db::archivoDeHuella(base));
            medirProceso(QStringLiteral("A"), dir.path());
        },
        [&] { medirProceso(QStringLiteral("B"), dir.path()); }, 15);
    bench::informar(QStringLiteral("  con un archivo que el programa no cerró, revisado entero"),
                    e);
    return 0;
}
