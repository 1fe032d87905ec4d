// The maintenance window: zero-quantity check, emptying of tables, backup and restore.
#include "fixture.h"

#include "app/main.h"
#include "app/programa.h"
#include "maintenance/copia_seguridad.h"
#include "maintenance/sistema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>
#include <sqlite3.h>

namespace
{

const QString kExito = QStringLiteral("Copia de Seguridad creada correctamente!\r"
                                      "Se encuentra en la carpeta \"db\" del programa.");
const QString kRestaurada = QStringLiteral("OK! Restauracion Finalizada!");

Tf_sis* abrirSistema()
{
    f_sis = new Tf_sis(f_main);
    return f_sis;
}

// Two recipes with ingredients and steps, and one diet with two cells.
void cargarRecetasYDietas(Entorno& e)
{
    const int al = e.alimento(QStringLiteral("ARROZ"), 100, 350);
    for (const QString& nombre : {QStringLiteral("GUISO"), QStringLiteral("SOPA")}) {
        e.ejecutar(
            QStringLiteral("INSERT INTO recetas(rnom, tcals) VALUES('%1', 100)").arg(nombre));
        e.ejecutar(QStringLiteral("INSERT INTO rec_detalle(id_rec, id_al, ord, can) "
                                  "SELECT MAX(id_rec), %1, 1, 50 FROM recetas")
                       .arg(al));
        e.ejecutar(QStringLiteral("INSERT INTO rec_pasos(id_rec, pasos) "
                                  "SELECT MAX(id_rec), 'hervir' FROM recetas"));
    }
    e.ejecutar(QStringLiteral("INSERT INTO dietas(dnom, fec) VALUES('SEMANA', '2024-03-05')"));
    e.ejecutar(QStringLiteral("INSERT INTO die_detalle(id_die, fil, col, dia, comida, can, kcal) "
                              "VALUES(1, 1, 1, 'Lunes', 'Desayuno', 1, 200), "
                              "(1, 2, 3, 'Martes', 'Almuerzo', 2, 700)"));
}

int nuevaReceta(Entorno& e)
{
    e.ejecutar(QStringLiteral("INSERT INTO recetas(rnom) VALUES('NUEVA')"));
    return e.valor(QStringLiteral("SELECT MAX(id_rec) FROM recetas")).toInt();
}

int nuevaDieta(Entorno& e)
{
    e.ejecutar(QStringLiteral("INSERT INTO dietas(dnom) VALUES('NUEVA')"));
    return e.valor(QStringLiteral("SELECT MAX(id_die) FROM dietas")).toInt();
}

QString archivoCopia()
{
    return app::carpetaDb() + QStringLiteral("BK_20240305_0907.sql");
}

QByteArray huella(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QStringList temporalesEnDb()
{
    return QDir(app::carpetaDb()).entryList({QStringLiteral("*.tmp")}, QDir::Files);
}

// Every table of a database file with its number of rows, read through a connection of its own.
QMap<QString, qint64> filasPorTabla(sqlite3* db)
{
    QMap<QString, qint64> cuenta;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table'", -1, &st, nullptr);
    QStringList tablas;
    while (sqlite3_step(st) == SQLITE_ROW)
        tablas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const QString& t : tablas) {
        const QByteArray sql = ("SELECT COUNT(*) FROM \"" + t + "\"").toUtf8();
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        cuenta[t] = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
    }
    return cuenta;
}

QString integridad(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    QString r = sqlite3_step(st) == SQLITE_ROW
                    ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
                    : QStringLiteral("sin respuesta");
    sqlite3_finalize(st);
    return r;
}

int paginas(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &st, nullptr);
    const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    return n;
}

void escribir(const QString& archivo, const QByteArray& datos)
{
    QFile f(archivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(datos);
}

} // namespace

class TestSistema : public QObject
{
    Q_OBJECT

private slots:
    void aperturaDesdeElMenu();
    void chequeoCantidadCero_data();
    void chequeoCantidadCero();
    void vaciadoDeTablas_data();
    void vaciadoDeTablas();
    void vaciadoFallidoNoDejaMedioGrupo();

    void copiaConNombreDelRelojYSobrescritura();
    void copiaCompletaConLaConexionAbierta();
    void copiaAvanzaPorPasos();
    void copiaFallidaMuestraElError_data();
    void copiaFallidaMuestraElError();
    void copiaConOrigenOcupadoSeRinde();

    void restauracionDevuelveRecetasYDietas();
    void restauracionRechazada_data();
    void restauracionRechazada();
};

void TestSistema::aperturaDesdeElMenu()
{
    Entorno e;
    QString estadoAbierta;
    e.dialogos.alMostrar = [&](QDialog*) { estadoAbierta = f_main->textoEstado(); };

    f_main->m_sisClick();

    QCOMPARE(e.dialogos.ventanas.size(), 1);
    QCOMPARE(e.dialogos.ventanas.first(), f_sis.data());
    QCOMPARE(f_sis->windowTitle(), QStringLiteral("Ajustes y Herramientas del Sistema"));
    QCOMPARE(estadoAbierta, QStringLiteral("Opciones del Sistema"));
    for (QLabel* estado : {f_sis->ckok, f_sis->vtok, f_sis->bkok, f_sis->reok})
        QCOMPARE(estado->text(), QStringLiteral("..."));
    QVERIFY(!f_sis->ck_ali->isEnabled());
    QVERIFY(!f_sis->ck_rec->isChecked() && !f_sis->ck_die->isChecked());
}

void TestSistema::chequeoCantidadCero_data()
{
    QTest::addColumn<int>("ceros");
    QTest::addColumn<bool>("respuesta");
    QTest::addColumn<QString>("contador");
    QTest::addColumn<QString>("estado");
    QTest::addColumn<int>("cerosDespues");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("dos, corregir")
        << 2 << true << "0"
        << "OK" << 0 << "Ok, los Alimentos con 0 gramos/cantidad fueron configurados";
    QTest::newRow("dos, no corregir") << 2 << false << "2"
                                      << "..." << 2 << QString();
    QTest::newRow("ninguno") << 0 << false << "0"
                             << "..." << 0 << "Sin Novedad, No hay Alimentos para corregir";
}

void TestSistema::chequeoCantidadCero()
{
    QFETCH(int, ceros);
    QFETCH(bool, respuesta);
    QFETCH(QString, contador);
    QFETCH(QString, estado);
    QFETCH(int, cerosDespues);
    QFETCH(QString, mensaje);
    Entorno e;
    const int normal = e.alimento(QStringLiteral("PAN"), 100, 250);
    for (int i = 0; i < ceros; ++i)
        e.alimento(QStringLiteral("SIN CANTIDAD %1").arg(i), 0, 10);
    e.dialogos.respuestas << respuesta;

    abrirSistema()->b_ccClick();

    QCOMPARE(f_sis->ccc->text(), contador);
    QCOMPARE(f_sis->ckok->text(), estado);
    QCOMPARE(e.contar(QStringLiteral("alimentos WHERE grs=0")), cerosDespues);
    QCOMPARE(e.contar(QStringLiteral("alimentos WHERE grs=1")), ceros - cerosDespues);
    QCOMPARE(
        e.valor(QStringLiteral("SELECT grs FROM alimentos WHERE id_al=%1").arg(normal)).toDouble(),
        100.0);
    QCOMPARE(e.dialogos.preguntas.size(), ceros > 0 ? 1 : 0);
    if (ceros > 0) {
        QCOMPARE(e.dialogos.preguntas.first().icono, ui::Icono::Aviso);
        QCOMPARE(e.dialogos.preguntas.first().texto,
                 QStringLiteral("Se encontraron Alimentos con cantidad CERO!\r"
                                "Debe corregirlos. Desea hacerlo de forma automatica?\r"
                                "Se Colocará el valor 1 en todos los casos."));
    }
    QCOMPARE(e.dialogos.ultimo(), mensaje);
}

void TestSistema::vaciadoDeTablas_data()
{
    QTest::addColumn<bool>("recetas");
    QTest::addColumn<bool>("dietas");
    QTest::newRow("ninguna") << false << false;
    QTest::newRow("solo recetas") << true << false;
    QTest::newRow("solo dietas") << false << true;
    QTest::newRow("ambas") << true << true;
}

void TestSistema::vaciadoDeTablas()
{
    QFETCH(bool, recetas);
    QFETCH(bool, dietas);
    Entorno e;
    cargarRecetasYDietas(e);
    const int alimentos = e.contar(QStringLiteral("alimentos"));
    const int marcas = e.contar(QStringLiteral("marcas"));
    abrirSistema();
    f_sis->ck_rec->setChecked(recetas);
    f_sis->ck_die->setChecked(dietas);

    f_sis->b_vtClick();

    QCOMPARE(f_sis->vtok->text(), QStringLiteral("OK"));
    QCOMPARE(e.contar(QStringLiteral("recetas")), recetas ? 0 : 2);
    QCOMPARE(e.contar(QStringLiteral("rec_detalle")), recetas ? 0 : 2);
    QCOMPARE(e.contar(QStringLiteral("rec_pasos")), recetas ? 0 : 2);
    QCOMPARE(e.contar(QStringLiteral("dietas")), dietas ? 0 : 1);
    QCOMPARE(e.contar(QStringLiteral("die_detalle")), dietas ? 0 : 2);
    QCOMPARE(e.contar(QStringLiteral("alimentos")), alimentos);
    QCOMPARE(e.contar(QStringLiteral("marcas")), marcas);
    QCOMPARE(nuevaReceta(e), recetas ? 1 : 3);
    QCOMPARE(nuevaDieta(e), dietas ? 1 : 2);
    QVERIFY(e.dialogos.mensajes.isEmpty());
    QVERIFY(e.dialogos.preguntas.isEmpty());
}

void TestSistema::vaciadoFallidoNoDejaMedioGrupo()
{
    Entorno e;
    cargarRecetasYDietas(e);
    // The steps of a recipe cannot be deleted: the whole recipe group must stay as it was.
    e.ejecutar(QStringLiteral("CREATE TRIGGER guarda BEFORE DELETE ON rec_pasos "
                              "BEGIN SELECT RAISE(ABORT, 'pasos protegidos'); END"));
    abrirSistema();
    f_sis->ck_rec->setChecked(true);

    f_sis->b_vt->click();

    QCOMPARE(e.dialogos.errores.size(), 1);
    QVERIFY(e.dialogos.errores.first().contains(QStringLiteral("pasos protegidos")));
    QCOMPARE(e.contar(QStringLiteral("recetas")), 2);
    QCOMPARE(e.contar(QStringLiteral("rec_detalle")), 2);
    QCOMPARE(
        e.valor(QStringLiteral("SELECT seq FROM SQLITE_SEQUENCE WHERE name='recetas'")).toInt(), 2);
    QCOMPARE(f_sis->vtok->text(), QStringLiteral("..."));
    QCOMPARE(nuevaReceta(e), 3);
}

void TestSistema::copiaConNombreDelRelojYSobrescritura()
{
    Entorno e;
    e.dialogos.reloj = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 42));
    cargarRecetasYDietas(e);
    abrirSistema()->b_bkClick();

    QVERIFY(QFileInfo(archivoCopia()).isFile());
    QCOMPARE(e.dialogos.mensajes.size(), 1);
    QCOMPARE(e.dialogos.mensajes.first().titulo, QStringLiteral("Aviso"));
    QCOMPARE(e.dialogos.ultimo(), kExito);
    QCOMPARE(f_sis->bkok->text(), QStringLiteral("OK"));

    // A second backup within the same minute replaces the first.
    nuevaReceta(e);
    e.dialogos.reloj = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 59));
    f_sis->b_bkClick();
    copia::ConexionDirecta leida;
    QVERIFY(leida.abrir(archivoCopia(), SQLITE_OPEN_READONLY));
    QCOMPARE(filasPorTabla(leida.handle()).value(QStringLiteral("recetas")), 3);
    QCOMPARE(QDir(app::carpetaDb()).entryList({QStringLiteral("BK_*")}).size(), 1);
    QVERIFY(temporalesEnDb().isEmpty());
}

void TestSistema::copiaCompletaConLaConexionAbierta()
{
    Entorno e(db::Contenido::ConCatalogo);
    cargarRecetasYDietas(e);
    e.ejecutar(QStringLiteral("INSERT INTO dtemp(fil, col, dia, comida) VALUES(1, 1, 'Lunes', "
                              "'Desayuno')"));
    QVERIFY(f_main->conex->connected());

    abrirSistema()->b_bkClick();
    QCOMPARE(e.dialogos.ultimo(), kExito);

    // The main connection keeps working after the copy.
    nuevaDieta(e);
    e.ejecutar(QStringLiteral("DELETE FROM dietas WHERE dnom='NUEVA'"));

    copia::ConexionDirecta viva;
    copia::ConexionDirecta leida;
    QVERIFY(viva.abrir(app::archivoBaseDatos(), SQLITE_OPEN_READONLY));
    QVERIFY(leida.abrir(archivoCopia(), SQLITE_OPEN_READONLY));
    QCOMPARE(integridad(leida.handle()), QStringLiteral("ok"));
    const auto esperadas = filasPorTabla(viva.handle());
    QVERIFY(esperadas.value(QStringLiteral("alimentos")) > 100);
    QCOMPARE(filasPorTabla(leida.handle()), esperadas);
    QCOMPARE(copia::motivoRechazo(archivoCopia()), QString());
}

void TestSistema::copiaAvanzaPorPasos()
{
    Entorno e(db::Contenido::ConCatalogo);
    copia::ConexionDirecta origen;
    QVERIFY(origen.abrir(app::archivoBaseDatos(), SQLITE_OPEN_READWRITE));
    QList<QPair<int, int>> avances;
    copia::Ajustes ajustes;
    ajustes.paginasPorPaso = 5;

    const auto r = copia::respaldar(
        origen.handle(), archivoCopia(),
        [&](int hechas, int total) { avances << qMakePair(hechas, total); }, ajustes);

    QVERIFY2(r.ok(), qPrintable(r.error));
    QVERIFY(avances.size() > 2);
    const int total = avances.last().second;
    QCOMPARE(avances.last().first, total);
    copia::ConexionDirecta leida;
    QVERIFY(leida.abrir(archivoCopia(), SQLITE_OPEN_READONLY));
    QCOMPARE(paginas(leida.handle()), total);
    for (int i = 1; i < avances.size(); ++i)
        QVERIFY(avances[i].first > avances[i - 1].first);
}

void TestSistema::copiaFallidaMuestraElError_data()
{
    QTest::addColumn<bool>("sinBase");
    QTest::addColumn<QString>("texto");
    QTest::newRow("destino ocupado por una carpeta")
        << false << QStringLiteral("ERROR: No se pudo realizar el respaldo...\r");
    QTest::newRow("base de datos inaccesible")
        << true
        << QStringLiteral("ERROR: No se pudo realizar el respaldo...\r"
                          "Contacte con el soporte técnico:\rHalvoro Sistemas - Email: ");
}

void TestSistema::copiaFallidaMuestraElError()
{
    QFETCH(bool, sinBase);
    QFETCH(QString, texto);
    Entorno e;
    if (sinBase)
        QVERIFY(QFile::remove(app::archivoBaseDatos()));
    else
        QVERIFY(QDir().mkpath(archivoCopia()));

    abrirSistema()->b_bkClick();

    QCOMPARE(e.dialogos.mensajes.size(), 1);
    QCOMPARE(e.dialogos.mensajes.first().icono, ui::Icono::Error);
    QCOMPARE(e.dialogos.mensajes.first().titulo, QStringLiteral("ATENCION!"));
    QVERIFY2(e.dialogos.ultimo().startsWith(texto), qPrintable(e.dialogos.ultimo()));
    QVERIFY(e.dialogos.ultimo().contains(QStringLiteral("Contacte con el soporte técnico:\r")));
    QVERIFY(!QFileInfo(archivoCopia()).isFile());
    QVERIFY(temporalesEnDb().isEmpty());
    QCOMPARE(f_sis->bkok->text(), QStringLiteral("..."));
}

void TestSistema::copiaConOrigenOcupadoSeRinde()
{
    Entorno e;
    cargarRecetasYDietas(e);
    copia::ConexionDirecta origen;
    copia::ConexionDirecta bloqueo;
    QVERIFY(origen.abrir(app::archivoBaseDatos(), SQLITE_OPEN_READWRITE));
    QVERIFY(bloqueo.abrir(app::archivoBaseDatos(), SQLITE_OPEN_READWRITE));
    QCOMPARE(sqlite3_exec(bloqueo.handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
             SQLITE_OK);
    copia::Ajustes ajustes;
    ajustes.esperaMaximaMs = 300;

    const auto r = copia::respaldar(origen.handle(), archivoCopia(), {}, ajustes);

    QVERIFY(!r.ok());
    QVERIFY2(r.error.contains(QStringLiteral("locked")), qPrintable(r.error));
    QVERIFY(!QFileInfo::exists(archivoCopia()));
    QVERIFY(temporalesEnDb().isEmpty());

    // Once the lock goes, the same connection copies normally.
    sqlite3_exec(bloqueo.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    QVERIFY(copia::respaldar(origen.handle(), archivoCopia(), {}, ajustes).ok());
}

void TestSistema::restauracionDevuelveRecetasYDietas()
{
    Entorno e;
    cargarRecetasYDietas(e);
    abrirSistema()->b_bkClick();
    QCOMPARE(e.dialogos.ultimo(), kExito);
    f_sis->ck_rec->setChecked(true);
    f_sis->ck_die->setChecked(true);
    f_sis->b_vtClick();
    e.ejecutar(QStringLiteral("INSERT INTO recetas(rnom) VALUES('POSTERIOR')"));

    // A list opened before the restore, as a list window holds it.
    db::Query lista(*f_main->conex);
    lista.setSQL(QStringLiteral("SELECT rnom FROM recetas ORDER BY rnom"));
    lista.open();
    QCOMPARE(lista.recordCount(), 1);
    QSignalSpy reconexiones(f_main->conex, &db::Conexion::reconnected);
    e.dialogos.limpiar();
    e.dialogos.archivos << archivoCopia();

    f_sis->b_reClick();

    QCOMPARE(e.dialogos.dialogosArchivo.last(),
             QStringLiteral("Seleccione una Copia de Seguridad:"));
    QCOMPARE(e.dialogos.filtrosArchivo.last(), QStringLiteral("Copia de Seguridad (*.sql)"));
    QCOMPARE(e.dialogos.mensajes.size(), 1);
    QCOMPARE(e.dialogos.mensajes.first().titulo, QStringLiteral("ATENCION"));
    QCOMPARE(e.dialogos.ultimo(), kRestaurada);
    QCOMPARE(reconexiones.size(), 1);
    lista.refresh();
    QCOMPARE(lista.recordCount(), 2);
    QCOMPARE(lista.value(0, 0).toString(), QStringLiteral("GUISO"));
    QCOMPARE(lista.value(1, 0).toString(), QStringLiteral("SOPA"));
    QCOMPARE(e.contar(QStringLiteral("rec_detalle")), 2);
    QCOMPARE(e.contar(QStringLiteral("rec_pasos")), 2);
    QCOMPARE(e.valor(QStringLiteral("SELECT dnom FROM dietas")).toString(),
             QStringLiteral("SEMANA"));
    QCOMPARE(e.contar(QStringLiteral("die_detalle")), 2);
    QCOMPARE(nuevaReceta(e), 3);
    QCOMPARE(f_sis->reok->text(), QStringLiteral("..."));
}

void TestSistema::restauracionRechazada_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("archivo vacio") << "vacio"
                                   << "El archivo está vacío.";
    QTest::newRow("archivo de texto") << "texto"
                                      << "No es una Base de Datos SQLite";
    QTest::newRow("copia truncada") << "truncada"
                                    << "La copia está dañada";
    QTest::newRow("base de otro programa") << "ajena"
                                           << "le faltan las tablas: marcas, alimentos";
    QTest::newRow("la misma base en uso") << "propia"
                                          << "es la Base de Datos en uso";
}

void TestSistema::restauracionRechazada()
{
    QFETCH(QString, caso);
    QFETCH(QString, motivo);
    Entorno e(db::Contenido::ConCatalogo);
    cargarRecetasYDietas(e);
    abrirSistema()->b_bkClick();
    QCOMPARE(e.dialogos.ultimo(), kExito);

    QString elegido = app::carpetaDb() + QStringLiteral("BK_elegido.sql");
    if (caso == QLatin1String("vacio")) {
        escribir(elegido, {});
    } else if (caso == QLatin1String("texto")) {
        escribir(elegido, "INSERT INTO recetas(rnom) VALUES('X');\n"
                          "Este archivo es texto, no una base de datos.\n");
    } else if (caso == QLatin1String("truncada")) {
        QFile copiaEntera(archivoCopia());
        QVERIFY(copiaEntera.open(QIODevice::ReadOnly));
        escribir(elegido, copiaEntera.readAll().left(copiaEntera.size() / 2));
    } else if (caso == QLatin1String("ajena")) {
        copia::ConexionDirecta otra;
        QVERIFY(otra.abrir(elegido, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
        QCOMPARE(sqlite3_exec(otra.handle(),
                              "CREATE TABLE clientes(id INTEGER PRIMARY KEY, nombre TEXT);"
                              "INSERT INTO clientes(nombre) VALUES('ANA');",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
    } else {
        elegido = app::archivoBaseDatos();
    }
    e.ejecutar(QStringLiteral("INSERT INTO recetas(rnom) VALUES('POSTERIOR')"));
    const QByteArray antes = huella(app::archivoBaseDatos());
    QSignalSpy reconexiones(f_main->conex, &db::Conexion::reconnected);
    e.dialogos.limpiar();
    e.dialogos.archivos << elegido;

    f_sis->b_reClick();

    QCOMPARE(e.dialogos.mensajes.size(), 1);
    QCOMPARE(e.dialogos.mensajes.first().icono, ui::Icono::Error);
    QCOMPARE(e.dialogos.mensajes.first().titulo, QStringLiteral("ATENCION"));
    QVERIFY2(e.dialogos.ultimo().contains(motivo), qPrintable(e.dialogos.ultimo()));
    QVERIFY(e.dialogos.ultimo().endsWith(QStringLiteral("La Base de Datos no fue modificada.")));
    QVERIFY(e.dialogos.errores.isEmpty());
    QCOMPARE(reconexiones.size(), 0);
    QCOMPARE(huella(app::archivoBaseDatos()), antes);
    QCOMPARE(e.contar(QStringLiteral("recetas")), 3);
}

QTEST_MAIN(TestSistema)
#include "test_sistema.moc"
