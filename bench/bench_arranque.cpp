// Start-up: the program from its first instruction to the main window painted, connected and
// with its status text written, beside a bare QMainWindow with a menu and a status text built
// and painted by the same Qt. Each side is a whole new process (this executable started again
// with "A" or "B"), so loading libraries and fonts counts on both sides alike.
#include "app/aplicacion.h"
#include "app/main.h"
#include "app/programa.h"
#include "comparar.h"
#include "database/esquema.h"

#include <QDir>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

namespace
{

// Ends the process as soon as the window has been painted once.
class AlPintar : public QObject
{
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QObject::eventFilter(o, e);
    }
};

int ladoPrograma(int argc, char** argv, const QString& carpeta)
{
    Aplicacion a(argc, argv);
    app::setCarpetaPrograma(carpeta);
    app::crearVentanas();
    AlPintar pintado;
    f_main->installEventFilter(&pintado);
    f_main->show();
    f_main->activar();
    if (f_main->textoEstado() != QStringLiteral("Check: Sistema correcto"))
        return 1;
    return a.exec();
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
        std::fprintf(stderr, "el lado %s falló\n", qPrintable(lado));
        std::exit(1);
    }
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && QByteArray(argv[1]) == "A")
        return ladoPrograma(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc >= 2 && QByteArray(argv[1]) == "B")
        return ladoVentanaDesnuda(argc, argv);

    QCoreApplication a(argc, argv);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("db"));
    QDir(dir.path()).mkpath(QStringLiteral("pics"));
    db::crearBaseDeDatos(dir.filePath(QStringLiteral("db/dbase.sqlite")),
                         db::Contenido::ConCatalogo);
    bench::informarCarga();
    const auto c = bench::comparar([&] { medirProceso(QStringLiteral("A"), dir.path()); },
                                   [&] { medirProceso(QStringLiteral("B"), dir.path()); }, 15);
    bench::informar(QStringLiteral("arranque hasta la ventana principal pintada"), c);
    return 0;
}
