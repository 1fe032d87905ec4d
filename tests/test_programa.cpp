// ORBEL as a desktop program: its command line, the folder it works in and what it says of it,
// the preparation of the user's data folder and its privacy, the one-copy lock, ending from
// outside (signals, the session's end) and the drawn logo.
#include "fixture.h"

#include "app/aplicacion.h"
#include "app/instancia.h"
#include "app/logo.h"
#include "app/main.h"
#include "app/programa.h"
#include "app/salida.h"
#include "database/huella.h"
#include "database/query.h"
#include "widgets/errores.h"
#include "widgets/producto.h"
#include "widgets/ventana.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QStatusBar>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <future>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// A file that cannot be read gives an empty array, which differs from the 32 bytes of any real
// digest.
QByteArray huella(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Names of files alone, hidden ones included, so that a leftover such as a journal beside the
// database shows up in a comparison.
QStringList contenido(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden);
}

int contar(const QString& base, const QString& sql)
{
    db::Conexion c;
    c.setDatabase(base);
    if (!c.conectar())
        return -1;
    db::Query q(c);
    q.setSQL(sql);
    q.open();
    return q.value(0, 0).toInt();
}

// How far two pictures of the same size differ, as the mean of every channel's difference.
double diferencia(const QImage& a, const QImage& b)
{
    // Both go to the same format first, so that pixel() reads the four channels of each in the
    // same way.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    double suma = 0;
    // The loops follow the size of the first picture, so the second must be at least as large.
    for (int fila = 0; fila < x.height(); ++fila) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, fila);
            const QRgb q = y.pixel(col, fila);
            suma += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                    std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    // Four channels for each pixel, so the result lies between 0 for equal pictures and 255.
    return suma / (4.0 * x.width() * x.height());
}

// A window holding work the user has not saved.
class VentanaConCambios : public Ventana
{
public:
    using Ventana::Ventana;
    bool hayCambios() const override { return true; }
};

// The permission bits of a file or folder, as chmod writes them.
int modo(const QString& ruta)
{
    struct stat s {
    };
    if (::stat(QFile::encodeName(ruta).constData(), &s) != 0)
        return -1;
    return int(s.st_mode & 07777);
}

} // namespace

class TestPrograma : public QObject
{
    Q_OBJECT

private slots:
    void ordenes_data();
    void ordenes();
    void unaSolaVersion();
    void eleccionDeCarpeta_data();
    void eleccionDeCarpeta();
    void preparaSinPisarNada();
    void segundaCopiaNoTocaLaBase_data();
    void segundaCopiaNoTocaLaBase();
    void primeraCopiaTieneElCandadoMientrasCorre();
    void candadoSinCopiaQueLoTenga_data();
    void candadoSinCopiaQueLoTenga();
    void baseCompartidaEntreCarpetas();
    void segundoLanzamientoTraeLaCopiaAlFrente();
    void carpetaDelUsuarioPrivada();
    void avisosDeCarpeta_data();
    void avisosDeCarpeta();
    void senalTerminaComoSalir_data();
    void senalTerminaComoSalir();
    void finDeLaSesion_data();
    void finDeLaSesion();
    void terminarDesdeElInformeDeErrores_data();
    void terminarDesdeElInformeDeErrores();
    void logoNitidoATodaEscala_data();
    void logoNitidoATodaEscala();
    void iconoIgualEnTodosLosTamanos();
};

void TestPrograma::ordenes_data()
{
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<int>("accion");
    QTest::addColumn<QString>("carpeta");
    const int abrir = app::Orden::Abrir, ayuda = app::Orden::Ayuda, version = app::Orden::Version,
              error = app::Orden::Error;
    QTest::newRow("nada") << QStringList() << abrir << QString();
    QTest::newRow("carpeta") << QStringList{"--carpeta", "/datos/pacientes"} << abrir
                             << "/datos/pacientes";
    QTest::newRow("carpeta con =") << QStringList{"--carpeta=/mis datos"} << abrir << "/mis datos";
    QTest::newRow("la última carpeta vale")
        << QStringList{"--carpeta", "/a", "--carpeta", "/b"} << abrir << "/b";
    QTest::newRow("ayuda") << QStringList{"--help"} << ayuda << QString();
    QTest::newRow("ayuda tras un error") << QStringList{"--nada", "-h"} << ayuda << QString();
    QTest::newRow("versión tras la carpeta")
        << QStringList{"--carpeta", "/a", "--version"} << version << QString();
    QTest::newRow("falta la carpeta") << QStringList{"--carpeta"} << error << QString();
    QTest::newRow("carpeta vacía") << QStringList{"--carpeta="} << error << QString();
    QTest::newRow("opción desconocida") << QStringList{"--nada"} << error << QString();
    QTest::newRow("argumento suelto") << QStringList{"copia.sql"} << error << QString();
    QTest::newRow("opciones de Qt")
        << QStringList{"-platform", "offscreen", "--carpeta", "/a",
                       "--style",   "Fusion",    "-reverse",  "-stylesheet=a.qss"}
        << abrir << "/a";
    QTest::newRow("opción de Qt y error")
        << QStringList{"-style", "Fusion", "--nada"} << error << QString();
}

void TestPrograma::ordenes()
{
    QFETCH(QStringList, argumentos);
    QFETCH(int, accion);
    QFETCH(QString, carpeta);
    const app::Orden orden = app::leerOrdenes(argumentos);
    QCOMPARE(int(orden.accion), accion);
    // An error text is there exactly when the action is Error, so a caller may rely on either.
    QCOMPARE(orden.error.isEmpty(), accion != app::Orden::Error);
    // The folder has a meaning just when the program is to open, so for the other actions the
    // table's empty value is not compared.
    if (accion == app::Orden::Abrir)
        QCOMPARE(orden.carpeta, carpeta);
}

void TestPrograma::unaSolaVersion()
{
    // The version the package and the metadata carry is the one the program shows.
    QVERIFY(producto::kTituloAplicacion.contains(QStringLiteral(" v") + app::version() + ' '));
    // The first line of the version text is the name and the number and nothing more.
    QCOMPARE(app::textoVersion().section('\n', 0, 0), QStringLiteral("ORBEL ") + app::version());
}

void TestPrograma::eleccionDeCarpeta_data()
{
    QTest::addColumn<QString>("pedida");
    QTest::addColumn<QString>("db");
    QTest::addColumn<int>("origen");
    // db: what stands beside the program as db/: a folder, a read-only folder, or nothing.
    QTest::newRow("la pedida gana") << "otra"
                                    << "carpeta" << int(app::CarpetaElegida::Pedida);
    QTest::newRow("junto al programa")
        << QString() << "carpeta" << int(app::CarpetaElegida::JuntoAlPrograma);
    QTest::newRow("sin db/ junto al programa")
        << QString() << QString() << int(app::CarpetaElegida::DatosDelUsuario);
    // A db/ that cannot be written is passed over as if it were absent, and the user's data folder
    // is used.
    QTest::newRow("db/ de solo lectura")
        << QString() << "solo lectura" << int(app::CarpetaElegida::DatosDelUsuario);
}

void TestPrograma::eleccionDeCarpeta()
{
    QFETCH(QString, pedida);
    QFETCH(QString, db);
    QFETCH(int, origen);
    // Permission bits do not hold root back, so the read-only folder would count as writable.
    if (db == QLatin1String("solo lectura") && geteuid() == 0)
        QSKIP("root writes into read-only folders");
    QTemporaryDir raiz;
    const QString junto = raiz.filePath(QStringLiteral("bin"));
    const QString datos = raiz.filePath(QStringLiteral("datos"));
    // mkpath(".") creates the folder itself; db/ is added to it just for the rows that ask for it.
    QDir(junto).mkpath(QStringLiteral("."));
    if (!db.isEmpty()) {
        QDir(junto).mkpath(QStringLiteral("db"));
        if (db == QLatin1String("solo lectura"))
            QFile::setPermissions(junto + QStringLiteral("/db"),
                                  QFile::ReadOwner | QFile::ExeOwner);
    }
    const QDir actual = QDir::current();
    // The requested folder is the relative name "otra", which must be resolved against the current
    // folder, so that is moved into the temporary one for the call. It is put back before the
    // comparisons, since a failed one would leave the test at once.
    QDir::setCurrent(raiz.path());
    const app::CarpetaElegida elegida = app::elegirCarpeta(pedida, junto, datos);
    QDir::setCurrent(actual.path());
    QCOMPARE(int(elegida.origen), origen);
    // The requested folder is expected as a full path, although the test itself has not created
    // it.
    const QString esperada = origen == app::CarpetaElegida::Pedida ? raiz.filePath(pedida)
                             : origen == app::CarpetaElegida::JuntoAlPrograma ? junto
                                                                              : datos;
    QCOMPARE(elegida.ruta, esperada);
}

void TestPrograma::preparaSinPisarNada()
{
    QTemporaryDir raiz;
    const QString carpeta = raiz.filePath(QStringLiteral("orbel"));
    app::prepararCarpeta(carpeta);
    const QString base = carpeta + QStringLiteral("/db/dbase.sqlite");
    // The delivered database: the program's tables and the catalogue.
    QVERIFY(contar(base, QStringLiteral("SELECT COUNT(*) FROM alimentos")) > 100);
    QCOMPARE(contar(base, QStringLiteral("SELECT COUNT(*) FROM recetas")), 0);
    QVERIFY(!QImage(carpeta + QStringLiteral("/pics/sin_foto.jpg")).isNull());
    QVERIFY(!QImage(carpeta + QStringLiteral("/pics/sin_foto_rec.jpg")).isNull());

    // The user's work, a picture of their own, a missing picture, and what a start cut short
    // while building the database left behind.
    {
        db::Conexion c;
        c.setDatabase(base);
        QVERIFY(c.conectar());
        db::Query q(c);
        q.setSQL(QStringLiteral("INSERT INTO recetas(rnom, tcals) VALUES('MIA', 1)"));
        q.execSQL();
    }
    const QString propia = carpeta + QStringLiteral("/pics/sin_foto.jpg");
    QVERIFY(QFile::remove(propia));
    QVERIFY(QImage(10, 10, QImage::Format_RGB32).save(propia, "JPG"));
    const QByteArray huellaPropia = huella(propia);
    QVERIFY(QFile::remove(carpeta + QStringLiteral("/pics/sin_foto_rec.jpg")));
    for (const char* resto : {".nueva", ".nueva-journal"}) {
        QFile f(base + QLatin1String(resto));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("restos de un inicio interrumpido");
    }

    app::prepararCarpeta(carpeta);
    QCOMPARE(contar(base, QStringLiteral("SELECT COUNT(*) FROM recetas WHERE rnom='MIA'")), 1);
    QCOMPARE(huella(propia), huellaPropia);
    QVERIFY(!QImage(carpeta + QStringLiteral("/pics/sin_foto_rec.jpg")).isNull());

    // A database left unfinished is thrown away and built again from the start.
    QVERIFY(QFile::remove(base));
    app::prepararCarpeta(carpeta);
    QVERIFY(contar(base, QStringLiteral("SELECT COUNT(*) FROM alimentos")) > 100);
    QCOMPARE(contenido(carpeta + QStringLiteral("/db")), QStringList{"dbase.sqlite"});
}

void TestPrograma::segundaCopiaNoTocaLaBase_data()
{
    QTest::addColumn<int>("edadSegundos");
    QTest::newRow("abierta hace un momento") << 0;
    // A copy left open for hours still holds the folder: age alone never frees the lock.
    QTest::newRow("abierta hace horas") << 5 * 3600;
}

void TestPrograma::segundaCopiaNoTocaLaBase()
{
    QFETCH(int, edadSegundos);
    QTemporaryDir raiz;
    const QString carpeta = raiz.path();
    app::prepararCarpeta(carpeta);
    // The lock is taken on the same path iniciar() uses, which makes this object play the first
    // copy.
    QLockFile primera(carpeta + QStringLiteral("/db/orbel.lock"));
    // Zero means no waiting: the lock is free and must be had at once.
    QVERIFY(primera.tryLock(0));
    // QLockFile by default may treat a lock as abandoned once its file is older than 30 seconds.
    // Setting the file's time back five hours, 18000 seconds, shows that the program does not go
    // by that.
    if (edadSegundos > 0) {
        QFile candado(carpeta + QStringLiteral("/db/orbel.lock"));
        QVERIFY(candado.open(QIODevice::ReadWrite));
        QVERIFY(candado.setFileTime(QDateTime::currentDateTime().addSecs(-edadSegundos),
                                    QFileDevice::FileModificationTime));
    }
    const QString base = carpeta + QStringLiteral("/db/dbase.sqlite");
    // Taken before the start, so that both a changed byte in the database and a file added beside
    // it would show.
    const QByteArray antes = huella(base);
    const QStringList archivos = contenido(carpeta + QStringLiteral("/db"));

    DialogosGuion dialogos;
    ui::instalarDialogos(&dialogos);
    const int salida = app::iniciar(carpeta);
    // Taken out right after the call because dialogos is local to this test, and the dialogs must
    // not go on pointing to it.
    ui::instalarDialogos(nullptr);

    // The second copy ends with 1 before any main window exists, after one message that names the
    // folder in use.
    QCOMPARE(salida, 1);
    QVERIFY(f_main.isNull());
    QCOMPARE(dialogos.mensajes.size(), 1);
    QVERIFY(dialogos.ultimo().startsWith(QStringLiteral("ORBEL ya está abierto!\r")));
    QVERIFY(dialogos.ultimo().contains(carpeta));
    QCOMPARE(huella(base), antes);
    QCOMPARE(contenido(carpeta + QStringLiteral("/db")), archivos);
    QVERIFY(primera.isLocked());
}

void TestPrograma::primeraCopiaTieneElCandadoMientrasCorre()
{
    QTemporaryDir raiz;
    const QString carpeta = raiz.path();
    app::prepararCarpeta(carpeta);
    DialogosGuion dialogos;
    ui::instalarDialogos(&dialogos);
    // Both start at the value that makes the test fail, so it cannot pass if the function below
    // does not run.
    bool abierta = false;
    bool otraCopiaTomaElCandado = true;
    // Runs once the program waits for the user; gone with the test if it never gets there.
    QObject mientrasCorre;
    // iniciar() does not return until the program closes, so the checks are queued beforehand and
    // run from its event loop.
    QTimer::singleShot(0, &mientrasCorre, [&] {
        abierta = f_main->isVisible() && f_main->conex->connected() &&
                  f_main->archivoBaseDatos() == carpeta + QStringLiteral("/db/dbase.sqlite");
        // A second lock object on the same file stands for another copy; it has to be refused
        // while the window is open.
        QLockFile otra(carpeta + QStringLiteral("/db/orbel.lock"));
        otraCopiaTomaElCandado = otra.tryLock(0);
        // Ends the event loop, which lets iniciar() return its 0.
        f_main->close();
    });
    const int salida = app::iniciar(carpeta);
    ui::instalarDialogos(nullptr);

    QCOMPARE(salida, 0);
    QVERIFY(abierta);
    QVERIFY(!otraCopiaTomaElCandado);
    QVERIFY(dialogos.mensajes.isEmpty());
    // Closing the program frees the folder for the next start.
    QVERIFY(!QFile::exists(carpeta + QStringLiteral("/db/orbel.lock")));
    // The main window is gone by the time iniciar() returns, so nothing of it stays behind for
    // another start.
    QVERIFY(f_main.isNull());
}

void TestPrograma::candadoSinCopiaQueLoTenga_data()
{
    QTest::addColumn<QByteArray>("contenido");
    QTest::addColumn<bool>("sostenido"); // its system lock held, as a copy writing it holds it
    QTest::addColumn<QString>("aviso");  // what the message says beyond the first lines
    QTest::newRow("vacío") << QByteArray() << false << QString();
    QTest::newRow("sin proceso") << QByteArray("basura\n") << false << QString();
    QTest::newRow("de un proceso que terminó")
        << QByteArray("{terminado}\norbel\n{equipo}\n") << false << QString();
    QTest::newRow("de otro equipo") << QByteArray("4242\norbel\notro-equipo\n") << false
                                    << QStringLiteral("Lo tiene abierto el equipo «otro-equipo».");
    QTest::newRow("vacío con su candado del sistema tomado")
        << QByteArray() << true
        << QStringLiteral("No se pudo saber si otra copia de ORBEL lo tiene abierto.");
}

// A lock file that names no live copy on this computer is taken over; one that names a copy on
// another computer, or that a live process still holds without naming it, is left, and the
// message says which file to delete.
void TestPrograma::candadoSinCopiaQueLoTenga()
{
    QFETCH(QByteArray, contenido);
    QFETCH(bool, sostenido);
    QFETCH(QString, aviso);
    const bool arranca = aviso.isEmpty();
    QTemporaryDir raiz;
    const QString carpeta = raiz.path();
    app::prepararCarpeta(carpeta);
    QProcess terminado;
    terminado.start(QStringLiteral("sleep"), {QStringLiteral("0.2")});
    QVERIFY(terminado.waitForStarted());
    contenido.replace("{terminado}", QByteArray::number(terminado.processId()));
    QVERIFY(terminado.waitForFinished());
    contenido.replace("{equipo}", QSysInfo::machineHostName().toUtf8());
    const QString archivo = carpeta + QStringLiteral("/db/orbel.lock");
    {
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    QFile tomado(archivo);
    if (sostenido) {
        QVERIFY(tomado.open(QIODevice::ReadOnly));
        QCOMPARE(::flock(tomado.handle(), LOCK_EX | LOCK_NB), 0);
    }
    DialogosGuion dialogos;
    ui::instalarDialogos(&dialogos);
    bool abierta = false;
    QObject mientrasCorre;
    QTimer::singleShot(0, &mientrasCorre, [&] {
        abierta = f_main && f_main->conex->connected();
        f_main->close();
    });
    const int salida = app::iniciar(carpeta);
    ui::instalarDialogos(nullptr);

    QCOMPARE(abierta, arranca);
    QCOMPARE(salida, arranca ? 0 : 1);
    if (arranca) {
        QVERIFY(dialogos.mensajes.isEmpty());
        QVERIFY(!QFile::exists(archivo));
    } else {
        QCOMPARE(dialogos.mensajes.size(), 1);
        QVERIFY(dialogos.ultimo().startsWith(QStringLiteral("ORBEL ya está abierto!\r")));
        QVERIFY2(dialogos.ultimo().contains(aviso) && dialogos.ultimo().endsWith(archivo),
                 qPrintable(dialogos.ultimo()));
        QCOMPARE(archivos::contenido(archivo), contenido);
    }
}

// Two program folders whose databases are one file, through a link, are one place to work: a
// copy on either keeps a copy on the other away.
void TestPrograma::baseCompartidaEntreCarpetas()
{
    QTemporaryDir raiz;
    const QString primera = raiz.filePath(QStringLiteral("primera"));
    const QString segunda = raiz.filePath(QStringLiteral("segunda"));
    app::prepararCarpeta(primera);
    QVERIFY(QDir().mkpath(segunda + QStringLiteral("/db")));
    const QString base = primera + QStringLiteral("/db/dbase.sqlite");
    QVERIFY(QFile::link(base, segunda + QStringLiteral("/db/dbase.sqlite")));
    app::prepararCarpeta(segunda);
    QLockFile copiaEnLaPrimera(primera + QStringLiteral("/db/orbel.lock"));
    QVERIFY(copiaEnLaPrimera.tryLock(0));
    const QByteArray antes = huella(base);

    DialogosGuion dialogos;
    ui::instalarDialogos(&dialogos);
    QObject mientrasCorre;
    QTimer::singleShot(0, &mientrasCorre, [] { f_main->close(); });
    const int salida = app::iniciar(segunda);
    ui::instalarDialogos(nullptr);

    QCOMPARE(salida, 1);
    QVERIFY(f_main.isNull());
    QCOMPARE(dialogos.mensajes.size(), 1);
    QVERIFY(dialogos.ultimo().startsWith(QStringLiteral("ORBEL ya está abierto!\r")));
    QVERIFY2(dialogos.ultimo().contains(QFileInfo(base).canonicalFilePath()),
             qPrintable(dialogos.ultimo()));
    QCOMPARE(huella(base), antes);
    // The second folder's own lock went with the refused start.
    QVERIFY(!QFile::exists(segunda + QStringLiteral("/db/orbel.lock")));
}

// A later launch on the folder brings the running copy to the front, out of the task bar, and
// reaches no copy on another folder.
void TestPrograma::segundoLanzamientoTraeLaCopiaAlFrente()
{
    QTemporaryDir raiz;
    const QString carpeta = raiz.filePath(QStringLiteral("orbel"));
    const QString otra = raiz.filePath(QStringLiteral("otra"));
    app::prepararCarpeta(carpeta);
    QVERIFY(QDir().mkpath(otra));
    QVERIFY(app::nombreDelCanal(carpeta) != app::nombreDelCanal(otra));
    QCOMPARE(app::nombreDelCanal(carpeta), app::nombreDelCanal(carpeta + QStringLiteral("/.")));
    DialogosGuion dialogos;
    ui::instalarDialogos(&dialogos);
    bool minimizada = false;
    bool atendida = false;
    bool otraAtendida = true;
    bool alFrente = false;
    QObject mientrasCorre;
    QTimer::singleShot(0, &mientrasCorre, [&] {
        f_main->showMinimized();
        minimizada = f_main->isMinimized();
        // The later launch is another program: it waits on its own thread while this one runs.
        auto llamada = std::async(std::launch::async, app::pedirQueSeMuestre, carpeta, 2000);
        QVERIFY(QTest::qWaitFor([&] {
            return llamada.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        }));
        atendida = llamada.get();
        alFrente = !f_main->isMinimized() && f_main->isVisible();
        otraAtendida = app::pedirQueSeMuestre(otra, 200);
        f_main->close();
    });
    const int salida = app::iniciar(carpeta);
    ui::instalarDialogos(nullptr);

    QCOMPARE(salida, 0);
    QVERIFY(minimizada);
    QVERIFY(atendida);
    QVERIFY(alFrente);
    QVERIFY(!otraAtendida);
    QVERIFY(dialogos.mensajes.isEmpty());
    // Once the copy has ended nobody answers.
    QVERIFY(!app::pedirQueSeMuestre(carpeta, 200));
}

void TestPrograma::carpetaDelUsuarioPrivada()
{
    QTemporaryDir raiz;
    const QByteArray xdgPrevio = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(raiz.filePath(QStringLiteral("compartida"))));
    // Where the user's data folder is made, everybody may usually look.
    QVERIFY(QDir(raiz.path()).mkdir(QStringLiteral("compartida")));
    QVERIFY(::chmod(QFile::encodeName(raiz.filePath(QStringLiteral("compartida"))).constData(),
                    0755) == 0);
    const QString datos = app::carpetaDatosUsuario();
    QVERIFY(datos.startsWith(raiz.path()));
    QCOMPARE(int(app::elegirCarpeta(QString()).origen), int(app::CarpetaElegida::DatosDelUsuario));

    DialogosGuion dialogos;
    ui::instalarDialogos(&dialogos);
    int modoCandado = -1;
    QString nota;
    QObject mientrasCorre;
    // Later than the program's own start-up work, which waits for the event loop.
    QTimer::singleShot(300, &mientrasCorre, [&] {
        modoCandado = modo(datos + QStringLiteral("/db/orbel.lock"));
        if (auto* l = f_main->statusBar()->findChild<QLabel*>())
            nota = l->text();
        f_main->close();
    });
    const int salida = app::iniciar(QString());
    ui::instalarDialogos(nullptr);
    qputenv("XDG_DATA_HOME", xdgPrevio);

    QCOMPARE(salida, 0);
    QCOMPARE(modoCandado, 0600);
    for (const char* carpeta : {"", "/db", "/pics"})
        QCOMPARE(modo(datos + QLatin1String(carpeta)), 0700);
    for (const char* archivo : {"/db/dbase.sqlite", "/pics/sin_foto.jpg", "/pics/sin_foto_rec.jpg"})
        QCOMPARE(modo(datos + QLatin1String(archivo)), 0600);
    QCOMPARE(nota, QStringLiteral("Datos en ") + datos);
    // A folder the program made private needs no word about it.
    QVERIFY(dialogos.mensajes.isEmpty());
}

void TestPrograma::avisosDeCarpeta_data()
{
    QTest::addColumn<QString>("junto");
    QTest::addColumn<int>("permisos");
    QTest::addColumn<QStringList>("dicen");
    // junto: what stands beside the program; each expected notice is given by words it holds.
    const QString datos = QStringLiteral("DATOS");
    QTest::newRow("programa instalado") << QString() << 0700 << QStringList();
    QTest::newRow("carpeta del programa sin db/")
        << "pics" << 0700
        << QStringList{datos + QStringLiteral(" | JUNTO | no tiene la carpeta db/ | --carpeta")};
    QTest::newRow("db/ de solo lectura")
        << "db solo lectura" << 0700
        << QStringList{datos + QStringLiteral(" | JUNTO | en su carpeta db/ no se puede escribir | "
                                              "permita escribir en JUNTO/db")};
    QTest::newRow("carpeta de datos abierta a otros")
        << QString() << 0755 << QStringList{QStringLiteral("DATOS | chmod 700 DATOS")};
    QTest::newRow("las dos cosas")
        << "pics" << 0750
        << QStringList{datos + QStringLiteral(" | JUNTO | no tiene la carpeta db/"),
                       QStringLiteral("DATOS | chmod 700 DATOS")};
}

void TestPrograma::avisosDeCarpeta()
{
    QFETCH(QString, junto);
    QFETCH(int, permisos);
    QFETCH(QStringList, dicen);
    if (junto == QLatin1String("db solo lectura") && geteuid() == 0)
        QSKIP("root writes into read-only folders");
    QTemporaryDir raiz;
    const QString bin = raiz.filePath(QStringLiteral("bin"));
    const QString datos = raiz.filePath(QStringLiteral("datos"));
    QVERIFY(QDir(bin).mkpath(QStringLiteral(".")));
    QVERIFY(QDir(datos).mkpath(QStringLiteral(".")));
    QVERIFY(::chmod(QFile::encodeName(datos).constData(), mode_t(permisos)) == 0);
    if (junto == QLatin1String("pics"))
        QVERIFY(QDir(bin).mkdir(QStringLiteral("pics")));
    if (junto == QLatin1String("db solo lectura")) {
        QVERIFY(QDir(bin).mkdir(QStringLiteral("db")));
        QVERIFY(
            QFile::setPermissions(bin + QStringLiteral("/db"), QFile::ReadOwner | QFile::ExeOwner));
    }
    const app::CarpetaElegida elegida = app::elegirCarpeta(QString(), bin, datos);
    QCOMPARE(int(elegida.origen), int(app::CarpetaElegida::DatosDelUsuario));

    const QStringList avisos = app::avisosDeCarpeta(elegida);
    QCOMPARE(avisos.size(), dicen.size());
    for (int i = 0; i < avisos.size(); ++i) {
        for (QString palabras : dicen.at(i).split(QStringLiteral(" | "))) {
            palabras.replace(QStringLiteral("DATOS"), datos).replace(QStringLiteral("JUNTO"), bin);
            QVERIFY2(avisos.at(i).contains(palabras), qPrintable(avisos.at(i)));
        }
    }
    // Said once: not at the next start, nor at the one after, for as long as things stay so.
    QCOMPARE(app::avisosDeCarpeta(elegida), QStringList());
    QCOMPARE(app::avisosDeCarpeta(app::elegirCarpeta(QString(), bin, datos)), QStringList());
    // The folder beside the program is only named while it is not the one in use.
    QCOMPARE(app::textoCarpetaEnUso(elegida), QStringLiteral("Datos en ") + datos);
    QVERIFY(app::textoCarpetaEnUso({bin, app::CarpetaElegida::JuntoAlPrograma}).isEmpty());
}

void TestPrograma::senalTerminaComoSalir_data()
{
    QTest::addColumn<int>("senal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestPrograma::senalTerminaComoSalir()
{
    QFETCH(int, senal);
    QTemporaryDir raiz;
    const QString carpeta = raiz.path();
    app::prepararCarpeta(carpeta);
    const QString base = carpeta + QStringLiteral("/db/dbase.sqlite");
    DialogosGuion dialogos;
    ui::instalarDialogos(&dialogos);
    app::atenderSalidaDesdeFuera();
    bool conCambios = false;
    QObject mientrasCorre;
    // Late enough that the database's last write is old enough to be remembered at the close.
    QTimer::singleShot(300, &mientrasCorre, [&] {
        (new VentanaConCambios(f_main))->show();
        conCambios = !Ventana::conCambios(f_main).isEmpty();
        ::raise(senal);
    });
    // A program that does not end on the signal fails the test instead of hanging it.
    QTimer::singleShot(20000, &mientrasCorre, [] { QCoreApplication::exit(3); });
    const int salida = app::iniciar(carpeta);
    ui::instalarDialogos(nullptr);

    QVERIFY(conCambios);
    QCOMPARE(salida, 0);
    // Nobody is there to answer: nothing is asked.
    QCOMPARE(dialogos.preguntas.size(), 0);
    QVERIFY(f_main.isNull());
    QVERIFY(!QFile::exists(carpeta + QStringLiteral("/db/orbel.lock")));
    // Closed as the program leaves it: the next start skips the check of every page.
    QVERIFY(db::comoLoDejoElPrograma(base));
}

void TestPrograma::finDeLaSesion_data()
{
    QTest::addColumn<bool>("puedePreguntar");
    QTest::addColumn<bool>("descarta");
    QTest::addColumn<bool>("termina");
    QTest::addColumn<int>("preguntas");
    QTest::newRow("nadie puede responder") << false << false << true << 0;
    QTest::newRow("descarta los cambios") << true << true << true << 1;
    QTest::newRow("se queda con los cambios") << true << false << false << 1;
}

void TestPrograma::finDeLaSesion()
{
    QFETCH(bool, puedePreguntar);
    QFETCH(bool, descarta);
    QFETCH(bool, termina);
    QFETCH(int, preguntas);
    QTemporaryDir raiz;
    const QString carpeta = raiz.path();
    app::prepararCarpeta(carpeta);
    DialogosGuion dialogos;
    dialogos.respuestas = {descarta};
    ui::instalarDialogos(&dialogos);
    app::atenderSalidaDesdeFuera();
    bool terminaLaSesion = !termina;
    bool siguioAbierto = false;
    QObject mientrasCorre;
    QTimer::singleShot(0, &mientrasCorre, [&] {
        (new VentanaConCambios(f_main))->show();
        terminaLaSesion = app::terminaLaSesion(puedePreguntar);
        // What the session does next: it ends the program, or, cancelled, leaves it open.
        if (terminaLaSesion) {
            QCoreApplication::quit();
            return;
        }
        siguioAbierto = f_main->isVisible();
        QCoreApplication::exit(0);
    });
    QTimer::singleShot(20000, &mientrasCorre, [] { QCoreApplication::exit(3); });
    const int salida = app::iniciar(carpeta);
    ui::instalarDialogos(nullptr);

    QCOMPARE(salida, 0);
    QCOMPARE(terminaLaSesion, termina);
    QCOMPARE(siguioAbierto, !termina);
    // Asked once at most, at the session's question; the quit that follows asks nothing more.
    QCOMPARE(dialogos.preguntas.size(), preguntas);
    QVERIFY(!QFile::exists(carpeta + QStringLiteral("/db/orbel.lock")));
}

void TestPrograma::terminarDesdeElInformeDeErrores_data()
{
    QTest::addColumn<bool>("descartar"); // the answer to "discard the changes?"
    QTest::newRow("descarta los cambios y termina") << true;
    QTest::newRow("conserva los cambios y sigue") << false;
}

// "Terminar el programa" in the error report asks first while a window holds unsaved changes;
// ending then closes the database cleanly (its clean-close record written) and frees the lock.
void TestPrograma::terminarDesdeElInformeDeErrores()
{
    QFETCH(bool, descartar);
    struct ConCambios : Ventana {
        using Ventana::Ventana;
        bool hayCambios() const override { return true; }
    };
    QTemporaryDir raiz;
    const QString carpeta = raiz.path();
    app::prepararCarpeta(carpeta);
    const QString registro = carpeta + QStringLiteral("/db/dbase.sqlite-comprobada");
    QFile::remove(registro);
    DialogosGuion dialogos;
    dialogos.terminar = true;
    ui::instalarDialogos(&dialogos);
    bool siguio = false;
    QObject mientrasCorre;
    QTimer::singleShot(0, &mientrasCorre, [&] {
        auto* editor = new ConCambios(f_main);
        editor->show();
        // The clean-close record is only written for a file not changed in the last moments.
        QThread::msleep(300);
        dialogos.respuestas << descartar;
        ui::reportarError(editor, QStringLiteral("Error simulado"));
        // Runs only when the program goes on.
        QTimer::singleShot(0, &mientrasCorre, [&, editor] {
            siguio = true;
            editor->hide();
            f_main->close();
        });
    });
    const int salida = app::iniciar(carpeta);
    ui::instalarDialogos(nullptr);

    QCOMPARE(dialogos.errores, QStringList{"Error simulado"});
    QCOMPARE(dialogos.preguntas.size(), 1);
    QCOMPARE(dialogos.preguntas[0].texto,
             QStringLiteral("Hay cambios sin guardar.\r¿Descartar los cambios?"));
    QCOMPARE(salida, descartar ? 1 : 0);
    QCOMPARE(siguio, !descartar);
    QVERIFY(f_main.isNull());
    QVERIFY(!QFile::exists(carpeta + QStringLiteral("/db/orbel.lock")));
    QVERIFY(QFile::exists(registro));
}

void TestPrograma::logoNitidoATodaEscala_data()
{
    QTest::addColumn<qreal>("ratio");
    // A ratio that is not whole: the picture must be 408 × 336 pixels, from 272 x 1,5 and 224 x
    // 1,5.
    QTest::newRow("1,5") << 1.5;
    QTest::newRow("2") << 2.0;
    QTest::newRow("3") << 3.0;
}

void TestPrograma::logoNitidoATodaEscala()
{
    // Drawn at the ratio: more pixels, the same picture on the same 272 × 224 box.
    QFETCH(qreal, ratio);
    const QImage logo = app::dibujarLogo(ratio);
    QCOMPARE(logo.size(), (QSizeF(272, 224) * ratio).toSize());
    // The ratio is stored in the picture, so it still fills the 272 × 224 box when painted, with
    // finer pixels.
    QCOMPARE(logo.devicePixelRatio(), ratio);
    const QImage reducido =
        logo.scaled(QSize(272, 224), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A small mean difference out of 255 is allowed, because reducing a large drawing does not
    // smooth its edges exactly as drawing it small does.
    QVERIFY2(diferencia(reducido, app::dibujarLogo(1)) < 6,
             qPrintable(QString::number(diferencia(reducido, app::dibujarLogo(1)))));
}

void TestPrograma::iconoIgualEnTodosLosTamanos()
{
    // Every size shows the whole plate: corners clear, the centre filled, and the same picture
    // as the largest size reduced to it.
    const QImage mayor = app::dibujarIcono(app::tamanosIcono().last());
    for (int lado : app::tamanosIcono()) {
        const QImage icono = app::dibujarIcono(lado);
        QCOMPARE(icono.size(), QSize(lado, lado));
        // Opposite corners are fully transparent and the middle fully opaque, which a plate cut
        // off or moved to one side would not give.
        QCOMPARE(qAlpha(icono.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(icono.pixel(lado - 1, lado - 1)), 0);
        QCOMPARE(qAlpha(icono.pixel(lado / 2, lado / 2)), 255);
        // The sizes under 32 get just the checks above; from 32 on the drawing must also match the
        // largest one reduced, within a mean difference of 12.
        if (lado >= 32) {
            const QImage reducido =
                mayor.scaled(lado, lado, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            QVERIFY2(diferencia(reducido, icono) < 12, qPrintable(QString::number(lado)));
        }
    }
    // The windows' icon offers the sizes up to 128 and gives those very pictures.
    const QIcon ventanas = app::iconoVentanas();
    QList<QSize> ofrecidos;
    for (int lado : app::tamanosIcono())
        if (lado <= 128)
            ofrecidos << QSize(lado, lado);
    // The order counts as well as the sizes: they are offered as tamanosIcono() lists them.
    QCOMPARE(ventanas.availableSizes(), ofrecidos);
    for (int lado : {16, 48, 128}) {
        // Two images are equal just when their formats are too, so the picture from the icon is
        // converted before the exact comparison.
        const QImage dada =
            ventanas.pixmap(lado).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(dada, app::dibujarIcono(lado));
    }
}

QTEST_MAIN(TestPrograma)
#include "test_programa.moc"
