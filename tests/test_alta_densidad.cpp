// On a screen of twice the usual density the pictures the program draws or shows are made for
// the screen's pixels: the logo, the "Sin Foto" placeholder, the delivered default pictures and
// photos keep their size on screen and are never an enlarged copy.
#include "fixture.h"

#include "app/main.h"
#include "app/programa.h"
#include "photos/caja_foto.h"
#include "photos/sin_foto.h"

#include <QtTest>

class TestAltaDensidad : public QObject
{
    Q_OBJECT

private slots:
    void pantallaDeDobleDensidad();
    void logoDeLaVentanaPrincipal();
    void fotoEnSuCaja_data();
    void fotoEnSuCaja();
};

void TestAltaDensidad::pantallaDeDobleDensidad()
{
    // Without it the other tests here would prove nothing.
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

void TestAltaDensidad::logoDeLaVentanaPrincipal()
{
    Entorno e;
    const QPixmap logo = f_main->icon_logo->pixmap();
    QCOMPARE(f_main->icon_logo->size(), QSize(272, 224));
    QCOMPARE(logo.devicePixelRatio(), 2.0);
    QCOMPARE(logo.size(), QSize(544, 448));
}

void TestAltaDensidad::fotoEnSuCaja_data()
{
    QTest::addColumn<QSize>("caja");
    QTest::addColumn<QString>("foto");
    // The boxes of the food editor and the recipe editor.
    const QSize alimento(102, 98), receta(158, 172);
    QTest::newRow("alimento sin foto") << alimento << "dibujo";
    QTest::newRow("receta sin foto") << receta << "dibujo";
    QTest::newRow("alimento, foto por defecto") << alimento << "pics/sin_foto.jpg";
    QTest::newRow("receta, foto por defecto") << receta << "pics/sin_foto_rec.jpg";
    QTest::newRow("foto grande") << alimento << "grande";
}

void TestAltaDensidad::fotoEnSuCaja()
{
    QFETCH(QSize, caja);
    QFETCH(QString, foto);
    QTemporaryDir carpeta;
    app::prepararCarpeta(carpeta.path());
    QImage imagen;
    if (foto == QLatin1String("dibujo"))
        imagen = fotos::imagenSinFoto(caja);
    else if (foto == QLatin1String("grande"))
        imagen = fotos::imagenSinFoto(QSize(800, 600), 1);
    else
        imagen = QImage(carpeta.filePath(foto));
    QVERIFY(!imagen.isNull());

    CajaFoto box;
    box.setFixedSize(caja);
    box.setImagen(imagen);
    box.show();
    const QSize pixeles = box.contentsRect().size() * 2;
    // Enough pixels of its own for the screen, and shown with all of them.
    QVERIFY2(imagen.width() >= pixeles.width() && imagen.height() >= pixeles.height(),
             qPrintable(QStringLiteral("%1x%2").arg(imagen.width()).arg(imagen.height())));
    QCOMPARE(box.pixmap().devicePixelRatio(), 2.0);
    QCOMPARE(box.pixmap().size(), pixeles);
    QCOMPARE(box.size(), caja);
}

int main(int argc, char* argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication a(argc, argv);
    TestAltaDensidad t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_alta_densidad.moc"
