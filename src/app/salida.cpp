#include "app/salida.h"

#include "app/main.h"
#include "app/ventanas.h"
#include "widgets/ventana.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace app
{

namespace
{

bool g_sinPreguntar = false;
// A signal handler may do next to nothing safely: it writes the signal's number into this pipe,
// and the event loop reads it and ends the program like any other event.
int g_tubo[2] = {-1, -1};

void alRecibirSenal(int senal)
{
    const int errnoPrevio = errno;
    const unsigned char numero = static_cast<unsigned char>(senal);
    [[maybe_unused]] const ssize_t escrito = ::write(g_tubo[1], &numero, 1);
    errno = errnoPrevio;
}

bool hayCambiosSinGuardar()
{
    return f_main && !Ventana::conCambios(f_main).isEmpty();
}

void leerSenales()
{
    unsigned char numero = 0;
    bool recibida = false;
    while (::read(g_tubo[0], &numero, 1) == 1)
        recibida = true;
    if (!recibida)
        return;
    if (hayCambiosSinGuardar())
        std::fputs("orbel: terminado desde fuera; los cambios sin guardar se descartan\n", stderr);
    salirSinPreguntar();
}

// The end of the session ends the program through Qt's quit, which closes every window the
// usual way; once the session was answered, it leaves instead.
class AlSalir : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == qApp && e->type() == QEvent::Quit && g_sinPreguntar) {
            salirSinPreguntar();
            return true;
        }
        return QObject::eventFilter(o, e);
    }
};

} // namespace

void atenderSalidaDesdeFuera()
{
    g_sinPreguntar = false;
    if (g_tubo[0] < 0) {
        if (::pipe2(g_tubo, O_NONBLOCK | O_CLOEXEC) != 0)
            return;
        auto* aviso = new QSocketNotifier(g_tubo[0], QSocketNotifier::Read, qApp);
        QObject::connect(aviso, &QSocketNotifier::activated, qApp, [] { leerSenales(); });
        qApp->installEventFilter(new AlSalir(qApp));
        QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, qApp,
                         [](QSessionManager& sesion) {
                             if (!terminaLaSesion(sesion.allowsInteraction()))
                                 sesion.cancel();
                             sesion.release();
                         });
    }
    struct sigaction accion {
    };
    accion.sa_handler = alRecibirSenal;
    sigemptyset(&accion.sa_mask);
    accion.sa_flags = SA_RESTART;
    for (int senal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(senal, &accion, nullptr);
}

void salirSinPreguntar()
{
    g_sinPreguntar = true;
    QCoreApplication::exit(0);
}

bool terminaLaSesion(bool puedePreguntar)
{
    if (puedePreguntar && hayCambiosSinGuardar() && !Ventana::descartarCambios(f_main))
        return false;
    g_sinPreguntar = true;
    return true;
}

bool saliendoSinPreguntar()
{
    return g_sinPreguntar;
}

} // namespace app
