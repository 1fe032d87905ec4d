// The planner's nutrient panel over a catalogue of 100,000 foods: a week of 35 cells of 5 items
// each (three recipes of 50 ingredients, a food by a household measure and one by grams),
// counted and shown again as after an item is added, beside raw SQLite fetching the same values.
#include "comparar.h"
#include "semana_grande.h"

#include "app/main.h"
#include "database/query.h"
#include "diets/almacen_dietas.h"
#include "diets/dieta.h"
#include "widgets/sesion.h"

#include <QApplication>
#include <sqlite3.h>

using namespace semana_grande;

namespace
{
// The yardstick: one statement per kind of item summing each nutrient per day, as anyone would
// write it by hand, and the targets row; every value read.
class Crudo
{
public:
    explicit Crudo(sqlite3* db) : m_db(db) {}

    double correr(const char* sql)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
            throw db::Error(sqlite3_errmsg(m_db));
        double suma = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                suma += sqlite3_column_double(st, c);
        }
        sqlite3_finalize(st);
        return suma;
    }

private:
    sqlite3* m_db;
};

} // namespace

// A failure ends the benchmark with its message, as the run is then worth nothing.
int main(int argc, char** argv) // NOLINT(bugprone-exception-escape)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Entorno e;
    e.catalogoGrande(kAlimentos);
    prepararRecetas(e);
    auto* planificador = new Tf_diet(f_main);
    planificador->abrirNueva();
    planificador->show();
    planificador->activar();
    AlmacenDietas almacen(ui::conex());
    almacen.iniciarSemana(semanaLlena(), 0);
    Crudo crudo(ui::conex().handle());
    // Foods by day; recipes summed once each, then by day.
    const QByteArray alimentos = "SELECT d.dia" + semana_grande::sumas("a.", "d.can*d.ugrs/a.grs") +
                                 " FROM dtemp d JOIN alimentos a ON a.id_al = d.id_al "
                                 "WHERE d.uni BETWEEN 2 AND 4 GROUP BY d.dia";
    const QByteArray recetas =
        "WITH s AS (SELECT r.id_rec" + semana_grande::sumas("a.", "r.can/a.grs") +
        " FROM rec_detalle r JOIN alimentos a ON a.id_al = r.id_al "
        "WHERE r.id_rec IN (SELECT id_rec FROM dtemp WHERE uni = 1) GROUP BY r.id_rec) "
        "SELECT d.dia" +
        semana_grande::sumas("s.", "d.can") +
        " FROM dtemp d JOIN s ON s.id_rec = d.id_rec WHERE d.uni = 1 GROUP BY d.dia";
    const auto crudoTotales = [&] {
        crudo.correr(alimentos.constData());
        crudo.correr(recetas.constData());
        crudo.correr("SELECT * FROM objetivos WHERE id_die IN (0, 0)");
    };
    const QString medida = QStringLiteral("totales de %1 ítems, recetas de %2 ingr., %3 alimentos")
                               .arg(kCeldas * 5)
                               .arg(kIngredientes)
                               .arg(kAlimentos);
    bench::informarCarga();

    const auto panel = [&] { planificador->mostrarNutrientes(); };
    bench::informar(medida + QStringLiteral(" (reloj)"), bench::comparar(panel, crudoTotales, 30));
    // The machine is shared: the processor time of each run says what one frame would take on
    // a core of its own.
    bench::informar(medida + QStringLiteral(" (CPU)"),
                    bench::comparar(panel, crudoTotales, 30, bench::Reloj::Cpu));
    delete planificador;
    return 0;
}
