// The diets store without its windows: saved diets written, read, rewritten and deleted, the
// planner's work table, and every write either done whole or not at all.
#include "base_temporal.h"

#include "database/query.h"
#include "diets/almacen_dietas.h"

#include <QtTest>
#include <functional>

// Shown by a failing comparison.
char* toString(const ItemDieta& i)
{
    // The buffer comes from QTest::toString, so Qt Test owns it and frees it after printing. The
    // day name and the text go in through one two-argument call, which fills %3 and %4 in a single
    // pass; the two numbers after them then take %5 and %6.
    return QTest::toString(QStringLiteral("(%1,%2,%3,%4,%5,%6)")
                               .arg(i.comida)
                               .arg(i.dia)
                               .arg(i.nombreDia, i.texto)
                               .arg(i.porciones)
                               .arg(i.kcal));
}

namespace
{
// Midnight exactly, so the stored text must carry the time part as zeros and the value read back
// must compare equal to this one.
const QDateTime kFecha(QDate(2024, 3, 5), QTime(0, 0));
const QString kFechaGuardada = QStringLiteral("2024-03-05 00:00:00");

// Builds an item whose day name follows from its day number, so the two cannot disagree in a test.
// The meal number is taken as given, which lets a test place a row outside the five meals.
ItemDieta item(int comida, int dia, const QString& texto, double porciones, double kcal)
{
    static const QStringList dias = {"Lunes",   "Martes", "Miercoles", "Jueves",
                                     "Viernes", "Sabado", "Domingo"};
    // Days count from 1: day 1 takes index 0, "Lunes", and day 7 takes index 6, "Domingo". A day
    // outside 1 to 7 gives an empty name instead of an out-of-range access.
    return {comida, dia, dias.value(dia - 1), texto, porciones, kcal};
}

// Placed out of week order, two of them in one cell.
const QList<ItemDieta> kSemana = {
    item(5, 7, "POLLO (250,5)", 1, 250.5), item(2, 1, "ARROZ (150,0)", 1, 150),
    item(1, 3, "LECHE (61,0)", 0.5, 61), item(2, 1, "FLAN (90,0)", 2, 90)};
// The same week as it is read: meal, day, then the order of placing.
const QList<ItemDieta> kSemanaOrdenada = {kSemana[2], kSemana[1], kSemana[3], kSemana[0]};

// Reads the saved items in the order they were written. The column names mislead: fil holds the
// meal number, col the day number, dia the day's name and comida the item's text.
QList<QVariantList> detalle(BaseTemporal& e)
{
    return e.filas(QStringLiteral("SELECT id_die,fil,col,dia,comida,can,kcal FROM die_detalle "
                                  "ORDER BY rowid"));
}

// The values stand in the column order that detalle() selects, so a row read and a row expected
// compare position by position. A change to either order needs the same change in the other.
QVariantList fila(qint32 id, const ItemDieta& i)
{
    return {id, i.comida, i.dia, i.nombreDia, i.texto, i.porciones, i.kcal};
}

// Keeps the order of the given list, so the caller states the expected row order by passing
// kSemana or kSemanaOrdenada.
QList<QVariantList> filas(qint32 id, const QList<ItemDieta>& items)
{
    QList<QVariantList> out;
    for (const ItemDieta& i : items)
        out << fila(id, i);
    return out;
}

// Everything a write of the diets may touch, to compare before and after a failed one.
QList<QVariantList> todo(BaseTemporal& e)
{
    // Each query has a fixed ORDER BY, so two calls differ only if the data differ. Reading rowid
    // also shows rows that were deleted and written again with equal contents, and sqlite_sequence
    // shows a diet number used up by a write that was undone.
    QList<QVariantList> out;
    for (const char* sql :
         {"SELECT * FROM dietas ORDER BY id_die", "SELECT rowid,* FROM die_detalle ORDER BY rowid",
          "SELECT rowid,* FROM dtemp ORDER BY rowid",
          "SELECT * FROM die_notas ORDER BY id_die, dia", "SELECT * FROM objetivos ORDER BY id_die",
          "SELECT * FROM reparto_comidas ORDER BY comida",
          "SELECT name,seq FROM sqlite_sequence ORDER BY name"}) {
        // The query's own text goes in as a separator row, so rows of one table cannot be taken
        // for rows of the next when two snapshots are compared.
        out << QVariantList{QString::fromLatin1(sql)};
        out += e.filas(QString::fromLatin1(sql));
    }
    return out;
}
} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. The tests share no database: each one opens its own BaseTemporal, so their order
// does not matter.
class TestAlmacenDietas : public QObject
{
    Q_OBJECT

private slots:
    void insertarYCargar();
    void actualizar_data();
    void actualizar();
    void eliminarConSusItems();
    void nombreEnUnaLinea();
    void listas();
    void semanaDeTrabajo();
    void celdasDeUnCambio();
    void totalesPorComida();
    void notasDeLaDieta();
    void repartoDeLasComidas();
    void escrituraFallidaNoDejaNada_data();
    void escrituraFallidaNoDejaNada();
};

void TestAlmacenDietas::insertarYCargar()
{
    BaseTemporal e;
    AlmacenDietas almacen(e.con());
    // This diet exists only to advance the numbering before it is deleted. Without it the test
    // could not tell a number given again from a fresh one.
    const qint32 vacia = almacen.insertar(QStringLiteral("VACIA"), kFecha, {});
    // A deleted last diet does not give its number again.
    e.ejecutar(QStringLiteral("DELETE FROM dietas"));
    const qint32 id = almacen.insertar(QStringLiteral("SEMANA DE INVIERNO"), kFecha, kSemana);

    // The table is empty at the second insert, so numbering by the highest existing id would start
    // over; the counter has to survive the delete.
    QCOMPARE(id, vacia + 1);
    QCOMPARE(e.filas(QStringLiteral("SELECT id_die,dnom,fec FROM dietas")),
             (QList<QVariantList>{{id, QStringLiteral("SEMANA DE INVIERNO"), kFechaGuardada}}));
    // The items are stored in the order of placing, not sorted; the sorting belongs to the
    // reading, which is checked below against kSemanaOrdenada.
    QCOMPARE(detalle(e), filas(id, kSemana));

    const std::optional<Dieta> leida = almacen.cargar(id);
    QVERIFY(leida);
    QCOMPARE(leida->id, id);
    QCOMPARE(leida->nombre, QStringLiteral("SEMANA DE INVIERNO"));
    QCOMPARE(leida->fecha, kFecha);
    // ARROZ and FLAN share meal 2 of day 1, so meal and day alone leave them tied; they must come
    // back in the order they were placed.
    QCOMPARE(leida->items, kSemanaOrdenada);
    // A number with no diet behind it gives an empty optional, not an error or a blank diet.
    QVERIFY(!almacen.cargar(vacia));
}

void TestAlmacenDietas::actualizar_data()
{
    // False passes no items, which must leave the saved ones alone; true passes a list, which must
    // replace them.
    QTest::addColumn<bool>("conItems");
    QTest::newRow("nombre y fecha") << false;
    QTest::newRow("nombre, fecha e items") << true;
}

void TestAlmacenDietas::actualizar()
{
    QFETCH(bool, conItems);
    BaseTemporal e;
    AlmacenDietas almacen(e.con());
    // A second diet that the update must not touch. It holds the same POLLO item that the new list
    // brings, so a rewrite not limited to one id would show in its rows.
    const qint32 otra = almacen.insertar(QStringLiteral("OTRA"), kFecha, {kSemana[0]});
    // Saved with a date one year earlier, so that a date the update failed to write would be seen.
    const qint32 id =
        almacen.insertar(QStringLiteral("VERANO"), kFecha.addYears(-1), {kSemana[1], kSemana[2]});
    const QList<ItemDieta> nuevos = {kSemana[3], kSemana[0]};

    // The lower-case ñ in the name checks that capitals are made for letters outside ASCII too:
    // "OTOñO" has to be stored as "OTOÑO".
    almacen.actualizar(id, QStringLiteral("OTOñO"), kFecha,
                       conItems ? std::optional(nuevos) : std::nullopt);

    QCOMPARE(e.filas(QStringLiteral("SELECT id_die,dnom,fec FROM dietas ORDER BY id_die")),
             (QList<QVariantList>{{otra, QStringLiteral("OTRA"), kFechaGuardada},
                                  {id, QStringLiteral("OTOÑO"), kFechaGuardada}}));
    // The other diet's rows come first because they were written first. With items given, only
    // FLAN and POLLO remain for the updated diet; ARROZ and LECHE are gone.
    QCOMPARE(detalle(e), filas(otra, {kSemana[0]}) +
                             filas(id, conItems ? nuevos : QList{kSemana[1], kSemana[2]}));
}

// However a name reaches the store, it is stored on one line, in its stored form.
void TestAlmacenDietas::nombreEnUnaLinea()
{
    BaseTemporal e;
    AlmacenDietas almacen(e.con());
    // The leading space goes, and the line break and the tab each become one space, besides the
    // change to capitals.
    const qint32 id = almacen.insertar(QStringLiteral(" semana\nde\tinvierno"), kFecha, {});
    QCOMPARE(e.valor(QStringLiteral("SELECT dnom FROM dietas")),
             QVariant(QStringLiteral("SEMANA DE INVIERNO")));

    // The pair \r\n must give one space, not two, and the pair at the end must leave none. The
    // call passes no items, so it also covers renaming alone.
    almacen.actualizar(id, QStringLiteral("otoño\r\nfrío\r\n"), kFecha);
    QCOMPARE(e.valor(QStringLiteral("SELECT dnom FROM dietas")),
             QVariant(QStringLiteral("OTOÑO FRÍO")));
}

void TestAlmacenDietas::eliminarConSusItems()
{
    BaseTemporal e;
    AlmacenDietas almacen(e.con());
    // This diet holds an item that the deleted one holds too, so a delete that matched by contents
    // instead of by diet number would take it as well.
    const qint32 queda = almacen.insertar(QStringLiteral("QUEDA"), kFecha, {kSemana[0]});
    const qint32 id = almacen.insertar(QStringLiteral("SE VA"), kFecha, kSemana);
    almacen.eliminar(id);
    QCOMPARE(e.filas(QStringLiteral("SELECT id_die FROM dietas")), (QList<QVariantList>{{queda}}));
    QCOMPARE(detalle(e), filas(queda, {kSemana[0]}));
}

void TestAlmacenDietas::listas()
{
    BaseTemporal e;
    AlmacenDietas almacen(e.con());
    // The names go in out of order and with a repeat, giving ids 1, 2 and 3. The list must sort by
    // name and then by id, so the two VERANO come as 1 and 3.
    for (const char* nombre : {"VERANO", "INVIERNO", "VERANO"})
        almacen.insertar(QString::fromLatin1(nombre), kFecha, {});
    e.alimento(QStringLiteral("PAN"), 100, 260, 1, QStringLiteral("1 rebanada"));
    // Entered after PAN so that the list has to sort by name, and without a portion text, which
    // must be read as an empty string.
    e.alimento(QStringLiteral("AJO"), 100, 149);
    e.ejecutar(QStringLiteral("INSERT INTO recetas(rnom,tcals) VALUES('TARTA',300.5),('FLAN',90)"));

    // Walks the query as a cursor and takes each value by field name, so the check does not depend
    // on the order in which the store selects its columns.
    const auto leer = [](db::Query& q, const QStringList& campos) {
        QList<QVariantList> out;
        for (q.first(); !q.eof(); q.next()) {
            QVariantList f;
            for (const QString& c : campos)
                f << q.fieldByName(c).value();
            out << f;
        }
        return out;
    };
    // One query serves the three lists in turn, so each opening call has to replace the SQL and
    // the rows left by the one before.
    db::Query q(e.con());
    almacen.abrirLista(q);
    QCOMPARE(leer(q, {"dnom", "id_die"}),
             (QList<QVariantList>{{"INVIERNO", 2}, {"VERANO", 1}, {"VERANO", 3}}));
    almacen.abrirRecetas(q);
    QCOMPARE(leer(q, {"rnom", "tcals"}), (QList<QVariantList>{{"FLAN", 90.0}, {"TARTA", 300.5}}));
    almacen.abrirAlimentos(q);
    QCOMPARE(leer(q, {"anom", "porc", "cal"}),
             (QList<QVariantList>{{"AJO", "", 149.0}, {"PAN", "1 rebanada", 260.0}}));
}

void TestAlmacenDietas::semanaDeTrabajo()
{
    BaseTemporal e;
    AlmacenDietas almacen(e.con());
    // Reads the work table in reading order. The literal 0 stands where detalle() has the diet's
    // number, so that filas(0, ...) can build the expected rows.
    const auto temporal = [&] {
        return e.filas(QStringLiteral("SELECT 0,fil,col,dia,comida,can,kcal FROM dtemp "
                                      "ORDER BY fil,col,rowid"));
    };
    // A week left by an earlier opening goes when a new one starts.
    almacen.agregarItem(kSemana[0], 0);
    // The item added just before is also part of kSemana, so a table not emptied first would show
    // POLLO twice.
    QCOMPARE(almacen.iniciarSemana(kSemana, 0).items, kSemanaOrdenada);
    QCOMPARE(temporal(), filas(0, kSemanaOrdenada));
    QCOMPARE(almacen.iniciarSemana({}, 0).items, QList<ItemDieta>{});
    QCOMPARE(e.contar(QStringLiteral("dtemp")), 0);

    // Adding the items one by one, out of week order, must lead to the same week as starting with
    // the whole list.
    for (const ItemDieta& i : kSemana)
        almacen.agregarItem(i, 0);
    QCOMPARE(almacen.semana(), kSemanaOrdenada);
    // Both items of Monday's Colación go; the rest stays in order.
    const QList<ItemDieta> resto = {kSemana[2], kSemana[0]};
    QCOMPARE(almacen.quitarCelda(2, 1, 0).items, resto);
    QCOMPARE(temporal(), filas(0, resto));
    // The cell is empty by now; taking it out again changes nothing and is not an error.
    QCOMPARE(almacen.quitarCelda(2, 1, 0).items, resto);
}

// A change of several cells empties each of them and places the given items, whatever they held;
// the cells it does not name keep their items in their order.
void TestAlmacenDietas::celdasDeUnCambio()
{
    BaseTemporal e;
    AlmacenDietas almacen(e.con());
    almacen.iniciarSemana(kSemana, 0);
    // PAN and TE go to the same cell, and the call below gives TE first with MATE between them, so
    // the result shows whether the given order is kept within a cell.
    const ItemDieta pan = item(2, 1, "PAN (80,0)", 1, 80);
    const ItemDieta te = item(2, 1, "TE (1,0)", 1, 1);
    const ItemDieta mate = item(4, 6, "MATE (2,0)", 1, 2);
    // Monday's Colación held two items, Saturday's Merienda none, Wednesday's Desayuno one.
    const EstadoSemana estado = almacen.ponerCeldas({{2, 1}, {4, 6}, {1, 3}}, {te, mate, pan}, 0);
    // ARROZ and FLAN leave meal 2 of day 1 and LECHE leaves meal 1 of day 3. POLLO stays because
    // its cell was not named.
    const QList<ItemDieta> esperada = {te, pan, mate, kSemana[0]};
    QCOMPARE(estado.items, esperada);
    // The state returned by the change and the week read afresh must agree, so the returned one
    // cannot be just an echo of the arguments.
    QCOMPARE(almacen.semana(), esperada);
    // Totals are indexed from 0, so this is Monday: TE 1 plus PAN 80. The old 150 and 90 must no
    // longer count.
    QCOMPARE(estado.totales[0][Nutriente::Kcal], 81.0);
    QCOMPARE(estado.totales[2].items, 0);

    // Emptying cells with nothing to place is a cut.
    QCOMPARE(almacen.ponerCeldas({{2, 1}, {4, 6}}, {}, 0).items, QList<ItemDieta>{kSemana[0]});
}

// Each meal of each day has its own totals, and they add up to the day's.
void TestAlmacenDietas::totalesPorComida()
{
    BaseTemporal e;
    AlmacenDietas almacen(e.con());
    // Adds to the week a second meal on Monday and a row under meal 9, which has no place in the
    // five-meal table.
    const EstadoSemana estado = almacen.iniciarSemana(
        kSemana + QList{item(5, 1, "SOPA (40,0)", 1, 40), item(9, 1, "FUERA (5,0)", 1, 5)}, 0);
    // Takes meal and day counted from 1, as items carry them, and turns them into the indexes from
    // 0 that the table of totals uses.
    const auto kcal = [&](int comida, int dia) {
        return estado.comidas[comida - 1][dia - 1][Nutriente::Kcal];
    };
    // ARROZ 150 plus FLAN 90. FLAN has 2 portions and still adds 90, since an item's kcal already
    // covers its portions and must not be multiplied again.
    QCOMPARE(kcal(2, 1), 240.0);
    QCOMPARE(kcal(5, 1), 40.0);
    QCOMPARE(kcal(1, 3), 61.0);
    QCOMPARE(kcal(5, 7), 250.5);
    QCOMPARE(kcal(1, 1), 0.0);
    QCOMPARE(estado.comidas[1][0].items, 2);
    // A row of no meal counts in its day but in no meal.
    QCOMPARE(estado.totales[0][Nutriente::Kcal], 285.0);
    // No shares have been saved in this new database, so the state must bring the default ones.
    QCOMPARE(estado.reparto, repartoPorDefecto());
}

// The notes are saved with the diet, rewritten with it and deleted with it; a blank note keeps
// no row.
void TestAlmacenDietas::notasDeLaDieta()
{
    BaseTemporal e;
    AlmacenDietas almacen(e.con());
    // Days use their own numbers, 1 to 7, as indexes, and the note for the whole week has its own
    // place, kNotaSemana.
    NotasDieta notas{};
    notas[kNotaSemana] = QStringLiteral("Tomar 2 litros de agua por día.\nSin sal agregada.");
    notas[3] = QStringLiteral("Día de control: ayuno desde las 22.");
    notas[5] = QStringLiteral("   ");
    const qint32 otra = almacen.insertar(QStringLiteral("OTRA"), kFecha, {}, std::nullopt, notas);
    const qint32 id =
        almacen.insertar(QStringLiteral("SEMANA"), kFecha, kSemana, std::nullopt, notas);
    // Two diets with two rows each: the week's note and that of day 3. The blank note of day 5 is
    // not stored.
    QCOMPARE(e.contar(QStringLiteral("die_notas")), 4);
    // What should be read back: the blank note returns empty, without its spaces, while the line
    // break inside the week's note is kept.
    NotasDieta leidas = notas;
    leidas[5].clear();
    QCOMPARE(almacen.cargar(id)->notas, leidas);

    // Rewriting the name alone keeps the notes; given notes replace them whole.
    almacen.actualizar(id, QStringLiteral("SEMANA"), kFecha);
    QCOMPARE(almacen.cargar(id)->notas, leidas);
    NotasDieta nuevas{};
    nuevas[7] = QStringLiteral("Domingo libre.");
    // The items are left out with nullopt so that the notes can be given alone. The week's note
    // and that of day 3 must go, since the new set has only day 7.
    almacen.actualizar(id, QStringLiteral("SEMANA"), kFecha, std::nullopt, nuevas);
    QCOMPARE(almacen.cargar(id)->notas, nuevas);
    QCOMPARE(almacen.cargar(otra)->notas, leidas);

    almacen.eliminar(id);
    QCOMPARE(e.filas(QStringLiteral("SELECT DISTINCT id_die FROM die_notas")),
             (QList<QVariantList>{{otra}}));
}

void TestAlmacenDietas::repartoDeLasComidas()
{
    BaseTemporal e;
    AlmacenDietas almacen(e.con());
    // With nothing saved, the shares of the five meals are the default ones: 20 + 10 + 30 + 15 +
    // 25 = 100.
    QCOMPARE(almacen.reparto(), (RepartoComidas{20, 10, 30, 15, 25}));
    const RepartoComidas propio = {25, 5, 35, 10, 25};
    // Number 0 stands for the general targets, not for a diet, and here the shares are saved
    // together with them.
    almacen.guardarObjetivos(0, objetivosDeReferencia(), propio);
    QCOMPARE(almacen.reparto(), propio);
    // A diet's own targets leave the shares of every diet as they were.
    almacen.guardarObjetivos(3, objetivosDeReferencia());
    QCOMPARE(almacen.reparto(), propio);
    QCOMPARE(almacen.iniciarSemana({}, 0).reparto, propio);
}

namespace
{
// One write and the way to make it fail. The trigger picks the statement that fails, so the same
// write can be broken at its start, in its middle or near its end.
struct CasoFallido {
    const char* nombre;
    const char* disparador; // the temporary trigger that makes one statement of the write fail
    // Receives the number of the diet saved beforehand, for the writes that change or delete one.
    std::function<void(AlmacenDietas&, qint32 guardada)> escritura;
};

// The condition NEW.fil=1 matches only LECHE, third in kSemana, so that two items are already
// written when the failure comes and there is something to undo.
const QList<CasoFallido>& casosFallidos()
{
    static const QList<CasoFallido> casos = {
        {"insertar: la dieta", "BEFORE INSERT ON dietas",
         [](AlmacenDietas& a, qint32) { a.insertar("NUEVA", kFecha, kSemana); }},
        {"insertar: el tercer item", "BEFORE INSERT ON die_detalle WHEN NEW.fil=1",
         [](AlmacenDietas& a, qint32) { a.insertar("NUEVA", kFecha, kSemana); }},
        {"actualizar: la dieta", "BEFORE UPDATE ON dietas",
         [](AlmacenDietas& a, qint32 id) { a.actualizar(id, "OTRA", kFecha, kSemana); }},
        {"actualizar: borrar sus items", "BEFORE DELETE ON die_detalle",
         [](AlmacenDietas& a, qint32 id) { a.actualizar(id, "OTRA", kFecha, kSemana); }},
        {"actualizar: el tercer item", "BEFORE INSERT ON die_detalle WHEN NEW.fil=1",
         [](AlmacenDietas& a, qint32 id) { a.actualizar(id, "OTRA", kFecha, kSemana); }},
        {"eliminar: sus items", "BEFORE DELETE ON die_detalle",
         [](AlmacenDietas& a, qint32 id) { a.eliminar(id); }},
        {"iniciar la semana: vaciarla", "BEFORE DELETE ON dtemp",
         [](AlmacenDietas& a, qint32) { a.iniciarSemana(kSemana, 0); }},
        {"iniciar la semana: el tercer item", "BEFORE INSERT ON dtemp WHEN NEW.fil=1",
         [](AlmacenDietas& a, qint32) { a.iniciarSemana(kSemana, 0); }},
        {"agregar un item", "BEFORE INSERT ON dtemp",
         [](AlmacenDietas& a, qint32) { a.agregarItem(kSemana[0], 0); }},
        {"quitar una celda", "BEFORE DELETE ON dtemp",
         [](AlmacenDietas& a, qint32) { a.quitarCelda(2, 1, 0); }},
        {"poner celdas: el tercer item", "BEFORE INSERT ON dtemp WHEN NEW.fil=1",
         [](AlmacenDietas& a, qint32) {
             // Both cells hold items at this point, so the failing third insert comes after rows
             // have been deleted; those must come back.
             a.ponerCeldas({{2, 1}, {5, 7}}, kSemana, 0);
         }},
        {"insertar: una nota", "BEFORE INSERT ON die_notas WHEN NEW.dia=4",
         [](AlmacenDietas& a, qint32) {
             // The last text has index 4, the one the trigger refuses, so the failure comes in the
             // notes, a different table from those of the diet and its items.
             a.insertar("NUEVA", kFecha, kSemana, std::nullopt, {"semana", "", "", "", "jueves"});
         }},
        {"actualizar: una nota", "BEFORE INSERT ON die_notas",
         [](AlmacenDietas& a, qint32 id) {
             a.actualizar(id, "OTRA", kFecha, kSemana, NotasDieta{"semana"});
         }},
        {"objetivos: el reparto", "BEFORE INSERT ON reparto_comidas WHEN NEW.comida=3",
         [](AlmacenDietas& a, qint32) {
             // The trigger stops the third meal's share. The new shares differ from the default
             // ones, so the repeated write at the end leaves a visible change.
             a.guardarObjetivos(0, objetivosDeReferencia(), RepartoComidas{20, 20, 20, 20, 20});
         }},
    };
    return casos;
}
} // namespace

void TestAlmacenDietas::escrituraFallidaNoDejaNada_data()
{
    // The column carries an index into casosFallidos() because a case holds a function, and an int
    // needs no registration as a Qt metatype.
    QTest::addColumn<int>("caso");
    for (int i = 0; i < casosFallidos().size(); ++i)
        QTest::newRow(casosFallidos()[i].nombre) << i;
}

void TestAlmacenDietas::escrituraFallidaNoDejaNada()
{
    QFETCH(int, caso);
    const CasoFallido& c = casosFallidos()[caso];
    BaseTemporal e;
    AlmacenDietas almacen(e.con());
    almacen.insertar(QStringLiteral("OTRA"), kFecha, {kSemana[3]});
    // The diet needs items of its own: SQLite row triggers fire once per row, so a BEFORE DELETE
    // trigger on an empty set would not fail.
    const qint32 id = almacen.insertar(QStringLiteral("VERANO"), kFecha.addYears(-1),
                                       {kSemana[1], kSemana[2], kSemana[3]});
    // For the same reason the work table gets two items in meal 2 of day 1 and one in meal 5 of
    // day 7, the cells that the cases empty.
    almacen.iniciarSemana({kSemana[1], kSemana[3], kSemana[0]}, 0);
    const QList<QVariantList> antes = todo(e);

    // RAISE(ABORT) undoes only the statement that failed; what the transaction did earlier stays
    // pending, so undoing the whole write is left to the store. Being temporary, the trigger is
    // not stored in the database file.
    e.ejecutar(QStringLiteral("CREATE TEMP TRIGGER falla %1 BEGIN "
                              "SELECT RAISE(ABORT,'disco lleno'); END")
                   .arg(QString::fromLatin1(c.disparador)));
    try {
        c.escritura(almacen, id);
        QFAIL("the write did not fail");
    } catch (const db::Error& error) {
        // Looks for the trigger's own message, so that a failure from some other cause is not
        // taken for the expected one.
        QVERIFY(QString::fromUtf8(error.what()).contains(QStringLiteral("disco lleno")));
    }
    QCOMPARE(todo(e), antes);

    // The same write goes through once the cause is gone: the failure left no transaction open.
    e.ejecutar(QStringLiteral("DROP TRIGGER falla"));
    c.escritura(almacen, id);
    // Proves that the write does change something; otherwise the comparison after the failure
    // would pass without having tested anything.
    QVERIFY(todo(e) != antes);
}

// Runs the tests under a QCoreApplication, with no display needed. The .moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestAlmacenDietas)
#include "test_almacen_dietas.moc"
