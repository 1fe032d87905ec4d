// The maintenance window: zero-quantity check, emptying of tables, backup and restore.
#include "fixture.h"

#include "app/main.h"
#include "app/programa.h"
#include "database/ajustes.h"
#include "database/query.h"
#include "foods/lista_alim.h"
#include "maintenance/copia_seguridad.h"
#include "maintenance/sistema.h"
#include "patients/almacen_pacientes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Opening of the message that ends a completed restore. The tests match it as a prefix, because
// the rest of the message names the copy kept of the replaced data.
const QString kRestaurada = QStringLiteral("OK! Restauracion Finalizada!");
// Shared by two places in the busy-database test: the label of the waiting window and the message
// shown after giving up. Both must begin with exactly these words.
const QString kEnUso = QStringLiteral("La base de datos está en uso por otro programa.");

// The success message of a backup, which names the file.
QString exito(const QString& nombre)
{
    // The message separates its lines with \r, so the expected text must do the same. The path
    // goes through toNativeSeparators because the comparison is exact.
    return QStringLiteral("Copia de Seguridad creada correctamente!\r"
                          "Se encuentra en la carpeta \"db\" del programa:\r") +
           QDir::toNativeSeparators(app::carpetaDb() + nombre);
}

// The window is stored in the global f_sis as well as returned, since the tests and Desistir reach
// it through that global. f_main becomes its parent, so the main window must exist first, which is
// why an Entorno is built before this is called.
Tf_sis* abrirSistema()
{
    f_sis = new Tf_sis(f_main);
    return f_sis;
}

// The names the food list shows in its name column.
QStringList nombresDeLaLista()
{
    // The list window is built anew on each call, so the names come from the country setting in
    // force at that moment and not from an earlier list. Rows are counted on the query and the
    // text is read from the grid's model.
    Tf_lst lista(f_main);
    lista.activar();
    QStringList nombres;
    for (int r = 0; r < lista.qlista->recordCount(); ++r)
        nombres << lista.lista->modelo()->texto(r, 1);
    return nombres;
}

// Inserts a recipe and returns its number, which shows whether the numbering was restarted. With
// recipes 1 and 2 still in the table the result is 3; after an emptying that also resets the
// counter it is 1. It adds a row, so counts of the table have to be checked before the call.
int nuevaReceta(Entorno& e)
{
    e.ejecutar(QStringLiteral("INSERT INTO recetas(rnom) VALUES('NUEVA')"));
    return e.valor(QStringLiteral("SELECT MAX(id_rec) FROM recetas")).toInt();
}

// The same probe for diets: with the one diet of recetasYDieta() in place the new number is 2, and
// after an emptying that resets the counter it is 1.
int nuevaDieta(Entorno& e)
{
    e.ejecutar(QStringLiteral("INSERT INTO dietas(dnom) VALUES('NUEVA')"));
    return e.valor(QStringLiteral("SELECT MAX(id_die) FROM dietas")).toInt();
}

// The name a backup takes when the test clock stands at 09:07 on 5 March 2024. Tests that leave
// the clock alone rely on the fixture starting in that same minute.
QString archivoCopia()
{
    return app::carpetaDb() + QStringLiteral("BK_20240305_0907.sql");
}

// Digest of a file's whole content, used to prove that an operation left the file byte for byte as
// it was. A file that cannot be opened gives an empty array, so two unreadable files would compare
// equal; the comparison means something just for a file known to exist.
QByteArray huella(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Lists names, not paths, of the regular files in the database folder that match a wildcard.
// Directories are left out by the QDir::Files filter.
QStringList archivosEnDb(const QString& patron)
{
    return QDir(app::carpetaDb()).entryList({patron}, QDir::Files);
}

// Work files that a backup or restore may create on its way. The tests expect an empty list after
// success, refusal and failure alike, so a new exit path in the maintenance code has to clear them
// too.
QStringList temporalesEnDb()
{
    return archivosEnDb(QStringLiteral("*.tmp"));
}

// The journal files a database in WAL mode keeps beside it.
QStringList archivosWal()
{
    return QDir(app::carpetaDb()).entryList({QStringLiteral("*-wal"), QStringLiteral("*-shm")});
}

// Bytes 18 and 19 of a database's header: 1 for a rollback journal, 2 for WAL.
QByteArray versionesDeEscritura(const QString& archivo)
{
    // Offsets count from zero, so the first 20 bytes are enough to hold 18 and 19. The bytes are
    // read straight from the file because opening it through SQLite in WAL mode could itself
    // create the -wal and -shm files the tests look for.
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(20).mid(18, 2);
}

// The next `n` openings of the live database file fail, as if the disk had gone; every other
// file opens as always.
class AperturasFallidas
{
public:
    // Copies SQLite's default VFS, replaces its xOpen and registers the copy as the new default.
    // The remaining methods and the file structure size stay those of the real one, so files
    // opened through it behave normally. It needs a name of its own, and pNext is cleared because
    // that link belongs to SQLite's list. Connections opened earlier keep the VFS they started
    // with.
    explicit AperturasFallidas(int n)
    {
        s_restantes = n;
        s_real = sqlite3_vfs_find(nullptr);
        s_vfs = *s_real;
        s_vfs.zName = "aperturas_fallidas";
        s_vfs.pNext = nullptr;
        s_vfs.xOpen = &abrir;
        sqlite3_vfs_register(&s_vfs, 1);
    }
    // Takes the copy out of SQLite's list and makes the real VFS the default again. A connection
    // opened meanwhile still points at s_vfs and can outlive this object, which is why the
    // structure has static storage and is not an ordinary member.
    ~AperturasFallidas()
    {
        sqlite3_vfs_unregister(&s_vfs);
        sqlite3_vfs_register(s_real, 1);
    }
    // Lets further openings through while the VFS stays registered, so a test can bring the file
    // back within the object's lifetime.
    static void desarmar() { s_restantes = 0; }

private:
    static int abrir(sqlite3_vfs*, const char* nombre, sqlite3_file* f, int flags, int* salida)
    {
        // SQLITE_OPEN_MAIN_DB leaves out journals and temporary files, and the path ending leaves
        // out backups and work copies. With s_restantes at 1, the first opening of the live file
        // fails and lowers it to 0, and the second goes through.
        if (s_restantes > 0 && (flags & SQLITE_OPEN_MAIN_DB) && nombre &&
            QByteArray(nombre).endsWith("/db/dbase.sqlite")) {
            --s_restantes;
            // A null pMethods tells SQLite that the file was not opened, so it does not call
            // xClose on it after the error.
            f->pMethods = nullptr;
            return SQLITE_CANTOPEN;
        }
        // The real VFS is passed as the first argument, not the copy, so its own method receives
        // the structure it belongs to.
        return s_real->xOpen(s_real, nombre, f, flags, salida);
    }
    static inline sqlite3_vfs* s_real = nullptr;
    static inline sqlite3_vfs s_vfs{};
    static inline int s_restantes = 0;
};

// Gives up the copy in progress from its progress window, once it is shown, as a user would
// press "Cancelar"; records what the window said then.
struct Desistir {
    // The text and visibility are kept here because the test can look at them only after the
    // blocking call has returned, when the progress window is gone or hidden. If no window was
    // found, the text stays empty and visible stays false, which the test reports as a failure.
    QString textoVisto;
    bool visible = false;
    // Must be created after the maintenance window and before the click that blocks. The timer
    // fires from the events handled during the wait, and f_sis as its context drops the call if
    // the window is destroyed first. The lambda writes into this object, so it has to live until
    // then.
    explicit Desistir(int ms)
    {
        QTimer::singleShot(ms, f_sis, [this] {
            if (auto* p = f_sis->findChild<QProgressDialog*>()) {
                // Both values are read before cancel(), which resets the dialog and hides it.
                textoVisto = p->labelText();
                visible = p->isVisible();
                p->cancel();
            }
        });
    }
};

// Every table of a database file with its number of rows, read through a connection of its own.
QMap<QString, qint64> filasPorTabla(sqlite3* db)
{
    // The names are collected and their statement finalized before counting starts, because the
    // same st variable is then reused for each table. The list includes SQLite's own
    // sqlite_sequence where it exists, so the numbering table is compared too.
    QMap<QString, qint64> cuenta;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table'", -1, &st, nullptr);
    QStringList tablas;
    while (sqlite3_step(st) == SQLITE_ROW)
        tablas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const QString& t : tablas) {
        // The name is quoted as an identifier, so a table whose name is a keyword or has spaces
        // can still be counted.
        const QByteArray sql = ("SELECT COUNT(*) FROM \"" + t + "\"").toUtf8();
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        // A count that cannot be read is stored as -1, which keeps it apart from an empty table's
        // 0. If the preparation failed, st is null: the step then returns an error code and
        // finalizing null does nothing.
        cuenta[t] = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
    }
    return cuenta;
}

// Returns the first row of SQLite's integrity check: "ok" for a sound file, otherwise the first
// problem found. If the check yields no row at all, a fixed text is returned that cannot be
// mistaken for "ok".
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

// Replaces the whole content of the file; the data is flushed when f closes at the end. QVERIFY
// leaves only this helper when the opening fails: the failure is recorded, but the calling test
// goes on.
void escribir(const QString& archivo, const QByteArray& datos)
{
    QFile f(archivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(datos);
}

} // namespace

// The tests call the window's handlers directly and examine the database, the files and the
// dialogs recorded by Entorno. A handler runs to its end before returning, so the answers and
// chosen files it will ask for must be queued beforehand. Slots ending in _data supply the rows
// for the slot of the same name.
class TestSistema : public QObject
{
    Q_OBJECT

private slots:
    void aperturaDesdeElMenu();
    void paisDeLosNombres();
    void chequeoCantidadCero_data();
    void chequeoCantidadCero();
    void vaciadoDeTablas_data();
    void vaciadoDeTablas();
    void vaciadoDePacientes_data();
    void vaciadoDePacientes();
    void vaciadoFallidoNoDejaMedioGrupo();

    void copiaConNombreDelRelojSinSobrescribir();
    void copiaCompletaConLaConexionAbierta();
    void copiaFallidaMuestraElError_data();
    void copiaFallidaMuestraElError();
    void baseOcupadaMuestraLaEsperaYPermiteDesistir_data();
    void baseOcupadaMuestraLaEsperaYPermiteDesistir();

    void restauracionDevuelveRecetasYDietas_data();
    void restauracionDevuelveRecetasYDietas();
    void restauracionNombraLosPacientes();
    void restauracionRechazada_data();
    void restauracionRechazada();
    void restauracionDeArchivoWalNoCambiaElDiario();
    void restauracionDeCopiaConDiarioSinTerminar();
    void reconexionFallidaTrasRestaurar_data();
    void reconexionFallidaTrasRestaurar();
};

// Opens the window through the main window's menu handler, unlike the other tests, which build it
// with abrirSistema().
void TestSistema::aperturaDesdeElMenu()
{
    Entorno e;
    QString estadoAbierta;
    // The status text has to be captured while the window is being shown; by the time m_sisClick()
    // returns the moment has passed. The callback is therefore set before the click.
    e.dialogos.alMostrar = [&](QDialog*) { estadoAbierta = f_main->textoEstado(); };

    f_main->m_sisClick();

    QCOMPARE(e.dialogos.ventanas.size(), 1);
    QCOMPARE(e.dialogos.ventanas.first(), f_sis.data());
    QCOMPARE(f_sis->windowTitle(), QStringLiteral("Ajustes y Herramientas del Sistema"));
    QCOMPARE(estadoAbierta, QStringLiteral("Opciones del Sistema"));
    // "..." is the resting text of the four result labels. The other tests use it as proof that an
    // operation did not report completion.
    for (QLabel* estado : {f_sis->ckok, f_sis->vtok, f_sis->bkok, f_sis->reok})
        QCOMPARE(estado->text(), QStringLiteral("..."));
    // The food table's box is disabled, so it cannot be marked for emptying, and the others start
    // unmarked so that nothing is selected by default.
    QVERIFY(!f_sis->ck_ali->isEnabled());
    QVERIFY(!f_sis->ck_rec->isChecked() && !f_sis->ck_die->isChecked());
}

// The country chosen in the window is kept in the database, and the lists opened after show the
// foods as that country calls them.
void TestSistema::paisDeLosNombres()
{
    Entorno e;
    const int marca = e.marca(QStringLiteral("M"));
    const int patata = e.alimento(QStringLiteral("PATATA"), 100, 77, marca);
    e.alimento(QStringLiteral("PAPAYA"), 100, 43, marca);
    // PATATA is to be shown as PAPA for the country codes AR and UY, while PAPAYA has no other
    // name. The change of name also changes the order: PAPA comes before PAPAYA, but PATATA comes
    // after it, so the expected lists check the sorting by the displayed name too.
    e.ejecutar(QStringLiteral("INSERT INTO sinonimos(id_al,snom,paises) VALUES(%1,'PAPA','AR,UY')")
                   .arg(patata));
    QVERIFY(ui::conex().reconnect()); // the names are read as the file is opened
    Tf_sis* s = abrirSistema();
    s->activar();
    QCOMPARE(s->cb_pais->currentText(), QStringLiteral("Argentina"));
    QCOMPARE(nombresDeLaLista(), (QStringList{"PAPA", "PAPAYA"}));
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the signal is emitted by hand to run the window's reaction. The country is looked up by
    // its visible name and must be found.
    const auto elegir = [s](const char* pais) {
        const int i = s->cb_pais->findText(QString::fromUtf8(pais));
        QVERIFY(i >= 0);
        s->cb_pais->setCurrentIndex(i);
        emit s->cb_pais->activated(i);
    };
    elegir("España");
    QCOMPARE(ajustes::leer(ui::conex(), QStringLiteral("pais")), QStringLiteral("ES"));
    QCOMPARE(nombresDeLaLista(), (QStringList{"PAPAYA", "PATATA"}));
    s->close();
    // A second window is built to prove that the country is read back from the database and not
    // remembered by the first one.
    s = abrirSistema();
    s->activar();
    QCOMPARE(s->cb_pais->currentText(), QStringLiteral("España"));
    // Uruguay is the second code in 'AR,UY', so this checks that the list of countries is searched
    // beyond its first entry.
    elegir("Uruguay");
    QCOMPARE(nombresDeLaLista(), (QStringList{"PAPA", "PAPAYA"}));
}

// The three outcomes: corrected, declined and nothing to correct. An empty mensaje means that no
// message is expected after the question. ceros minus cerosDespues is the number of foods that
// must have been set to 1.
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

// Besides the foods without quantity there is one of 100 grams, which must come through untouched
// whatever the answer.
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
    // Queued for the row without zeros as well, where no question is asked and the answer stays
    // unused.
    e.dialogos.respuestas << respuesta;

    abrirSistema()->b_ccClick();

    QCOMPARE(f_sis->ccc->text(), contador);
    QCOMPARE(f_sis->ckok->text(), estado);
    QCOMPARE(e.contar(QStringLiteral("alimentos WHERE grs=0")), cerosDespues);
    // Works for each row: 2 - 0 = 2 foods at 1 gram when corrected, 2 - 2 = 0 when declined and 0
    // - 0 = 0 when there were none.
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

// The question is built from one piece for each marked table, in the order recipes, diets. The
// line about meals that use the recipes is expected when the recipes go and the diets stay; in the
// row with both marked it is absent, although a meal uses a recipe, because that meal is deleted
// as well.
void TestSistema::vaciadoDeTablas_data()
{
    QTest::addColumn<bool>("recetas");
    QTest::addColumn<bool>("dietas");
    QTest::addColumn<bool>("acepta");
    QTest::addColumn<QString>("pregunta");  // empty: nothing is asked
    QTest::addColumn<bool>("itemDeReceta"); // the diet plans one of the recipes
    const QString dos =
        QStringLiteral("\r- Tabla Recetas: 2 recetas, con sus ingredientes y pasos");
    const QString una = QStringLiteral(
        "\r- Tabla Dietas: 1 dieta, con sus comidas y sus objetivos diarios propios");
    // With no table marked there is no question, and the window still reports "OK" although
    // nothing was emptied.
    QTest::newRow("ninguna") << false << false << false << QString() << false;
    QTest::newRow("solo recetas") << true << false << true << dos << false;
    QTest::newRow("solo recetas, una en la dieta")
        << true << false << true
        << dos + "\r  Comidas de las dietas que las usan: 1 (conservarán su texto y sus kcal)"
        << true;
    QTest::newRow("solo dietas") << false << true << true << una << true;
    QTest::newRow("ambas") << true << true << true << dos + una << true;
    QTest::newRow("ambas, no acepta") << true << true << false << dos + una << false;
}

// Checks the text of the question, which tables end empty, and whether their numbering starts
// again. Foods and brands are counted before and after, since emptying recipes or diets must not
// reach them.
void TestSistema::vaciadoDeTablas()
{
    QFETCH(bool, recetas);
    QFETCH(bool, dietas);
    QFETCH(bool, acepta);
    QFETCH(QString, pregunta);
    QFETCH(bool, itemDeReceta);
    Entorno e;
    e.recetasYDieta();
    // Turns Monday's meal into a planned recipe, which gives the 1 in the question's count. When
    // only the recipes are emptied, die_detalle must still hold its 2 rows: the meal stays and is
    // not deleted along with its recipe.
    if (itemDeReceta)
        e.ejecutar(QStringLiteral("UPDATE die_detalle SET uni=1, id_rec=1 WHERE dia='Lunes'"));
    const int alimentos = e.contar(QStringLiteral("alimentos"));
    const int marcas = e.contar(QStringLiteral("marcas"));
    abrirSistema();
    f_sis->ck_rec->setChecked(recetas);
    f_sis->ck_die->setChecked(dietas);
    e.dialogos.respuestas << acepta;

    f_sis->b_vtClick();

    if (pregunta.isEmpty()) {
        QVERIFY(e.dialogos.preguntas.isEmpty());
    } else {
        QCOMPARE(e.dialogos.preguntas.size(), 1);
        QCOMPARE(e.dialogos.preguntas.first().titulo, QStringLiteral("ATENCION!!"));
        QCOMPARE(e.dialogos.preguntas.first().icono, ui::Icono::Aviso);
        QCOMPARE(e.dialogos.preguntas.first().texto,
                 QStringLiteral("Se vaciarán las tablas seleccionadas:") + pregunta +
                     QStringLiteral("\rLo borrado solo se recupera restaurando una Copia de "
                                    "Seguridad.\r¿Desea vaciarlas?"));
    }
    // Having nothing to ask counts as going ahead; otherwise the answer decides.
    const bool vacia = pregunta.isEmpty() || acepta;
    QCOMPARE(f_sis->vtok->text(), vacia ? QStringLiteral("OK") : QStringLiteral("..."));
    // From here the two flags mean "this table was emptied" and no longer "its box was marked".
    // Marked but declined becomes false, so the original counts are expected.
    recetas = recetas && vacia;
    dietas = dietas && vacia;
    QCOMPARE(e.contar(QStringLiteral("recetas")), recetas ? 0 : 2);
    QCOMPARE(e.contar(QStringLiteral("rec_detalle")), recetas ? 0 : 2);
    QCOMPARE(e.contar(QStringLiteral("rec_pasos")), recetas ? 0 : 2);
    QCOMPARE(e.contar(QStringLiteral("dietas")), dietas ? 0 : 1);
    QCOMPARE(e.contar(QStringLiteral("die_detalle")), dietas ? 0 : 2);
    QCOMPARE(e.contar(QStringLiteral("alimentos")), alimentos);
    QCOMPARE(e.contar(QStringLiteral("marcas")), marcas);
    // The numbers go last because these calls insert rows. Recipes 1 and 2 were there before, so a
    // kept table gives 3; an emptied one gives 1, which proves that its counter was reset too.
    QCOMPARE(nuevaReceta(e), recetas ? 1 : 3);
    QCOMPARE(nuevaDieta(e), dietas ? 1 : 2);
    QVERIFY(e.dialogos.mensajes.isEmpty());
}

// The list of answers also fixes how many questions are expected: one for the patients alone, two
// when another table is marked. In the last row the first question gets a Yes and the second a No.
void TestSistema::vaciadoDePacientes_data()
{
    QTest::addColumn<bool>("recetas");
    QTest::addColumn<bool>("dietas");
    QTest::addColumn<QList<bool>>("respuestas");
    QTest::addColumn<bool>("vacia");
    QTest::newRow("acepta") << false << false << QList<bool>{true} << true;
    QTest::newRow("no acepta") << false << false << QList<bool>{false} << false;
    QTest::newRow("con las dietas") << false << true << QList<bool>{true, true} << true;
    QTest::newRow("acepta las recetas, no los pacientes")
        << true << false << QList<bool>{true, false} << false;
}

// The patients are asked about on their own, by their number; a No to them empties nothing.
void TestSistema::vaciadoDePacientes()
{
    QFETCH(bool, recetas);
    QFETCH(bool, dietas);
    QFETCH(QList<bool>, respuestas);
    QFETCH(bool, vacia);
    Entorno e;
    e.recetasYDieta();
    // The store works on the main window's own connection, so the window sees these patients at
    // once.
    AlmacenPacientes pacientes(*f_main->conex);
    Paciente p;
    p.nombre = QStringLiteral("Ana");
    p.nacimiento = QDate(1990, 1, 1);
    p.tallaCm = 160;
    for (int i = 0; i < 3; ++i)
        pacientes.insertar(p, e.dialogos.reloj.date());
    // Links the single diet to a patient, which gives the "(1)" in the question about diets that
    // are kept without a patient.
    pacientes.asignarDieta(1, 1);
    abrirSistema();
    QVERIFY(!f_sis->ck_pac->isChecked());
    QCOMPARE(f_sis->ck_pac->text(), QStringLiteral("Tabla Pacientes"));
    f_sis->ck_rec->setChecked(recetas);
    f_sis->ck_die->setChecked(dietas);
    f_sis->ck_pac->setChecked(true);
    e.dialogos.respuestas = respuestas;

    f_sis->b_vtClick();

    QCOMPARE(e.dialogos.preguntas.size(), respuestas.size());
    QCOMPARE(e.dialogos.preguntas.last().titulo, QStringLiteral("ATENCION!!"));
    // The patients' question comes last, after the one for the other tables. Its line about diets
    // that stay disappears when the diets are being emptied too.
    QCOMPARE(e.dialogos.preguntas.last().texto,
             QStringLiteral("Se borrarán los datos de salud de 3 pacientes: sus fichas, sus "
                            "mediciones y sus objetivos.") +
                 (dietas ? QString()
                         : QStringLiteral("\rSus dietas (1) se conservarán, sin paciente.")) +
                 QStringLiteral("\rLo borrado solo se recupera restaurando una Copia de "
                                "Seguridad.\r¿Desea borrar los pacientes?"));
    QCOMPARE(e.contar(QStringLiteral("pacientes")), vacia ? 0 : 3);
    // Here is the case of the Yes followed by a No: the recipes had been accepted, yet the 2 must
    // remain. Nothing may therefore be deleted until the last question has been answered.
    QCOMPARE(e.contar(QStringLiteral("recetas")), recetas && vacia ? 0 : 2);
    QCOMPARE(e.contar(QStringLiteral("dietas")), dietas && vacia ? 0 : 1);
    QCOMPARE(f_sis->vtok->text(), vacia ? QStringLiteral("OK") : QStringLiteral("..."));
}

// A failure halfway through a group must undo what was already deleted. The trigger aborts the
// deletion in rec_pasos, so the recipes, their ingredients and their counter all have to be found
// unchanged afterwards.
void TestSistema::vaciadoFallidoNoDejaMedioGrupo()
{
    Entorno e;
    e.recetasYDieta();
    // The steps of a recipe cannot be deleted: the whole recipe group must stay as it was.
    e.ejecutar(QStringLiteral("CREATE TRIGGER guarda BEFORE DELETE ON rec_pasos "
                              "BEGIN SELECT RAISE(ABORT, 'pasos protegidos'); END"));
    abrirSistema();
    f_sis->ck_rec->setChecked(true);
    e.dialogos.respuestas << true;

    // Pressed through the button's signal, not by calling the handler. The failure must end up
    // among the recorded errors with the trigger's own text.
    f_sis->b_vt->click();

    QCOMPARE(e.dialogos.errores.size(), 1);
    QVERIFY(e.dialogos.errores.first().contains(QStringLiteral("pasos protegidos")));
    QCOMPARE(e.contar(QStringLiteral("recetas")), 2);
    QCOMPARE(e.contar(QStringLiteral("rec_detalle")), 2);
    // The counter belongs to the group as well. Were it reset while the recipes stayed, it would
    // no longer agree with the highest number in the table; at 2, the next recipe gets 3.
    QCOMPARE(
        e.valor(QStringLiteral("SELECT seq FROM SQLITE_SEQUENCE WHERE name='recetas'")).toInt(), 2);
    QCOMPARE(f_sis->vtok->text(), QStringLiteral("..."));
    QCOMPARE(nuevaReceta(e), 3);
}

// The name carries the time down to the minute, so two backups at 09:07:42 and 09:07:59 would
// collide. The second gets the suffix _2, and the digest of the first shows that it was not
// rewritten.
void TestSistema::copiaConNombreDelRelojSinSobrescribir()
{
    Entorno e;
    e.dialogos.reloj = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 42));
    e.recetasYDieta();
    abrirSistema()->b_bkClick();

    QVERIFY(QFileInfo(archivoCopia()).isFile());
    QCOMPARE(e.dialogos.mensajes.size(), 1);
    QCOMPARE(e.dialogos.mensajes.first().titulo, QStringLiteral("Aviso"));
    QCOMPARE(e.dialogos.ultimo(), exito(QStringLiteral("BK_20240305_0907.sql")));
    QCOMPARE(f_sis->bkok->text(), QStringLiteral("OK"));

    // A second backup within the same minute takes a name of its own; the first stays as it was.
    const QByteArray primera = huella(archivoCopia());
    // A third recipe makes the two backups differ, so finding 3 recipes in the second file proves
    // that it was taken anew and is not a duplicate of the first.
    nuevaReceta(e);
    e.dialogos.reloj = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 59));
    f_sis->b_bkClick();

    const QString segunda = QStringLiteral("BK_20240305_0907_2.sql");
    QCOMPARE(e.dialogos.ultimo(), exito(segunda));
    QCOMPARE(huella(archivoCopia()), primera);
    copia::ConexionDirecta leida;
    QVERIFY(leida.abrir(app::carpetaDb() + segunda, SQLITE_OPEN_READONLY));
    QCOMPARE(filasPorTabla(leida.handle()).value(QStringLiteral("recetas")), 3);
    QCOMPARE(archivosEnDb(QStringLiteral("BK_*")).size(), 2);
    QVERIFY(temporalesEnDb().isEmpty());
}

// Compares a backup with the live database table by table, taken while the program's connection is
// open.
void TestSistema::copiaCompletaConLaConexionAbierta()
{
    Entorno e(db::Contenido::ConCatalogo);
    e.recetasYDieta();
    // A row in dtemp, so that this table is compared with something in it and not as two zeros.
    e.ejecutar(QStringLiteral("INSERT INTO dtemp(fil, col, dia, comida) VALUES(1, 1, 'Lunes', "
                              "'Desayuno')"));
    QVERIFY(f_main->conex->connected());

    abrirSistema()->b_bkClick();
    QCOMPARE(e.dialogos.ultimo(), exito(QStringLiteral("BK_20240305_0907.sql")));

    // The main connection keeps working after the copy.
    nuevaDieta(e);
    // Takes out the diet just added, so the live row counts are again those at the time of the
    // backup. Without this dietas would hold 2 rows against the copy's 1.
    e.ejecutar(QStringLiteral("DELETE FROM dietas WHERE dnom='NUEVA'"));

    copia::ConexionDirecta viva;
    copia::ConexionDirecta leida;
    QVERIFY(viva.abrir(app::archivoBaseDatos(), SQLITE_OPEN_READONLY));
    QVERIFY(leida.abrir(archivoCopia(), SQLITE_OPEN_READONLY));
    QCOMPARE(integridad(leida.handle()), QStringLiteral("ok"));
    const auto esperadas = filasPorTabla(viva.handle());
    // Guards the comparison below: two databases that failed to be read, or had no catalogue,
    // would also compare equal.
    QVERIFY(esperadas.value(QStringLiteral("alimentos")) > 100);
    QCOMPARE(filasPorTabla(leida.handle()), esperadas);
    // motivoRechazo() gives the reason for refusing a file, and an empty text means that it can be
    // restored. What the program writes must pass its own check.
    QCOMPARE(copia::motivoRechazo(archivoCopia()), QString());
}

// The expected text is the beginning of the message, up to where its wording is fixed for the
// case.
void TestSistema::copiaFallidaMuestraElError_data()
{
    QTest::addColumn<bool>("sinBase");
    QTest::addColumn<QString>("texto");
    QTest::newRow("base de datos dañada")
        << false
        << QStringLiteral("ERROR: No se pudo realizar el respaldo...\r"
                          "No es una Base de Datos SQLite");
    QTest::newRow("base de datos inaccesible")
        << true
        << QStringLiteral("ERROR: No se pudo realizar el respaldo...\r"
                          "Contacte con el soporte técnico:\rHalvoro Sistemas - Email: ");
}

// Breaks the live database before the backup and expects an error message, no backup under its
// final name and no work file left behind.
void TestSistema::copiaFallidaMuestraElError()
{
    QFETCH(bool, sinBase);
    QFETCH(QString, texto);
    Entorno e;
    // Either the file is gone, or it holds 6000 bytes of plain text (30 bytes, 200 times), long
    // enough to be read as a header and rejected for its content and not for its size.
    if (sinBase)
        QVERIFY(QFile::remove(app::archivoBaseDatos()));
    else
        escribir(app::archivoBaseDatos(),
                 QByteArray("Esto no es una base de datos.\n").repeated(200));

    abrirSistema()->b_bkClick();

    QCOMPARE(e.dialogos.mensajes.size(), 1);
    QCOMPARE(e.dialogos.mensajes.first().icono, ui::Icono::Error);
    QCOMPARE(e.dialogos.mensajes.first().titulo, QStringLiteral("ATENCION!"));
    QVERIFY2(e.dialogos.ultimo().startsWith(texto), qPrintable(e.dialogos.ultimo()));
    QVERIFY(e.dialogos.ultimo().contains(QStringLiteral("Contacte con el soporte técnico:\r")));
    QVERIFY(archivosEnDb(QStringLiteral("BK_*")).isEmpty());
    QVERIFY(temporalesEnDb().isEmpty());
    // The label must not claim a backup that was not made.
    QCOMPARE(f_sis->bkok->text(), QStringLiteral("..."));
}

void TestSistema::baseOcupadaMuestraLaEsperaYPermiteDesistir_data()
{
    // restaurar chooses the button, bloqueo is run on the other connection, and mensaje is the
    // complete final text.
    QTest::addColumn<bool>("restaurar");
    QTest::addColumn<QByteArray>("bloqueo"); // what the other program holds
    QTest::addColumn<QString>("mensaje");
    const QString noRestaurada =
        kEnUso + QStringLiteral("\rNo se restauró la Copia de Seguridad. La Base de Datos no "
                                "fue modificada.\rCierre ese programa e inténtelo de nuevo.");
    // A backup cannot read past a writer's lock; a restore cannot write past a reader, nor
    // count what it replaces past a writer.
    QTest::newRow("copia de seguridad")
        << false << QByteArray("BEGIN EXCLUSIVE")
        << kEnUso + QStringLiteral("\rNo se realizó la Copia de Seguridad. Cierre ese programa e "
                                   "inténtelo de nuevo.");
    // sqlite3_exec reads the SELECT to its end, but the BEGIN before it keeps the transaction open
    // and with it the shared lock. Without the BEGIN the lock would be released at once and
    // nothing would block the restore.
    QTest::newRow("restauración, otro programa lee")
        << true << QByteArray("BEGIN; SELECT COUNT(*) FROM recetas") << noRestaurada;
    QTest::newRow("restauración, otro programa escribe")
        << true << QByteArray("BEGIN EXCLUSIVE") << noRestaurada;
}

// Another program holds the database: the window says it is waiting, "Cancelar" ends the wait
// at once, the message says why in Spanish, and neither the folder nor the database changed.
void TestSistema::baseOcupadaMuestraLaEsperaYPermiteDesistir()
{
    QFETCH(bool, restaurar);
    QFETCH(QByteArray, bloqueo);
    QFETCH(QString, mensaje);
    Entorno e;
    e.recetasYDieta();
    abrirSistema()->b_bkClick();
    QCOMPARE(e.dialogos.ultimo(), exito(QStringLiteral("BK_20240305_0907.sql")));
    // Makes the live database differ from the backup, so a restore that went through in spite of
    // the lock would show up in the digest.
    e.ejecutar(QStringLiteral("INSERT INTO recetas(rnom) VALUES('POSTERIOR')"));
    const QStringList archivos = QDir(app::carpetaDb()).entryList(QDir::Files);
    const QByteArray antes = huella(app::archivoBaseDatos());
    // Drops the message of the first backup, so that the one counted below belongs to the blocked
    // operation.
    e.dialogos.limpiar();
    // Two minutes later a backup would take a new name, and one created by mistake would be seen
    // as an extra file in the folder listing.
    e.dialogos.reloj = e.dialogos.reloj.addSecs(120);
    e.dialogos.archivos << archivoCopia();
    e.dialogos.respuestas << true;

    // A second connection stands in for the other program; SQLite applies its locks between
    // connections even within one process.
    copia::ConexionDirecta otro;
    QVERIFY(otro.abrir(app::archivoBaseDatos(), SQLITE_OPEN_READWRITE));
    QCOMPARE(sqlite3_exec(otro.handle(), bloqueo.constData(), nullptr, nullptr, nullptr),
             SQLITE_OK);
    // Armed before the click, because the handler does not return until the wait is over.
    Desistir desistir(500);
    QElapsedTimer reloj;
    reloj.start();

    if (restaurar)
        f_sis->b_reClick();
    else
        f_sis->b_bkClick();

    // Cancelling comes after 500 ms, so returning well under 5 seconds shows that the wait ended
    // with it and did not run on to a time limit.
    QVERIFY(reloj.elapsed() < 5000);
    QVERIFY(desistir.visible);
    QVERIFY2(desistir.textoVisto.startsWith(kEnUso + QStringLiteral("\nEsperando")),
             qPrintable(desistir.textoVisto));
    QCOMPARE(e.dialogos.mensajes.size(), 1);
    QCOMPARE(e.dialogos.mensajes.first().icono, ui::Icono::Aviso);
    QCOMPARE(e.dialogos.ultimo(), mensaje);
    // The lock is released before the file is read. On POSIX systems, closing a descriptor of a
    // file drops the locks the process holds on it, so huella() is taken before the lock and after
    // it, not while it is held.
    sqlite3_exec(otro.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    QCOMPARE(QDir(app::carpetaDb()).entryList(QDir::Files), archivos);
    QCOMPARE(huella(app::archivoBaseDatos()), antes);
    // Still the result of the first, successful backup: giving up does not alter the label,
    // neither for a backup nor for a restore.
    QCOMPARE(f_sis->bkok->text(), QStringLiteral("OK"));
}

// Both rows choose a valid copy; only the answer to the question differs.
void TestSistema::restauracionDevuelveRecetasYDietas_data()
{
    QTest::addColumn<bool>("acepta");
    QTest::newRow("acepta") << true;
    QTest::newRow("no acepta") << false;
}

// Goes through a whole cycle. The backup holds 2 recipes and 1 diet; then both tables are emptied
// and one recipe is added, so the live data is 1 recipe and 0 diets. Those are the figures the
// question must give, and accepting must bring back the 2 and the 1.
void TestSistema::restauracionDevuelveRecetasYDietas()
{
    QFETCH(bool, acepta);
    Entorno e;
    e.recetasYDieta();
    abrirSistema()->b_bkClick();
    QCOMPARE(e.dialogos.ultimo(), exito(QStringLiteral("BK_20240305_0907.sql")));
    f_sis->ck_rec->setChecked(true);
    f_sis->ck_die->setChecked(true);
    // This answer is for the emptying. The one for the restore is queued after limpiar(), once the
    // first has been used.
    e.dialogos.respuestas << true;
    f_sis->b_vtClick();
    e.ejecutar(QStringLiteral("INSERT INTO recetas(rnom) VALUES('POSTERIOR')"));

    // A list opened before the restore, as a list window holds it.
    db::Query lista(*f_main->conex);
    lista.setSQL(QStringLiteral("SELECT rnom FROM recetas ORDER BY rnom"));
    lista.open();
    QCOMPARE(lista.recordCount(), 1);
    QSignalSpy reconexiones(f_main->conex, &db::Conexion::reconnected);
    const QByteArray antes = huella(app::archivoBaseDatos());
    e.dialogos.limpiar();
    // A day later than the backup, to tell the two times apart: the question must date the copy at
    // 09:07 on the 5th, while the file kept of the current data is named after 18:30:05 on the
    // 6th.
    e.dialogos.reloj = QDateTime(QDate(2024, 3, 6), QTime(18, 30, 5));
    e.dialogos.archivos << archivoCopia();
    e.dialogos.respuestas << acepta;

    f_sis->b_reClick();

    QCOMPARE(e.dialogos.dialogosArchivo.last(),
             QStringLiteral("Seleccione una Copia de Seguridad:"));
    QCOMPARE(e.dialogos.filtrosArchivo.last(), QStringLiteral("Copia de Seguridad (*.sql)"));
    QCOMPARE(e.dialogos.preguntas.size(), 1);
    QCOMPARE(e.dialogos.preguntas.first().titulo, QStringLiteral("ATENCION!!"));
    QCOMPARE(e.dialogos.preguntas.first().texto,
             QStringLiteral("Se reemplazarán todos los datos actuales (1 alimento, 1 receta y 0 "
                            "dietas) por los de la Copia de Seguridad del 05/03/2024 a las "
                            "09:07.\rAntes se guardará una copia de los datos actuales en la "
                            "carpeta \"db\" del programa.\r¿Desea restaurar la Copia de "
                            "Seguridad?"));
    const QString previa =
        app::carpetaDb() + QStringLiteral("ANTES_DE_RESTAURAR_20240306_183005.sql");
    // Checked before the two outcomes part: this label keeps its resting text even after a
    // completed restore.
    QCOMPARE(f_sis->reok->text(), QStringLiteral("..."));
    // A No must leave no trace: no message, no reconnection, the same bytes in the database and no
    // copy of the current data, which is made only after accepting.
    if (!acepta) {
        QVERIFY(e.dialogos.mensajes.isEmpty());
        QCOMPARE(reconexiones.size(), 0);
        QCOMPARE(huella(app::archivoBaseDatos()), antes);
        QVERIFY(!QFileInfo::exists(previa));
        QVERIFY(temporalesEnDb().isEmpty());
        return;
    }
    QCOMPARE(e.dialogos.mensajes.size(), 1);
    QCOMPARE(e.dialogos.mensajes.first().titulo, QStringLiteral("ATENCION"));
    QCOMPARE(e.dialogos.ultimo(),
             kRestaurada +
                 QStringLiteral("\rLos datos anteriores a la restauración se guardaron en:\r") +
                 QDir::toNativeSeparators(previa) +
                 QStringLiteral("\rPara volver a ellos, restaure ese archivo."));
    // One signal, so windows that listen to it reload once.
    QCOMPARE(reconexiones.size(), 1);
    // The query was opened before the restore and was never reopened. Refreshing it must bring the
    // restored rows, which shows that it works with the new connection without being set up again.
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
    // The data the restore replaced can be had back.
    copia::ConexionDirecta anterior;
    QVERIFY(anterior.abrir(previa, SQLITE_OPEN_READONLY));
    // The file kept before restoring holds the single recipe that existed at that moment, not the
    // 2 of the backup.
    QCOMPARE(filasPorTabla(anterior.handle()).value(QStringLiteral("recetas")), 1);
    QVERIFY(temporalesEnDb().isEmpty());
}

// Patients' records are replaced by a restore as well: the question names them when there are any.
void TestSistema::restauracionNombraLosPacientes()
{
    // The patients are added after the backup, so the 2 in the question can only come from the
    // live data, not from the copy. The answer is No, and both must still be there at the end.
    Entorno e;
    e.recetasYDieta();
    abrirSistema()->b_bkClick();
    Paciente p;
    p.nombre = QStringLiteral("Ana");
    p.nacimiento = QDate(1990, 1, 1);
    p.tallaCm = 160;
    AlmacenPacientes pacientes(*f_main->conex);
    pacientes.insertar(p, e.dialogos.reloj.date());
    pacientes.insertar(p, e.dialogos.reloj.date());
    e.dialogos.limpiar();
    e.dialogos.archivos << archivoCopia();
    e.dialogos.respuestas << false;

    f_sis->b_reClick();

    QCOMPARE(e.dialogos.preguntas.size(), 1);
    QVERIFY2(e.dialogos.preguntas.first().texto.startsWith(
                 QStringLiteral("Se reemplazarán todos los datos actuales (1 alimento, 2 recetas, "
                                "1 dieta y 2 pacientes) por los de la Copia de Seguridad del ")),
             qPrintable(e.dialogos.preguntas.first().texto));
    QCOMPARE(e.contar(QStringLiteral("pacientes")), 2);
}

// caso selects how the file is prepared, and motivo is a fragment expected in the message. An
// empty detalle means that the details are not checked for that row.
void TestSistema::restauracionRechazada_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<QString>("detalle"); // SQLite's words, only behind the details button
    QTest::newRow("archivo vacio") << "vacio"
                                   << "El archivo está vacío." << QString();
    QTest::newRow("archivo de texto") << "texto"
                                      << "No es una Base de Datos SQLite."
                                      << "file is not a database";
    QTest::newRow("copia truncada") << "truncada"
                                    << "La copia está dañada." << QString();
    QTest::newRow("base de otro programa")
        << "ajena"
        << "le faltan las tablas: marcas, alimentos" << QString();
    QTest::newRow("la misma base en uso") << "propia"
                                          << "es la Base de Datos en uso" << QString();
    // Neither is read at all: a pipe would wait for a writer for ever, a device never ends.
    QTest::newRow("tubería") << "tuberia"
                             << "no es un archivo de Copia de Seguridad, sino una carpeta, un "
                                "dispositivo o una tubería."
                             << QString();
    QTest::newRow("dispositivo") << "dispositivo"
                                 << "/dev/zero no es un archivo de Copia de Seguridad" << QString();
}

// Whatever the file, the refusal must come before any question, work file or copy of the current
// data, and must leave the database byte for byte as it was.
void TestSistema::restauracionRechazada()
{
    QFETCH(QString, caso);
    QFETCH(QString, motivo);
    QFETCH(QString, detalle);
    Entorno e(db::Contenido::ConCatalogo);
    e.recetasYDieta();
    abrirSistema()->b_bkClick();
    QCOMPARE(e.dialogos.ultimo(), exito(QStringLiteral("BK_20240305_0907.sql")));

    QString elegido = app::carpetaDb() + QStringLiteral("BK_elegido.sql");
    if (caso == QLatin1String("vacio")) {
        escribir(elegido, {});
    } else if (caso == QLatin1String("texto")) {
        escribir(elegido, "INSERT INTO recetas(rnom) VALUES('X');\n"
                          "Este archivo es texto, no una base de datos.\n");
    } else if (caso == QLatin1String("truncada")) {
        // The first half of a real backup keeps a valid SQLite header but lacks pages that the
        // header counts, so looking at the header alone would not be enough to refuse it.
        QFile copiaEntera(archivoCopia());
        QVERIFY(copiaEntera.open(QIODevice::ReadOnly));
        escribir(elegido, copiaEntera.readAll().left(copiaEntera.size() / 2));
    } else if (caso == QLatin1String("ajena")) {
        copia::ConexionDirecta otra;
        // A sound SQLite database that belongs to something else: it opens without trouble and is
        // refused for the tables it lacks.
        QVERIFY(otra.abrir(elegido, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
        QCOMPARE(sqlite3_exec(otra.handle(),
                              "CREATE TABLE clientes(id INTEGER PRIMARY KEY, nombre TEXT);"
                              "INSERT INTO clientes(nombre) VALUES('ANA');",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
    } else if (caso == QLatin1String("tuberia")) {
        // The pipe has no writer, so a plain opening for reading would block the test here. The
        // kind of file has to be checked before it is opened.
        QCOMPARE(mkfifo(QFile::encodeName(elegido).constData(), 0600), 0);
    } else if (caso == QLatin1String("dispositivo")) {
        elegido = QStringLiteral("/dev/zero");
    } else {
        // Reached by the case "propia": restoring the database over itself has to be refused.
        elegido = app::archivoBaseDatos();
    }
    // Added after the backup, which gives the 3 recipes expected below; 2 would mean that the copy
    // had been restored.
    e.ejecutar(QStringLiteral("INSERT INTO recetas(rnom) VALUES('POSTERIOR')"));
    const QByteArray antes = huella(app::archivoBaseDatos());
    QSignalSpy reconexiones(f_main->conex, &db::Conexion::reconnected);
    e.dialogos.limpiar();
    // No answer is queued, since a refused file must not lead to a question.
    e.dialogos.archivos << elegido;

    f_sis->b_reClick();

    QCOMPARE(e.dialogos.mensajes.size(), 1);
    QCOMPARE(e.dialogos.mensajes.first().icono, ui::Icono::Error);
    QCOMPARE(e.dialogos.mensajes.first().titulo, QStringLiteral("ATENCION"));
    QVERIFY2(e.dialogos.ultimo().contains(motivo), qPrintable(e.dialogos.ultimo()));
    QVERIFY(e.dialogos.ultimo().endsWith(QStringLiteral("La Base de Datos no fue modificada.")));
    if (!detalle.isEmpty()) {
        QVERIFY2(e.dialogos.mensajes.first().detalle.contains(detalle),
                 qPrintable(e.dialogos.mensajes.first().detalle));
        // SQLite's wording, in English, must stay out of the message the user reads first.
        QVERIFY(!e.dialogos.ultimo().contains(detalle));
    }
    QVERIFY(e.dialogos.errores.isEmpty());
    QCOMPARE(reconexiones.size(), 0);
    QCOMPARE(huella(app::archivoBaseDatos()), antes);
    QCOMPARE(e.contar(QStringLiteral("recetas")), 3);
    // Refused before anything is asked or kept.
    QVERIFY(e.dialogos.preguntas.isEmpty());
    QVERIFY(temporalesEnDb().isEmpty());
    QVERIFY(archivosEnDb(QStringLiteral("ANTES_*")).isEmpty());
    QVERIFY(archivosWal().isEmpty());
}

// A backup that another tool turned to WAL mode is restored into a database that stays in its
// own rollback-journal mode: no WAL files appear beside either file, and restoring again works.
void TestSistema::restauracionDeArchivoWalNoCambiaElDiario()
{
    Entorno e;
    e.recetasYDieta();
    abrirSistema()->b_bkClick();
    {
        // The block closes this connection before going on. Closing the last connection of a WAL
        // database moves its changes into the main file and removes the -wal and -shm files, so
        // the copy is a single file whose header still says WAL.
        copia::ConexionDirecta otra;
        QVERIFY(otra.abrir(archivoCopia(), SQLITE_OPEN_READWRITE));
        QCOMPARE(sqlite3_exec(otra.handle(),
                              "PRAGMA journal_mode=WAL;"
                              "INSERT INTO recetas(rnom) VALUES('DE LA COPIA WAL')",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
    }
    QCOMPARE(versionesDeEscritura(archivoCopia()), QByteArray("\x02\x02"));
    QVERIFY(archivosWal().isEmpty());
    e.ejecutar(QStringLiteral("INSERT INTO recetas(rnom) VALUES('POSTERIOR')"));
    e.dialogos.limpiar();
    e.dialogos.archivos << archivoCopia();
    e.dialogos.respuestas << true;

    f_sis->b_reClick();

    QVERIFY2(e.dialogos.ultimo().startsWith(kRestaurada), qPrintable(e.dialogos.ultimo()));
    QCOMPARE(e.valor(QStringLiteral("SELECT COUNT(*) FROM recetas WHERE rnom='DE LA COPIA WAL'"))
                 .toInt(),
             1);
    // The mode is stored in the file's header, so copying the backup's pages unaltered would have
    // turned the live database to WAL. Both the connection and the header bytes are checked, and
    // the copy must keep its own mode.
    QCOMPARE(e.valor(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    QCOMPARE(versionesDeEscritura(app::archivoBaseDatos()), QByteArray("\x01\x01"));
    QCOMPARE(versionesDeEscritura(archivoCopia()), QByteArray("\x02\x02"));
    QVERIFY2(archivosWal().isEmpty(), qPrintable(archivosWal().join(' ')));

    // Back to the data before the restore, from the copy the restore kept.
    const QStringList previas = archivosEnDb(QStringLiteral("ANTES_DE_RESTAURAR_*"));
    QCOMPARE(previas.size(), 1);
    e.dialogos.limpiar();
    // The name of the kept file includes the seconds, so moving the clock forward gives the second
    // restore a name different from that of the file being restored.
    e.dialogos.reloj = e.dialogos.reloj.addSecs(60);
    e.dialogos.archivos << app::carpetaDb() + previas.first();
    e.dialogos.respuestas << true;
    f_sis->b_reClick();

    QVERIFY2(e.dialogos.ultimo().startsWith(kRestaurada), qPrintable(e.dialogos.ultimo()));
    // The recipe added after the backup is back, so the file kept by the first restore works as a
    // normal copy.
    QCOMPARE(e.valor(QStringLiteral("SELECT COUNT(*) FROM recetas WHERE rnom='POSTERIOR'")).toInt(),
             1);
    QVERIFY(archivosWal().isEmpty());
    QVERIFY(temporalesEnDb().isEmpty());
}

// A program was killed while writing into the chosen copy, and left its journal beside it: what is
// restored is what that program last committed, and the copy and its journal stay as they were.
void TestSistema::restauracionDeCopiaConDiarioSinTerminar()
{
    Entorno e;
    e.recetasYDieta();
    abrirSistema()->b_bkClick();
    const QString copia = archivoCopia();
    // The writer has to be a separate process, because it must die without SQLite having a chance
    // to roll back. The child opens its own handle after the fork and does not touch the
    // connections inherited from the parent.
    const pid_t hijo = fork();
    if (hijo == 0) {
        sqlite3* h = nullptr;
        sqlite3_open(copia.toUtf8().constData(), &h);
        // A cache of a few pages spills the change into the file before the commit.
        sqlite3_exec(h,
                     "PRAGMA cache_size=2; BEGIN; "
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000) "
                     "INSERT INTO recetas(rnom, nota) SELECT 'SIN TERMINAR', hex(randomblob(200)) "
                     "FROM n",
                     nullptr, nullptr, nullptr);
        // SIGKILL cannot be caught, so no handler, destructor or rollback runs, and the child does
        // not go on into the rest of the test.
        raise(SIGKILL);
    }
    int estado = 0;
    QCOMPARE(waitpid(hijo, &estado, 0), hijo);
    // Makes sure that the child died from the signal, and the next check that its journal
    // remained; without both the case would not be the one intended.
    QVERIFY(WIFSIGNALED(estado));
    QVERIFY(QFileInfo(copia + QStringLiteral("-journal")).size() > 0);
    // Merely opening the copy for writing would make SQLite roll the journal back into it and
    // delete the journal. The two digests prove that the recovery was done elsewhere.
    const QByteArray copiaAntes = huella(copia);
    const QByteArray diarioAntes = huella(copia + QStringLiteral("-journal"));
    e.ejecutar(QStringLiteral("INSERT INTO recetas(rnom) VALUES('POSTERIOR')"));
    e.dialogos.limpiar();
    e.dialogos.archivos << copia;
    e.dialogos.respuestas << true;

    f_sis->b_reClick();

    QVERIFY2(e.dialogos.ultimo().startsWith(kRestaurada), qPrintable(e.dialogos.ultimo()));
    // The 2 recipes of the backup: neither POSTERIOR, which was replaced, nor one of the 2000 that
    // were not committed.
    QCOMPARE(e.contar(QStringLiteral("recetas")), 2);
    QCOMPARE(huella(copia), copiaAntes);
    QCOMPARE(huella(copia + QStringLiteral("-journal")), diarioAntes);
    QVERIFY(temporalesEnDb().isEmpty());
    // temporalesEnDb() looks just for names ending in .tmp, so files with this prefix are checked
    // separately, including a journal that may go with them.
    QCOMPARE(archivosEnDb(QStringLiteral("copia_en_curso_*")), QStringList());
}

// One failure lets the second attempt through; 1000 is far more than the test makes, so the file
// stays out of reach until the test says otherwise.
void TestSistema::reconexionFallidaTrasRestaurar_data()
{
    QTest::addColumn<int>("fallos");
    QTest::addColumn<bool>("reintenta");
    QTest::newRow("falla una vez, reintenta") << 1 << true;
    QTest::newRow("sigue fallando, desiste") << 1000 << false;
}

// The restored file cannot be opened again at once. Trying again regains the connection; giving
// up says plainly what happened and what to do, and the main window connects again when the
// maintenance window closes.
void TestSistema::reconexionFallidaTrasRestaurar()
{
    QFETCH(int, fallos);
    QFETCH(bool, reintenta);
    Entorno e;
    e.recetasYDieta();
    abrirSistema()->b_bkClick();
    e.ejecutar(QStringLiteral("INSERT INTO recetas(rnom) VALUES('POSTERIOR')"));
    e.dialogos.limpiar();
    e.dialogos.archivos << archivoCopia();
    // The first answer accepts the restore and the second replies to the offer of trying again.
    e.dialogos.respuestas << true << reintenta;
    // Created after the backup and the preparation of the data, so that the failures are not used
    // up before the restore. Being declared after e, it is destroyed first, while the reopened
    // connection may still be in use.
    AperturasFallidas aperturas(fallos);

    f_sis->b_reClick();

    // One question to restore and one to retry: after a single failure the second attempt
    // succeeds, and after a No the offer is not repeated.
    QCOMPARE(e.dialogos.preguntas.size(), 2);
    QVERIFY2(e.dialogos.preguntas.last().texto.startsWith(
                 QStringLiteral("La Copia de Seguridad fue restaurada, pero no se pudo volver a "
                                "conectar con la Base de Datos:\r")),
             qPrintable(e.dialogos.preguntas.last().texto));
    QVERIFY(e.dialogos.preguntas.last().texto.endsWith(
        QStringLiteral("\r¿Desea intentarlo de nuevo?")));
    QVERIFY(e.dialogos.errores.isEmpty());
    QCOMPARE(e.dialogos.mensajes.size(), 1);
    if (reintenta) {
        QVERIFY(e.dialogos.ultimo().startsWith(kRestaurada));
    } else {
        QCOMPARE(e.dialogos.mensajes.first().icono, ui::Icono::Error);
        QVERIFY2(e.dialogos.ultimo().startsWith(
                     QStringLiteral("El programa quedó sin conexión con la Base de Datos.\r"
                                    "Cierre esta ventana: el programa volverá a conectarse")),
                 qPrintable(e.dialogos.ultimo()));
        // Even without a connection the user is told where the replaced data was kept.
        QVERIFY(e.dialogos.ultimo().contains(QStringLiteral("ANTES_DE_RESTAURAR_")));
        QCOMPARE(f_main->textoEstado(), QStringLiteral("Sin conexión con la Base de Datos"));
        QVERIFY(!f_main->conex->connected());
        // Closing the window: the main window connects again once the file opens.
        AperturasFallidas::desarmar();
        f_sis->close();
        f_main->activar();
    }
    QVERIFY(f_main->conex->connected());
    // In both rows the data is that of the backup, so the restore itself had been completed and
    // only the reconnection was pending.
    QCOMPARE(e.contar(QStringLiteral("recetas")), 2);
    QCOMPARE(e.valor(QStringLiteral("SELECT COUNT(*) FROM recetas WHERE rnom='POSTERIOR'")).toInt(),
             0);
}

// QTEST_MAIN supplies main() with the application object the windows need. The class with Q_OBJECT
// is declared in this .cpp, so the code moc generates for it has to be included here, after the
// class.
QTEST_MAIN(TestSistema)
#include "test_sistema.moc"
