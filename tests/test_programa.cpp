// ORBEL as a desktop program: its command line, the folder it works in, the preparation of the
// user's data folder, the one-copy lock and the drawn logo.
#include "fixture.h"

#include "app/aplicacion.h"
#include "app/instancia.h"
#include "app/logo.h"
#include "app/main.h"
#include "app/programa.h"
#include "database/query.h"
#include "widgets/producto.h"

#include <QCryptographicHash>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTimer>
#include <QtTest>
#include <future>
#include <sys/file.h>
#include <unistd.h>

namespace
{

QByteArray huella(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QStringList contenido(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden);
}

int contar(const QString& base, const QString& sql)
{
    db::Conexion c;
    c.setDatabase(base);
    if (!c.connect())
        return -1;
    db::Query q(c);
    q.setSQL(sql);
    q.open();
    return q.value(0, 0).toInt();
}

// How far two pictures of the same size differ, as the mean of every channel's difference.
double diferencia(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    double suma = 0;
    for (int fila = 0; fila < x.height(); ++fila) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, fila);
            const QRgb q = y.pixel(col, fila);
            suma += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                    std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    return suma / (4.0 * x.width() * x.height());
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
}

void TestPrograma::ordenes()
{
    QFETCH(QStringList, argumentos);
    QFETCH(int, accion);
    QFETCH(QString, carpeta);
    const app::Orden orden = app::leerOrdenes(argumentos);
    QCOMPARE(int(orden.accion), accion);
    QCOMPARE(orden.error.isEmpty(), accion != app::Orden::Error);
    if (accion == app::Orden::Abrir)
        QCOMPARE(orden.carpeta, carpeta);
}

void TestPrograma::unaSolaVersion()
{
    // The version the package and the metadata carry is the one the program shows.
    QVERIFY(producto::kTituloAplicacion.contains(QStringLiteral(" v") + app::version() + ' '));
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
    QTest::newRow("db/ de solo lectura")
        << QString() << "solo lectura" << int(app::CarpetaElegida::DatosDelUsuario);
}

void TestPrograma::eleccionDeCarpeta()
{
    QFETCH(QString, pedida);
    QFETCH(QString, db);
    QFETCH(int, origen);
    if (db == QLatin1String("solo lectura") && geteuid() == 0)
        QSKIP("root writes into read-only folders");
    QTemporaryDir raiz;
    const QString junto = raiz.filePath(QStringLiteral("bin"));
    const QString datos = raiz.filePath(QStringLiteral("datos"));
    QDir(junto).mkpath(QStringLiteral("."));
    if (!db.isEmpty()) {
        QDir(junto).mkpath(QStringLiteral("db"));
        if (db == QLatin1String("solo lectura"))
            QFile::setPermissions(junto + QStringLiteral("/db"),
                                  QFile::ReadOwner | QFile::ExeOwner);
    }
    const QDir actual = QDir::current();
    QDir::setCurrent(raiz.path());
    const app::CarpetaElegida elegida = app::elegirCarpeta(pedida, junto, datos);
    QDir::setCurrent(actual.path());
    QCOMPARE(int(elegida.origen), origen);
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
        QVERIFY(c.connect());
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
    QLockFile primera(carpeta + QStringLiteral("/db/orbel.lock"));
    QVERIFY(primera.tryLock(0));
    if (edadSegundos > 0) {
        QFile candado(carpeta + QStringLiteral("/db/orbel.lock"));
        QVERIFY(candado.open(QIODevice::ReadWrite));
        QVERIFY(candado.setFileTime(QDateTime::currentDateTime().addSecs(-edadSegundos),
                                    QFileDevice::FileModificationTime));
    }
    const QString base = carpeta + QStringLiteral("/db/dbase.sqlite");
    const QByteArray antes = huella(base);
    const QStringList archivos = contenido(carpeta + QStringLiteral("/db"));

    DialogosGuion dialogos;
    ui::instalarDialogos(&dialogos);
    const int salida = app::iniciar(carpeta);
    ui::instalarDialogos(nullptr);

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
    bool abierta = false;
    bool otraCopiaTomaElCandado = true;
    // Runs once the program waits for the user; gone with the test if it never gets there.
    QObject mientrasCorre;
    QTimer::singleShot(0, &mientrasCorre, [&] {
        abierta = f_main->isVisible() && f_main->conex->connected() &&
                  f_main->archivoBaseDatos() == carpeta + QStringLiteral("/db/dbase.sqlite");
        QLockFile otra(carpeta + QStringLiteral("/db/orbel.lock"));
        otraCopiaTomaElCandado = otra.tryLock(0);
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

void TestPrograma::logoNitidoATodaEscala_data()
{
    QTest::addColumn<qreal>("ratio");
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
    QCOMPARE(logo.devicePixelRatio(), ratio);
    const QImage reducido =
        logo.scaled(QSize(272, 224), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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
        QCOMPARE(qAlpha(icono.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(icono.pixel(lado - 1, lado - 1)), 0);
        QCOMPARE(qAlpha(icono.pixel(lado / 2, lado / 2)), 255);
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
    QCOMPARE(ventanas.availableSizes(), ofrecidos);
    for (int lado : {16, 48, 128}) {
        const QImage dada =
            ventanas.pixmap(lado).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(dada, app::dibujarIcono(lado));
    }
}

QTEST_MAIN(TestPrograma)
#include "test_programa.moc"
