// Naming and storing photos, and the viewer's resize rule.
#include "fixture.h"

#include "app/main.h"
#include "photos/almacen_fotos.h"
#include "photos/caja_foto.h"
#include "photos/fpreview.h"

#include <QDir>
#include <QImageReader>
#include <QtTest>

// Runs the photo functions against a throwaway environment and compares what they leave behind.
// The tests that store or show a photo create an Entorno first, because they go through f_main,
// and answer the file dialog by queueing a path in e.dialogos.archivos. The naming tests call
// plain functions and need no environment. fotoCompartida in f_main carries the photo folder and
// the current file name between the test and the code that saves.
class TestFotos : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row, so
    // the two names must change together.
    void nombres_data();
    void nombres();
    void nombresQuedanEnLaCarpeta();
    void guardarConvierteAJpeg();
    void cancelarNoCambiaNada();
    void imagenIlegibleLanza();
    void visor_data();
    void visor();
    void visorSinArchivoNoSeMuestra();

private:
    static QString imagen(const QString& dir, const QString& nombre, QSize tamano, const char* fmt);
};

QString TestFotos::imagen(const QString& dir, const QString& nombre, QSize tamano, const char* fmt)
{
    // A new QImage of a given size holds undefined pixels, so it is filled before saving.
    QImage img(tamano, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    const QString ruta = dir + '/' + nombre;
    // The format comes from fmt, not from the extension of nombre, so the caller has to keep the
    // two in step.
    img.save(ruta, fmt);
    return ruta;
}

void TestFotos::nombres_data()
{
    QTest::addColumn<QString>("regla");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("elegido");
    QTest::addColumn<QString>("archivo");
    QTest::newRow("blancos y mayúsculas") << "alimento"
                                          << "Arroz Integral Fino"
                                          << ""
                                          << "arroz_integral_fino.jpg";
    // The slash becomes an underscore like the blanks do, so "1/2" gives "1_2" and not a
    // subfolder.
    QTest::newRow("barra") << "alimento"
                           << "Leche 1/2 descremada"
                           << ""
                           << "leche_1_2_descremada.jpg";
    // Only the plain letters a to z change case: "ÑANDÚ" gives "ÑandÚ". A Unicode lower-casing
    // such as QString::toLower would break this row.
    QTest::newRow("acentos quedan") << "alimento"
                                    << "Limón ÑANDÚ"
                                    << ""
                                    << "limón_ÑandÚ.jpg";
    // Eight forbidden characters, each replaced by one underscore of its own.
    QTest::newRow("prohibidos") << "alimento"
                                << "a\\b:c*d?e\"f<g>h|i"
                                << ""
                                << "a_b_c_d_e_f_g_h_i.jpg";
    // Dots stay and only the slash is replaced, so "../.." becomes ".._.." before ".jpg" is added.
    QTest::newRow("puntos") << "alimento"
                            << "../.."
                            << ""
                            << ".._...jpg";
    // With no name the food's number takes its place, here the 57 that nombres() passes.
    QTest::newRow("alimento sin nombre") << "alimento"
                                         << ""
                                         << ""
                                         << "alimento_57.jpg";
    // A recipe's own name wins, and nothing of the chosen path gets into the result.
    QTest::newRow("receta con nombre") << "receta"
                                       << "Torta de Maíz"
                                       << "/x/y.png"
                                       << "torta_de_maíz.jpg";
    // A nameless recipe takes the chosen file's name without its folder, keeping its capitals and
    // its old extension: "Torta.png" gives "Torta.png.jpg".
    QTest::newRow("receta sin nombre") << "receta"
                                       << ""
                                       << "/fotos/Torta.png"
                                       << "Torta.png.jpg";
}

void TestFotos::nombres()
{
    QFETCH(QString, regla);
    QFETCH(QString, nombre);
    QFETCH(QString, elegido);
    QFETCH(QString, archivo);
    const QString r = regla == "alimento" ? fotos::nombreAlimento(nombre, 57)
                                          : fotos::nombreReceta(nombre, elegido);
    QCOMPARE(r, archivo);
}

void TestFotos::nombresQuedanEnLaCarpeta()
{
    // Whatever the name, the file lands directly in the photo folder.
    for (const QString& n :
         {QStringLiteral("../../etc/passwd"), QStringLiteral("/tmp/x"),
          QStringLiteral("C:\\fotos\\a"), QString(100, 'z'), QStringLiteral("a%b'c\";--")}) {
        const QString archivo = fotos::nombreAlimento(n, 1);
        // Both separators are looked for by hand, since Qt takes a backslash for an ordinary
        // character outside Windows.
        QVERIFY2(!archivo.contains('/') && !archivo.contains('\\'), qPrintable(archivo));
        // QDir::filePath returns an absolute name unchanged, so a result such as "/tmp/x" would
        // show up here as "/tmp".
        QCOMPARE(QFileInfo(QDir("/pics").filePath(archivo)).absolutePath(),
                 QStringLiteral("/pics"));
    }
}

void TestFotos::guardarConvierteAJpeg()
{
    Entorno e;
    QTemporaryDir origen;
    e.dialogos.archivos << imagen(origen.path(), QStringLiteral("torta.png"), {40, 30}, "PNG");
    f_main->fotoCompartida.dir_fotos = e.carpeta() + QStringLiteral("pics/");
    f_main->fotoCompartida.arch_foto = QStringLiteral("sin_foto_rec.jpg");
    CajaFoto caja;
    // The empty recipe name makes nombreReceta fall back on the chosen file, so "torta.png" is
    // stored as "torta.png.jpg".
    const bool guardada = fotos::guardarFotoElegida(
        nullptr, &caja, fotos::kDialogoReceta,
        [](const QString& elegido) { return fotos::nombreReceta(QString(), elegido); },
        QStringLiteral("Foto guardada en:\r\r"));
    QVERIFY(guardada);
    const QString ruta = e.carpeta() + QStringLiteral("pics/torta.png.jpg");
    QCOMPARE(f_main->fotoCompartida.arch_foto, QStringLiteral("torta.png.jpg"));
    QCOMPARE(e.dialogos.ultimo(), QStringLiteral("Foto guardada en:\r\r") + ruta);
    // The reader looks at the content, so PNG bytes merely copied under a .jpg name would fail
    // here.
    QCOMPARE(QImageReader(ruta).format(), QByteArray("jpeg"));
    QCOMPARE(caja.imagen().size(), QSize(40, 30));
    QCOMPARE(e.dialogos.dialogosArchivo.last(), QStringLiteral("Localiza un archivo de imágen"));
}

void TestFotos::cancelarNoCambiaNada()
{
    Entorno e;
    f_main->fotoCompartida.arch_foto = QStringLiteral("sin_foto.jpg");
    CajaFoto caja;
    // An empty path is what a cancelled Qt file dialog returns.
    e.dialogos.archivos << QString();
    QVERIFY(!fotos::guardarFotoElegida(
        nullptr, &caja, fotos::kDialogoAlimento,
        [](const QString&) { return QStringLiteral("x.jpg"); }, QStringLiteral("Se graba en: ")));
    QCOMPARE(f_main->fotoCompartida.arch_foto, QStringLiteral("sin_foto.jpg"));
    QVERIFY(e.dialogos.mensajes.isEmpty());
    // The test stores nothing itself, so the two files are those the environment starts with.
    QCOMPARE(QDir(e.carpeta() + "pics").entryList(QDir::Files).size(), 2);
}

void TestFotos::imagenIlegibleLanza()
{
    Entorno e;
    QTemporaryDir origen;
    QFile f(origen.path() + QStringLiteral("/roto.jpg"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("no es una imagen");
    f.close();
    e.dialogos.archivos << f.fileName();
    f_main->fotoCompartida.arch_foto = QStringLiteral("sin_foto.jpg");
    CajaFoto caja;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             fotos::guardarFotoElegida(
                                 nullptr, &caja, fotos::kDialogoAlimento,
                                 [](const QString&) { return QStringLiteral("x.jpg"); },
                                 QStringLiteral("Se graba en: ")));
    // The shared name must not change until the image has been read, or a failed load would leave
    // it naming a photo that was never stored.
    QCOMPARE(f_main->fotoCompartida.arch_foto, QStringLiteral("sin_foto.jpg"));
}

void TestFotos::visor_data()
{
    QTest::addColumn<QSize>("tamano");
    QTest::addColumn<QString>("nota");
    QTest::addColumn<QSize>("mostrado");
    // The limit is 500x480, and a larger photo is shown at exactly that size. Proportions are not
    // kept: 800x600 would otherwise come out as 500x375.
    QTest::newRow("grande") << QSize(800, 600)
                            << "Foto redimensionada para adaptarse al contenedor. (800x600)"
                            << QSize(500, 480);
    // A photo of exactly the limit is not resized, and the note keeps its "[...]" text.
    QTest::newRow("justa") << QSize(500, 480) << "[...]" << QSize(500, 480);
    QTest::newRow("pequeña") << QSize(120, 90) << "[...]" << QSize(120, 90);
    // One side over the limit is enough, and the other is then stretched: the width goes from 300
    // up to 500.
    QTest::newRow("alta") << QSize(300, 900)
                          << "Foto redimensionada para adaptarse al contenedor. (300x900)"
                          << QSize(500, 480);
    QTest::newRow("un pixel de más")
        << QSize(501, 100) << "Foto redimensionada para adaptarse al contenedor. (501x100)"
        << QSize(500, 480);
}

void TestFotos::visor()
{
    QFETCH(QSize, tamano);
    QFETCH(QString, nota);
    QFETCH(QSize, mostrado);
    Entorno e;
    QTemporaryDir dir;
    const QString ruta = imagen(dir.path(), QStringLiteral("f.jpg"), tamano, "JPG");
    QSize visto;
    QString texto;
    // The hook runs while the viewer is being shown. It copies the size and the note into locals
    // that are compared once abrirVisor has returned.
    e.dialogos.alMostrar = [&](QDialog*) {
        visto = f_vpre->foto->pixmap().size();
        texto = f_vpre->iinf->text();
    };
    fotos::abrirVisor(f_main, ruta);
    QCOMPARE(e.dialogos.ventanas.size(), 1);
    QCOMPARE(texto, nota);
    QCOMPARE(visto, mostrado);
}

void TestFotos::visorSinArchivoNoSeMuestra()
{
    Entorno e;
    QVERIFY_THROWS_EXCEPTION(
        std::runtime_error, fotos::abrirVisor(f_main, e.carpeta() + QStringLiteral("pics/no.jpg")));
    // The load has to fail before the window is shown, so none is recorded.
    QVERIFY(e.dialogos.ventanas.isEmpty());
}

QTEST_MAIN(TestFotos)
#include "test_fotos.moc"
