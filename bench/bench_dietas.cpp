// The diet planner over a catalogue of 100,000 foods, each measure beside the shortest path to the
// same visible work: opening the planner for a new diet, beside the same controls built as plain
// Qt widgets with the empty work table read (what a new diet shows: no catalogue, whose lookup
// reads it when used); loading a saved diet of 35 items into the work table, and saving the
// changed diet, beside raw SQLite doing the same statements.
#include "comparar.h"
#include "fixture.h"
#include "ventana_plana.h"

#include "app/main.h"
#include "database/query.h"
#include "diets/almacen_dietas.h"
#include "diets/dieta.h"
#include "widgets/sesion.h"

#include <QApplication>
#include <cstdio>
#include <sqlite3.h>

namespace
{
constexpr int kAlimentos = 100000; // unless given
// Five meal rows by seven days, so the sample diet puts one item in each cell.
constexpr int kItems = 35;
// The raw UPDATE in the save measure spells this same moment as text, so a change here must be
// made there too.
const QDateTime kFecha(QDate(2024, 3, 5), QTime(0, 0));

// The shortest honest path: prepare, bind, step through every row reading each column, finalize.
class Crudo
{
public:
    // The handle is borrowed: the connection must outlive this object, which does not close it.
    explicit Crudo(sqlite3* db) : m_db(db) {}

    // Runs a statement, binding the integers given in order; returns the cells read.
    qint64 correr(const char* sql, std::initializer_list<qint64> enteros = {})
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
            throw db::Error(sqlite3_errmsg(m_db));
        // SQLite numbers parameters from 1, while result columns count from 0.
        int i = 1;
        for (qint64 v : enteros)
            sqlite3_bind_int64(st, i++, v);
        qint64 celdas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                    sqlite3_column_text(st, c);
                ++celdas;
            }
        }
        // A step that fails ends the loop just as the last row does; finalize returns that step's
        // error, so this check is what tells the two apart.
        if (sqlite3_finalize(st) != SQLITE_OK)
            throw db::Error(sqlite3_errmsg(m_db));
        return celdas;
    }

    // Copies the rows of a select into dtemp or die_detalle, one insert per row, as the program
    // writes them.
    void copiar(const char* select, const char* insert, std::initializer_list<qint64> enteros = {})
    {
        sqlite3_stmt* leer = nullptr;
        sqlite3_prepare_v2(m_db, select, -1, &leer, nullptr);
        int i = 1;
        for (qint64 v : enteros)
            sqlite3_bind_int64(leer, i++, v);
        while (sqlite3_step(leer) == SQLITE_ROW) {
            // Preparing the insert again for each row is part of the measured cost.
            sqlite3_stmt* escribir = nullptr;
            sqlite3_prepare_v2(m_db, insert, -1, &escribir, nullptr);
            // Values pass by position with their SQLite type kept: column 0 goes to parameter 1,
            // so the select must list its columns in the order of the insert's placeholders.
            for (int c = 0; c < sqlite3_column_count(leer); ++c)
                sqlite3_bind_value(escribir, c + 1, sqlite3_column_value(leer, c));
            if (sqlite3_step(escribir) != SQLITE_DONE)
                throw db::Error(sqlite3_errmsg(m_db));
            sqlite3_finalize(escribir);
        }
        sqlite3_finalize(leer);
    }

private:
    sqlite3* m_db;
};

qint32 dietaDe35Items(AlmacenDietas& almacen)
{
    // Item 0 lands in row 1, day 1; item 8 in row 2, day 2; item 34 in row 5, day 7. The day names
    // are indexed from zero, hence dia - 1.
    QList<ItemDieta> items;
    for (int i = 0; i < kItems; ++i) {
        const int dia = i % 7 + 1;
        items.append(
            {i / 7 + 1, dia, Tf_diet::kDias.at(dia - 1), QStringLiteral("PLATO (250,0)"), 1, 250});
    }
    return almacen.insertar(QStringLiteral("SEMANA"), kFecha, items);
}

void abrirYCerrarPlanificador()
{
    auto* d = new Tf_diet(f_main);
    d->abrirNueva();
    d->show();
    d->activar();
    d->close();
    delete d;
}

// What the planner shows once opened for a new diet, taken down from one opened so.
bench::VentanaPlana planificadorPlano()
{
    auto* d = new Tf_diet(f_main);
    d->abrirNueva();
    d->show();
    d->activar();
    bench::VentanaPlana plana(*d);
    d->close();
    delete d;
    return plana;
}
} // namespace

// A failure ends the benchmark with its message, as the run is then worth nothing.
int main(int argc, char** argv) // NOLINT(bugprone-exception-escape)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The catalogue's size may be given: bench_dietas [número de alimentos]
    const int alimentos = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : kAlimentos;
    Entorno e;
    e.catalogoGrande(alimentos);
    AlmacenDietas almacen(ui::conex());
    const qint32 id = dietaDe35Items(almacen);
    Crudo crudo(ui::conex().handle());
    bench::informarCarga();

    // A new diet shows an empty week: the work table emptied and read, its controls built and
    // shown. Neither side paints: the planner is opened and closed before the event loop runs.
    const bench::VentanaPlana plana = planificadorPlano();
    std::printf("controles del planificador: %d\n", plana.controles());
    const auto planoCrudo = [&] {
        crudo.correr("DELETE FROM dtemp");
        crudo.correr("SELECT fil,col,dia,comida,can,kcal FROM dtemp ORDER BY fil,col,rowid");
        plana.abrir(false);
    };
    for (const auto& [reloj, nombre] :
         {std::pair{bench::Reloj::Pared, "pared"}, std::pair{bench::Reloj::Cpu, "cpu"}})
        bench::informar(QStringLiteral("abrir el planificador con %1 alimentos (%2)")
                            .arg(alimentos)
                            .arg(QString::fromLatin1(nombre)),
                        bench::comparar(abrirYCerrarPlanificador, planoCrudo, 15, reloj));

    bench::informar(QStringLiteral("cargar una dieta de %1 items en la semana").arg(kItems),
                    bench::comparar(
                        [&] {
                            const std::optional<Dieta> dieta = almacen.cargar(id);
                            almacen.iniciarSemana(dieta->items, 0);
                        },
                        [&] {
                            crudo.correr("SELECT id_die,dnom,fec FROM dietas WHERE id_die=?", {id});
                            crudo.correr("BEGIN");
                            crudo.correr("DELETE FROM dtemp");
                            crudo.copiar("SELECT fil,col,dia,comida,can,kcal FROM die_detalle "
                                         "WHERE id_die=? ORDER BY fil,col,rowid",
                                         "INSERT INTO dtemp(fil,col,dia,comida,can,kcal) "
                                         "VALUES(?,?,?,?,?,?)",
                                         {id});
                            crudo.correr("SELECT fil,col,dia,comida,can,kcal FROM dtemp "
                                         "ORDER BY fil,col,rowid");
                            crudo.correr("COMMIT");
                        }));

    bench::informar(
        QStringLiteral("guardar la dieta cambiada (%1 items reescritos)").arg(kItems),
        bench::comparar(
            [&] { almacen.actualizar(id, QStringLiteral("SEMANA"), kFecha, almacen.semana()); },
            [&] {
                crudo.correr("BEGIN");
                crudo.correr("UPDATE dietas SET dnom='SEMANA',fec='2024-03-05 00:00:00' "
                             "WHERE id_die=?",
                             {id});
                crudo.correr("DELETE FROM die_detalle WHERE id_die=?", {id});
                crudo.copiar("SELECT ?,fil,col,dia,comida,can,kcal FROM dtemp "
                             "ORDER BY fil,col,rowid",
                             "INSERT INTO die_detalle(id_die,fil,col,dia,comida,can,kcal) "
                             "VALUES(?,?,?,?,?,?,?)",
                             {id});
                crudo.correr("COMMIT");
            }));
    return 0;
}
