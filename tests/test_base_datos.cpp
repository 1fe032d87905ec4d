// The database layer: schema versions and upgrades, the check of a file against the program's own
// schema, the name-matching function, errors in Spanish, reused statements, the memory a closed
// query gives back, and the fault-injection seam.
#include "fixture.h"

#include "app/main.h"
#include "app/programa.h"
#include "database/ajustes.h"
#include "database/coincide.h"
#include "database/conexion.h"
#include "database/directo.h"
#include "database/esquema.h"
#include "database/fallos.h"
#include "database/huella.h"
#include "database/nutrientes.h"
#include "database/query.h"
#include "diets/almacen_dietas.h"
#include "foods/almacen_alimentos.h"
#include "maintenance/copia_seguridad.h"
#include "widgets/errores.h"

#include <QtTest>
#include <cstdio>
#include <malloc.h>
#include <sqlite3.h>

// The schema version that marks each other name with the countries that use it.
constexpr int kVersionPaises = 13;

namespace
{

// The schema version that gives foods and targets their vitamins and minerals.
constexpr int kVersionVitaminas = 12;

// A bare connection to a file, for arranging and checking it behind the program's back.
class Archivo
{
public:
    // Opens with SQLITE_OPEN_READWRITE alone, so a path that does not exist is not turned into an
    // empty database. The object owns the handle until it is destroyed.
    explicit Archivo(const QString& ruta)
    {
        sqlite3_open_v2(ruta.toUtf8().constData(), &m_h, SQLITE_OPEN_READWRITE, nullptr);
    }
    // Tests put an Archivo in a block of its own when the program must open the file next, since
    // leaving the block closes it. Closing also rolls back a transaction left open, such as the
    // BEGIN EXCLUSIVE of erroresEnEspanol.
    ~Archivo() { sqlite3_close(m_h); }
    // Two objects holding one handle would close it twice, so copies are forbidden.
    Archivo(const Archivo&) = delete;
    Archivo& operator=(const Archivo&) = delete;
    sqlite3* h() const { return m_h; }
    void ejecutar(const QString& sql) { db::directo::ejecutar(m_h, sql.toUtf8()); }
    QVariant valor(const QString& sql) { return db::directo::valor(m_h, sql.toUtf8()); }
    QStringList tablas()
    {
        QStringList t;
        // sqlite_master also lists SQLite's internal tables, such as sqlite_sequence when some
        // table uses AUTOINCREMENT, so volcado compares the counters too. The order by name makes
        // two lists comparable.
        const auto filas = db::directo::filas(
            m_h, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
        for (const QVariantList& f : filas)
            t << f.first().toString();
        return t;
    }
    // Every row of every table, as text, table by table; of some tables only the given columns.
    QStringList volcado(const QHash<QString, QString>& columnas = {})
    {
        QStringList v;
        for (const QString& t : tablas()) {
            // Both arguments go in one arg() call, so a percent sign inside a table name is not
            // taken for a placeholder. ORDER BY rowid fixes the row order, without which two equal
            // files could give different dumps.
            const auto filas =
                db::directo::filas(m_h, QStringLiteral("SELECT %2 FROM \"%1\" ORDER BY rowid")
                                            .arg(t, columnas.value(t, QStringLiteral("*")))
                                            .toUtf8());
            for (const QVariantList& f : filas) {
                QStringList celdas;
                // Each cell carries its type name before its text, so the number 1 and the text
                // '1' differ, and NULL is told from an empty string. A change of storage type
                // during an upgrade therefore shows up as a changed row.
                for (const QVariant& c : f)
                    celdas << (c.isNull() ? QStringLiteral("NULL")
                                          : QString::fromLatin1(c.typeName()) + ':' + c.toString());
                v << t + QStringLiteral(": ") + celdas.join('|');
            }
        }
        return v;
    }

private:
    sqlite3* m_h = nullptr;
};

// An upgraded file's rows without the brands SIN MARCA the upgrade added; with a note when the
// one of key 0 is missing.
QStringList sinMarcasAgregadas(QStringList despues, const QStringList& antes)
{
    const QString cero = QStringLiteral("marcas: qlonglong:0|QString:SIN MARCA");
    if (!antes.contains(cero) && !despues.contains(cero))
        return {QStringLiteral("falta la marca SIN MARCA")};
    despues.removeIf([&antes](const QString& f) {
        return f.startsWith(QLatin1String("marcas: ")) &&
               f.endsWith(QLatin1String("|QString:SIN MARCA")) && !antes.contains(f);
    });
    return despues;
}

// A version-1 database, as every file written before versions existed, with rows in every table.
void crearVersion1Poblada(const QString& ruta)
{
    // The file comes out with user_version 0, not 1: version-1 files carry no number, and the
    // tests below rely on reading 0 here.
    db::crearBaseDeDatos(ruta, db::Contenido::SoloTablas, 1);
    Archivo a(ruta);
    // Ids left out are given by SQLite from 1 upwards, so GENERICO is brand 1, PIñA food 1 and
    // LIMON food 2, and the later rows refer to them by those numbers. Keep the order of the
    // inserts. The lower-case ñ in PIñA is deliberate data: other tests look for that exact
    // spelling after an upgrade or a restoration.
    a.ejecutar(QStringLiteral(
        "INSERT INTO marcas(mnom) VALUES('GENERICO'), ('LA HUERTA');"
        "INSERT INTO alimentos(id_mar, anom, porc, grs, ene, cal, pro, sod, pot, foto) VALUES"
        " (1, 'PIñA', '1 taza', 100, 209, 50, 0.54, 1, 109, 'sin_foto.jpg'),"
        " (2, 'LIMON', '1 unidad', 58, 121, 29, 1.1, 2, 138, '2.jpg');"
        "INSERT INTO recetas(rnom, nota, tcals) VALUES('ENSALADA', 'fresca', 79);"
        "INSERT INTO rec_detalle VALUES(1, 1, 1, 100), (1, 2, 2, 58);"
        "INSERT INTO rec_pasos VALUES(1, 'Cortar.\nMezclar.');"
        "INSERT INTO dietas(dnom, fec) VALUES('SEMANA', '2024-03-05 00:00:00');"
        "INSERT INTO die_detalle VALUES(1, 1, 1, 'Lunes', 'ENSALADA (79,0)', 1, 79);"
        "INSERT INTO rtemp VALUES(1, 2, 'LIMON', 58, 121, 29, 0, 0, 1.1, 0, 0, 0, 0, 0, 0, 2, "
        "138);"
        "INSERT INTO dtemp VALUES(2, 3, 'Miercoles', 'LIMON (29,0)', 1, 29);"));
}

// The columns of version 1 of the tables later versions add columns to.
// The columns foods and targets had before they carried vitamins and minerals.
QHash<QString, QString> columnasAntesDeLasVitaminas()
{
    return {{QStringLiteral("alimentos"),
             QStringLiteral("id_al,id_mar,anom,porc,grs,ene,cal,ch,azu,pro,gto,gsa,gpo,gmo,gtr,col,"
                            "fib,sod,pot,foto")},
            {QStringLiteral("objetivos"), QStringLiteral("id_die,kcal,kj,ch,azu,pro,gto,gsa,gmo,"
                                                         "gpo,gtr,col,fib,sod,pot")}};
}

QHash<QString, QString> columnasDeLaVersion1()
{
    QHash<QString, QString> c = columnasAntesDeLasVitaminas();
    c.insert({{QStringLiteral("dietas"), QStringLiteral("id_die,dnom,fec")},
              {QStringLiteral("recetas"), QStringLiteral("id_rec,rnom,nota,tcals,foto")},
              {QStringLiteral("die_detalle"), QStringLiteral("id_die,fil,col,dia,comida,can,kcal")},
              {QStringLiteral("dtemp"), QStringLiteral("fil,col,dia,comida,can,kcal")},
              {QStringLiteral("rec_detalle"), QStringLiteral("id_rec,id_al,ord,can")},
              {QStringLiteral("rtemp"), QStringLiteral("nro,id_al,anom,grs,ene,cal,ch,azu,pro,col,"
                                                       "gto,gsa,gmo,gpo,fib,sod,pot")}});
    return c;
}

// The columns foods had before the vitamins, each read with the 0 it held before the upgrade
// that marks the delivered zeros standing for SR21's empty fields as never measured.
QHash<QString, QString> columnasSinMarcasDeSinDato()
{
    QHash<QString, QString> c = columnasAntesDeLasVitaminas();
    QStringList leidas;
    for (const QString& col : c.value(QStringLiteral("alimentos")).split(QLatin1Char(',')))
        leidas << QStringLiteral("COALESCE(%1, 0.0)").arg(col);
    c.insert(QStringLiteral("alimentos"), leidas.join(QLatin1Char(',')));
    return c;
}

// The file is deleted with the directory, so the QTemporaryDir must outlive the connections to it.
// Tests declare it before them, which makes it the last to be destroyed.
QString rutaTemporal(const QTemporaryDir& d, const char* nombre = "base.sqlite")
{
    return d.filePath(QString::fromLatin1(nombre));
}

// Bytes in use by the allocator, small blocks and large ones alike.
size_t memoriaEnUso()
{
    // glibc counts heap blocks in uordblks and blocks mapped on their own in hblkhd. Large buffers
    // usually go to the second, so using one figure alone would miss part of what a query holds.
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

} // namespace

class TestBaseDatos : public QObject
{
    Q_OBJECT

private slots:
    // QVERIFY and QCOMPARE return from the test when they fail, which can skip its own desarmar().
    // Disarming here keeps a pending fault from striking the next test.
    void cleanup() { db::pruebas::desarmar(); }

    void actualizaLaVersion1SinTocarSusFilas();
    void cadaNutrienteTieneSuColumna_data();
    void cadaNutrienteTieneSuColumna();
    void vitaminasDelCatalogoEntregado_data();
    void vitaminasDelCatalogoEntregado();
    void actualizaLaVersion3SinTocarSusFilas();
    void actualizaLaVersion4SinTocarSusFilas();
    void actualizaLaVersion4ListaTodosLosAlimentos();
    void sinDatoSoloEnLoEntregado_data();
    void sinDatoSoloEnLoEntregado();
    void ajustesDeUnaVersion6();
    void notasYRepartoDeVersionesAnteriores_data();
    void notasYRepartoDeVersionesAnteriores();
    void recetasGuardadasRindenUnaPorcion_data();
    void recetasGuardadasRindenUnaPorcion();
    void versionMasNuevaRechazada();
    void actualizacionFallidaDejaElArchivoComoEstaba();
    void escrituraFallidaAlActualizarEsTodoONada();
    void pasosNumeradosDesdeElDos();

    void esquemaComparadoConElDelPrograma_data();
    void esquemaComparadoConElDelPrograma();
    void definicionesDelProgramaEnCadaVersion();
    void aperturaEnSegundoPlano();
    void archivoDejadoPorElPrograma_data();
    void archivoDejadoPorElPrograma();

    void aperturaRechazadaNoDejaNadaAbierto_data();
    void aperturaRechazadaNoDejaNadaAbierto();
    void restauracionSoloDeBasesPropias_data();
    void restauracionSoloDeBasesPropias();

    void coincide_data();
    void coincide();
    void rango_data();
    void rango();
    void paisesDeOtrosNombres_data();
    void paisesDeOtrosNombres();
    void coincideFiltraUnaTabla();

    void erroresEnEspanol_data();
    void erroresEnEspanol();

    void camposReales_data();
    void camposReales();
    void sentenciasReutilizadas();
    void valorSinDatoEsNulo();
    void cerrarDevuelveLaMemoria();
    void valoresMayoresQue16Mb();
    void filasPorClave();

    void fallaLaSentenciaN_data();
    void fallaLaSentenciaN();
    void fallaLaEscrituraN();
};

void TestBaseDatos::actualizaLaVersion1SinTocarSusFilas()
{
    QTemporaryDir d;
    const QString ruta = rutaTemporal(d);
    crearVersion1Poblada(ruta);
    QStringList antes;
    {
        Archivo a(ruta);
        QCOMPARE(a.valor(QStringLiteral("PRAGMA user_version")).toInt(), 0);
        QVERIFY(!a.tablas().contains(QStringLiteral("medidas")));
        antes = a.volcado();
    }
    QVERIFY(antes.size() > 10);

    db::Conexion c;
    c.setDatabase(ruta);
    QVERIFY2(c.conectar(), qPrintable(c.lastError()));
    QVERIFY(!c.soloLectura());
    QCOMPARE(db::versionDe(c.handle()), db::versionDelPrograma());
    QCOMPARE(db::motivoRechazoEsquema(c.handle()), QString());
    // The new tables are usable at once.
    c.exec(QStringLiteral("INSERT INTO medidas(id_al, nom, grs) VALUES(1, 'taza', 165)"));
    c.exec(QStringLiteral("INSERT INTO sinonimos(id_al, snom) VALUES(1, 'ANANA')"));
    // Opening again runs no step a second time (a step that ran twice would fail: its tables
    // exist).
    QVERIFY2(c.reconnect(), qPrintable(c.lastError()));
    QCOMPARE(db::actualizar(c.handle()), 0);
    c.desconectar();

    Archivo a(ruta);
    QCOMPARE(a.valor(QStringLiteral("PRAGMA user_version")).toInt(), db::versionDelPrograma());
    // Items learn what they are in columns of their own; the columns they had stay as they were.
    QHash<QString, QString> columnas = columnasDeLaVersion1();
    columnas.insert(QStringLiteral("dietas"), QStringLiteral("id_die,dnom,fec")); // and a patient
    QStringList despues = a.volcado(columnas);
    QCOMPARE(despues.filter(QRegularExpression(QStringLiteral("^(medidas|sinonimos): "))).size(),
             2);
    despues.removeIf([](const QString& f) {
        return f.startsWith(QLatin1String("medidas: ")) ||
               f.startsWith(QLatin1String("sinonimos: "));
    });
    QCOMPARE(sinMarcasAgregadas(despues, antes), antes);
    QCOMPARE(a.valor(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// Every table that carries nutrients holds a column for each nutrient of the table, in a new
// database and in one brought up from version 1: a nutrient added without its upgrade fails here.
void TestBaseDatos::vitaminasDelCatalogoEntregado_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("versión 4") << 4;
    QTest::newRow("versión anterior") << kVersionVitaminas - 1;
}

// A database that holds the delivered catalogue, with a user's edits, from before vitamins and
// minerals: the delivered foods it still holds as delivered get the catalogue's values, the
// edited and the user's own foods know none, no value that was there changes, and every set of
// targets gains the reference values.
void TestBaseDatos::vitaminasDelCatalogoEntregado()
{
    QFETCH(int, version);
    QTemporaryDir d;
    const QString entregada = rutaTemporal(d, "entregada.sqlite");
    const QString ruta = rutaTemporal(d);
    db::crearBaseDeDatos(entregada, db::Contenido::ConCatalogo);
    db::crearBaseDeDatos(ruta, db::Contenido::SoloTablas, version);
    const QString antiguas = columnasAntesDeLasVitaminas().value(QStringLiteral("alimentos"));
    const QStringList micro = nutrientes::columnasAlimento(nutrientes::micronutrientes());
    QStringList antes;
    {
        Archivo a(ruta);
        // Before values could be unknown the catalogue held 0 where SR21 has no figure.
        QStringList conCeros;
        for (const QString& col : antiguas.split(QLatin1Char(',')))
            conCeros << QStringLiteral("IFNULL(%1, 0)").arg(col);
        a.ejecutar(QStringLiteral("ATTACH '%1' AS e;"
                                  "INSERT OR IGNORE INTO marcas SELECT * FROM e.marcas;"
                                  "INSERT INTO alimentos(%2) SELECT %3 FROM e.alimentos;"
                                  "DETACH e;")
                       .arg(entregada, antiguas, conCeros.join(QLatin1Char(','))));
        // MANZANA's energy was corrected by the user, who also added a food of their own.
        a.ejecutar(QStringLiteral(
            "UPDATE alimentos SET cal = cal + 1 WHERE anom = 'MANZANA';"
            "INSERT INTO alimentos(id_mar, anom, grs, cal) VALUES(2, 'PAN DE LA CASA', 100, 260);"
            "INSERT INTO objetivos(id_die, kcal, pro) VALUES(0, 1800, 60), (3, 2200, 70);"));
        antes = a.volcado(columnasAntesDeLasVitaminas());
    }
    db::Conexion c;
    c.setDatabase(ruta);
    QVERIFY2(c.conectar(), qPrintable(c.lastError()));
    QCOMPARE(db::versionDe(c.handle()), db::versionDelPrograma());
    c.desconectar();

    Archivo a(ruta);
    // The values that were there stay, but for those the catalogue now marks as never measured.
    QCOMPARE(sinMarcasAgregadas(a.volcado(columnasSinMarcasDeSinDato()), antes), antes);
    a.ejecutar(QStringLiteral("ATTACH '%1' AS e").arg(entregada));
    QStringList distinto, conocido;
    for (const QString& col : micro) {
        distinto << QStringLiteral("a.%1 IS NOT n.%1").arg(col);
        conocido << QStringLiteral("%1 IS NOT NULL").arg(col);
    }
    const QString cambiados = QStringLiteral("SELECT group_concat(a.anom) FROM alimentos a JOIN "
                                             "e.alimentos n USING(id_al) WHERE %1")
                                  .arg(distinto.join(QStringLiteral(" OR ")));
    QCOMPARE(a.valor(cambiados).toString(), QStringLiteral("MANZANA"));
    QCOMPARE(a.valor(QStringLiteral("SELECT count(*) FROM alimentos WHERE anom IN ('MANZANA', "
                                    "'PAN DE LA CASA') AND (%1)")
                         .arg(conocido.join(QStringLiteral(" OR "))))
                 .toInt(),
             0);
    QVERIFY(a.valor(QStringLiteral("SELECT count(*) FROM alimentos WHERE %1")
                        .arg(conocido.join(QStringLiteral(" OR "))))
                .toInt() > 1000);
    for (Nutriente n : nutrientes::micronutrientes()) {
        const QString col = datosDe(n).columnaObjetivo;
        QCOMPARE(a.valor(QStringLiteral("SELECT count(*) FROM objetivos WHERE %1 = %2")
                             .arg(col, QString::number(datosDe(n).referencia, 'g', 17)))
                     .toInt(),
                 2);
    }
}

void TestBaseDatos::cadaNutrienteTieneSuColumna_data()
{
    QTest::addColumn<bool>("desdeVersion1");
    QTest::newRow("nueva") << false;
    QTest::newRow("actualizada desde la versión 1") << true;
}

void TestBaseDatos::cadaNutrienteTieneSuColumna()
{
    QFETCH(bool, desdeVersion1);
    QTemporaryDir d;
    const QString ruta = rutaTemporal(d);
    if (desdeVersion1) {
        crearVersion1Poblada(ruta);
        db::Conexion c;
        c.setDatabase(ruta);
        QVERIFY2(c.conectar(), qPrintable(c.lastError()));
    } else {
        db::crearBaseDeDatos(ruta, db::Contenido::SoloTablas);
    }
    Archivo a(ruta);
    QCOMPARE(a.valor(QStringLiteral("PRAGMA user_version")).toInt(), db::versionDelPrograma());
    const QHash<QString, QStringList> esperadas = {
        {QStringLiteral("alimentos"), nutrientes::columnasAlimento(nutrientes::todos())},
        {QStringLiteral("rtemp"), nutrientes::columnasAlimento(nutrientes::deRecetas())},
        {QStringLiteral("objetivos"), nutrientes::columnasObjetivo()},
    };
    // A row left out or copied would bind two nutrients to one column or parameter.
    QStringList parametros;
    for (Nutriente n : nutrientes::todos())
        parametros << datosDe(n).parametro;
    for (const QStringList& nombres : esperadas.values() + QList<QStringList>{parametros}) {
        QVERIFY(!nombres.contains(QString()));
        QCOMPARE(QSet<QString>(nombres.begin(), nombres.end()).size(), nombres.size());
    }
    for (auto t = esperadas.cbegin(); t != esperadas.cend(); ++t) {
        QStringList columnas;
        const auto filas = db::directo::filas(
            a.h(),
            QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(t.key()).toUtf8());
        for (const QVariantList& f : filas)
            columnas << f.first().toString();
        for (const QString& c : t.value())
            QVERIFY2(columnas.contains(c), qPrintable(t.key() + QStringLiteral(" sin ") + c));
    }
}

// Version 4 gives the names' index the brand's key; a version-3 file keeps every row.
void TestBaseDatos::actualizaLaVersion3SinTocarSusFilas()
{
    QTemporaryDir d;
    const QString ruta = rutaTemporal(d);
    db::crearBaseDeDatos(ruta, db::Contenido::SoloTablas, 3);
    QStringList antes;
    {
        Archivo a(ruta);
        a.ejecutar(QStringLiteral(
            "INSERT INTO marcas(mnom) VALUES('GENERICO');"
            "INSERT INTO alimentos(id_mar, anom, grs, cal) VALUES(1, 'PIñA', 100, 50), "
            "(1, 'LIMON', 58, 29), (7, 'SIN MARCA', 100, 1);"
            "INSERT INTO medidas(id_al, nom, grs) VALUES(1, 'taza', 165);"
            "INSERT INTO die_detalle(id_die, fil, col, dia, comida, can, kcal, uni, id_al, ugrs) "
            "VALUES(1, 1, 1, 'Lunes', 'LIMON', 2, 58, 3, 2, 58);"
            "INSERT INTO objetivos(id_die, kcal) VALUES(0, 2000);"));
        QCOMPARE(a.valor(QStringLiteral("PRAGMA user_version")).toInt(), 3);
        antes = a.volcado();
    }
    db::Conexion c;
    c.setDatabase(ruta);
    QVERIFY2(c.conectar(), qPrintable(c.lastError()));
    QCOMPARE(db::versionDe(c.handle()), db::versionDelPrograma());
    QCOMPARE(db::motivoRechazoEsquema(c.handle()), QString());
    c.desconectar();
    Archivo a(ruta);
    QCOMPARE(sinMarcasAgregadas(a.volcado(columnasAntesDeLasVitaminas()), antes), antes);
    QCOMPARE(a.valor(QStringLiteral("SELECT sql FROM sqlite_schema WHERE name='alimentos_anom'"))
                 .toString(),
             QStringLiteral("CREATE INDEX alimentos_anom ON alimentos(anom, id_mar)"));
    QCOMPARE(a.valor(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// Version 5 keeps the unit each ingredient was entered in. A version-4 file keeps every row as
// it was, and its ingredients count as what they were: amounts in grams (or ml).
void TestBaseDatos::actualizaLaVersion4SinTocarSusFilas()
{
    QTemporaryDir d;
    const QString ruta = rutaTemporal(d);
    db::crearBaseDeDatos(ruta, db::Contenido::SoloTablas, 4);
    QStringList antes;
    {
        Archivo a(ruta);
        a.ejecutar(QStringLiteral(
            "INSERT INTO alimentos(id_al, id_mar, anom, porc, grs, cal) VALUES"
            " (916, 1, 'HARINA CASERA', '100 g', 100, 364);"
            "INSERT INTO medidas(id_med, id_al, nom, grs) VALUES(1596, 916, 'taza', 125);"
            "INSERT INTO recetas(rnom, tcals) VALUES('PAN', 910);"
            "INSERT INTO rec_detalle VALUES(1, 916, 1, 250);"
            "INSERT INTO rtemp(nro, id_al, anom, grs, cal) VALUES(1, 916, 'HARINA CASERA', 250, "
            "910);"));
        QCOMPARE(a.valor(QStringLiteral("PRAGMA user_version")).toInt(), 4);
        antes = a.volcado();
    }
    db::Conexion c;
    c.setDatabase(ruta);
    QVERIFY2(c.conectar(), qPrintable(c.lastError()));
    QCOMPARE(db::versionDe(c.handle()), db::versionDelPrograma());
    QCOMPARE(db::motivoRechazoEsquema(c.handle()), QString());
    c.desconectar();
    Archivo a(ruta);
    QCOMPARE(sinMarcasAgregadas(a.volcado(columnasDeLaVersion1()), antes), antes);
    QCOMPARE(db::directo::filas(a.h(), "SELECT uni, id_med, unom, ugrs FROM rec_detalle"),
             QList<QVariantList>({{0, 0, "", 0.0}}));
    QCOMPARE(db::directo::filas(a.h(), "SELECT uni, id_med, unom, ugrs, cant FROM rtemp"),
             QList<QVariantList>({{0, 0, "", 0.0, ""}}));
    QCOMPARE(a.valor(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// Foods saved without a brand (key 0), or whose brand row is gone, get a brand SIN MARCA of
// that key, so the food list, which joins each food to its brand, shows them again.
void TestBaseDatos::actualizaLaVersion4ListaTodosLosAlimentos()
{
    QTemporaryDir d;
    const QString ruta = rutaTemporal(d);
    db::crearBaseDeDatos(ruta, db::Contenido::SoloTablas, 4);
    Archivo(ruta).ejecutar(
        QStringLiteral("INSERT INTO marcas(mnom) VALUES('GENERICO');"
                       "INSERT INTO alimentos(id_mar, anom, grs, cal) VALUES(1, 'PERA', 100, 50), "
                       "(0, 'LIMON', 58, 29), (9, 'KIWI', 100, 61), (9, 'NUEZ', 100, 600);"));
    db::Conexion c;
    c.setDatabase(ruta);
    QVERIFY2(c.conectar(), qPrintable(c.lastError()));
    db::Query q(c);
    AlmacenAlimentos(c).listarTodos(q);
    QStringList listados;
    for (int r = 0; r < q.recordCount(); ++r)
        listados << q.value(r, q.fieldIndex(QStringLiteral("anom"))).toString() + '/' +
                        q.value(r, q.fieldIndex(QStringLiteral("mnom"))).toString();
    QCOMPARE(listados,
             (QStringList{"KIWI/SIN MARCA", "LIMON/SIN MARCA", "NUEZ/SIN MARCA", "PERA/GENERICO"}));
    q.close();
    c.desconectar();
    QCOMPARE(Archivo(ruta).volcado().filter(QRegularExpression(QStringLiteral("^marcas: "))),
             (QStringList{"marcas: qlonglong:0|QString:SIN MARCA",
                          "marcas: qlonglong:1|QString:GENERICO",
                          "marcas: qlonglong:9|QString:SIN MARCA"}));
}

// The version that lets a nutrient be unknown and marks so what the delivered catalogue stored as
// 0 for want of a figure.
constexpr int kVersionSinDato = 8;

void TestBaseDatos::sinDatoSoloEnLoEntregado_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("desde la versión 4") << 4;
    QTest::newRow("desde la versión anterior") << kVersionSinDato - 1;
}

// Delivered foods are told by key and name. Of them, only the values their source left empty,
// and only while they still hold the 0 delivered, become unknown; a figure the user typed, a
// delivered key renamed by the user and the user's own foods keep every value.
void TestBaseDatos::sinDatoSoloEnLoEntregado()
{
    QFETCH(int, version);
    QTemporaryDir d;
    const QString ruta = rutaTemporal(d);
    db::crearBaseDeDatos(ruta, db::Contenido::SoloTablas, version);
    QStringList antes;
    {
        Archivo a(ruta);
        a.ejecutar(QStringLiteral(
            "INSERT INTO marcas(id_mar, mnom) VALUES(1, 'GENERICO');"
            "INSERT INTO alimentos(id_al, id_mar, anom, porc, grs, cal, ch, azu, pro, gto, gsa,"
            " gpo, gmo, gtr, col, fib, sod, pot) VALUES"
            // As delivered: SR21 knows neither its sugars, nor its fibre, nor its trans fat.
            " (817, 1, 'FALAFEL', '100 g', 100, 333, 31.84, 0, 13.31, 17.8, 2.383, 4.052, 10.129,"
            " 0, 0, 0, 294, 585),"
            // Sugars typed by the user; fibre still as delivered.
            " (835, 1, 'TEMPEH', '100 g', 100, 193, 9.39, 1.5, 18.54, 10.8, 2.22, 3.827, 3, 0, 0,"
            " 0, 9, 412),"
            // A delivered key the user renamed: no longer the delivered food.
            " (941, 1, 'AVENA DE LA ABUELA', '100 g', 100, 389, 66.27, 0, 16.89, 6.9, 1.217,"
            " 2.535, 2.178, 0, 0, 10.6, 2, 429),"
            // The user's own food, whose zeros are the user's.
            " (2000, 1, 'CALDO CASERO', '100 ml', 100, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 300, "
            "20);"));
        antes = a.volcado();
    }
    db::Conexion c;
    c.setDatabase(ruta);
    QVERIFY2(c.conectar(), qPrintable(c.lastError()));
    QCOMPARE(db::versionDe(c.handle()), db::versionDelPrograma());
    QCOMPARE(db::motivoRechazoEsquema(c.handle()), QString());
    c.desconectar();
    Archivo a(ruta);
    QCOMPARE(db::directo::filas(a.h(), "SELECT id_al, azu IS NULL, gtr IS NULL, fib IS NULL,"
                                       " col IS NULL, gsa IS NULL FROM alimentos ORDER BY id_al"),
             QList<QVariantList>({{817, 1, 1, 1, 0, 0},
                                  {835, 0, 1, 1, 0, 0},
                                  {941, 0, 0, 0, 0, 0},
                                  {2000, 0, 0, 0, 0, 0}}));
    // Every other value, and every other row, as it was: the unknowns read as the 0 they were.
    // (The columns of the file as it was: the vitamins and minerals come later.)
    QStringList columnas;
    for (const QString& col :
         columnasAntesDeLasVitaminas().value(QStringLiteral("alimentos")).split(QLatin1Char(',')))
        columnas << QStringLiteral("COALESCE(%1, 0.0)").arg(col);
    QCOMPARE(
        sinMarcasAgregadas(a.volcado({{QStringLiteral("alimentos"), columnas.join(',')}}), antes),
        antes);
    QCOMPARE(a.valor(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(a.valor(QStringLiteral("SELECT COUNT(*) FROM pragma_foreign_key_check")).toInt(), 0);
    QCOMPARE(db::directo::filas(a.h(), "SELECT name FROM sqlite_schema WHERE tbl_name='alimentos'"
                                       " AND type='index' ORDER BY name"),
             QList<QVariantList>({{"alimentos_anom"}, {"alimentos_id_mar"}}));
}

// Version 7 keeps the user's choices in the database. A version-6 file keeps its rows, starts
// with none, and a choice saved twice holds the last value.
void TestBaseDatos::ajustesDeUnaVersion6()
{
    QTemporaryDir d;
    const QString ruta = rutaTemporal(d);
    db::crearBaseDeDatos(ruta, db::Contenido::SoloTablas, 6);
    QStringList antes;
    {
        Archivo a(ruta);
        a.ejecutar(QStringLiteral("INSERT INTO alimentos(id_al, id_mar, anom, grs, cal) VALUES"
                                  " (1, 0, 'PAN', 100, 250)"));
        antes = a.volcado();
    }
    db::Conexion c;
    c.setDatabase(ruta);
    QVERIFY2(c.conectar(), qPrintable(c.lastError()));
    QCOMPARE(db::motivoRechazoEsquema(c.handle()), QString());
    QCOMPARE(ajustes::leer(c, QStringLiteral("pais"), QStringLiteral("AR")), QStringLiteral("AR"));
    ajustes::guardar(c, QStringLiteral("pais"), QStringLiteral("ES"));
    ajustes::guardar(c, QStringLiteral("pais"), QStringLiteral("MX"));
    QCOMPARE(ajustes::leer(c, QStringLiteral("pais"), QStringLiteral("AR")), QStringLiteral("MX"));
    c.desconectar();
    Archivo a(ruta);
    QStringList despues = a.volcado(columnasAntesDeLasVitaminas());
    despues.removeAll(QStringLiteral("ajustes: QString:pais|QString:MX"));
    QCOMPARE(despues, antes);
}

namespace
{
// The version that gives diets their notes and the meals their share of the energy.
constexpr int kVersionNotasYReparto = 10;
} // namespace

void TestBaseDatos::notasYRepartoDeVersionesAnteriores_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("versión 4") << 4;
    QTest::newRow("versión anterior") << kVersionNotasYReparto - 1;
}

// A diet of an older file keeps every row, takes notes, and its meals follow the program's shares.
void TestBaseDatos::notasYRepartoDeVersionesAnteriores()
{
    QFETCH(int, version);
    QTemporaryDir d;
    const QString ruta = rutaTemporal(d);
    db::crearBaseDeDatos(ruta, db::Contenido::SoloTablas, version);
    QStringList antes;
    {
        Archivo a(ruta);
        a.ejecutar(QStringLiteral("INSERT INTO dietas(id_die, dnom, fec) VALUES"
                                  " (1, 'SEMANA', '2024-03-05 00:00:00')"));
        a.ejecutar(
            QStringLiteral("INSERT INTO die_detalle(id_die, fil, col, dia, comida, can, kcal)"
                           " VALUES (1, 1, 1, 'Lunes', 'PAN (80,0)', 1, 80)"));
        antes = a.volcado(columnasDeLaVersion1());
    }
    db::Conexion c;
    c.setDatabase(ruta);
    QVERIFY2(c.conectar(), qPrintable(c.lastError()));
    QVERIFY(db::versionDelPrograma() >= kVersionNotasYReparto);
    QCOMPARE(db::motivoRechazoEsquema(c.handle()), QString());
    AlmacenDietas almacen(c);
    QCOMPARE(almacen.reparto(), repartoPorDefecto());
    QCOMPARE(almacen.cargar(1)->notas, NotasDieta{});
    const NotasDieta notas{QStringLiteral("Indicaciones")};
    almacen.actualizar(1, QStringLiteral("SEMANA"), QDateTime(QDate(2024, 3, 5), QTime(0, 0)),
                       std::nullopt, notas);
    QCOMPARE(almacen.cargar(1)->notas, notas);
    c.desconectar();
    Archivo a(ruta);
    QStringList despues = a.volcado(columnasDeLaVersion1());
    QCOMPARE(despues.removeAll(
                 QStringLiteral("die_notas: qlonglong:1|qlonglong:0|QString:Indicaciones")),
             1);
    QCOMPARE(sinMarcasAgregadas(despues, antes), antes);
}

namespace
{
// The version that gives recipes the servings they yield.
constexpr int kVersionPorciones = 11;
} // namespace

void TestBaseDatos::recetasGuardadasRindenUnaPorcion_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("versión 4") << 4;
    QTest::newRow("versión anterior") << kVersionPorciones - 1;
}

// Recipes learn how many servings they yield. Those of an older file yield one, so a portion
// planned in a diet goes on meaning the whole recipe; no row changes, and no recipe can be said
// to yield none.
void TestBaseDatos::recetasGuardadasRindenUnaPorcion()
{
    QFETCH(int, version);
    QTemporaryDir d;
    const QString ruta = rutaTemporal(d);
    db::crearBaseDeDatos(ruta, db::Contenido::SoloTablas, version);
    QStringList antes;
    {
        Archivo a(ruta);
        a.ejecutar(QStringLiteral("INSERT INTO recetas(rnom, tcals) VALUES('GUISO', 900),"
                                  " ('SOPA', 120)"));
        antes = a.volcado(columnasDeLaVersion1());
    }
    db::Conexion c;
    c.setDatabase(ruta);
    QVERIFY2(c.conectar(), qPrintable(c.lastError()));
    QCOMPARE(db::motivoRechazoEsquema(c.handle()), QString());
    QVERIFY(c.tieneColumna("recetas", "rinde"));
    QVERIFY_THROWS_EXCEPTION(
        db::Error, c.exec(QStringLiteral("UPDATE recetas SET rinde = 0 WHERE id_rec = 1")));
    c.desconectar();
    Archivo a(ruta);
    QCOMPARE(db::directo::filas(a.h(), "SELECT rnom, rinde FROM recetas ORDER BY id_rec"),
             QList<QVariantList>({{"GUISO", 1}, {"SOPA", 1}}));
    QCOMPARE(sinMarcasAgregadas(a.volcado(columnasDeLaVersion1()), antes), antes);
}

void TestBaseDatos::versionMasNuevaRechazada()
{
    QTemporaryDir d;
    const QString ruta = rutaTemporal(d);
    db::crearBaseDeDatos(ruta, db::Contenido::SoloTablas);
    {
        Archivo a(ruta);
        const int futura = db::versionDelPrograma() + 1;
        a.ejecutar(QStringLiteral("PRAGMA user_version = %1").arg(futura));
        QVERIFY_THROWS_EXCEPTION(db::Error, db::actualizar(a.h()));
        QVERIFY(db::motivoRechazoEsquema(a.h()).startsWith(
            QStringLiteral("La base de datos es de una versión más nueva (%1) que la de este "
                           "programa (%2)")
                .arg(futura)
                .arg(db::versionDelPrograma())));
    }
    const QByteArray antes = archivos::contenido(ruta);
    db::Conexion c;
    c.setDatabase(ruta);
    QVERIFY(!c.conectar());
    QCOMPARE(c.fallo(), db::Fallo::MasNueva);
    QVERIFY(c.lastError().contains(QStringLiteral("actualice ORBEL")));
    QCOMPARE(archivos::contenido(ruta), antes);
}

void TestBaseDatos::actualizacionFallidaDejaElArchivoComoEstaba()
{
    QTemporaryDir d;
    const QString ruta = rutaTemporal(d);
    crearVersion1Poblada(ruta);
    const QByteArray antes = archivos::contenido(ruta);
    // The real upgrades, then one more that fails after creating a table of its own.
    QList<db::Actualizacion> pasos = db::actualizaciones();
    // The added step is numbered one past the program's version, so it runs last, after the good
    // ones. Its CREATE TABLE succeeds and its INSERT fails, which leaves something to undo both in
    // this step and in the earlier ones.
    pasos.append({db::versionDelPrograma() + 1, QStringLiteral("rota.sql"),
                  "CREATE TABLE nueva(a INTEGER); INSERT INTO no_existe VALUES(1);"});
    Archivo a(ruta);
    QVERIFY_THROWS_EXCEPTION(db::Error, db::actualizar(a.h(), pasos));
    // Version 0 with neither medidas nor nueva shows that the steps stand or fall together: the
    // good ones that ran before the broken one are undone as well.
    QCOMPARE(a.valor(QStringLiteral("PRAGMA user_version")).toInt(), 0);
    QVERIFY(!a.tablas().contains(QStringLiteral("medidas")));
    QVERIFY(!a.tablas().contains(QStringLiteral("nueva")));
    QCOMPARE(archivos::contenido(ruta), antes);
    // With the broken step gone, the same file upgrades.
    pasos.removeLast();
    // From version 1 to 4 there are three steps, 2, 3 and 4, so the count returned is the
    // program's version minus one. The same connection is used again, so the failure must not have
    // left a transaction open on it.
    QCOMPARE(db::actualizar(a.h(), pasos), db::versionDelPrograma() - 1);
    QCOMPARE(db::versionDe(a.h()), db::versionDelPrograma());
}

void TestBaseDatos::escrituraFallidaAlActualizarEsTodoONada()
{
    // A disk that fails at any write of the upgrade leaves version 1 whole, or the program's
    // version whole.
    db::pruebas::instalarCapaDeFallos();
    QTemporaryDir d;
    const QString molde = rutaTemporal(d, "molde.sqlite");
    crearVersion1Poblada(molde);
    QStringList filas;
    {
        Archivo a(molde);
        filas = a.volcado();
    }
    const auto abrir = [&](const QString& ruta) {
        QFile::remove(ruta);
        if (!QFile::copy(molde, ruta))
            return false;
        db::Conexion c;
        c.setDatabase(ruta);
        return c.conectar();
    };
    db::pruebas::reiniciarCuentas();
    QVERIFY(abrir(rutaTemporal(d, "cuenta.sqlite")));
    const int escrituras = db::pruebas::escriturasContadas();
    QVERIFY(escrituras > 2);
    for (int n = 1; n <= escrituras; ++n) {
        const QString ruta = rutaTemporal(d, "prueba.sqlite");
        db::pruebas::fallarEscritura(n, SQLITE_FULL);
        abrir(ruta);
        db::pruebas::desarmar();
        Archivo a(ruta);
        const int version = a.valor(QStringLiteral("PRAGMA user_version")).toInt();
        const bool conMedidas = a.tablas().contains(QStringLiteral("medidas"));
        QVERIFY2((version == 0 && !conMedidas) ||
                     (version == db::versionDelPrograma() && conMedidas),
                 qPrintable(QStringLiteral("escritura %1: versión %2").arg(n).arg(version)));
        QCOMPARE(a.valor(QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
        QStringList despues = a.volcado(columnasDeLaVersion1());
        despues.removeIf([](const QString& f) { return f.startsWith(QLatin1String("medidas")); });
        QCOMPARE(despues, filas);
    }
}

void TestBaseDatos::pasosNumeradosDesdeElDos()
{
    const QList<db::Actualizacion>& pasos = db::actualizaciones();
    QVERIFY(!pasos.isEmpty());
    for (int i = 0; i < pasos.size(); ++i) {
        // Version 1 is where files start and has no step, so the item at index 0 leads to version
        // 2, index 1 to version 3, and so on without gaps.
        QCOMPARE(pasos[i].version, i + 2);
        QVERIFY(!pasos[i].sql.isEmpty());
        // The transaction is the program's: a step must not open or close one of its own.
        QVERIFY(!pasos[i].sql.toUpper().contains("BEGIN"));
        // This is a plain search of the upper-cased text, so either word fails the test even
        // inside a comment or a trigger body of a script.
        QVERIFY(!pasos[i].sql.toUpper().contains("COMMIT"));
    }
    // The program's version is the number of the last step, so adding a step raises it.
    QCOMPARE(db::versionDelPrograma(), pasos.last().version);
}

void TestBaseDatos::esquemaComparadoConElDelPrograma_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<QString>("motivo");
    const auto fila = [](const char* nombre, int version, const char* cambio, const char* motivo) {
        QTest::newRow(nombre) << version << QString::fromUtf8(cambio) << QString::fromUtf8(motivo);
    };
    fila("la del programa", 0, "", "");
    fila("la versión 1", 1, "", "");
    fila("tabla que falta", 0, "DROP TABLE medidas", "le falta la tabla medidas");
    fila("tabla de más", 0, "CREATE TABLE clientes(id INTEGER)",
         "contiene la tabla clientes, que no es del programa");
    fila("disparador", 0,
         "CREATE TRIGGER t AFTER INSERT ON recetas BEGIN DELETE FROM alimentos; END",
         "contiene el disparador t, que no es del programa");
    fila("vista", 0, "CREATE VIEW v AS SELECT * FROM marcas",
         "contiene la vista v, que no es del programa");
    fila("índice de más", 0, "CREATE INDEX x ON alimentos(cal)",
         "contiene el índice x, que no es del programa");
    fila("índice que falta", 0, "DROP INDEX alimentos_anom", "le falta el índice alimentos_anom");
    fila("índice distinto", 0,
         "DROP INDEX alimentos_anom; CREATE UNIQUE INDEX alimentos_anom ON alimentos(anom)",
         "el índice alimentos_anom es «UNIQUE INDEX alimentos_anom ON alimentos(anom)» y debe ser "
         "«INDEX alimentos_anom ON alimentos(anom, id_mar)»");
    fila("columna de otro tipo", 0,
         "DROP TABLE marcas; CREATE TABLE marcas(id_mar INTEGER PRIMARY KEY, mnom INTEGER)",
         "la columna marcas.mnom es «mnom INTEGER» y debe ser «mnom TEXT NOT NULL DEFAULT ''»");
    fila("columna sin su valor por omisión", 0,
         "DROP TABLE marcas; CREATE TABLE marcas(id_mar INTEGER PRIMARY KEY, mnom TEXT NOT NULL)",
         "la columna marcas.mnom es «mnom TEXT NOT NULL» y debe ser");
    fila("clave distinta", 0,
         "DROP TABLE marcas; CREATE TABLE marcas(id_mar INTEGER, mnom TEXT NOT NULL DEFAULT '')",
         "la columna marcas.id_mar es «id_mar INTEGER» y debe ser «id_mar INTEGER PRIMARY KEY»");
    fila("columna que falta", 0, "ALTER TABLE dtemp DROP COLUMN kcal",
         "a la tabla dtemp le falta la columna kcal");
    fila("columna de más", 0, "ALTER TABLE marcas ADD COLUMN pais TEXT",
         "la tabla marcas tiene la columna pais, que no es del programa");
    fila("columnas en otro orden", 0,
         "DROP TABLE marcas; CREATE TABLE marcas(mnom TEXT NOT NULL DEFAULT '', "
         "id_mar INTEGER PRIMARY KEY)",
         "las columnas de la tabla marcas están en otro orden");
    fila("sin contador propio", 0,
         "DROP TABLE dietas; CREATE TABLE dietas(id_die INTEGER PRIMARY KEY, dnom TEXT NOT NULL "
         "DEFAULT '', fec TEXT, id_pac INTEGER NOT NULL DEFAULT 0); "
         "CREATE INDEX dietas_id_pac ON dietas(id_pac)",
         "la tabla dietas está definida como «» y debe ser «AUTOINCREMENT»");
    fila("restricción única", 0,
         "DROP TABLE marcas; CREATE TABLE marcas(id_mar INTEGER PRIMARY KEY, mnom TEXT NOT NULL "
         "DEFAULT '' UNIQUE)",
         "la tabla marcas está definida como «UNIQUE(mnom)» y debe ser «»");
    fila("referencia a otra tabla", 0,
         "DROP TABLE rec_pasos; CREATE TABLE rec_pasos(id_rec INTEGER NOT NULL REFERENCES "
         "recetas ON DELETE CASCADE, pasos TEXT NOT NULL DEFAULT ''); "
         "CREATE INDEX rec_pasos_id_rec ON rec_pasos(id_rec)",
         "la tabla rec_pasos está definida como «FOREIGN KEY(id_rec) REFERENCES recetas() ON "
         "UPDATE NO ACTION ON DELETE CASCADE»");
    // Clauses the columns' description does not show still change what the table accepts.
    fila("regla de la columna", 0,
         "DROP TABLE marcas; CREATE TABLE marcas(id_mar INTEGER PRIMARY KEY, mnom TEXT NOT NULL "
         "DEFAULT '' CHECK(length(mnom) < 12))",
         "la definición de la tabla marcas tiene «CHECK(length(mnom) < 12)», que no es del "
         "programa");
    fila("orden de otra clase", 0,
         "DROP TABLE marcas; CREATE TABLE marcas(id_mar INTEGER PRIMARY KEY, mnom TEXT NOT NULL "
         "DEFAULT '' COLLATE NOCASE)",
         "la definición de la tabla marcas tiene «COLLATE NOCASE», que no es del programa");
    fila("regla de la tabla", 0,
         "DROP TABLE marcas; CREATE TABLE marcas(id_mar INTEGER PRIMARY KEY, mnom TEXT NOT NULL "
         "DEFAULT '', CHECK(id_mar < 100))",
         "la definición de la tabla marcas tiene «CHECK(id_mar < 100)», que no es del programa");
    fila("otras palabras, la misma tabla", 0,
         "DROP TABLE marcas; create table \"MARCAS\"(  [id_mar] integer primary key, -- clave\n"
         " mnom text not null default '')",
         "");
    // A file is compared with the schema of its own version.
    fila("versión 1 con tablas de la 2", 2, "PRAGMA user_version = 1",
         "contiene la tabla medidas, que no es del programa");
    fila("versión 2 sin sus tablas", 1, "PRAGMA user_version = 2",
         "le faltan las tablas: medidas, sinonimos");
    fila("versión 3 con el índice de la 4", 4, "PRAGMA user_version = 3",
         "el índice alimentos_anom es «INDEX alimentos_anom ON alimentos(anom, id_mar)» y debe "
         "ser «INDEX alimentos_anom ON alimentos(anom)»");
    fila("versión 4 con las columnas de la 5", 5, "PRAGMA user_version = 4",
         "la tabla rec_detalle tiene la columna uni, que no es del programa");
}

void TestBaseDatos::esquemaComparadoConElDelPrograma()
{
    QFETCH(int, version);
    QFETCH(QString, cambio);
    QFETCH(QString, motivo);
    QTemporaryDir d;
    const QString ruta = rutaTemporal(d);
    // The file is made correct first and then altered through a bare connection, so the one thing
    // wrong with it is what cambio did.
    db::crearBaseDeDatos(ruta, db::Contenido::SoloTablas, version);
    Archivo a(ruta);
    if (!cambio.isEmpty())
        a.ejecutar(cambio);
    const QString hallado = db::motivoRechazoEsquema(a.h());
    if (motivo.isEmpty()) {
        QCOMPARE(hallado, QString());
    } else {
        // All the expected reasons share this opening, so the rows give only what follows it. The
        // message for a newer version begins in another way and has its own test.
        QVERIFY2(hallado.startsWith(QStringLiteral("No es una Base de Datos de ORBEL: ") + motivo),
                 qPrintable(hallado));
    }
}

// The definitions compiled into the program are those its scripts write, at every version, made
// new or upgraded; a file written in other words with the same schema is still the program's.
void TestBaseDatos::definicionesDelProgramaEnCadaVersion()
{
    QTemporaryDir d;
    for (int version = 1; version <= db::versionDelPrograma(); ++version) {
        // One file per version, each with its own name, so a definition that is wrong only in an
        // intermediate version is caught too.
        const QString ruta = rutaTemporal(d, qPrintable(QStringLiteral("v%1.sqlite").arg(version)));
        db::crearBaseDeDatos(ruta, db::Contenido::SoloTablas, version);
        Archivo a(ruta);
        QVERIFY2(db::tieneLasDefinicionesDelPrograma(a.h()), qPrintable(ruta));
    }
    const QString actualizada = rutaTemporal(d, "actualizada.sqlite");
    crearVersion1Poblada(actualizada);
    Archivo a(actualizada);
    // Checked both before and after the upgrade: the file must be recognised by the definitions of
    // the version it has at that moment.
    QVERIFY(db::tieneLasDefinicionesDelPrograma(a.h()));
    db::actualizar(a.h());
    QVERIFY(db::tieneLasDefinicionesDelPrograma(a.h()));

    // Only the spacing differs from the program's script. The comparison by text must say no,
    // while the comparison by schema must still find no reason to refuse, so the first cannot be
    // used alone to reject a file.
    a.ejecutar(QStringLiteral("DROP TABLE marcas; CREATE TABLE marcas ( id_mar  INTEGER PRIMARY "
                              "KEY,  mnom TEXT NOT NULL DEFAULT '' )"));
    QVERIFY(!db::tieneLasDefinicionesDelPrograma(a.h()));
    QCOMPARE(db::motivoRechazoEsquema(a.h()), QString());
}

// Opening on another thread gives what opening at once gives; a connection pointed elsewhere
// meanwhile opens the file it now names; one dropped before it is taken leaves the file free.
void TestBaseDatos::aperturaEnSegundoPlano()
{
    QTemporaryDir d;
    const QString antigua = rutaTemporal(d, "antigua.sqlite");
    const QString nueva = rutaTemporal(d, "nueva.sqlite");
    crearVersion1Poblada(antigua);
    db::crearBaseDeDatos(nueva, db::Contenido::SoloTablas);
    {
        db::Conexion c;
        c.setDatabase(antigua);
        c.conectarEnSegundoPlano();
        QVERIFY2(c.conectar(), qPrintable(c.lastError()));
        QCOMPARE(db::versionDe(c.handle()), db::versionDelPrograma());
        QCOMPARE(db::directo::valor(c.handle(), "SELECT count(*) FROM alimentos").toInt(), 2);
    }
    {
        db::Conexion c;
        c.setDatabase(rutaTemporal(d, "falta.sqlite"));
        c.conectarEnSegundoPlano();
        QVERIFY(!c.conectar());
        QCOMPARE(c.fallo(), db::Fallo::Falta);
        QVERIFY(c.lastError().startsWith(QStringLiteral("No se encuentra el archivo")));
        c.setDatabase(nueva);
        c.conectarEnSegundoPlano();
        c.setDatabase(antigua);
        QVERIFY(c.conectar());
        QCOMPARE(db::directo::valor(c.handle(), "SELECT count(*) FROM alimentos").toInt(), 2);
    }
    {
        db::Conexion c;
        c.setDatabase(nueva);
        c.conectarEnSegundoPlano();
    }
    Archivo a(nueva);
    QCOMPARE(sqlite3_exec(a.h(), "BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
}

void TestBaseDatos::archivoDejadoPorElPrograma_data()
{
    QTest::addColumn<QString>("despues");
    QTest::addColumn<bool>("conocido");
    QTest::addColumn<int>("fallo");
    const auto fila = [](const char* despues, bool conocido, db::Fallo fallo) {
        QTest::newRow(despues) << QString::fromUtf8(despues) << conocido << int(fallo);
    };
    fila("nada", true, db::Fallo::Ninguno);
    fila("página dañada", false, db::Fallo::Danada);
    fila("escrito por otro programa", false, db::Fallo::Ninguno);
    fila("reemplazado por una copia", false, db::Fallo::Ninguno);
    fila("escrito por el programa justo antes de cerrar", false, db::Fallo::Ninguno);
    fila("escrito por otro programa mientras estaba abierto", false, db::Fallo::Ninguno);
    fila("reemplazado por una copia dañada mientras estaba abierto", false, db::Fallo::Danada);
}

// A file the program checked and closed cleanly is not checked page by page at its next
// opening; whatever is done to it in between, or by another program while it is open, has it
// checked again, and a damaged page refused.
void TestBaseDatos::archivoDejadoPorElPrograma()
{
    QFETCH(QString, despues);
    QFETCH(bool, conocido);
    QFETCH(int, fallo);
    QTemporaryDir d;
    const QString ruta = rutaTemporal(d);
    db::crearBaseDeDatos(ruta, db::Contenido::ConCatalogo);
    QVERIFY(!db::comoLoDejoElPrograma(ruta));
    // Past the file system's clock ticks since the file was made, or it is not remembered.
    QTest::qSleep(300);
    {
        db::Conexion c;
        c.setDatabase(ruta);
        QVERIFY2(c.conectar(), qPrintable(c.lastError()));
    }
    QVERIFY(db::comoLoDejoElPrograma(ruta));

    if (despues == QStringLiteral("página dañada")) {
        archivos::danarPagina(ruta, int(QFileInfo(ruta).size() / 4096));
    } else if (despues == QLatin1String("escrito por otro programa")) {
        Archivo(ruta).ejecutar(QStringLiteral("INSERT INTO marcas(mnom) VALUES('OTRA')"));
    } else if (despues == QLatin1String("reemplazado por una copia")) {
        const QString copia = rutaTemporal(d, "copia.sqlite");
        QVERIFY(QFile::copy(ruta, copia));
        QVERIFY(QFile::remove(ruta));
        QVERIFY(QFile::rename(copia, ruta));
    } else if (despues.startsWith(QLatin1String("escrito por el programa"))) {
        db::Conexion c;
        c.setDatabase(ruta);
        QVERIFY(c.conectar());
        c.exec(QStringLiteral("INSERT INTO marcas(mnom) VALUES('OTRA')"));
    } else if (despues.startsWith(QStringLiteral("reemplazado por una copia dañada"))) {
        db::Conexion c;
        c.setDatabase(ruta);
        QVERIFY(c.conectar());
        const QString copia = rutaTemporal(d, "copia.sqlite");
        QVERIFY(QFile::copy(ruta, copia));
        archivos::danarPagina(copia, int(QFileInfo(copia).size() / 4096));
        QCOMPARE(
            ::rename(QFile::encodeName(copia).constData(), QFile::encodeName(ruta).constData()), 0);
        // Long enough for the copy to be remembered, were it the file this connection opened.
        QTest::qSleep(300);
    } else if (despues.endsWith(QLatin1String("mientras estaba abierto"))) {
        db::Conexion c;
        c.setDatabase(ruta);
        QVERIFY(c.conectar());
        Archivo(ruta).ejecutar(QStringLiteral("INSERT INTO marcas(mnom) VALUES('OTRA')"));
        // Long enough for the write to be remembered, were it this connection's own.
        QTest::qSleep(300);
    }
    QCOMPARE(db::comoLoDejoElPrograma(ruta), conocido);
    db::Conexion c;
    c.setDatabase(ruta);
    QCOMPARE(c.conectar(), fallo == int(db::Fallo::Ninguno));
    QCOMPARE(int(c.fallo()), fallo);
}

void TestBaseDatos::aperturaRechazadaNoDejaNadaAbierto_data()
{
    QTest::addColumn<QByteArray>("contenido");
    QTest::newRow("texto") << QByteArray("esto no es una base de datos, solo texto de relleno\n");
    QTest::newRow("base de otro programa") << QByteArray();
}

// A file the connection refuses leaves no handle and no descriptor of it behind, however often
// the program tries it.
void TestBaseDatos::aperturaRechazadaNoDejaNadaAbierto()
{
    QFETCH(QByteArray, contenido);
    QTemporaryDir d;
    const QString ruta = rutaTemporal(d);
    if (contenido.isEmpty()) {
        sqlite3* h = nullptr;
        QCOMPARE(sqlite3_open(ruta.toUtf8().constData(), &h), SQLITE_OK);
        QCOMPARE(sqlite3_exec(h, "CREATE TABLE clientes(id INTEGER PRIMARY KEY)", nullptr, nullptr,
                              nullptr),
                 SQLITE_OK);
        sqlite3_close(h);
    } else {
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    const auto abiertos = [] {
        return QDir(QStringLiteral("/proc/self/fd"))
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
            .size();
    };
    const qsizetype antes = abiertos();
    for (int i = 0; i < 5; ++i) {
        db::Conexion c;
        c.setDatabase(ruta);
        QVERIFY(!c.conectar());
        QCOMPARE(c.fallo(), db::Fallo::Ajena);
    }
    QCOMPARE(abiertos(), antes);
}

void TestBaseDatos::restauracionSoloDeBasesPropias_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("copia de la versión 1") << 1 << QString() << QString();
    QTest::newRow("con un disparador")
        << 0 << "CREATE TRIGGER limpiar AFTER INSERT ON recetas BEGIN DELETE FROM alimentos; END"
        << "No es una Base de Datos de ORBEL: contiene el disparador limpiar";
    // Rules written into the schema by hand, which the check of the pages does not see.
    QTest::newRow("con una regla oculta que rechaza toda receta")
        << 0
        << "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, "
           "'''sin_foto_rec.jpg''', '''sin_foto_rec.jpg'' CHECK (0)') WHERE name = 'recetas'"
        << "No es una Base de Datos de ORBEL: la definición de la tabla recetas tiene «CHECK (0)»";
    QTest::newRow("con una regla oculta sobre los nombres")
        << 0
        << "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, "
           "'dnom   TEXT NOT NULL DEFAULT ''''', 'dnom   TEXT NOT NULL DEFAULT '''' "
           "CHECK(length(dnom)<12)') WHERE name = 'dietas'"
        << "No es una Base de Datos de ORBEL: la definición de la tabla dietas tiene "
           "«CHECK(length(dnom)<12)»";
    QTest::newRow("de una versión más nueva")
        << 0 << "PRAGMA user_version = 99"
        << "La base de datos es de una versión más nueva (99)";
}

void TestBaseDatos::restauracionSoloDeBasesPropias()
{
    QFETCH(int, version);
    QFETCH(QString, cambio);
    QFETCH(QString, motivo);
    // Entorno supplies the running program, with f_main and its own database; the copy to restore
    // lives in a separate directory.
    Entorno e;
    QTemporaryDir d;
    const QString copia = rutaTemporal(d, "BK_copia.sql");
    crearVersion1Poblada(rutaTemporal(d, "v1.sqlite"));
    if (version == 1) {
        QVERIFY(QFile::copy(rutaTemporal(d, "v1.sqlite"), copia));
    } else {
        db::crearBaseDeDatos(copia, db::Contenido::SoloTablas);
        Archivo(copia).ejecutar(cambio);
    }
    // Taken before anything is tried, so that a refused copy can be shown to leave the program's
    // own file byte for byte the same.
    const QByteArray antes = archivos::contenido(app::archivoBaseDatos());

    copia::Preparada preparada;
    // preparar examines the copy and fills preparada, and restaurar runs only if that went well.
    // Both leave their outcome in r, so one check covers a refusal at either stage.
    copia::Resultado r = copia::preparar(copia, f_main->conex->handle(), preparada);
    if (r.ok())
        r = copia::restaurar(preparada, f_main->conex->handle());

    if (!motivo.isEmpty()) {
        QVERIFY2(r.error.startsWith(motivo), qPrintable(r.error));
        QCOMPARE(archivos::contenido(app::archivoBaseDatos()), antes);
        return;
    }
    QVERIFY2(r.ok(), qPrintable(r.error));
    // The restored copy of an older version is upgraded when the program opens it again.
    QVERIFY2(f_main->conex->reconnect(), qPrintable(f_main->conex->lastError()));
    QCOMPARE(db::versionDe(f_main->conex->handle()), db::versionDelPrograma());
    // Food 1 with this spelling comes from the version-1 fixture, so the data are those of the
    // copy. The count of medidas after it would fail if the restored file had not been upgraded,
    // as version 1 lacks that table.
    QCOMPARE(e.valor(QStringLiteral("SELECT anom FROM alimentos WHERE id_al = 1")).toString(),
             QStringLiteral("PIñA"));
    QCOMPARE(e.contar(QStringLiteral("medidas")), 0);
}

void TestBaseDatos::coincide_data()
{
    QTest::addColumn<QVariant>("nombre");
    QTest::addColumn<QVariant>("texto");
    QTest::addColumn<QVariant>("esperado");
    const auto fila = [](const char* caso, const QVariant& nombre, const QVariant& texto,
                         const QVariant& esperado) {
        QTest::newRow(caso) << nombre << texto << esperado;
    };
    const auto t = [](const char* s) { return QVariant(QString::fromUtf8(s)); };
    const QVariant si(1);
    const QVariant no(0);
    fila("acento escrito, nombre sin acento", t("LIMON"), t("limón"), si);
    fila("nombre con acento, escrito sin él", t("LIMÓN VERDE"), t("limon"), si);
    fila("acentos graves, circunflejos y diéresis", t("PINGÜINO À LA CRÈME"),
         t("pinguino a la creme"), si);
    fila("mayúsculas y minúsculas", t("Yogur Natural"), t("YOGUR natural"), si);
    fila("ñ escrita, Ñ guardada", t("PIÑA"), t("piña"), si);
    fila("Ñ escrita, ñ guardada por versiones anteriores", t("PIñA COLADA"), t("PIÑA"), si);
    fila("ñ buscada como n", t("PIÑA"), t("pina"), si);
    fila("ñ buscada como n, en medio", t("CASTAÑAS ASADAS"), t("castanas"), si);
    fila("n escrita no es otra letra", t("PIÑA"), t("pima"), no);
    fila("palabras en cualquier orden", t("PECHUGA DE POLLO"), t("pollo pechuga"), si);
    fila("todas las palabras hacen falta", t("PECHUGA DE POLLO"), t("pollo pavo"), no);
    fila("blancos de más", t("CAFE CON LECHE"), t("  leche \t café  "), si);
    fila("parte de una palabra", t("MANZANA ROJA"), t("anza"), si);
    fila("% es un carácter", t("ARROZ"), t("%"), no);
    fila("% escrito y guardado", t("CACAO 70%"), t("70%"), si);
    fila("_ es un carácter", t("AXA"), t("a_a"), no);
    fila("_ escrito y guardado", t("A_A"), t("a_a"), si);
    fila("texto vacío", t("ARROZ"), t(""), si);
    fila("solo blancos", t("ARROZ"), t("   "), si);
    fila("nombre vacío", t(""), t("arroz"), no);
    fila("otras letras pasan tal cual", t("TÉ VERDE 緑茶"), t("緑茶 te"), si);
    fila("nombre más largo que los usuales",
         QVariant(QString(300, QLatin1Char('A')) + QStringLiteral(" LIMÓN")), t("limon aaa"), si);
    fila("nombre nulo", QVariant(), t("arroz"), QVariant());
    fila("texto nulo", t("ARROZ"), QVariant(), QVariant());
}

void TestBaseDatos::coincide()
{
    QFETCH(QVariant, nombre);
    QFETCH(QVariant, texto);
    QFETCH(QVariant, esperado);
    sqlite3* h = nullptr;
    QCOMPARE(sqlite3_open(":memory:", &h), SQLITE_OK);
    // The function belongs to the connection it is registered on, so this bare in-memory one must
    // register it before preparing a statement that uses it.
    db::registrarCoincide(h);
    sqlite3_stmt* st = nullptr;
    QCOMPARE(sqlite3_prepare_v2(h, "SELECT coincide(?1, ?2)", -1, &st, nullptr), SQLITE_OK);
    // SQLITE_STATIC tells SQLite not to copy the bytes, so both arrays must live until the
    // statement has been stepped. Passing a temporary straight to the bind call would leave it
    // pointing at freed memory.
    const QByteArray n = nombre.toString().toUtf8();
    const QByteArray t = texto.toString().toUtf8();
    // A parameter that is not bound is NULL in SQLite, and that is how the null cases are passed;
    // toString() alone would have turned them into empty texts.
    if (!nombre.isNull())
        sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_STATIC);
    if (!texto.isNull())
        sqlite3_bind_text(st, 2, t.constData(), int(t.size()), SQLITE_STATIC);
    QCOMPARE(sqlite3_step(st), SQLITE_ROW);
    // The type has to be looked at as well, because sqlite3_column_int gives 0 for NULL, the same
    // as a plain "no match". Both are read before finalize, after which the row is gone.
    const bool nulo = sqlite3_column_type(st, 0) == SQLITE_NULL;
    const int hallado = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(h);
    QCOMPARE(nulo, esperado.isNull());
    if (!esperado.isNull())
        QCOMPARE(hallado, esperado.toInt());
}

void TestBaseDatos::rango_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QVariant>("esperado");
    const auto fila = [](const char* caso, const char* nombre, const char* texto,
                         const QVariant& esperado) {
        QTest::newRow(caso) << QString::fromUtf8(nombre) << QString::fromUtf8(texto) << esperado;
    };
    fila("la palabra es el nombre", "TE", "te", 0);
    fila("el nombre empieza por la palabra entera", "TE VERDE", "té", 0);
    fila("palabra entera más adelante", "HELADO DE TE", "te", 1);
    fila("todas enteras, en otro orden", "PECHUGA DE POLLO", "pollo pechuga", 1);
    fila("principio de una palabra", "TERNERA", "te", 2);
    fila("principio de una palabra más adelante", "CARNE DE TERNERA", "tern", 2);
    fila("dentro de una palabra", "FILETE", "te", 3);
    fila("una entera y otra dentro", "TOMATE COCIDO", "mate cocido", 3);
    fila("cada palabra en su mejor lugar", "MATE COCIDO", "mate cocido", 0);
    fila("el mejor de los lugares de una palabra", "TERNERA CON TE", "te", 1);
    fila("ñ como n", "PIÑA", "pina", 0);
    fila("signos entre palabras", "CACAO 70%, NEGRO", "70%", 1);
    fila("falta una palabra", "ARROZ", "pollo", QVariant());
    fila("sin texto", "ARROZ", "", 0);
}

// The order a search lists what it finds in: the better a name holds the typed words, the lower.
void TestBaseDatos::rango()
{
    QFETCH(QString, nombre);
    QFETCH(QString, texto);
    QFETCH(QVariant, esperado);
    sqlite3* h = nullptr;
    QCOMPARE(sqlite3_open(":memory:", &h), SQLITE_OK);
    db::registrarCoincide(h);
    const QVariant r = db::directo::valor(h, "SELECT rango(?1, ?2)", {nombre, texto});
    sqlite3_close(h);
    QCOMPARE(r.isNull(), esperado.isNull());
    if (!esperado.isNull())
        QCOMPARE(r.toInt(), esperado.toInt());
}

void TestBaseDatos::paisesDeOtrosNombres_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("desde la versión 4") << 4;
    QTest::newRow("desde la anterior") << kVersionPaises - 1;
}

// Other names gain the countries that use them: those the catalogue delivered, where the food is
// still the delivered one under its delivered name; a user's own food keeps its other names as
// they were. No other row changes.
void TestBaseDatos::paisesDeOtrosNombres()
{
    QFETCH(int, version);
    QTemporaryDir d;
    const QString ruta = rutaTemporal(d);
    db::crearBaseDeDatos(ruta, db::Contenido::SoloTablas, version);
    QStringList antes;
    {
        Archivo a(ruta);
        a.ejecutar(QStringLiteral(
            "INSERT INTO marcas(id_mar, mnom) VALUES (1, 'GENERICO'), (2, 'MIA');"
            "INSERT INTO alimentos(id_al, id_mar, anom, grs, cal) VALUES (1, 1, 'AGUACATE', 100,"
            " 160), (2, 2, 'AGUACATE', 100, 160), (3, 1, 'AGUACATE MADURO', 100, 160);"
            "INSERT INTO sinonimos(id_al, snom) VALUES (1, 'PALTA'), (2, 'PALTA'), (3, 'PALTA')"));
        antes = a.volcado(columnasSinMarcasDeSinDato());
    }
    db::Conexion c;
    c.setDatabase(ruta);
    QVERIFY2(c.conectar(), qPrintable(c.lastError()));
    QCOMPARE(db::versionDe(c.handle()), db::versionDelPrograma());
    QCOMPARE(c.pais(), QStringLiteral("AR"));
    const auto nombre = [&c](int id) {
        return db::directo::valor(c.handle(), "SELECT COALESCE(nombre_pais(?1), 'AGUACATE')",
                                  {QString::number(id)})
            .toString();
    };
    QCOMPARE(nombre(1), QStringLiteral("PALTA"));
    QCOMPARE(nombre(2), QStringLiteral("AGUACATE"));
    QCOMPARE(nombre(3), QStringLiteral("AGUACATE"));
    c.desconectar();
    const QStringList despues = Archivo(ruta).volcado(columnasSinMarcasDeSinDato());
    QCOMPARE(despues.filter(QRegularExpression(QStringLiteral("^sinonimos: "))),
             (QStringList{"sinonimos: qlonglong:1|QString:PALTA|QString:AR,BO,CL,PE,UY",
                          "sinonimos: qlonglong:2|QString:PALTA|QString:",
                          "sinonimos: qlonglong:3|QString:PALTA|QString:"}));
    QCOMPARE(despues.filter(QRegularExpression(QStringLiteral("^alimentos: "))),
             antes.filter(QRegularExpression(QStringLiteral("^alimentos: "))));

    // The choice of country outlasts the connection.
    QVERIFY(c.conectar());
    c.elegirPais(QStringLiteral("ES"));
    QCOMPARE(nombre(1), QStringLiteral("AGUACATE"));
    c.desconectar();
    QVERIFY(c.conectar());
    QCOMPARE(c.pais(), QStringLiteral("ES"));
    QCOMPARE(nombre(1), QStringLiteral("AGUACATE"));
    c.elegirPais(QStringLiteral("UY"));
    QCOMPARE(nombre(1), QStringLiteral("PALTA"));
}

void TestBaseDatos::coincideFiltraUnaTabla()
{
    // Over many rows the typed text is folded once and kept for the whole statement; each row
    // must still be judged on its own name.
    Entorno e;
    // The names mix ñ and Ñ and repeat POLLO and PECHUGA in different combinations, so a result
    // carried over from the previous row would give a wrong list.
    for (const char* n : {"PECHUGA DE POLLO", "POLLO ASADO", "PIñA", "PIÑA COLADA", "LIMON",
                          "CALDO DE POLLO Y PIÑA", "PECHUGA DE PAVO"})
        e.alimento(QString::fromUtf8(n), 100, 10);
    db::Query q(*f_main->conex);
    // Each call runs the same SQL on the same query with another text, so a folded text kept from
    // the call before would also show up. The order by id_al makes the expected lists follow the
    // order of insertion.
    const auto filtrar = [&](const QString& texto) {
        q.setSQL(QStringLiteral("SELECT anom FROM alimentos WHERE coincide(anom, :PAL) "
                                "ORDER BY id_al"));
        q.paramString(QStringLiteral("PAL"), texto);
        q.open();
        QStringList nombres;
        for (int r = 0; r < q.recordCount(); ++r)
            nombres << q.value(r, 0).toString();
        return nombres;
    };
    QCOMPARE(filtrar(QStringLiteral("pollo pechuga")), QStringList{"PECHUGA DE POLLO"});
    QCOMPARE(filtrar(QStringLiteral("piña")),
             (QStringList{"PIñA", "PIÑA COLADA", "CALDO DE POLLO Y PIÑA"}));
    QCOMPARE(filtrar(QStringLiteral("POLLO")),
             (QStringList{"PECHUGA DE POLLO", "POLLO ASADO", "CALDO DE POLLO Y PIÑA"}));
    QCOMPARE(filtrar(QStringLiteral("limón")), QStringList{"LIMON"});
}

void TestBaseDatos::erroresEnEspanol_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("original");
    const auto fila = [](const char* caso, int codigo, const char* texto, const char* original) {
        QTest::newRow(caso) << QString::fromLatin1(caso) << codigo << QString::fromUtf8(texto)
                            << QString::fromLatin1(original);
    };
    fila("bloqueada", SQLITE_BUSY, "La base de datos está en uso por otro programa",
         "database is locked");
    fila("solo lectura", SQLITE_READONLY, "La base de datos es de solo lectura",
         "attempt to write a readonly database");
    fila("disco lleno", SQLITE_FULL, "El disco está lleno", "database or disk is full");
    fila("restriccion", SQLITE_CONSTRAINT, "El dato no se pudo guardar",
         "NOT NULL constraint failed: marcas.mnom");
    fila("danada", SQLITE_CORRUPT, "La base de datos está dañada",
         "database disk image is malformed");
    fila("error de disco", SQLITE_IOERR,
         "No se pudo leer o escribir el archivo de la base de datos", "disk I/O error");
    fila("no es base de datos", SQLITE_NOTADB, "El archivo no es una base de datos",
         "file is not a database");
    // What has no sentence of its own (a table gone from under the program) is still said in
    // Spanish, with SQLite's words kept for the details.
    fila("tabla que falta", SQLITE_ERROR, "La base de datos no pudo hacer lo pedido",
         "no such table: rtemp");
}

void TestBaseDatos::erroresEnEspanol()
{
    QFETCH(QString, caso);
    QFETCH(int, codigo);
    QFETCH(QString, texto);
    QFETCH(QString, original);
    Entorno e(db::Contenido::ConCatalogo);
    db::Conexion& c = *f_main->conex;
    Archivo otro(app::archivoBaseDatos());
    QString sql = QStringLiteral("INSERT INTO marcas(mnom) VALUES('NUEVA')");
    if (caso == QLatin1String("bloqueada")) {
        c.setEsperaMs(50);
        otro.ejecutar(QStringLiteral("BEGIN EXCLUSIVE"));
    } else if (caso == QLatin1String("solo lectura")) {
        c.exec(QStringLiteral("PRAGMA query_only = ON"));
    } else if (caso == QLatin1String("disco lleno")) {
        c.exec(QStringLiteral("PRAGMA max_page_count = ") +
               e.valor(QStringLiteral("PRAGMA page_count")).toString());
        sql = QStringLiteral("INSERT INTO rec_pasos(id_rec, pasos) VALUES(1, zeroblob(100000))");
    } else if (caso == QLatin1String("restriccion")) {
        sql = QStringLiteral("INSERT INTO marcas(mnom) VALUES(NULL)");
    } else if (caso == QLatin1String("danada")) {
        // The foods table's root page: a scan of the table cannot miss it, whatever the
        // catalogue's size puts on the file's last pages.
        const int raiz =
            e.valor(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'alimentos'"))
                .toInt();
        c.desconectar();
        const QString base = app::archivoBaseDatos();
        archivos::danarPagina(base, raiz);
        // The program would refuse to open it; a connection opened before the damage meets it
        // when it reads the page.
        sqlite3* h = nullptr;
        QCOMPARE(sqlite3_open_v2(base.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT sum(length(porc)) FROM alimentos", -1, &st, nullptr);
        const int rc = sqlite3_step(st);
        QCOMPARE(rc & 0xff, SQLITE_CORRUPT);
        const db::Error err = db::Error::deSqlite(h, rc);
        sqlite3_finalize(st);
        sqlite3_close(h);
        ui::protegido(nullptr, [&] { throw err; });
        sql.clear();
    } else if (caso == QLatin1String("error de disco")) {
        db::pruebas::fallarEscritura(1, SQLITE_IOERR);
    } else if (caso == QLatin1String("no es base de datos")) {
        db::pruebas::fallarSentencia(1, SQLITE_NOTADB);
    } else if (caso == QLatin1String("tabla que falta")) {
        otro.ejecutar(QStringLiteral("DROP TABLE rtemp"));
        sql = QStringLiteral("DELETE FROM rtemp");
    }
    if (!sql.isEmpty()) {
        try {
            db::Transaccion t(c);
            db::Query q(c);
            q.setSQL(sql);
            q.execSQL();
            t.commit();
            QFAIL("the statement must fail");
        } catch (const db::Error& err) {
            QCOMPARE(err.codigo() & 0xff, codigo);
            ui::protegido(nullptr, [&] { throw err; });
        }
    }
    QCOMPARE(e.dialogos.errores.size(), 1);
    QVERIFY2(e.dialogos.errores.first().startsWith(texto), qPrintable(e.dialogos.errores.first()));
    QVERIFY2(e.dialogos.detalles.first().contains(original),
             qPrintable(e.dialogos.detalles.first()));
}

void TestBaseDatos::sentenciasReutilizadas()
{
    Entorno e;
    db::Query q(*f_main->conex);
    // The same text again: a parameter left unset this time is NULL, not last time's value.
    q.setSQL(QStringLiteral("SELECT :A AS a, :B AS b"));
    q.paramInteger(QStringLiteral("A"), 1);
    q.paramString(QStringLiteral("B"), QStringLiteral("uno"));
    q.open();
    QCOMPARE(q.value(0, 1).toString(), QStringLiteral("uno"));
    q.setSQL(QStringLiteral("SELECT :A AS a, :B AS b"));
    q.paramInteger(QStringLiteral("A"), 2);
    q.open();
    QCOMPARE(q.value(0, 0).toInt(), 2);
    QVERIFY(q.value(0, 1).isNull());

    // Two queries of one text, both open, each with its own rows.
    db::Query otra(*f_main->conex);
    otra.setSQL(QStringLiteral("SELECT :A AS a, :B AS b"));
    otra.paramInteger(QStringLiteral("A"), 3);
    otra.open();
    QCOMPARE(q.value(0, 0).toInt(), 2);
    QCOMPARE(otra.value(0, 0).toInt(), 3);

    // Many texts: the oldest statements are dropped and prepared again when needed.
    for (int i = 0; i < 300; ++i) {
        otra.setSQL(QStringLiteral("SELECT %1 + :A").arg(i));
        otra.paramInteger(QStringLiteral("A"), 1);
        otra.open();
        QCOMPARE(otra.value(0, 0).toInt(), i + 1);
    }
    q.setSQL(QStringLiteral("SELECT :A AS a, :B AS b"));
    q.paramInteger(QStringLiteral("A"), 4);
    q.open();
    QCOMPARE(q.value(0, 0).toInt(), 4);

    // A change of the table is seen by the kept statement.
    e.marca(QStringLiteral("UNA"));
    q.setSQL(QStringLiteral("SELECT * FROM marcas WHERE id_mar>0"));
    q.open();
    QCOMPARE(q.fieldCount(), 2);
    e.ejecutar(QStringLiteral("ALTER TABLE marcas ADD COLUMN pais TEXT DEFAULT 'AR'"));
    q.refresh();
    QCOMPARE(q.fieldCount(), 3);
    QCOMPARE(q.fieldByName(QStringLiteral("pais")).asString(), QStringLiteral("AR"));

    e.ejecutar(QStringLiteral("ALTER TABLE marcas DROP COLUMN pais"));

    // After a reconnection no statement of the closed connection is used again: with the file
    // replaced by another, the same query reads the new one.
    f_main->conex->desconectar();
    QVERIFY(QFile::remove(app::archivoBaseDatos()));
    db::crearBaseDeDatos(app::archivoBaseDatos(), db::Contenido::SoloTablas);
    Archivo(app::archivoBaseDatos())
        .ejecutar(QStringLiteral("INSERT INTO marcas(mnom) VALUES('OTRA')"));
    QVERIFY(f_main->conex->conectar());
    q.refresh();
    QCOMPARE(q.fieldByName(QStringLiteral("mnom")).asString(), QStringLiteral("OTRA"));
}

void TestBaseDatos::cerrarDevuelveLaMemoria()
{
#ifdef __SANITIZE_ADDRESS__
    // AddressSanitizer puts its own allocator in place of the C library's, whose counts this
    // test reads: they stay at zero.
    QSKIP("mallinfo2 does not see the memory AddressSanitizer allocates");
#endif
    Entorno e;
    db::Query q(*f_main->conex);
    const size_t antes = memoriaEnUso();
    q.setSQL(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE "
                            "i<200000) SELECT i, i*0.5, 'un nombre de alimento ' || i FROM n"));
    q.open();
    QCOMPARE(q.recordCount(), 200000);
    const size_t abierta = memoriaEnUso();
    QVERIFY2(abierta > antes + 10'000'000, qPrintable(QString::number(abierta - antes)));
    // Read again, the rows go into the memory the last ones held, and come back whole.
    q.refresh();
    QCOMPARE(q.recordCount(), 200000);
    QCOMPARE(q.value(199999, 2).toString(), QStringLiteral("un nombre de alimento 200000"));
    QCOMPARE(q.value(0, 1).toDouble(), 0.5);
    QVERIFY2(memoriaEnUso() < abierta + 1'000'000,
             qPrintable(QString::number(qint64(memoriaEnUso() - abierta))));
    // A far shorter result keeps only the room it needs.
    q.setSQL(QStringLiteral("SELECT 'uno', 2"));
    q.open();
    QCOMPARE(q.value(0, 0).toString(), QStringLiteral("uno"));
    QVERIFY2(memoriaEnUso() < antes + 1'000'000,
             qPrintable(QString::number(qint64(memoriaEnUso() - antes))));
    q.close();
    const size_t cerrada = memoriaEnUso();
    QVERIFY2(cerrada < antes + 1'000'000, qPrintable(QString::number(qint64(cerrada - antes))));
}

void TestBaseDatos::valoresMayoresQue16Mb()
{
    // Rows are stored compactly; a value too long for the compact form still comes back whole.
    Entorno e;
    db::Query q(*f_main->conex);
    // 16 MB is 2^24 = 16777216 bytes. The blob of 17000000 passes it amply and the text of
    // 16777300 by 84. The short values after them show that the cells that follow a long one are
    // still found where they should be.
    q.setSQL(QStringLiteral("SELECT zeroblob(17000000) AS b, printf('%.*c', 16777300, 'x') AS t, "
                            "'fin' AS f, 2.5 AS r"));
    q.open();
    QCOMPARE(q.value(0, 0).toByteArray().size(), 17000000);
    const QString texto = q.value(0, 1).toString();
    QCOMPARE(texto.size(), 16777300);
    QVERIFY(texto.startsWith(QStringLiteral("xxx")) && texto.endsWith(QStringLiteral("xxx")));
    QCOMPARE(q.value(0, 2).toString(), QStringLiteral("fin"));
    QCOMPARE(q.value(0, 3).toDouble(), 2.5);
}

void TestBaseDatos::filasPorClave()
{
    Entorno e;
    db::Conexion& con = *f_main->conex;
    // A temporary table belongs to the connection and leaves the program's file alone.
    con.exec(QStringLiteral("CREATE TEMP TABLE t(id INTEGER PRIMARY KEY, nom TEXT, v REAL, b BLOB, "
                            "n INTEGER)"));
    // The columns mix types and nulls: b has a value only when i is a multiple of 7, and n is NULL
    // when i is a multiple of 3. Row 21, for example, has v 5.25, b x'00ff' and n NULL.
    con.exec(QStringLiteral(
        "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM s WHERE i<3000) INSERT INTO t "
        "SELECT i, 'ñandú ' || i, i*0.25, CASE WHEN i%7=0 THEN x'00ff' END, CASE WHEN i%3 THEN i "
        "END FROM s"));
    const QString sql = QStringLiteral("SELECT id, nom, v, b, n FROM t");
    // Text order differs from the order of the ids: the first row is 'ñandú 999', not 3000. A row
    // number mistaken for a key would therefore show at once.
    const QString orden = QStringLiteral(" ORDER BY nom DESC");
    const QString fila = sql + QStringLiteral(" WHERE id=:K");
    // The list statement gives the key first, then any values to keep beside it; sqlFila fetches
    // one whole row by that key through :K. leerPorClave has to come after setSQL, because setSQL
    // returns the query to reading its own statement whole.
    const auto abrirPorClave = [&](db::Query& q, const QString& claves, const QString& sqlFila) {
        q.setSQL(QStringLiteral("SELECT %1 FROM t").arg(claves) + orden);
        q.leerPorClave(sqlFila);
        q.open();
    };

    // Stepping keys alone or with values kept beside them, every cell is what the whole
    // statement read whole gives, also well past the rows kept read at once.
    db::Query entera(con);
    entera.setSQL(sql + orden);
    entera.open();
    for (const QString& claves : {QStringLiteral("id"), QStringLiteral("id, n, nom")}) {
        db::Query porClave(con);
        abrirPorClave(porClave, claves, fila);
        QCOMPARE(porClave.recordCount(), 3000);
        // The columns a reader sees are the five of the row statement, not the one or three of the
        // list.
        QCOMPARE(porClave.fieldCount(), entera.fieldCount());
        for (int r = 0; r < entera.recordCount(); ++r)
            for (int c = 0; c < entera.fieldCount(); ++c)
                if (porClave.value(r, c) != entera.value(r, c))
                    QFAIL(qPrintable(
                        QStringLiteral("%1: fila %2, columna %3").arg(claves).arg(r).arg(c)));
        // locate moves the current row, and fieldByName then reads from it a column that the first
        // list does not keep.
        QVERIFY(porClave.locate(QStringLiteral("id"), 1500));
        QCOMPARE(porClave.fieldByName(QStringLiteral("nom")).asString(),
                 QStringLiteral("ñandú 1500"));
        // A column past the last gives nothing, not a value of the next row's.
        QVERIFY(porClave.value(0, entera.fieldCount()).isNull());
    }
    QVERIFY(entera.value(0, entera.fieldCount()).isNull());

    // A row deleted after the list was read keeps its row, with its key and kept values only.
    db::Query antes(con);
    // The list keeps nom next to the key, while v has to be fetched with the row statement, so
    // after the deletion the first can still be read and the second is NULL.
    abrirPorClave(antes, QStringLiteral("id, nom"), fila);
    QVERIFY(antes.locate(QStringLiteral("id"), 2000));
    con.exec(QStringLiteral("DELETE FROM t WHERE id=2000"));
    QCOMPARE(antes.fieldByName(QStringLiteral("id")).asInteger(), 2000);
    QCOMPARE(antes.fieldByName(QStringLiteral("nom")).asString(), QStringLiteral("ñandú 2000"));
    QVERIFY(antes.fieldByName(QStringLiteral("v")).isNull());

    // A kept value the row statement does not name is refused at opening. An empty list still
    // has the row statement's columns. A row statement that gives other columns since the list
    // opened is refused, rather than shown shifted.
    db::Query otra(con);
    // The row statement has no column called precio, so there is no place for the kept value. The
    // failed opening leaves no rows, and the same object is used again for the cases that follow.
    QVERIFY_THROWS_EXCEPTION(db::Error,
                             abrirPorClave(otra, QStringLiteral("id, v AS precio"), fila));
    QCOMPARE(otra.recordCount(), 0);
    otra.setSQL(QStringLiteral("SELECT id FROM t WHERE 0"));
    otra.leerPorClave(QStringLiteral("SELECT * FROM t WHERE id=:K"));
    otra.open();
    QCOMPARE(otra.fieldCount(), 5);
    // Opened when SELECT * gave five columns; the ALTER makes it six. Only the id is kept, so
    // column 1 must be fetched by the row statement, and that read is where the change is noticed.
    abrirPorClave(otra, QStringLiteral("id"), QStringLiteral("SELECT * FROM t WHERE id=:K"));
    con.exec(QStringLiteral("ALTER TABLE t ADD COLUMN otra TEXT"));
    QVERIFY_THROWS_EXCEPTION(db::Error, otra.value(0, 1));
    // A reader of every row gets the same rows read whole, with the same parameters; without a
    // whole statement, read by key again.
    for (const bool conEntera : {true, false}) {
        db::Query porClave(con);
        porClave.setSQL(QStringLiteral("SELECT id FROM t WHERE id>:MIN") + orden);
        porClave.leerPorClave(fila, conEntera ? sql + QStringLiteral(" WHERE id>:MIN") + orden
                                              : QString());
        // Ids above 2990 up to 3000 are ten rows. The parameter is set on porClave alone, so
        // abrirEntera has to pass it on to entera2.
        porClave.paramInteger(QStringLiteral("MIN"), 2990);
        porClave.open();
        db::Query entera2(con);
        porClave.abrirEntera(entera2);
        QCOMPARE(entera2.recordCount(), 10);
        QCOMPARE(entera2.fieldCount(), porClave.fieldCount());
        for (int r = 0; r < entera2.recordCount(); ++r)
            for (int c = 0; c < entera2.fieldCount(); ++c)
                QCOMPARE(entera2.value(r, c), porClave.value(r, c));
    }
    // setSQL goes back to reading every value of its own statement.
    otra.setSQL(sql + orden);
    otra.open();
    QCOMPARE(otra.value(0, 1), entera.value(0, 1));
}

void TestBaseDatos::camposReales_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("entero");
    // Halves go to the even neighbour: 12.5 gives 12, 13.5 gives 14, 12345.5 gives 12346 and -2.5
    // gives -2. The text uses a decimal comma and no separator for thousands.
    QTest::newRow("decimal") << 12.5 << "12,5" << 12;
    QTest::newRow("mitad impar sube") << 13.5 << "13,5" << 14;
    // The sum is 0.30000000000000004 in binary, and the text must not show the tail.
    QTest::newRow("ruido binario") << 0.1 + 0.2 << "0,3" << 0;
    QTest::newRow("miles") << 12345.5 << "12345,5" << 12346;
    QTest::newRow("millones") << 3000000.25 << "3000000,25" << 3000000;
    QTest::newRow("negativo") << -2.5 << "-2,5" << -2;
    // 3000000000 is above 2147483647, the largest 32-bit integer, so the number stops at that
    // limit while the text keeps the whole value.
    QTest::newRow("fuera de un entero")
        << 3e9 << "3000000000" << std::numeric_limits<qint32>::max();
    QTest::newRow("cero negativo") << -0.0 << "0" << 0;
}

void TestBaseDatos::camposReales()
{
    // A stored real read as text or as a whole number: never wrapped, never cut to nonsense.
    QFETCH(double, valor);
    QFETCH(QString, texto);
    QFETCH(int, entero);
    const db::Field f{QVariant(valor)};
    QCOMPARE(f.asString(), texto);
    QCOMPARE(f.asInteger(), entero);
}

void TestBaseDatos::valorSinDatoEsNulo()
{
    // A value nobody measured is stored as NULL and read back as such, never as 0; a measured 0
    // stays a 0.
    Entorno e;
    db::Query q(*f_main->conex);
    q.setSQL(QStringLiteral("SELECT :A IS NULL AS a_nulo, :A AS a, :B IS NULL AS b_nulo, :B AS b"));
    q.paramValor(QStringLiteral("A"), kSinDato);
    q.paramValor(QStringLiteral("B"), 0);
    q.open();
    QCOMPARE(q.fieldByName(QStringLiteral("a_nulo")).asInteger(), 1);
    QVERIFY(esSinDato(q.fieldByName(QStringLiteral("a")).asValor()));
    QCOMPARE(q.fieldByName(QStringLiteral("b_nulo")).asInteger(), 0);
    QCOMPARE(q.fieldByName(QStringLiteral("b")).asValor(), 0.0);
}

void TestBaseDatos::fallaLaSentenciaN_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("filas");
    // BEGIN, three inserts, COMMIT: failing any of them leaves nothing; a sixth is never reached.
    for (int n = 1; n <= 6; ++n)
        QTest::addRow("sentencia %d", n) << n << (n <= 5 ? 0 : 3);
}

void TestBaseDatos::fallaLaSentenciaN()
{
    QFETCH(int, n);
    QFETCH(int, filas);
    Entorno e;
    db::pruebas::reiniciarCuentas();
    db::pruebas::fallarSentencia(n, SQLITE_IOERR);
    bool fallo = false;
    try {
        db::Transaccion t(*f_main->conex);
        for (int i = 0; i < 3; ++i)
            e.ejecutar(QStringLiteral("INSERT INTO marcas(mnom) VALUES('MARCA %1')").arg(i));
        t.commit();
    } catch (const db::Error& err) {
        fallo = true;
        QCOMPARE(err.codigo() & 0xff, SQLITE_IOERR);
    }
    db::pruebas::desarmar();
    QCOMPARE(fallo, filas == 0);
    QCOMPARE(db::pruebas::sentenciasContadas(), std::min(n, 5));
    QVERIFY(f_main->conex->reconnect());
    QCOMPARE(e.contar(QStringLiteral("marcas")), 1 + filas); // SIN MARCA and those committed
    QCOMPARE(e.valor(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

void TestBaseDatos::fallaLaEscrituraN()
{
    // A save of three inserts and an update of every food, with a disk failing at each of its
    // writes in turn: the file holds all of the save or none of it.
    Entorno e(db::Contenido::ConCatalogo);
    const int alimentos = e.contar(QStringLiteral("alimentos"));
    // Throws db::Error if any step fails, and the transaction is then dropped without a commit.
    // Updating every food makes the save touch many pages and gives more places for a write to
    // fail.
    const auto guardar = [&] {
        db::Transaccion t(*f_main->conex);
        for (int i = 0; i < 3; ++i)
            e.marca(QStringLiteral("MARCA %1").arg(i));
        e.ejecutar(QStringLiteral("UPDATE alimentos SET foto = 'cambiada.jpg'"));
        t.commit();
    };
    // Prepares the next round. The foods do not need their first photo names back, only something
    // other than 'cambiada.jpg', so that the next save changes every row again and its result can
    // be counted.
    const auto deshacer = [&] {
        e.ejecutar(QStringLiteral("DELETE FROM marcas WHERE mnom LIKE 'MARCA %'"));
        e.ejecutar(QStringLiteral("UPDATE alimentos SET foto = 'sin_foto.jpg'"));
    };
    const auto contar = [&](const char* sql) { return e.valor(QString::fromLatin1(sql)).toInt(); };
    // A first save with no fault armed tells how many writes there are to fail.
    db::pruebas::reiniciarCuentas();
    guardar();
    const int escrituras = db::pruebas::escriturasContadas();
    QVERIFY(escrituras > 3);
    deshacer();
    // The last round, one past the count, arms a fault that the save does not reach. It must
    // succeed, which confirms that the count was complete.
    for (int n = 1; n <= escrituras + 1; ++n) {
        const QString donde = QStringLiteral("escritura %1 de %2").arg(n).arg(escrituras);
        db::pruebas::fallarEscritura(n, SQLITE_FULL);
        bool fallo = false;
        try {
            guardar();
        } catch (const db::Error& err) {
            fallo = true;
            QCOMPARE(err.codigo() & 0xff, SQLITE_FULL);
        }
        db::pruebas::desarmar();
        QVERIFY2(fallo == (n <= escrituras), qPrintable(donde));
        // What the file holds, read afresh.
        QVERIFY2(f_main->conex->reconnect(), qPrintable(f_main->conex->lastError()));
        // Both parts of the save are checked against the same outcome: no brand and no changed
        // food after a failure, three brands and every food after a success. Any other mixture is
        // a save done by halves.
        QVERIFY2(contar("SELECT count(*) FROM marcas WHERE mnom LIKE 'MARCA %'") == (fallo ? 0 : 3),
                 qPrintable(donde));
        QVERIFY2(contar("SELECT count(*) FROM alimentos WHERE foto = 'cambiada.jpg'") ==
                     (fallo ? 0 : alimentos),
                 qPrintable(donde));
        QCOMPARE(e.valor(QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
        // After a failure there is nothing to undo, since the file is as it was before the save.
        if (!fallo)
            deshacer();
    }
}

// The class is declared in this .cpp, so the moc output has to be included after it, as the next
// line does; without it the program does not link.
QTEST_MAIN(TestBaseDatos)
#include "test_base_datos.moc"
