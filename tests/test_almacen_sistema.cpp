// The maintenance store without its window: the zero-quantity fix, emptying in one transaction,
// and the copies under load, cancelled or killed half way.
#include "base_temporal.h"

#include "database/query.h"
#include "maintenance/almacen_sistema.h"
#include "maintenance/copia_seguridad.h"
#include "patients/almacen_pacientes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

// What emptying could touch: every row count and both counters.
QList<int> estadoVaciable(BaseTemporal& e)
{
    // The order of this list is a contract: the seven row counts take positions 0 to 6 as the
    // table names are listed, then the counters of recetas and dietas take 7 and 8.
    // vaciadoEsTodoONada builds its expected list by these positions.
    QList<int> estado;
    for (const char* t :
         {"alimentos", "marcas", "recetas", "rec_detalle", "rec_pasos", "dietas", "die_detalle"})
        estado << e.contar(QString::fromLatin1(t));
    // Row counts alone would not show whether numbering starts again, since SQLite keeps the last
    // AUTOINCREMENT key in SQLITE_SEQUENCE even when the table is empty.
    for (const char* t : {"recetas", "dietas"})
        estado << e.valor(QStringLiteral("SELECT seq FROM SQLITE_SEQUENCE WHERE name='%1'")
                              .arg(QString::fromLatin1(t)))
                      .toInt();
    return estado;
}

// Gives bare names, without the folder, in QDir's default order by name. Tests that compare whole
// lists rely on that order.
QStringList archivosEnDb(const BaseTemporal& e, const QString& patron)
{
    return QDir(e.carpeta()).entryList({patron}, QDir::Files);
}

// Gives the first column of the first row, or -1 when there is no row or the statement could not
// be prepared. A failed prepare leaves st null, which sqlite3_step rejects and sqlite3_finalize
// ignores. The queries used here count things, so -1 cannot be mistaken for a real answer.
int valorEntero(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    return n;
}

// Answers "ok" for a sound file, otherwise the first problem SQLite reports, or the reason it
// could not be opened. Callers compare with "ok", so a failed check prints that text. Opened
// read-only so that checking cannot change the copy.
QString integridad(const QString& archivo)
{
    copia::ConexionDirecta c;
    if (!c.abrir(archivo, SQLITE_OPEN_READONLY))
        return c.ultimoError();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(c.handle(), "PRAGMA integrity_check", -1, &st, nullptr);
    const QString r =
        sqlite3_step(st) == SQLITE_ROW
            ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
            : QStringLiteral("sin respuesta");
    // Only after the text has been copied into r: the pointer from sqlite3_column_text dies with
    // the statement.
    sqlite3_finalize(st);
    return r;
}

// The second connection a window would open, on the live file.
struct Origen {
    copia::ConexionDirecta c;
    explicit Origen(const BaseTemporal& e) { c.abrir(e.ruta(), SQLITE_OPEN_READWRITE); }
    sqlite3* handle() const { return c.handle(); }
};

// Two patients with a measurement and a hand-set target each, the diet of recetasYDieta() for
// the first of them.
void dosPacientes(BaseTemporal& e)
{
    // Needs recetasYDieta() to have run on the same base, since it looks up an existing diet to
    // assign.
    AlmacenPacientes alm(e.con());
    Paciente p;
    p.nombre = QStringLiteral("Ana");
    p.nacimiento = QDate(1990, 1, 1);
    p.tallaCm = 160;
    for (const char* nombre : {"Ana", "Beto"}) {
        p.nombre = QString::fromLatin1(nombre);
        // Each patient's own id ties the measurement and the target to it, so both tables end up
        // with one row per patient.
        const qint32 id = alm.insertar(p, QDate(2024, 3, 5));
        alm.agregarMedicion(id, {0, QDate(2024, 3, 1), 60});
        alm.guardarObjetivosEditados(id, {{Nutriente::Sodio, 1500, TipoObjetivo::Limite}});
    }
    // The literal 1 is Ana: she is inserted first into an empty table, so she takes the first key.
    // Beto stays without a diet.
    alm.asignarDieta(e.valor(QStringLiteral("SELECT MIN(id_die) FROM dietas")).toInt(), 1);
}

// Positions: patients, measurements, targets, diets, diets that name a patient, and counter rows.
// The last one counts the rows in SQLITE_SEQUENCE and not their values, so it falls to 0 only if
// emptying removes the counters rather than setting them to zero.
QList<int> estadoDePacientes(BaseTemporal& e)
{
    QList<int> estado;
    for (const char* sql :
         {"SELECT count(*) FROM pacientes", "SELECT count(*) FROM pac_mediciones",
          "SELECT count(*) FROM pac_objetivos", "SELECT count(*) FROM dietas",
          "SELECT count(*) FROM dietas WHERE id_pac<>0",
          "SELECT count(*) FROM SQLITE_SEQUENCE WHERE name IN ('pacientes','pac_mediciones')"})
        estado << e.valor(QString::fromLatin1(sql)).toInt();
    return estado;
}

} // namespace

// Each test builds its own BaseTemporal, so none depends on what another left behind. Slots ending
// in _data feed rows to the test of the same name. The checking macros return from the function
// when they fail, so anything that must be undone has to be undone before the first check that
// follows it.
class TestAlmacenSistema : public QObject
{
    Q_OBJECT

private slots:
    void cantidadCero();
    void vaciadoEsTodoONada_data();
    void vaciadoEsTodoONada();
    void vaciadoNoDejaNadaQueApunteAClavesReusadas_data();
    void vaciadoNoDejaNadaQueApunteAClavesReusadas();
    void vaciadoDePacientes_data();
    void vaciadoDePacientes();

    void copiaAvanzaPorPasos();
    void copiasDelMismoMinutoNoSeSobrescriben();
    void copiaTerminaConOtroProgramaEscribiendo();
    void copiaConBaseOcupadaSeRinde_data();
    void copiaConBaseOcupadaSeRinde();
    void copiaCanceladaNoDejaArchivo();
    void copiaQueNoCabeLoDiceEnEspanol();
    void restosDeCopiaMatadaSeBorranEnLaSiguiente_data();
    void restosDeCopiaMatadaSeBorranEnLaSiguiente();

    void restauracionGuardaLosDatosAnteriores();
    void restauracionConBaseOcupadaNoCambiaNada();
    void restauracionGuardaSoloLasUltimasCopiasPrevias();
    void copiaYRestauracionLlevanLosPacientes();
};

void TestAlmacenSistema::cantidadCero()
{
    BaseTemporal e;
    // The only food with a real quantity; its id is kept to prove that the fix leaves its 100
    // alone while the two zeros become 1.
    const int normal = e.alimento(QStringLiteral("PAN"), 100, 250);
    e.alimento(QStringLiteral("SAL"), 0, 0);
    e.alimento(QStringLiteral("AGUA"), 0, 0);
    AlmacenSistema almacen(e.con());

    QCOMPARE(almacen.contarCantidadCero(), 2);
    almacen.corregirCantidadCero();

    QCOMPARE(almacen.contarCantidadCero(), 0);
    QCOMPARE(e.contar(QStringLiteral("alimentos WHERE grs=1")), 2);
    QCOMPARE(
        e.valor(QStringLiteral("SELECT grs FROM alimentos WHERE id_al=%1").arg(normal)).toDouble(),
        100.0);
}

void TestAlmacenSistema::vaciadoEsTodoONada_data()
{
    QTest::addColumn<bool>("recetas");
    QTest::addColumn<bool>("dietas");
    // The table named here gets a trigger that refuses deletes, which stops the emptying at a
    // chosen point.
    QTest::addColumn<QString>("tablaQueFalla"); // empty: nothing fails
    QTest::newRow("ninguna") << false << false << QString();
    QTest::newRow("solo recetas") << true << false << QString();
    QTest::newRow("solo dietas") << false << true << QString();
    QTest::newRow("ambas") << true << true << QString();
    QTest::newRow("falla el ultimo paso de recetas") << true << false << "rec_pasos";
    // The recipes are asked for too, so this row shows that a failure among the diets also keeps
    // the recipes.
    QTest::newRow("ambas, falla el primer paso de dietas") << true << true << "dietas";
    QTest::newRow("ambas, falla el ultimo paso de dietas") << true << true << "die_detalle";
}

void TestAlmacenSistema::vaciadoEsTodoONada()
{
    QFETCH(bool, recetas);
    QFETCH(bool, dietas);
    QFETCH(QString, tablaQueFalla);
    BaseTemporal e;
    e.recetasYDieta();
    // The trigger fires per deleted row, so the table must hold rows for it to act;
    // recetasYDieta() has just filled them. ABORT undoes only the statement that failed, so
    // bringing back the earlier deletes is left to the transaction around them.
    if (!tablaQueFalla.isEmpty())
        e.ejecutar(QStringLiteral("CREATE TRIGGER guarda BEFORE DELETE ON %1 "
                                  "BEGIN SELECT RAISE(ABORT, 'tabla protegida'); END")
                       .arg(tablaQueFalla));
    const QList<int> antes = estadoVaciable(e);
    AlmacenSistema almacen(e.con());

    bool fallo = false;
    try {
        almacen.vaciar(recetas, dietas);
    } catch (const db::Error& error) {
        fallo = true;
        // Makes sure the error is the one the trigger raised; any other db::Error would otherwise
        // pass for the expected failure.
        QVERIFY(QString::fromUtf8(error.what()).contains(QStringLiteral("tabla protegida")));
    }

    QCOMPARE(fallo, !tablaQueFalla.isEmpty());
    if (fallo) {
        // Counters included: a rollback that restored the rows but not the numbering would fail
        // here.
        QCOMPARE(estadoVaciable(e), antes);
        return;
    }
    // alimentos, marcas, recetas, rec_detalle, rec_pasos, dietas, die_detalle, two counters.
    const QList<int> esperado = {antes[0],        antes[1],        recetas ? 0 : 2,
                                 recetas ? 0 : 2, recetas ? 0 : 2, dietas ? 0 : 1,
                                 dietas ? 0 : 2,  recetas ? 0 : 2, dietas ? 0 : 1};
    QCOMPARE(estadoVaciable(e), esperado);
}

void TestAlmacenSistema::vaciadoNoDejaNadaQueApunteAClavesReusadas_data()
{
    QTest::addColumn<bool>("recetas");
    QTest::addColumn<bool>("dietas");
    QTest::newRow("solo recetas") << true << false;
    QTest::newRow("solo dietas") << false << true;
    QTest::newRow("ambas") << true << true;
}

// After emptying, the next recipe and the next diet take the number 1 again: nothing left in the
// database may still point at the old number 1 and so count or carry what the new one is.
void TestAlmacenSistema::vaciadoNoDejaNadaQueApunteAClavesReusadas()
{
    QFETCH(bool, recetas);
    QFETCH(bool, dietas);
    BaseTemporal e;
    e.recetasYDieta();
    // A recipe item and a food item, saved and in the planner's work table.
    const QString columnas = QStringLiteral("fil, col, dia, comida, can, kcal, uni, id_al, id_rec, "
                                            "id_med, ugrs");
    // The first item has id_rec 1 and id_al 0, with uni 1; the second has id_al 1 and id_rec 0,
    // with uni 2. Only the first points at a recipe, so only it may change.
    const QString items =
        QStringLiteral("(1, 2, 'Lunes', 'GUISO 1 porción (104,0)', 1, 104, 1, 0, 1, 0, 0), "
                       "(1, 2, 'Lunes', 'ARROZ x 100 g (350,0)', 1, 350, 2, 1, 0, 0, 100)");
    e.ejecutar(QStringLiteral("INSERT INTO dtemp(%1) VALUES %2").arg(columnas, items));
    // Copies both items under diet 1 with the same column list, so the saved rows and the work
    // table start out equal and can be compared with one expected result.
    e.ejecutar(QStringLiteral("INSERT INTO die_detalle(id_die, %1) SELECT 1, %1 FROM dtemp")
                   .arg(columnas));
    // The row with id_die 0 belongs to no saved diet and must survive; the one with id_die 1 would
    // otherwise become the targets of the next diet numbered 1.
    e.ejecutar(QStringLiteral("INSERT INTO objetivos(id_die, kcal) VALUES(0, 2000), (1, 1000)"));
    e.ejecutar(QStringLiteral("INSERT INTO die_notas(id_die, dia, nota) VALUES(1, 0, 'Sin sal')"));
    AlmacenSistema almacen(e.con());
    QCOMPARE(almacen.cuentas().itemsConReceta, 1);

    almacen.vaciar(recetas, dietas);

    // The kcal values 104 and 350 pick out the two items added here from the lines the fixture
    // already had in die_detalle. Ordering by kcal puts the recipe item first, as in the expected
    // list.
    const auto itemsDe = [&](const QString& tabla) {
        return e.filas(QStringLiteral("SELECT comida, kcal, uni, id_al, id_rec FROM %1 "
                                      "WHERE kcal IN (104, 350) ORDER BY kcal")
                           .arg(tabla));
    };
    // The item of the recipe keeps its text and kcal, as one whose recipe is not known; the food
    // item is as it was.
    const QList<QVariantList> sinReceta = {
        {QStringLiteral("GUISO 1 porción (104,0)"), 104.0, 0, 0, 0},
        {QStringLiteral("ARROZ x 100 g (350,0)"), 350.0, 2, 1, 0}};
    // With the recipes gone and the diets kept, the saved recipe item loses its link: id_rec goes
    // from 1 to 0 and uni from 1 to 0, while its text and its 104 kcal stay.
    if (!dietas)
        QCOMPARE(itemsDe(QStringLiteral("die_detalle")),
                 recetas ? sinReceta : QList<QVariantList>{});
    // Checked for "ambas" too: emptying the diets does not clear the planner's work table, so its
    // items must be cut loose from the recipes there as well.
    if (recetas)
        QCOMPARE(itemsDe(QStringLiteral("dtemp")), sinReceta);
    // Holds in all three cases, either because the item lost its recipe or because it went with
    // its diet.
    QCOMPARE(almacen.cuentas().itemsConReceta, 0);
    const QList<QVariantList> objetivos =
        e.filas(QStringLiteral("SELECT id_die, kcal FROM objetivos ORDER BY id_die"));
    // Ordering by id_die keeps the 2000 kcal row first whether or not the row of diet 1 was
    // removed.
    QCOMPARE(objetivos.size(), dietas ? 1 : 2);
    QCOMPARE(objetivos.first(), (QVariantList{0, 2000.0}));
    // Nor do its notes stay for the next diet 1 to show.
    QCOMPARE(e.contar(QStringLiteral("die_notas")), dietas ? 0 : 1);
}

void TestAlmacenSistema::vaciadoDePacientes_data()
{
    QTest::addColumn<bool>("dietas");
    QTest::addColumn<QString>("tablaQueFalla");
    QTest::newRow("solo pacientes") << false << QString();
    QTest::newRow("pacientes y dietas") << true << QString();
    // The patients' tables are emptied in the same all-or-nothing way, so a refusal on the targets
    // must bring back patients, measurements and counters.
    QTest::newRow("falla el último paso") << false << "pac_objetivos";
}

// The patients go whole, with their measurements and targets, and are numbered from 1 again;
// their diets stay without a patient, so none names the next patient saved.
void TestAlmacenSistema::vaciadoDePacientes()
{
    QFETCH(bool, dietas);
    QFETCH(QString, tablaQueFalla);
    BaseTemporal e;
    e.recetasYDieta();
    dosPacientes(e);
    if (!tablaQueFalla.isEmpty())
        e.ejecutar(QStringLiteral("CREATE TRIGGER guarda BEFORE DELETE ON %1 "
                                  "BEGIN SELECT RAISE(ABORT, 'tabla protegida'); END")
                       .arg(tablaQueFalla));
    AlmacenSistema almacen(e.con());
    QCOMPARE(almacen.cuentas().pacientes, 2);
    QCOMPARE(almacen.cuentas().dietasConPaciente, 1);
    const QList<int> antes = estadoDePacientes(e);
    // Fixes the starting point, so that the zeros expected later mean something was removed: two
    // patients with a measurement and a target each, one diet, assigned to a patient, and two
    // counter rows.
    QCOMPARE(antes, (QList<int>{2, 2, 2, 1, 1, 2}));

    if (!tablaQueFalla.isEmpty()) {
        // The third argument asks for the patients. The macro fails if nothing is thrown, so the
        // trigger must really have been reached.
        QVERIFY_THROWS_EXCEPTION(db::Error, almacen.vaciar(false, dietas, true));
        QCOMPARE(estadoDePacientes(e), antes);
        return;
    }
    almacen.vaciar(false, dietas, true);
    // When the diets stay, the count of diets remains 1 but the count of those naming a patient
    // drops to 0: the diet is kept and only its id_pac is cleared.
    QCOMPARE(estadoDePacientes(e), (QList<int>{0, 0, 0, dietas ? 0 : 1, 0, 0}));
    QCOMPARE(e.contar(QStringLiteral("recetas")), 2);
    Paciente p;
    p.nombre = QStringLiteral("Nueva");
    p.nacimiento = QDate(1990, 1, 1);
    p.tallaCm = 160;
    // The first patient saved after emptying gets key 1, the one Ana had. This is why a diet still
    // carrying id_pac 1 would show up under the wrong person.
    QCOMPARE(AlmacenPacientes(e.con()).insertar(p, QDate(2024, 3, 5)), 1);
}

void TestAlmacenSistema::copiaAvanzaPorPasos()
{
    // The catalogue makes the file large enough for several steps of five pages; a nearly empty
    // base might finish before progress could be observed.
    BaseTemporal e(db::Contenido::ConCatalogo);
    Origen origen(e);
    QList<copia::Avance> avances;
    copia::Ajustes ajustes;
    ajustes.paginasPorPaso = 5;

    // The callback gets a report per step and its result decides whether to go on: true continues,
    // false gives up, as copiaCanceladaNoDejaArchivo shows.
    const auto r = copia::respaldar(
        origen.handle(), e.carpeta(), QStringLiteral("BK_pasos.sql"),
        [&](const copia::Avance& a) {
            avances << a;
            return true;
        },
        ajustes);

    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.archivo, e.carpeta() + QStringLiteral("BK_pasos.sql"));
    // The copy takes the access rights of the database, so it is no more open to other users than
    // the original.
    QCOMPARE(QFileInfo(r.archivo).permissions(), QFileInfo(e.ruta()).permissions());
    QVERIFY(avances.size() > 2);
    const int total = avances.last().total;
    QCOMPARE(avances.last().copiadas, total);
    // Each report must show more pages than the one before, and none of those compared may claim
    // to be waiting, since nobody else holds the base here.
    for (int i = 1; i < avances.size(); ++i) {
        QVERIFY(avances[i].copiadas > avances[i - 1].copiadas);
        QVERIFY(!avances[i].esperando);
    }
    copia::ConexionDirecta leida;
    QVERIFY(leida.abrir(r.archivo, SQLITE_OPEN_READONLY));
    // The total in the reports is a number of pages, and the finished file must have exactly that
    // many.
    QCOMPARE(valorEntero(leida.handle(), "PRAGMA page_count"), total);
    QCOMPARE(valorEntero(leida.handle(), "SELECT COUNT(*) FROM alimentos"),
             e.contar(QStringLiteral("alimentos")));
}

void TestAlmacenSistema::copiasDelMismoMinutoNoSeSobrescriben()
{
    BaseTemporal e;
    AlmacenSistema almacen(e.con());
    // Starts at 09:07:10 and the loop adds 20 seconds each time, giving 09:07:10, 09:07:30 and
    // 09:07:50. All fall in the same minute, so the three copies compete for one name.
    const QDateTime minuto(QDate(2024, 3, 5), QTime(9, 7, 10));
    // A folder already holds the name of the second copy: it is skipped as well.
    QVERIFY(QDir().mkpath(e.carpeta() + QStringLiteral("BK_20240305_0907_2.sql")));

    QStringList nombres;
    for (int i = 0; i < 3; ++i) {
        // One more brand before each copy, so copy number i must hold i + 1 of them. An
        // overwritten or mixed-up copy would show the wrong count.
        e.ejecutar(QStringLiteral("INSERT INTO marcas(mnom) VALUES('MARCA %1')").arg(i));
        const auto r = almacen.respaldar(minuto.addSecs(qint64(i) * 20));
        QVERIFY2(r.ok(), qPrintable(r.error));
        nombres << QFileInfo(r.archivo).fileName();
    }

    // The first copy has no suffix; the second finds the plain name taken and _2 held by the
    // folder, so it moves to _3, and the third to _4.
    QCOMPARE(nombres, QStringList({QStringLiteral("BK_20240305_0907.sql"),
                                   QStringLiteral("BK_20240305_0907_3.sql"),
                                   QStringLiteral("BK_20240305_0907_4.sql")}));
    // Each copy keeps what the database held when it was made.
    for (int i = 0; i < 3; ++i) {
        copia::ConexionDirecta leida;
        QVERIFY(leida.abrir(e.carpeta() + nombres[i], SQLITE_OPEN_READONLY));
        QCOMPARE(
            valorEntero(leida.handle(), "SELECT COUNT(*) FROM marcas WHERE mnom LIKE 'MARCA%'"),
            i + 1);
    }
}

// Another program commits two brands at a time, as fast as it can. The copy still ends, long
// before the writer would stop, and holds one state of the database: never half a commit.
void TestAlmacenSistema::copiaTerminaConOtroProgramaEscribiendo()
{
    BaseTemporal e;
    e.catalogoGrande(20000);
    const QString base = e.ruta();
    // A ceiling for the writer in case it is never told to stop. The copy must end in under half
    // of it, 20 seconds, which proves that it did not simply outlast the writer.
    constexpr int kEscritorMs = 40000;
    // Shared with the writer thread, hence atomic. The lambda holds references to these locals, so
    // the thread must be joined before the function returns.
    std::atomic<bool> parar = false;
    std::atomic<int> commits = 0;
    QElapsedTimer reloj;
    reloj.start();
    std::thread escritor([&] {
        copia::ConexionDirecta c;
        c.abrir(base, SQLITE_OPEN_READWRITE);
        // Lets the writer wait for a lock up to ten seconds instead of failing at once, which
        // keeps the pressure on the copy.
        sqlite3_busy_timeout(c.handle(), 10000);
        while (!parar && reloj.elapsed() < kEscritorMs) {
            // Both rows go in one transaction, so any committed state has an even number of PAR.
            // sqlite3_exec stops at the first statement that fails and may leave the transaction
            // open; the ROLLBACK closes it so that the next BEGIN can work.
            if (sqlite3_exec(c.handle(),
                             "BEGIN IMMEDIATE; INSERT INTO marcas(mnom) VALUES('PAR');"
                             "INSERT INTO marcas(mnom) VALUES('PAR'); COMMIT",
                             nullptr, nullptr, nullptr) == SQLITE_OK)
                ++commits;
            else
                sqlite3_exec(c.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
    });
    // With three commits done before the copy starts, the copy must hold at least 6 PAR rows, and
    // the writer is known to be running.
    while (commits < 3)
        QThread::msleep(5);
    Origen origen(e);
    copia::Ajustes ajustes;
    ajustes.paginasPorPaso = 5; // many steps, each a chance for the writer to get in between

    const auto r = copia::respaldar(origen.handle(), e.carpeta(),
                                    QStringLiteral("BK_bajo_carga.sql"), {}, ajustes);
    // Time and commits are read before the writer is stopped, so they describe the copy itself and
    // not the wait for the thread.
    const qint64 duracion = reloj.elapsed();
    const int commitsDurante = commits;
    // Stop and join before any check: a failing macro returns at once, and destroying a
    // std::thread that is still joinable ends the whole program.
    parar = true;
    escritor.join();

    QVERIFY2(r.ok(), qPrintable(r.error));
    QVERIFY2(duracion < kEscritorMs / 2, qPrintable(QString::number(duracion)));
    QCOMPARE(integridad(r.archivo), QStringLiteral("ok"));
    copia::ConexionDirecta leida;
    QVERIFY(leida.abrir(r.archivo, SQLITE_OPEN_READONLY));
    const int pares = valorEntero(leida.handle(), "SELECT COUNT(*) FROM marcas WHERE mnom='PAR'");
    QVERIFY(pares >= 6);
    // An odd number would mean that the copy caught one insert of a pair without the other.
    QCOMPARE(pares % 2, 0);
    QVERIFY(pares <= 2 * commitsDurante);
}

void TestAlmacenSistema::copiaConBaseOcupadaSeRinde_data()
{
    QTest::addColumn<bool>("cancela");
    QTest::newRow("se acaba la espera") << false;
    QTest::newRow("el usuario desiste") << true;
}

void TestAlmacenSistema::copiaConBaseOcupadaSeRinde()
{
    QFETCH(bool, cancela);
    BaseTemporal e;
    e.recetasYDieta();
    Origen origen(e);
    copia::ConexionDirecta bloqueo;
    QVERIFY(bloqueo.abrir(e.ruta(), SQLITE_OPEN_READWRITE));
    // In rollback-journal mode an exclusive transaction keeps other connections from reading as
    // well as writing, so the copy cannot get its first page.
    QCOMPARE(sqlite3_exec(bloqueo.handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
             SQLITE_OK);
    copia::Ajustes ajustes;
    // When the user gives up, the allowed wait is a full minute. Ending within the 5 seconds
    // checked below can then only come from the callback's refusal, not from the wait running out.
    ajustes.esperaMaximaMs = cancela ? 60000 : 300;
    int esperas = 0;
    QElapsedTimer reloj;
    reloj.start();

    // esperando counts as 0 or 1, so esperas is the number of reports made while waiting. In the
    // cancelling case the third one returns false.
    const auto r = copia::respaldar(
        origen.handle(), e.carpeta(), QStringLiteral("BK_ocupada.sql"),
        [&](const copia::Avance& a) {
            esperas += a.esperando;
            return !(cancela && esperas == 3);
        },
        ajustes);

    // Both cases end as EnUso: giving up while the base is locked is reported as a busy base, not
    // as Cancelada, which is the result when a running copy is stopped.
    QCOMPARE(r.fin, copia::Fin::EnUso);
    // How many reports fit in the 300 ms depends on the machine's load; that the user was told
    // of the wait does not.
    QVERIFY(esperas >= (cancela ? 3 : 1));
    QVERIFY(reloj.elapsed() < 5000);
    QVERIFY(archivosEnDb(e, QStringLiteral("BK_*")).isEmpty());
    QVERIFY(archivosEnDb(e, QStringLiteral("*.tmp")).isEmpty());

    // Once the lock goes, the same connection copies normally.
    sqlite3_exec(bloqueo.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    QVERIFY(copia::respaldar(origen.handle(), e.carpeta(), QStringLiteral("BK_libre.sql")).ok());
}

void TestAlmacenSistema::copiaCanceladaNoDejaArchivo()
{
    BaseTemporal e(db::Contenido::ConCatalogo);
    Origen origen(e);
    copia::Ajustes ajustes;
    ajustes.paginasPorPaso = 2;
    int pasos = 0;

    // The counter gives 1, 2, 3, so the first two reports continue and the third cancels. Checking
    // afterwards that it is exactly 3 shows that the callback is not called again after refusing.
    const auto r = copia::respaldar(
        origen.handle(), e.carpeta(), QStringLiteral("BK_cancelada.sql"),
        [&](const copia::Avance&) { return ++pasos < 3; }, ajustes);

    QCOMPARE(r.fin, copia::Fin::Cancelada);
    QCOMPARE(pasos, 3);
    // Compares the whole list of files and not only the BK_ names, so a leftover temporary or
    // journal file fails too.
    QCOMPARE(QDir(e.carpeta()).entryList(QDir::Files), QStringList{QStringLiteral("dbase.sqlite")});
}

// The disk takes only part of the copy: the reason comes from the system, in Spanish, with the
// system's own words kept as the detail, and no file is left behind.
void TestAlmacenSistema::copiaQueNoCabeLoDiceEnEspanol()
{
    BaseTemporal e(db::Contenido::ConCatalogo);
    AlmacenSistema almacen(e.con());
    rlimit antes{};
    // The limit belongs to the whole process, so the old value is saved to be put back.
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &antes), 0);
    rlimit limite = antes;
    // Half the size of the database: the copy starts normally and hits the limit part of the way
    // through, like a disk that will not take it all.
    limite.rlim_cur = QFileInfo(e.ruta()).size() / 2;
    // By default SIGXFSZ kills the process that writes past the limit. Ignored, the write fails
    // with an error instead, which is what the copy has to report.
    const auto senal = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limite), 0);

    const auto r = almacen.respaldar(QDateTime(QDate(2024, 3, 5), QTime(9, 7)));

    // Put back before the checks, because a failed one returns at once and the tests that follow
    // would run with the small limit.
    setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, senal);
    QCOMPARE(r.fin, copia::Fin::Fallida);
    QVERIFY2(r.error.startsWith(QStringLiteral("La copia es más grande de lo que admite el disco")),
             qPrintable(r.error));
    QVERIFY(!r.detalle.isEmpty());
    // The message for the user and the system's text are kept apart: the second goes in detalle
    // and must not appear inside the first.
    QVERIFY(!r.error.contains(r.detalle));
    QCOMPARE(QDir(e.carpeta()).entryList(QDir::Files), QStringList{QStringLiteral("dbase.sqlite")});
}

void TestAlmacenSistema::restosDeCopiaMatadaSeBorranEnLaSiguiente_data()
{
    QTest::addColumn<bool>("wal");
    // A file copy is written unnamed until complete where the file system allows it; killed, it
    // leaves nothing at all there. Through the online backup the file has a name from the start.
    QTest::newRow("diario de reversión") << false;
    QTest::newRow("WAL") << true;
}

// A copy killed half way never leaves a file under a backup's name; whatever temporary file it
// left, the next backup removes.
void TestAlmacenSistema::restosDeCopiaMatadaSeBorranEnLaSiguiente()
{
    QFETCH(bool, wal);
    BaseTemporal e(db::Contenido::ConCatalogo);
    if (wal)
        e.ejecutar(QStringLiteral("PRAGMA journal_mode=WAL"));
    // Paths are taken before the fork so that the child needs only these strings and not the
    // parent's BaseTemporal.
    const QString base = e.ruta();
    const QString carpeta = e.carpeta();
    const pid_t hijo = fork();
    if (hijo == 0) {
        // The child opens a connection of its own: SQLite does not allow a connection opened
        // before a fork to be used in the child.
        copia::ConexionDirecta c;
        c.abrir(base, SQLITE_OPEN_READWRITE);
        copia::Ajustes ajustes;
        ajustes.paginasPorPaso = 2;
        copia::respaldar(
            c.handle(), carpeta, QStringLiteral("BK_matada.sql"),
            [](const copia::Avance& a) {
                // Waits for the first report with pages copied, so that the process dies in the
                // middle of the work. SIGKILL cannot be caught, so no destructor or cleanup gets
                // to run.
                if (a.copiadas > 0)
                    raise(SIGKILL);
                return true;
            },
            ajustes);
        // Reached only if the copy ended without the kill. _exit skips the destructors and exit
        // handlers inherited from the parent, which would otherwise act on its test folder; the
        // parent then sees a normal exit and fails at WIFSIGNALED.
        _exit(0);
    }
    int estado = 0;
    QCOMPARE(waitpid(hijo, &estado, 0), hijo);
    QVERIFY(WIFSIGNALED(estado));
    const int restos = archivosEnDb(e, QStringLiteral("*.tmp")).size();
    // Under WAL the temporary file has a name, so exactly one must remain. Otherwise it depends on
    // whether the file system allows unnamed files: none or one.
    QVERIFY(wal ? restos == 1 : restos <= 1);
    QVERIFY(archivosEnDb(e, QStringLiteral("BK_*")).isEmpty());

    AlmacenSistema almacen(e.con());
    const auto r = almacen.respaldar(QDateTime(QDate(2024, 3, 5), QTime(9, 7)));

    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(archivosEnDb(e, QStringLiteral("BK_*")),
             QStringList{QStringLiteral("BK_20240305_0907.sql")});
    QVERIFY(archivosEnDb(e, QStringLiteral("*.tmp")).isEmpty());
    QCOMPARE(integridad(r.archivo), QStringLiteral("ok"));
}

void TestAlmacenSistema::restauracionGuardaLosDatosAnteriores()
{
    BaseTemporal e;
    e.recetasYDieta();
    AlmacenSistema almacen(e.con());
    // Taken with two recipes and one diet, then everything is emptied, so the data before and
    // after the restore cannot be confused.
    const auto respaldo = almacen.respaldar(QDateTime(QDate(2024, 3, 5), QTime(9, 7)));
    QVERIFY(respaldo.ok());
    almacen.vaciar(true, true);

    copia::Preparada preparada;
    // Preparing comes first: it checks the chosen file and fills preparada, which restaurar then
    // works from.
    QVERIFY(almacen.prepararRestauracion(respaldo.archivo, preparada).ok());
    QCOMPARE(preparada.archivo(), respaldo.archivo);
    const auto r = almacen.restaurar(preparada, QDateTime(QDate(2024, 3, 6), QTime(18, 30, 5)));

    QVERIFY2(r.ok(), qPrintable(r.error));
    // The name of this copy includes the seconds: 18:30:05 on 6 March 2024 gives 20240306_183005.
    QCOMPARE(r.archivo, e.carpeta() + QStringLiteral("ANTES_DE_RESTAURAR_20240306_183005.sql"));
    copia::ConexionDirecta previa;
    QVERIFY(previa.abrir(r.archivo, SQLITE_OPEN_READONLY));
    // No recipes here: the copy holds the emptied base as it stood just before the restore, not
    // the backup being restored.
    QCOMPARE(valorEntero(previa.handle(), "SELECT COUNT(*) FROM recetas"), 0);
    // The store queries through this connection, so it is reopened on the restored data before the
    // counts are read.
    QVERIFY(e.con().reconnect());
    QCOMPARE(almacen.cuentas().recetas, 2);
    QCOMPARE(almacen.cuentas().dietas, 1);
}

// Another program reads the database: the restore waits, gives up, and leaves the database and
// the folder as they were.
void TestAlmacenSistema::restauracionConBaseOcupadaNoCambiaNada()
{
    BaseTemporal e;
    e.recetasYDieta();
    copia::Ajustes ajustes;
    ajustes.esperaMaximaMs = 300;
    AlmacenSistema almacen(e.con(), ajustes);
    const auto respaldo = almacen.respaldar(QDateTime(QDate(2024, 3, 5), QTime(9, 7)));
    QVERIFY(respaldo.ok());
    // Only the recipes go, so the base (0 recipes, 1 diet) differs from the backup (2 recipes) and
    // an unwanted restore would show.
    almacen.vaciar(true, false);
    copia::Preparada preparada;
    QVERIFY(almacen.prepararRestauracion(respaldo.archivo, preparada).ok());
    copia::ConexionDirecta lector;
    QVERIFY(lector.abrir(e.ruta(), SQLITE_OPEN_READONLY));
    // BEGIN alone takes no lock. It is the SELECT that takes the shared one, and the open
    // transaction keeps it until the ROLLBACK, which blocks the restore's writing.
    QCOMPARE(sqlite3_exec(lector.handle(), "BEGIN; SELECT COUNT(*) FROM recetas", nullptr, nullptr,
                          nullptr),
             SQLITE_OK);

    const auto r = almacen.restaurar(preparada, QDateTime(QDate(2024, 3, 6), QTime(18, 30)));

    QCOMPARE(r.fin, copia::Fin::EnUso);
    sqlite3_exec(lector.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    QCOMPARE(almacen.cuentas().recetas, 0);
    QCOMPARE(almacen.cuentas().dietas, 1);
    // The copy of the previous data must not stay either when the restore did not happen.
    QVERIFY(archivosEnDb(e, QStringLiteral("ANTES_*")).isEmpty());
}

// Each restore keeps the data it replaced, as large as the database: the oldest of those copies
// go, the backups the user made never do.
void TestAlmacenSistema::restauracionGuardaSoloLasUltimasCopiasPrevias()
{
    BaseTemporal e;
    e.recetasYDieta();
    AlmacenSistema almacen(e.con());
    const auto respaldo = almacen.respaldar(QDateTime(QDate(2024, 3, 5), QTime(9, 7)));
    QVERIFY(respaldo.ok());
    QStringList previas;
    // Makes one more previous copy than the limit, dated on consecutive days of February, all
    // older than the one the restore will add.
    for (int dia = 1; dia <= copia::kCopiasPreviasGuardadas + 1; ++dia) {
        previas << copia::nombreCopiaPrevia(QDateTime(QDate(2024, 2, dia), QTime(8, 0)));
        QVERIFY(QFile::copy(respaldo.archivo, e.carpeta() + previas.last()));
    }
    // Begins like a previous copy but lacks the date and the .sql ending, so the cleaning must
    // leave it alone.
    const QString otroNombre = QStringLiteral("ANTES_DE_RESTAURAR_a_mano.txt");
    QVERIFY(QFile::copy(respaldo.archivo, e.carpeta() + otroNombre));

    copia::Preparada preparada;
    QVERIFY(almacen.prepararRestauracion(respaldo.archivo, preparada).ok());
    const auto r = almacen.restaurar(preparada, QDateTime(QDate(2024, 3, 6), QTime(18, 30, 5)));

    QVERIFY2(r.ok(), qPrintable(r.error));
    // With a limit of N there are N + 1 old copies and the restore adds one, so the two oldest
    // must go. For N = 3, four old names lose their first two, and the two left plus the new one
    // make three. Dated names sort by age, which is why the listing can be compared directly.
    const QStringList quedan = previas.mid(previas.size() - copia::kCopiasPreviasGuardadas + 1)
                               << QFileInfo(r.archivo).fileName();
    QCOMPARE(archivosEnDb(e, QStringLiteral("ANTES_DE_RESTAURAR_*.sql")), quedan);
    QCOMPARE(archivosEnDb(e, QStringLiteral("BK_*")),
             QStringList{QFileInfo(respaldo.archivo).fileName()});
    QVERIFY(QFileInfo::exists(e.carpeta() + otroNombre));
}

// A backup carries the patients and a restore brings them back; a copy whose patients' tables
// are not the program's own is refused as any other foreign file.
void TestAlmacenSistema::copiaYRestauracionLlevanLosPacientes()
{
    BaseTemporal e;
    e.recetasYDieta();
    dosPacientes(e);
    AlmacenSistema almacen(e.con());
    const auto respaldo = almacen.respaldar(QDateTime(QDate(2024, 3, 5), QTime(9, 7)));
    QVERIFY(respaldo.ok());
    const QList<int> antes = estadoDePacientes(e);
    // Empties only the patients, so the comparison after the restore shows that they came from the
    // backup.
    almacen.vaciar(false, false, true);

    copia::Preparada preparada;
    QVERIFY(almacen.prepararRestauracion(respaldo.archivo, preparada).ok());
    const auto r = almacen.restaurar(preparada, QDateTime(QDate(2024, 3, 6), QTime(18, 30, 5)));
    QVERIFY2(r.ok(), qPrintable(r.error));
    QVERIFY(e.con().reconnect());
    QCOMPARE(estadoDePacientes(e), antes);
    AlmacenPacientes pacientes(e.con());
    // Keys survive the round trip: 1 is still Ana, and 2 still has its own measurement.
    QCOMPARE(pacientes.cargar(1)->nombre, QStringLiteral("Ana"));
    QCOMPARE(pacientes.mediciones(2).size(), 1);

    // One change removes a whole table and the other a single column, so the check has to look at
    // the columns and not just at the table names.
    for (const char* cambio :
         {"DROP TABLE pac_mediciones", "ALTER TABLE pacientes DROP COLUMN preferencias"}) {
        const QString mala = e.carpeta() + QStringLiteral("MALA_%1.sql").arg(qHash(cambio));
        QVERIFY(QFile::copy(respaldo.archivo, mala));
        {
            // The inner block ends this connection's life before the file is examined, so the
            // refusal is due to the changed tables and not to a file still in use.
            copia::ConexionDirecta c;
            QVERIFY(c.abrir(mala, SQLITE_OPEN_READWRITE));
            QCOMPARE(sqlite3_exec(c.handle(), cambio, nullptr, nullptr, nullptr), SQLITE_OK);
        }
        copia::Preparada rechazada;
        const auto p = almacen.prepararRestauracion(mala, rechazada);
        QVERIFY2(!p.ok(), cambio);
        // The reason must name one of the patients' tables, so that a refusal for some unrelated
        // cause does not pass.
        QVERIFY2(p.error.contains(QStringLiteral("pac_mediciones")) ||
                     p.error.contains(QStringLiteral("pacientes")),
                 qPrintable(p.error));
    }
}

// Builds a main with a core application and no window system. The .moc included after it is needed
// because the Q_OBJECT class is defined in a .cpp and not in a header.
QTEST_GUILESS_MAIN(TestAlmacenSistema)
#include "test_almacen_sistema.moc"
