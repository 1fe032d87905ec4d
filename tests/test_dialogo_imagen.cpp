// The picture chooser's preview: real picture files scaled down to fit the pane, anything else
// shown as no preview, and the pane following the file the user moves to in the dialog.
#include "widgets/dialogo_imagen.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

class TestDialogoImagen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void vistaPrevia_data();
    void vistaPrevia();
    void sigueLaSeleccionYDaLaElegida();

private:
    QString imagen(const QString& nombre, QSize tamano, const char* formato);
    QTemporaryDir m_dir;
};

QString TestDialogoImagen::imagen(const QString& nombre, QSize tamano, const char* formato)
{
    QImage img(tamano, QImage::Format_RGB32);
    img.fill(Qt::darkRed);
    const QString ruta = m_dir.filePath(nombre);
    img.save(ruta, formato);
    return ruta;
}

void TestDialogoImagen::initTestCase()
{
    QVERIFY(m_dir.isValid());
    imagen(QStringLiteral("ancha.png"), {600, 300}, "PNG");
    imagen(QStringLiteral("alta.jpg"), {200, 800}, "JPG");
    imagen(QStringLiteral("chica.jpg"), {20, 10}, "JPG");
    QFile texto(m_dir.filePath(QStringLiteral("no_es_foto.jpg")));
    QVERIFY(texto.open(QIODevice::WriteOnly));
    texto.write("esto no es una imagen");
    QDir(m_dir.path()).mkdir(QStringLiteral("carpeta.png"));
}

void TestDialogoImagen::vistaPrevia_data()
{
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<QSize>("mostrada");     // empty: no preview
    const int lado = VistaPrevia::kLado - 2; // inside the pane's frame
    QTest::newRow("ancha, reducida") << "ancha.png" << QSize(lado, lado / 2);
    QTest::newRow("alta, reducida") << "alta.jpg" << QSize(lado / 4, lado);
    QTest::newRow("chica, tal cual") << "chica.jpg" << QSize(20, 10);
    QTest::newRow("no es una imagen") << "no_es_foto.jpg" << QSize();
    QTest::newRow("carpeta") << "carpeta.png" << QSize();
    QTest::newRow("inexistente") << "falta.jpg" << QSize();
    QTest::newRow("nada elegido") << "" << QSize();
}

void TestDialogoImagen::vistaPrevia()
{
    QFETCH(QString, archivo);
    QFETCH(QSize, mostrada);
    VistaPrevia vista;
    // Whatever the pane showed before gives way to the new selection.
    vista.mostrar(m_dir.filePath(QStringLiteral("ancha.png")));
    vista.mostrar(archivo.isEmpty() ? QString() : m_dir.filePath(archivo));
    if (mostrada.isEmpty()) {
        QVERIFY(vista.pixmap().isNull());
        QCOMPARE(vista.text(), VistaPrevia::kSinVista);
        QCOMPARE(vista.accessibleDescription(), VistaPrevia::kSinVista);
        return;
    }
    QCOMPARE(vista.pixmap().size(), mostrada);
    QCOMPARE(vista.pixmap().toImage().pixelColor(mostrada.width() / 2, mostrada.height() / 2),
             QColor(Qt::darkRed));
    QCOMPARE(vista.accessibleDescription(), archivo);
}

void TestDialogoImagen::sigueLaSeleccionYDaLaElegida()
{
    DialogoImagen dialogo(nullptr, QStringLiteral("Archivo de Imagen para usar como Foto"),
                          m_dir.path(), QStringLiteral("Gráficos (*.png *.jpg *.jpeg)"));
    dialogo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
    QCOMPARE(dialogo.windowTitle(), QStringLiteral("Archivo de Imagen para usar como Foto"));
    QCOMPARE(dialogo.vistaPrevia()->text(), VistaPrevia::kSinVista);
    // The file dialog says so each time the user moves to another file in its list.
    QFileDialog* archivos = dialogo.archivos();
    emit archivos->currentChanged(m_dir.filePath(QStringLiteral("chica.jpg")));
    QCOMPARE(dialogo.vistaPrevia()->pixmap().size(), QSize(20, 10));
    emit archivos->currentChanged(m_dir.filePath(QStringLiteral("no_es_foto.jpg")));
    QVERIFY(dialogo.vistaPrevia()->pixmap().isNull());
    // A name typed into the file dialog's name box and opened is the chosen file; cancelled,
    // there is none.
    auto escribir = [](QFileDialog* d, const QString& nombre) {
        d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(nombre);
    };
    escribir(archivos, QStringLiteral("ancha.png"));
    static_cast<QDialog*>(archivos)->accept(); // the dialog's Open button
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    QCOMPARE(dialogo.elegido(), m_dir.filePath(QStringLiteral("ancha.png")));

    DialogoImagen cancelado(nullptr, QString(), m_dir.path(), QString());
    escribir(cancelado.archivos(), QStringLiteral("ancha.png"));
    static_cast<QDialog*>(cancelado.archivos())->reject();
    QCOMPARE(cancelado.result(), int(QDialog::Rejected));
    QVERIFY(cancelado.elegido().isEmpty());
}

QTEST_MAIN(TestDialogoImagen)
#include "test_dialogo_imagen.moc"
