// The food list beside SQLite itself, at 10,000, 100,000 and 1,000,000 foods: opening the list
// (grid painted, count written) and one keystroke in the name filter, against the list's
// statement as the window ran it, with the same parameters, stepped through the C API with every
// column read.
// The ratio at each size shows whether the program adds a step of its own as the catalogue grows.
//
//   bench_alimentos [número de alimentos...]     (por omisión 10000 100000 1000000)
#include "comparar.h"
#include "fixture.h"
#include "sqlite_directo.h"

#include "app/main.h"
#include "app/programa.h"
#include "database/coincide.h"
#include "database/query.h"
#include "foods/lista_alim.h"

#include <QApplication>
#include <functional>
#include <sqlite3.h>

namespace
{

constexpr int kPares = 12;

// Wall time is what the user waits; the processor time of this process beside it is steadier on
// a machine busy with other work.
void compararAmbos(const QString& medida, const std::function<void()>& a,
                   const std::function<void()>& b)
{
    bench::informar(medida, bench::comparar(a, b, kPares));
    bench::informar(QStringLiteral("  (tiempo de procesador)"),
                    bench::comparar(a, b, kPares, bench::Reloj::Cpu));
}

// The list's statement as the query last ran it, with every column of every row: the query
// itself steps only each food's key and name and reads the rows it shows by key, but what it
// is measured against is SQLite reading the whole list. Prepared on the yardstick's own
// connection, with the query's parameter values bound by name.
class MismaSentencia
{
public:
    MismaSentencia(sqlite3* h, const db::Query& q)
    {
        QString todas = q.sql();
        if (todas.replace(QStringLiteral("SELECT a.id_al,a.anom FROM"),
                          QStringLiteral("SELECT a.*,m.* FROM")) == q.sql())
            qFatal("La lista ya no da sus claves como se esperaba: %s", qPrintable(q.sql()));
        sqlite3_prepare_v3(h, todas.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &m_st,
                           nullptr);
        for (int i = 1; i <= sqlite3_bind_parameter_count(m_st); ++i) {
            const QString nombre = QString::fromUtf8(sqlite3_bind_parameter_name(m_st, i) + 1);
            const QVariant v = q.parametro(nombre);
            if (v.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(m_st, i, v.toLongLong());
            else if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(m_st, i, v.toDouble());
            else
                sqlite3_bind_text(m_st, i, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        }
        int filas = 0;
        while (sqlite3_step(m_st) == SQLITE_ROW)
            ++filas;
        sqlite3_reset(m_st);
        if (filas != q.recordCount())
            qFatal("La medida y su vara no leen las mismas filas: %d y %d", q.recordCount(), filas);
    }
    ~MismaSentencia() { sqlite3_finalize(m_st); }
    // Binds another text to a named parameter, as the window does for the next keystroke.
    void enlazar(const QString& nombre, const QString& texto)
    {
        const int i = sqlite3_bind_parameter_index(m_st, (':' + nombre).toUtf8().constData());
        sqlite3_bind_text(m_st, i, texto.toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }
    MismaSentencia(const MismaSentencia&) = delete;
    MismaSentencia& operator=(const MismaSentencia&) = delete;
    qint64 leer() const { return bench::leerTodo(m_st); }

private:
    sqlite3_stmt* m_st = nullptr;
};

volatile qint64 g_sumidero = 0;

class ContarPintadas : public QObject
{
public:
    explicit ContarPintadas(int& cuenta) : m_cuenta(cuenta) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++m_cuenta;
        return QObject::eventFilter(o, e);
    }

private:
    int& m_cuenta;
};

void medirTamano(int alimentos)
{
    Entorno e;
    e.catalogoGrande(alimentos, 50);
    // One food in five carries another name, which the name filter searches too.
    e.ejecutar(QStringLiteral("INSERT INTO sinonimos(id_al,snom) SELECT id_al, 'OTRO ' || anom "
                              "FROM alimentos WHERE id_al % 5 = 0"));
    sqlite3* raw = nullptr;
    // The program's connection settings: one thread, no locking of the handle, the same cache,
    // the same search function.
    sqlite3_open_v2(app::archivoBaseDatos().toUtf8().constData(), &raw,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(raw, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    db::registrarCoincide(raw);

    Tf_lst lista(f_main);
    lista.resize(840, 500);
    lista.show();
    // The grid and the count are painted as the event loop paints them after a change.
    int pintadas = 0;
    ContarPintadas contador(pintadas);
    lista.lista->viewport()->installEventFilter(&contador);
    const auto pintar = [&] {
        const int antes = pintadas;
        QApplication::processEvents();
        if (pintadas == antes)
            lista.lista->viewport()->repaint();
        g_sumidero = g_sumidero + lista.acan->text().size();
    };
    const auto abrir = [&] {
        lista.activar();
        pintar();
    };
    abrir();
    {
        MismaSentencia misma(raw, *lista.qlista);
        compararAmbos(QStringLiteral("%1 alimentos: abrir la lista").arg(alimentos), abrir,
                      [&] { g_sumidero = g_sumidero + misma.leer(); });
    }

    // Texts typed one after another, each pair of runs with the next one, so every keystroke
    // changes the filter and, where the texts say so, the rows in view.
    const auto filtrar = [&](const QStringList& textos, const QString& medida) {
        lista.xnom->setText(textos.last());
        pintar();
        MismaSentencia misma(raw, *lista.qlista);
        int a = 0;
        int b = 0;
        const auto tecla = [&] {
            lista.xnom->setText(textos.at(a++ % textos.size()));
            pintar();
        };
        const auto yardstick = [&] {
            misma.enlazar(QStringLiteral("PAL"), textos.at(b++ % textos.size()));
            g_sumidero = g_sumidero + misma.leer();
        };
        compararAmbos(
            QStringLiteral("%1 alimentos: %2 (%3)").arg(alimentos).arg(medida, lista.acan->text()),
            tecla, yardstick);
    };
    // Every food's name holds a number, so "ALIMENTO 10" to "ALIMENTO 99" each match a few
    // thousand different foods of 100,000; the texts outlast the runs, so no keystroke repeats.
    QStringList partes;
    for (int n = 10; n < 100; ++n)
        partes << QStringLiteral("ALIMENTO %1").arg(n);
    filtrar(partes, QStringLiteral("una tecla en el filtro, una parte"));
    filtrar({QStringLiteral("l"), QStringLiteral("li"), QStringLiteral("lim"),
             QStringLiteral("limo"), QStringLiteral("limon")},
            QStringLiteral("una tecla en el filtro, todos coinciden"));
    lista.close();
    sqlite3_close(raw);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> tamanos;
    for (int i = 1; i < argc; ++i)
        tamanos << QString::fromLocal8Bit(argv[i]).toInt();
    if (tamanos.isEmpty())
        tamanos = {10000, 100000, 1000000};
    bench::informarCarga();
    for (int n : tamanos)
        medirTamano(n);
    bench::informarCarga();
    return 0;
}
