// The patients' store beside the raw SQLite C API, at 10,000 patients of 20 measurements each
// (or the number given):
// - the patient list opened (every patient by name, as the list reads it) and filtered by one
//   word and by two, against the same statement stepped with every column read;
// - a record opened as its window needs it (the record, its measurements, the targets derived
//   from the last weight with the hand-set ones applied), of 20 and of 500 measurements, against
//   the same statements stepped through the C API and the same derivation.
// Build in Release (scripts/bench.sh) and write the machine's load beside the figures.
//
//   bench_pacientes [número de pacientes]
#include "comparar.h"
#include "sqlite_directo.h"

#include "database/coincide.h"
#include "database/conexion.h"
#include "database/esquema.h"
#include "database/query.h"
#include "patients/almacen_pacientes.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace
{

constexpr int kMediciones = 20;
constexpr int kMedicionesLargo = 500;
// Fixed rather than read from the clock, so whatever derivarObjetivos works out from the birth
// date and this day is the same on every run.
const QDate kHoy(2024, 3, 5);

// Reads its message from h, so it must be called while that connection is still open. As it never
// returns, callers need no path for going on after an error.
[[noreturn]] void fallar(const char* que, sqlite3* h)
{
    std::fprintf(stderr, "%s: %s\n", que, sqlite3_errmsg(h));
    std::exit(1);
}

// The caller owns the statement and must finalize it. SQLite keeps its own copy of the SQL, so a
// temporary's constData() will do as the argument.
sqlite3_stmt* preparar(sqlite3* h, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK)
        fallar(sql, h);
    return st;
}

void ejecutar(sqlite3* h, const char* sql)
{
    if (sqlite3_exec(h, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fallar(sql, h);
}

// Names as a practice's list holds them: given names and surnames with accents, repeated in
// many combinations. The last patient gets the long history of measurements.
void poblar(const QString& ruta, int pacientes)
{
    static const char* const nombres[] = {"María",  "José",  "Ana",     "Lucía",
                                          "Martín", "Sofía", "Joaquín", "Valentina",
                                          "Tomás",  "Inés",  "Ramón",   "Begoña"};
    static const char* const apellidos[] = {"Pérez", "González", "Rodríguez", "Fernández",
                                            "López", "Martínez", "Gómez",     "Díaz",
                                            "Núñez", "Álvarez",  "Muñoz",     "Sánchez"};
    sqlite3* h = nullptr;
    // Opened without SQLITE_OPEN_CREATE: the file and its tables must already be there, which is
    // why main calls crearBaseDeDatos first.
    if (sqlite3_open_v2(ruta.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fallar("abrir", h);
    // One transaction for the whole load. Without it each insert would commit on its own, about
    // 210,000 times for 10,000 patients.
    ejecutar(h, "BEGIN");
    sqlite3_stmt* p = preparar(h, "INSERT INTO pacientes(pnom,sexo,nac,talla,actividad) "
                                  "VALUES(?1,?2,?3,?4,1.55)");
    sqlite3_stmt* m = preparar(h, "INSERT INTO pac_mediciones(id_pac,fec,peso,cintura) "
                                  "VALUES(?1,?2,?3,?4)");
    // The counter starts at 1 because it is also bound as id_pac in the measurements: the patients
    // must receive the keys 1, 2, 3 in insertion order, so the table has to start empty.
    for (int i = 1; i <= pacientes; ++i) {
        // For i = 13 the indexes are 1, 1 and 91 % 12 = 7, giving "José González Díaz". The third
        // index depends only on i % 12, so names repeat every 144 patients, some 69 times each
        // among 10,000. A filter therefore finds many rows.
        const QByteArray nombre = QStringLiteral("%1 %2 %3")
                                      .arg(QString::fromUtf8(nombres[i % 12]),
                                           QString::fromUtf8(apellidos[(i / 12) % 12]),
                                           QString::fromUtf8(apellidos[(i * 7) % 12]))
                                      .toUtf8();
        sqlite3_bind_text(p, 1, nombre.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(p, 2, 1 + i % 2);
        // The day stays within 1 to 28, so the date is valid in every month: i = 100 gives
        // 1960-05-17. SQLITE_TRANSIENT makes SQLite copy the text, needed here because the
        // temporary is gone before the step.
        sqlite3_bind_text(
            p, 3,
            QDate(1940 + i % 80, 1 + i % 12, 1 + i % 28).toString(Qt::ISODate).toUtf8().constData(),
            -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(p, 4, 150 + i % 40);
        if (sqlite3_step(p) != SQLITE_DONE)
            fallar("paciente", h);
        sqlite3_reset(p);
        const int n = i == pacientes ? kMedicionesLargo : kMediciones;
        for (int k = 0; k < n; ++k) {
            sqlite3_bind_int(m, 1, i);
            // Three days apart, so a patient's rows go in by rising date. The 500th falls 1497
            // days after the first, in February 2024, still before kHoy.
            sqlite3_bind_text(
                m, 2,
                QDate(2020, 1, 1).addDays(k * 3 + i % 5).toString(Qt::ISODate).toUtf8().constData(),
                -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(m, 3, 60 + (i + k) % 30);
            // Waist is given on odd rows only. The null must be bound explicitly, since
            // sqlite3_reset keeps old bindings and the previous row's waist would be stored again.
            if (k % 2)
                sqlite3_bind_double(m, 4, 80 + k % 10);
            else
                sqlite3_bind_null(m, 4);
            if (sqlite3_step(m) != SQLITE_DONE)
                fallar("medición", h);
            sqlite3_reset(m);
        }
    }
    sqlite3_finalize(p);
    sqlite3_finalize(m);
    ejecutar(h, "INSERT INTO pac_objetivos(id_pac,nutriente,valor,tipo) "
                "SELECT id_pac,'sod',1500,1 FROM pacientes WHERE id_pac % 3 = 0");
    ejecutar(h, "COMMIT");
    sqlite3_close(h);
}

// The list as the store opens it, stepped raw with the same statement and parameter.
struct ListaDirecta {
    sqlite3_stmt* st;
    // Takes the SQL and the filter text from a query that abrirLista has already opened, so both
    // sides run the same statement even if the store's SQL changes.
    ListaDirecta(sqlite3* h, const db::Query& q) : st(preparar(h, q.sql().toUtf8().constData()))
    {
        const QByteArray filtro = q.parametro(QStringLiteral("PAL")).toString().toUtf8();
        // If the statement has no :PAL, the index is 0 and the bind is refused without effect; the
        // result is not checked, so such a statement still runs.
        sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, ":PAL"), filtro.constData(), -1,
                          SQLITE_TRANSIENT);
    }
    ~ListaDirecta() { sqlite3_finalize(st); }
};

// The record's statements stepped raw, and the same derivation of its targets from what they
// read.
class FichaDirecta
{
public:
    // Prepared once and reused by every call of abrir, so preparing stays out of its time. abrir
    // reads the columns by position: a change in the order of a SELECT must be matched there.
    explicit FichaDirecta(sqlite3* h)
        : m_ficha(preparar(h, "SELECT pnom,sexo,nac,talla,contacto,patologias,alergias,"
                              "intolerancias,preferencias,actividad,meta,ritmo,ecuacion,"
                              "prot_modo,prot_gkg,pct_ch,pct_gto,pct_pro FROM pacientes "
                              "WHERE id_pac=?1")),
          m_mediciones(preparar(h, "SELECT id_pm,fec,peso,cintura,grasa FROM pac_mediciones "
                                   "WHERE id_pac=?1 ORDER BY fec ASC, id_pm ASC")),
          m_editados(preparar(h, "SELECT nutriente,valor,tipo FROM pac_objetivos "
                                 "WHERE id_pac=?1"))
    {
    }
    ~FichaDirecta()
    {
        for (sqlite3_stmt* st : {m_ficha, m_mediciones, m_editados})
            sqlite3_finalize(st);
    }

    // Returns the energy target so that the caller can add it to a sum. The patient must exist and
    // have at least one measurement, as last() needs a non-empty list; poblar gives each one 20 or
    // more.
    double abrir(qint32 id)
    {
        Paciente p;
        sqlite3_bind_int(m_ficha, 1, id);
        if (sqlite3_step(m_ficha) != SQLITE_ROW)
            std::exit(1);
        p.nombre =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_ficha, 0)));
        p.sexo = Sexo(sqlite3_column_int(m_ficha, 1));
        p.nacimiento = QDate::fromString(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_ficha, 2))),
            Qt::ISODate);
        p.tallaCm = sqlite3_column_double(m_ficha, 3);
        QString* const textos[] = {&p.contacto, &p.patologias, &p.alergias, &p.intolerancias,
                                   &p.preferencias};
        // Columns 4 to 8, in the order of textos. A NULL column comes back as a null pointer,
        // which fromUtf8 turns into a null string.
        for (int i = 0; i < 5; ++i)
            *textos[i] = QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(m_ficha, 4 + i)));
        p.actividad = sqlite3_column_double(m_ficha, 9);
        p.meta = MetaPeso(sqlite3_column_int(m_ficha, 10));
        p.kgPorSemana = sqlite3_column_double(m_ficha, 11);
        p.ecuacion = Ecuacion(sqlite3_column_int(m_ficha, 12));
        p.modoProteina = ModoProteina(sqlite3_column_int(m_ficha, 13));
        p.proteinaGPorKg = sqlite3_column_double(m_ficha, 14);
        p.pctCarbohidratos = sqlite3_column_double(m_ficha, 15);
        p.pctGrasas = sqlite3_column_double(m_ficha, 16);
        p.pctProteinas = sqlite3_column_double(m_ficha, 17);
        sqlite3_reset(m_ficha);
        QList<Medicion> mediciones;
        sqlite3_bind_int(m_mediciones, 1, id);
        while (sqlite3_step(m_mediciones) == SQLITE_ROW) {
            Medicion m;
            m.id = sqlite3_column_int(m_mediciones, 0);
            m.fecha = QDate::fromString(QString::fromUtf8(reinterpret_cast<const char*>(
                                            sqlite3_column_text(m_mediciones, 1))),
                                        Qt::ISODate);
            m.pesoKg = sqlite3_column_double(m_mediciones, 2);
            // A NULL would read as 0 through sqlite3_column_double and pass for a measured value,
            // so the field is left as Medicion initialises it.
            for (int c : {3, 4}) {
                if (sqlite3_column_type(m_mediciones, c) != SQLITE_NULL)
                    (c == 3 ? m.cinturaCm : m.grasaPct) = sqlite3_column_double(m_mediciones, c);
            }
            mediciones << m;
        }
        sqlite3_reset(m_mediciones);
        QList<ObjetivoEditado> editados;
        sqlite3_bind_int(m_editados, 1, id);
        // The nutrient column is not read: poblar stores only 'sod' rows, so each one is taken as
        // Sodio. Other nutrients in the data would need a conversion here.
        while (sqlite3_step(m_editados) == SQLITE_ROW)
            editados << ObjetivoEditado{Nutriente::Sodio, sqlite3_column_double(m_editados, 1),
                                        TipoObjetivo(sqlite3_column_int(m_editados, 2))};
        sqlite3_reset(m_editados);
        // The rows come ordered by date and then id, so last() is the most recent weight.
        return derivarObjetivos(p, mediciones.last().pesoKg, kHoy, editados)
            .de(Nutriente::Kcal)
            .valor;
    }

private:
    sqlite3_stmt* m_ficha;
    sqlite3_stmt* m_mediciones;
    sqlite3_stmt* m_editados;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int pacientes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("pacientes.sqlite"));
    db::crearBaseDeDatos(ruta, db::Contenido::SoloTablas);
    poblar(ruta, pacientes);
    std::printf("%d pacientes, %d mediciones cada uno (el último, %d)\n", pacientes, kMediciones,
                kMedicionesLargo);
    bench::informarCarga();

    db::Conexion con;
    con.setDatabase(ruta);
    if (!con.conectar()) {
        std::fprintf(stderr, "%s\n", qPrintable(con.lastError()));
        return 1;
    }
    // The raw side has its own connection, opened once the data is committed, and so does not
    // share the program's page cache.
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(ruta.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fallar("abrir", h);
    // SQL functions belong to one connection. This one must be registered on h before ListaDirecta
    // prepares the store's list statement there.
    db::registrarCoincide(h);

    AlmacenPacientes alm(con);
    // Both sides add their results here and the sums are printed at the end, so the work has a
    // visible use. They add different things and are not meant to match.
    qint64 sumaA = 0, sumaB = 0;
    for (const QString& filtro :
         {QString(), QStringLiteral("perez"), QStringLiteral("maria gonz")}) {
        // Opened once outside the timing, for the row count in the label and for the SQL and
        // parameter that directa copies.
        db::Query q(con);
        alm.abrirLista(q, filtro);
        const int filas = q.recordCount();
        ListaDirecta directa(h, q);
        // Each run builds and opens a new Query, as opening the list does, while b steps again the
        // statement prepared in directa.
        const auto a = [&] {
            db::Query lista(con);
            alm.abrirLista(lista, filtro);
            sumaA += lista.recordCount();
        };
        const auto b = [&] { sumaB += bench::leerTodo(directa.st); };
        bench::informar(QStringLiteral("lista, filtro «%1» (%2 filas)").arg(filtro).arg(filas),
                        bench::comparar(a, b));
    }

    FichaDirecta ficha(h);
    // The middle patient has the ordinary 20 measurements and the last one the 500: with 10,000
    // patients, ids 5000 and 10000.
    for (const qint32 id : {pacientes / 2, pacientes}) {
        const int mediciones = alm.mediciones(id).size();
        const auto a = [&] {
            const std::optional<Paciente> p = alm.cargar(id);
            const QList<Medicion> m = alm.mediciones(id);
            const ObjetivosPaciente o = alm.objetivos(*p, m.last().pesoKg, kHoy);
            sumaA += m.size() + qint64(o.de(Nutriente::Kcal).valor) + p->nombre.size();
        };
        const auto b = [&] { sumaB += qint64(ficha.abrir(id)); };
        bench::informar(QStringLiteral("ficha con %1 mediciones").arg(mediciones),
                        bench::comparar(a, b));
    }
    std::printf("(sumas de control %lld %lld)\n", static_cast<long long>(sumaA),
                static_cast<long long>(sumaB));
    sqlite3_close(h);
    return 0;
}
