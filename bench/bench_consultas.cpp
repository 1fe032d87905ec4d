// The database layer beside the raw SQLite C API, over 100,000 foods:
// - the food list's SELECT read whole by db::Query (opened, then closed) against the same
//   statement stepped with every column read;
// - a diet save's 105 inserts in one transaction through db::Query against raw prepared inserts,
//   on the processor clock (the commit's disk wait is the same for both);
// - the food list's name filter (coincide() on the name and the other names) against the same
//   query with LIKE on the name alone, both stepped raw.
// Build in Release (scripts/bench.sh) and write the machine's load beside the figures.
#include "fixture.h"

#include "app/main.h"
#include "app/programa.h"
#include "comparar.h"
#include "database/coincide.h"
#include "database/query.h"
#include "sqlite_directo.h"

#include <QApplication>
#include <sqlite3.h>

namespace
{

constexpr int kAlimentos = 100000;
constexpr int kItems = 105; // 35 cells of the week, 3 items each

const char* const kLista =
    "SELECT a.*,m.* FROM alimentos AS a INNER JOIN marcas AS m ON a.id_mar=m.id_mar "
    "ORDER BY anom ASC";
const char* const kInsercion = "INSERT INTO die_detalle(id_die,fil,col,dia,comida,can,kcal) "
                               "VALUES(:ID,:FI,:CO,:DI,:CM,:CA,:KC)";
const char* const kDias[] = {"Lunes",   "Martes", "Miercoles", "Jueves",
                             "Viernes", "Sabado", "Domingo"};

void ejecutar(sqlite3* h, const char* sql)
{
    if (sqlite3_exec(h, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(h));
        std::exit(1);
    }
}

sqlite3_stmt* preparar(sqlite3* h, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(h));
        std::exit(1);
    }
    return st;
}

QString comidaDe(int i)
{
    return QStringLiteral("ALIMENTO %1 LIMON (%2)")
        .arg(i * 7919 % kAlimentos)
        .arg(i * 1.5, 0, 'f', 1);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Entorno e;
    e.catalogoGrande(kAlimentos, 50);
    db::Conexion& conex = *f_main->conex;
    sqlite3* raw = nullptr;
    // The same settings as the program's connection: one thread, no locking of the handle.
    sqlite3_open_v2(app::archivoBaseDatos().toUtf8().constData(), &raw,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    ejecutar(raw, "PRAGMA cache_size=-65536");
    bench::informarCarga();
    volatile qint64 sumidero = 0;

    // ---- The food list, every column of 100,000 rows ------------------------------------------
    db::Query lista(conex);
    sqlite3_stmt* listaRaw = preparar(raw, kLista);
    // The program's texts are constants, as in the windows.
    const QString sqlLista = QString::fromLatin1(kLista);
    const QString sqlInsercion = QString::fromLatin1(kInsercion);
    const auto leerLista = [&] {
        lista.setSQL(sqlLista);
        lista.open();
        sumidero = sumidero + lista.recordCount();
        lista.close();
    };
    const auto leerListaRaw = [&] { sumidero = sumidero + bench::leerTodo(listaRaw); };
    leerLista();
    leerListaRaw();
    bench::informar(QStringLiteral("lista de %1 alimentos, todas las columnas").arg(kAlimentos),
                    bench::comparar(leerLista, leerListaRaw, 15));
    bench::informar(QStringLiteral("  (la misma, tiempo de procesador)"),
                    bench::comparar(leerLista, leerListaRaw, 15, bench::Reloj::Cpu));

    // ---- A diet save: 105 inserts in one transaction -----------------------------------------
    ejecutar(raw, "INSERT INTO dietas(dnom) VALUES('PRUEBA')");
    const qint32 idDieta = qint32(sqlite3_last_insert_rowid(raw));
    db::Query insercion(conex);
    QStringList dias;
    for (const char* d : kDias)
        dias << QString::fromLatin1(d);
    const auto guardar = [&] {
        db::Transaccion t(conex);
        for (int i = 0; i < kItems; ++i) {
            insercion.setSQL(sqlInsercion);
            insercion.paramInteger(QStringLiteral("ID"), idDieta);
            insercion.paramSmallInt(QStringLiteral("FI"), qint16(i / 21 + 1));
            insercion.paramSmallInt(QStringLiteral("CO"), qint16(i / 3 % 7 + 1));
            insercion.paramString(QStringLiteral("DI"), dias[i / 3 % 7]);
            insercion.paramString(QStringLiteral("CM"), comidaDe(i));
            insercion.paramFloat(QStringLiteral("CA"), 1.5);
            insercion.paramFloat(QStringLiteral("KC"), i * 1.5);
            insercion.execSQL();
        }
        t.commit();
    };
    sqlite3_stmt* insercionRaw = nullptr;
    const auto guardarRaw = [&] {
        ejecutar(raw, "BEGIN IMMEDIATE");
        if (!insercionRaw)
            insercionRaw = preparar(raw, kInsercion);
        for (int i = 0; i < kItems; ++i) {
            // The same texts the program binds, converted from QString as the window has them.
            const QByteArray comida = comidaDe(i).toUtf8();
            sqlite3_bind_int(insercionRaw, 1, idDieta);
            sqlite3_bind_int(insercionRaw, 2, i / 21 + 1);
            sqlite3_bind_int(insercionRaw, 3, i / 3 % 7 + 1);
            sqlite3_bind_text(insercionRaw, 4, kDias[i / 3 % 7], -1, SQLITE_STATIC);
            sqlite3_bind_text(insercionRaw, 5, comida.constData(), int(comida.size()),
                              SQLITE_STATIC);
            sqlite3_bind_double(insercionRaw, 6, 1.5);
            sqlite3_bind_double(insercionRaw, 7, i * 1.5);
            if (sqlite3_step(insercionRaw) != SQLITE_DONE)
                std::exit(1);
            sqlite3_reset(insercionRaw);
        }
        ejecutar(raw, "COMMIT");
    };
    // Both write into a table of the same size: what one added, the other finds removed.
    const auto vaciar = [&] { ejecutar(raw, "DELETE FROM die_detalle"); };
    bench::Comparacion guardados;
    for (int i = 0; i < 30; ++i) {
        double a, b;
        if (i % 2 == 0) {
            a = bench::medir(guardar, bench::Reloj::Cpu);
            vaciar();
            b = bench::medir(guardarRaw, bench::Reloj::Cpu);
            vaciar();
        } else {
            b = bench::medir(guardarRaw, bench::Reloj::Cpu);
            vaciar();
            a = bench::medir(guardar, bench::Reloj::Cpu);
            vaciar();
        }
        guardados.a.push_back(a);
        guardados.b.push_back(b);
        guardados.razones.push_back(a / b);
    }
    bench::informar(QStringLiteral("guardar una dieta: %1 inserciones, procesador").arg(kItems),
                    guardados);

    // ---- A name filter: coincide() against LIKE ----------------------------------------------
    // The food list's filter: the name or one of the food's other names, one food in five
    // carrying one, as the delivered catalogue does.
    ejecutar(raw, "INSERT INTO sinonimos(id_al,snom) SELECT id_al, 'OTRO ' || anom "
                  "FROM alimentos WHERE id_al % 5 = 0");
    const char* const kFiltro =
        "SELECT a.*,m.* FROM alimentos AS a INNER JOIN marcas AS m ON a.id_mar=m.id_mar "
        "WHERE coincide(a.anom,?1) UNION ALL "
        "SELECT a.*,m.* FROM alimentos AS a INNER JOIN marcas AS m ON a.id_mar=m.id_mar "
        "WHERE a.id_al IN (SELECT s.id_al FROM sinonimos AS s WHERE coincide(s.snom,?1)) "
        "AND NOT coincide(a.anom,?1) ORDER BY anom ASC";
    const char* const kFiltroLike =
        "SELECT a.*,m.* FROM alimentos AS a INNER JOIN marcas AS m ON a.id_mar=m.id_mar "
        "WHERE anom LIKE ?1 ORDER BY anom ASC";
    db::registrarCoincide(raw);
    sqlite3_stmt* coincide = preparar(raw, kFiltro);
    sqlite3_stmt* like = preparar(raw, kFiltroLike);
    for (const char* texto : {"alimento 12", "limon"}) {
        const QByteArray patron = QByteArray("%") + QByteArray(texto).toUpper() + "%";
        const auto conCoincide = [&] {
            sqlite3_bind_text(coincide, 1, texto, -1, SQLITE_STATIC);
            sumidero = sumidero + bench::leerTodo(coincide);
        };
        const auto conLike = [&] {
            sqlite3_bind_text(like, 1, patron.constData(), int(patron.size()), SQLITE_STATIC);
            sumidero = sumidero + bench::leerTodo(like);
        };
        int filas = 0;
        sqlite3_bind_text(coincide, 1, texto, -1, SQLITE_STATIC);
        while (sqlite3_step(coincide) == SQLITE_ROW)
            ++filas;
        sqlite3_reset(coincide);
        bench::informar(QStringLiteral("filtro \"%1\" (%2 filas): coincide() / LIKE")
                            .arg(QString::fromLatin1(texto))
                            .arg(filas),
                        bench::comparar(conCoincide, conLike, 15));
    }

    sqlite3_finalize(listaRaw);
    sqlite3_finalize(insercionRaw);
    sqlite3_finalize(coincide);
    sqlite3_finalize(like);
    sqlite3_close(raw);
    return 0;
}
