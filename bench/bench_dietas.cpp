// The diet planner over a catalogue of 100,000 foods, each measure beside raw SQLite doing the
// same database work: opening the planner (its two lookup lists and the emptied work table),
// loading a saved diet of 35 items into the work table, and saving the changed diet.
#include "comparar.h"
#include "fixture.h"

#include "app/main.h"
#include "database/query.h"
#include "diets/almacen_dietas.h"
#include "diets/dieta.h"
#include "widgets/sesion.h"

#include <QApplication>
#include <sqlite3.h>

namespace
{
constexpr int kAlimentos = 100000;
constexpr int kItems = 35;
const QDateTime kFecha(QDate(2024, 3, 5), QTime(0, 0));

// The shortest honest path: prepare, bind, step through every row reading each column, finalize.
class Crudo
{
public:
    explicit Crudo(sqlite3* db) : m_db(db) {}

    // Runs a statement, binding the integers given in order; returns the cells read.
    qint64 correr(const char* sql, std::initializer_list<qint64> enteros = {})
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
            throw db::Error(sqlite3_errmsg(m_db));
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
            sqlite3_stmt* escribir = nullptr;
            sqlite3_prepare_v2(m_db, insert, -1, &escribir, nullptr);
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
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Entorno e;
    e.catalogoGrande(kAlimentos);
    AlmacenDietas almacen(ui::conex());
    const qint32 id = dietaDe35Items(almacen);
    Crudo crudo(ui::conex().handle());
    bench::informarCarga();

    bench::informar(QStringLiteral("abrir el planificador con %1 alimentos").arg(kAlimentos),
                    bench::comparar(abrirYCerrarPlanificador, [&] {
                        crudo.correr("SELECT id_rec,rnom,tcals FROM recetas ORDER BY rnom ASC");
                        crudo.correr(
                            "SELECT id_al,anom,porc,grs,cal FROM alimentos ORDER BY anom ASC");
                        crudo.correr("DELETE FROM dtemp");
                    }));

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
