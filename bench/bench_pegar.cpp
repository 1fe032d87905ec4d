// The planner's changes of the week over a catalogue of 100,000 foods and a week of 35 cells of
// 5 items each: a whole day pasted over another, and the paste undone. Beside each, the same
// statements the planner ran (recorded from its connection, with their values) stepped through
// the C API with every column read, and the same cells and day totals written into a plain grid
// and plain boxes. Neither side paints: the changes run before the event loop does.
#include "comparar.h"
#include "semana_grande.h"

#include "app/main.h"
#include "diets/almacen_dietas.h"
#include "diets/dieta.h"
#include "widgets/sesion.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <sqlite3.h>

using namespace semana_grande;

namespace
{
// The statements a task runs on the connection, as SQLite ran them.
class Grabadora
{
public:
    explicit Grabadora(sqlite3* db) : m_db(db) {}

    QList<QByteArray> grabar(const std::function<void()>& tarea)
    {
        m_sentencias.clear();
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &Grabadora::alCorrer, this);
        tarea();
        sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
        return m_sentencias;
    }

private:
    static int alCorrer(unsigned, void* contexto, void* sentencia, void*)
    {
        auto* g = static_cast<Grabadora*>(contexto);
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(sentencia));
        g->m_sentencias.append(QByteArray(sql));
        sqlite3_free(sql);
        return 0;
    }

    sqlite3* m_db;
    QList<QByteArray> m_sentencias;
};

// Each statement prepared, stepped to its end with every column read, and finalized.
void correr(sqlite3* db, const QList<QByteArray>& sentencias)
{
    for (const QByteArray& sql : sentencias) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            throw db::Error(sqlite3_errmsg(db));
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                    sqlite3_column_text(st, c);
                else
                    sqlite3_column_double(st, c);
            }
        }
        if (sqlite3_finalize(st) != SQLITE_OK)
            throw db::Error(sqlite3_errmsg(db));
    }
}

// What the week page shows: every day cell's text and every day total's.
struct Pantalla {
    QStringList celdas;
    QStringList totales;
};

Pantalla pantallaDe(Tf_diet* d)
{
    Pantalla p;
    for (int comida = 1; comida <= 5; ++comida) {
        for (int dia = 1; dia <= 7; ++dia)
            p.celdas << d->dieta->celda(dia, comida);
    }
    for (int dia = 1; dia <= 7; ++dia)
        p.totales << d->totalDia(dia)->text();
    return p;
}

// A plain grid of the week's size and seven plain boxes, shown as the planner is.
class SemanaPlana : public QWidget
{
public:
    SemanaPlana()
    {
        auto* lay = new QVBoxLayout(this);
        for (QLineEdit*& t : m_totales) {
            t = new QLineEdit(this);
            lay->addWidget(t);
        }
        m_rejilla = new QTableWidget(5, 7, this);
        for (int c = 0; c < 35; ++c)
            m_rejilla->setItem(c / 7, c % 7, new QTableWidgetItem);
        lay->addWidget(m_rejilla);
        resize(996, 600);
        show();
    }

    void mostrar(const Pantalla& p)
    {
        for (int c = 0; c < 35; ++c)
            m_rejilla->item(c / 7, c % 7)->setText(p.celdas.at(c));
        for (int d = 0; d < 7; ++d)
            m_totales[d]->setText(p.totales.at(d));
    }

private:
    QTableWidget* m_rejilla = nullptr;
    std::array<QLineEdit*, 7> m_totales{};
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
    AlmacenDietas almacen(ui::conex());
    const qint32 id = almacen.insertar(QStringLiteral("SEMANA GRANDE"), QDateTime(), semanaLlena());
    auto* d = new Tf_diet(f_main);
    d->abrirGuardada(id, QStringLiteral("SEMANA GRANDE"));
    d->show();
    d->activar();
    sqlite3* db = ui::conex().handle();
    Grabadora grabadora(db);
    SemanaPlana plana;

    // Monday copied, pasted over Tuesday once (the change then undone and redone below), and the
    // statements of a paste that finds Tuesday already as Monday is: what every later paste runs.
    d->dieta->setCurrentCell(0, 0);
    d->elegirDia();
    d->copiar();
    d->dieta->setCurrentCell(2, 1);
    d->pegar();
    const Pantalla pegada = pantallaDe(d);
    const QList<QByteArray> pegar = grabadora.grabar([&] { d->pegar(); });
    const QList<QByteArray> deshacer = grabadora.grabar([&] { d->deshacer(); });
    const Pantalla deshecha = pantallaDe(d);
    const QList<QByteArray> rehacer = grabadora.grabar([&] { d->rehacer(); });
    if (d->cambiosHechos() != 1 || pantallaDe(d).celdas != pegada.celdas ||
        deshecha.celdas == pegada.celdas)
        throw db::Error("el pegado o su deshacer no cambiaron la semana");
    std::printf("sentencias: pegar %lld, deshacer %lld\n", static_cast<long long>(pegar.size()),
                static_cast<long long>(deshacer.size()));
    bench::informarCarga();

    const QString semana =
        QStringLiteral("%1 ítems, %2 alimentos").arg(kCeldas * 5).arg(kAlimentos);
    for (const auto& [reloj, nombre] :
         {std::pair{bench::Reloj::Pared, "reloj"}, std::pair{bench::Reloj::Cpu, "CPU"}}) {
        bench::informar(QStringLiteral("pegar un día (%1, %2)").arg(semana, nombre),
                        bench::comparar([&] { d->pegar(); },
                                        [&] {
                                            correr(db, pegar);
                                            plana.mostrar(pegada);
                                        },
                                        30, reloj));

        // Before every run the week is put back as pasted, by the side that undid it.
        bool crudoDeshizo = false;
        const auto volverAPegada = [&] {
            if (d->cambiosDeshechos() > 0)
                d->rehacer();
            if (crudoDeshizo)
                correr(db, rehacer);
            crudoDeshizo = false;
        };
        bench::informar(QStringLiteral("deshacer el pegado (%1, %2)").arg(semana, nombre),
                        bench::comparar([&] { d->deshacer(); },
                                        [&] {
                                            correr(db, deshacer);
                                            plana.mostrar(deshecha);
                                            crudoDeshizo = true;
                                        },
                                        30, reloj, volverAPegada));
    }
    delete d;
    return 0;
}
