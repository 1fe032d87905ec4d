// The food list beside the shortest path to what it shows, at 10,000, 100,000 and 1,000,000
// foods: opening the list (grid painted, count written) and one keystroke in the name filter,
// against the list's statement as the window ran it, with the same parameters, through the C
// API: the rows counted, the rows in view read and drawn with QPainter, the count drawn.
// The ratio at each size shows whether the program adds a step of its own as the catalogue grows.
//
//   bench_alimentos [número de alimentos...]     (por omisión 10000 100000 1000000)
#include "comparar.h"
#include "fixture.h"

#include "app/main.h"
#include "app/programa.h"
#include "database/coincide.h"
#include "database/nombres_pais.h"
#include "database/query.h"
#include "foods/lista_alim.h"
#include "widgets/rejilla.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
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

// What the list shows, by the shortest path from the same statement as the query last ran it
// (same filter, same order, same parameters, on the yardstick's own connection): the rows
// counted for the count the window writes; every column read of the rows in view and of no
// other, their cells written as the grid writes them and drawn with QPainter alone into the
// grid's area, with the count beside them. Two paths, the shorter one for each measure: counting
// apart and reading the rows in view by a LIMIT is shortest for the whole list, but runs a filter
// twice; stepping the keys once and reading the rows in view by key is shortest for a filter.
// (One pass over every column of every row sorts whole rows: several times slower than both.)
class MismaVista
{
public:
    enum class Camino { ContarYLimitar, ClavesYFilas };

    MismaVista(sqlite3* h, const Tf_lst& lista, Camino camino)
        : m_columnas(lista.lista->modelo()->columnas()), m_camino(camino)
    {
        const db::Query& q = *lista.qlista;
        const QTableView& vista = *lista.lista;
        m_tam = vista.viewport()->size();
        m_alto = vista.rowHeight(0) > 0 ? vista.rowHeight(0)
                                        : vista.verticalHeader()->defaultSectionSize();
        m_fuente = vista.font();
        for (int c = 0; c < m_columnas.size(); ++c)
            m_lugares.push_back({vista.columnViewportPosition(c), vista.columnWidth(c)});
        m_enVista = (m_tam.height() + m_alto - 1) / m_alto;
        // The food's name as the list shows it: what the user's country calls it.
        const QString nombre = QStringLiteral("COALESCE(nombre_pais(a.id_al),a.anom) AS anom");
        if (camino == Camino::ContarYLimitar) {
            QString filas = q.sql();
            if (filas.replace(QStringLiteral("SELECT a.id_al,") + nombre + QStringLiteral(" FROM"),
                              QStringLiteral("SELECT ") + nombre +
                                  QStringLiteral(",a.*,m.* FROM")) == q.sql())
                qFatal("La lista ya no da sus claves como se esperaba: %s", qPrintable(q.sql()));
            m_cuenta = preparar(h, QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(q.sql()), q);
            m_filas = preparar(h, filas + QStringLiteral(" LIMIT %1").arg(m_enVista), q);
        } else {
            m_cuenta = preparar(h, q.sql(), q);
            m_filas = preparar(h,
                               QStringLiteral("SELECT ") + nombre +
                                   QStringLiteral(",a.*,m.* FROM alimentos AS a INNER JOIN "
                                                  "marcas AS m ON a.id_mar=m.id_mar WHERE "
                                                  "a.id_al=?1"),
                               q);
        }
        const int cuenta = mostrar();
        if (cuenta != q.recordCount())
            qFatal("La medida y su vara no cuentan las mismas filas: %d y %d", q.recordCount(),
                   cuenta);
    }
    ~MismaVista()
    {
        sqlite3_finalize(m_cuenta);
        sqlite3_finalize(m_filas);
    }
    MismaVista(const MismaVista&) = delete;
    MismaVista& operator=(const MismaVista&) = delete;

    // Binds another text to a named parameter, as the window does for the next keystroke.
    void enlazar(const QString& nombre, const QString& texto)
    {
        for (sqlite3_stmt* st : {m_cuenta, m_filas}) {
            const int i = sqlite3_bind_parameter_index(st, (':' + nombre).toUtf8().constData());
            if (i > 0)
                sqlite3_bind_text(st, i, texto.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        }
    }

    // Counts, reads the rows in view and draws them; returns the count.
    int mostrar()
    {
        QImage imagen(m_tam, QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::white);
        QPainter p(&imagen);
        p.setFont(m_fuente);
        if (m_indices.isEmpty())
            for (const Columna& c : m_columnas) {
                int i = 0;
                const QByteArray campo = c.campo.toUtf8();
                while (i < sqlite3_column_count(m_filas) &&
                       campo != sqlite3_column_name(m_filas, i))
                    ++i;
                m_indices << i;
            }
        int cuenta = 0;
        QVector<qint64> claves;
        if (m_camino == Camino::ContarYLimitar) {
            sqlite3_step(m_cuenta);
            cuenta = sqlite3_column_int(m_cuenta, 0);
        } else {
            for (; sqlite3_step(m_cuenta) == SQLITE_ROW; ++cuenta)
                if (cuenta < m_enVista)
                    claves << sqlite3_column_int64(m_cuenta, 0);
        }
        sqlite3_reset(m_cuenta);
        for (int fila = 0; fila < m_enVista; ++fila) {
            if (m_camino == Camino::ClavesYFilas) {
                if (fila >= claves.size())
                    break;
                sqlite3_reset(m_filas);
                sqlite3_bind_int64(m_filas, 1, claves[fila]);
            }
            if (sqlite3_step(m_filas) != SQLITE_ROW)
                break;
            for (int c = 0; c < m_columnas.size(); ++c) {
                const Columna& col = m_columnas[c];
                QVariant v;
                switch (sqlite3_column_type(m_filas, m_indices[c])) {
                case SQLITE_INTEGER:
                    v = col.escala != 1
                            ? QVariant(sqlite3_column_int64(m_filas, m_indices[c]) * col.escala)
                            : QVariant(sqlite3_column_int64(m_filas, m_indices[c]));
                    break;
                case SQLITE_FLOAT:
                    v = sqlite3_column_double(m_filas, m_indices[c]) * col.escala;
                    break;
                case SQLITE_NULL:
                    break;
                default:
                    v = QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(m_filas, m_indices[c])));
                }
                const QRect celda(m_lugares[c].first, fila * m_alto, m_lugares[c].second, m_alto);
                p.drawText(celda.adjusted(2, 0, -2, 0), int(col.alineacion | Qt::AlignVCenter),
                           textoCelda(v, col.formato));
            }
        }
        sqlite3_reset(m_filas);
        p.drawText(QRect(0, 0, m_tam.width(), m_alto), Qt::AlignRight, QString::number(cuenta));
        return cuenta;
    }

private:
    static sqlite3_stmt* preparar(sqlite3* h, const QString& sql, const db::Query& q)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v3(h, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &st,
                               nullptr) != SQLITE_OK)
            qFatal("%s", sqlite3_errmsg(h));
        for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i) {
            const QString nombre = QString::fromUtf8(sqlite3_bind_parameter_name(st, i) + 1);
            const QVariant v = q.parametro(nombre);
            if (v.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(st, i, v.toLongLong());
            else if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(st, i, v.toDouble());
            else
                sqlite3_bind_text(st, i, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        }
        return st;
    }

    QVector<Columna> m_columnas;
    QVector<int> m_indices;
    std::vector<std::pair<int, int>> m_lugares;
    QSize m_tam;
    int m_alto = 0;
    int m_enVista = 0;
    QFont m_fuente;
    Camino m_camino;
    sqlite3_stmt* m_cuenta = nullptr;
    sqlite3_stmt* m_filas = nullptr;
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
    // One in ten is called so in the user's country, which the lists then show and order by, as
    // the delivered catalogue does for about one food in seven.
    e.ejecutar(QStringLiteral("INSERT INTO sinonimos(id_al,snom,paises) SELECT id_al, 'OTRO ' || "
                              "anom, CASE WHEN id_al % 10 = 0 THEN 'AR' ELSE '' END "
                              "FROM alimentos WHERE id_al % 5 = 0"));
    ui::conex().reconnect(); // the country's names are read as the file is opened
    sqlite3* raw = nullptr;
    // The program's connection settings: one thread, no locking of the handle, the same cache,
    // the same search function.
    sqlite3_open_v2(app::archivoBaseDatos().toUtf8().constData(), &raw,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(raw, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    db::registrarCoincide(raw);
    db::NombresPais nombres;
    nombres.cargar(raw);
    db::registrarNombrePais(raw, &nombres);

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
        MismaVista misma(raw, lista, MismaVista::Camino::ContarYLimitar);
        compararAmbos(QStringLiteral("%1 alimentos: abrir la lista").arg(alimentos), abrir,
                      [&] { g_sumidero = g_sumidero + misma.mostrar(); });
    }

    // Texts typed one after another, each pair of runs with the next one, so every keystroke
    // changes the filter and, where the texts say so, the rows in view.
    const auto filtrar = [&](const QStringList& textos, const QString& medida) {
        lista.xnom->setText(textos.last());
        pintar();
        MismaVista misma(raw, lista, MismaVista::Camino::ClavesYFilas);
        int a = 0;
        int b = 0;
        const auto tecla = [&] {
            lista.xnom->setText(textos.at(a++ % textos.size()));
            pintar();
        };
        const auto yardstick = [&] {
            misma.enlazar(QStringLiteral("PAL"), textos.at(b++ % textos.size()));
            g_sumidero = g_sumidero + misma.mostrar();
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
