// The delivered catalogue against its sources: the chosen foods of data/catalogo/alimentos.tsv,
// and the committed SR21 excerpt (data/sr21) for every value and every household measure.
#include "database/nombres_pais.h"
#include "database/nutrientes.h"
#include "fixture.h"

#include "database/conexion.h"
#include "database/directo.h"
#include "database/esquema.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>
#include <cmath>
#include <sqlite3.h>

namespace
{

// Compares the database built with the delivered catalogue to the text files it is made from.
// Before the tests, one Entorno with the catalogue is built and alimentos.tsv is parsed into
// m_elegidos; the tests then share both and only query that database. Small parsers turn the SR21
// excerpt into hashes keyed by the food's SR21 number, and the tests look stored rows up there
// through the ndb of the chosen food. Some tests pair rows by position, so the order of
// alimentos.tsv must stay the order of id_al. One test works on files of its own, building an
// older database and upgrading it.
const QString kDatos = QStringLiteral(ORBEL_DATOS);
// The version from which a nutrient value can be unknown.
constexpr int kVersionSinDato = 8;

// One data line of alimentos.tsv. The ndb is the first field of the lines in both SR21 files,
// which makes it the only link between a stored food and its source figures; the name links it to
// the alimentos table.
struct Elegido {
    QString ndb;
    QString nombre;
    QString unidad;
    // An entry is a bare name, or a name, a colon and comma-separated country codes, such as
    // NAME:c1,c2. alimentosYNombres rebuilds this same form from the sinonimos table to compare
    // the two.
    QStringList otros;
};

// The grams are the weight of the whole quantity, not of one unit: a line of 3 pieces and 20 g
// means 6.67 g a piece, so a reader has to divide.
struct Peso {
    double cantidad;
    double gramos;
};

// Blank lines are dropped, so the parsers can index the fields of what they get. A file that
// cannot be opened ends the whole run through qFatal, because an empty list would only show later
// as a confusing mismatch.
QStringList lineas(const QString& ruta, bool latin1)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("No se puede leer %s", qPrintable(ruta));
    const QByteArray todo = f.readAll();
    const QString texto = latin1 ? QString::fromLatin1(todo) : QString::fromUtf8(todo);
    // The optional \r keeps a Windows line ending from sticking to the last field of the line,
    // where it would spoil a comparison or a number.
    return texto.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
}

// SR21 fields: separated by '^', text between '~'.
QStringList camposSr21(const QString& linea)
{
    // Empty fields are kept, because the callers find a figure by its position: ~1~^~A~^^5 gives
    // four fields, the third of them empty. Skipping empty parts would shift what follows a
    // missing figure.
    QStringList campos = linea.split(QLatin1Char('^'));
    // The marks go only when both ends carry one and the field has at least two characters, so ~~
    // becomes an empty field and a lone ~ stays as it is.
    for (QString& c : campos)
        if (c.size() >= 2 && c.startsWith(QLatin1Char('~')) && c.endsWith(QLatin1Char('~')))
            c = c.mid(1, c.size() - 2);
    return campos;
}

// The list keeps the order of the file, which alimentosYNombres and vitaminasYMineralesDeSr21 rely
// on when they pair entry i with the food at place i by id_al. A line starting with # is skipped;
// other lines need at least four tab-separated columns.
QList<Elegido> elegidos()
{
    QList<Elegido> out;
    for (const QString& l : lineas(kDatos + QStringLiteral("/catalogo/alimentos.tsv"), false)) {
        if (l.startsWith(QLatin1Char('#')))
            continue;
        const QStringList c = l.split(QLatin1Char('\t'));
        // Skipping empty parts makes an empty fourth column an empty list. Otherwise it would be a
        // list holding one empty name, which would never equal a food without rows in sinonimos.
        out.append({c[0], c[1], c[2], c[3].split(QLatin1Char('|'), Qt::SkipEmptyParts)});
    }
    return out;
}

// The hash keeps the whole split line under its first field, so a test can reach a figure by its
// field number in ABBREV.txt. If a number came twice, the later line would replace the earlier
// one.
QHash<QString, QStringList> valoresSr21()
{
    QHash<QString, QStringList> out;
    for (const QString& l : lineas(kDatos + QStringLiteral("/sr21/ABBREV.txt"), true)) {
        const QStringList c = camposSr21(l);
        out.insert(c[0], c);
    }
    return out;
}

// A food can have several weights, so they are gathered in a list, which operator[] creates empty
// at the food's first line. Field 2 is the quantity and field 4 the grams.
QHash<QString, QList<Peso>> pesosSr21()
{
    QHash<QString, QList<Peso>> out;
    for (const QString& l : lineas(kDatos + QStringLiteral("/sr21/WEIGHT.txt"), true)) {
        const QStringList c = camposSr21(l);
        out[c[0]].append({c[2].toDouble(), c[4].toDouble()});
    }
    return out;
}

// The stored form of a name: capitals, no acute accent, Ñ in capitals, no blank at the ends.
bool enFormaGuardada(const QString& nombre)
{
    // The class lists what a stored name may not hold: small letters, and vowels with an acute
    // accent in either case. Ñ is left out of it on purpose of the rule above: PIÑA passes, while
    // Piña and ATÚN do not.
    static const QRegularExpression ajena(QStringLiteral("[a-zñáéíóúÁÉÍÓÚ]"));
    return !nombre.isEmpty() && nombre == nombre.trimmed() && !nombre.contains(ajena);
}

// The tolerance grows with the expected value but has a floor: 717 may differ by about 0.0000007,
// and 0.04 by 0.000000001. It absorbs the error of doubles without letting through a value rounded
// for storage.
bool igual(double guardado, double esperado)
{
    return std::abs(guardado - esperado) <= 1e-9 * std::max(1.0, std::abs(esperado));
}

} // namespace

// Qt Test calls initTestCase first, then the private slots in the order declared here, and
// cleanupTestCase last. A slot ending in _data is not a test: it fills the table of rows that the
// slot of the same name runs over, once a row.
class TestCatalogo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void alimentosYNombres();
    void valoresDeSr21();
    void catalogoAnteriorActualizado();
    void vitaminasYMineralesDeSr21();
    void medidasDeSr21();
    void medidas_data();
    void medidas();
    void otrosNombres_data();
    void otrosNombres();

private:
    // Owned by this class: made in initTestCase and deleted in cleanupTestCase. The null start
    // makes that delete harmless if it was never made.
    Entorno* m_e = nullptr;
    QList<Elegido> m_elegidos;
};

void TestCatalogo::initTestCase()
{
    m_e = new Entorno(db::Contenido::ConCatalogo);
    m_elegidos = elegidos();
}

void TestCatalogo::cleanupTestCase()
{
    delete m_e;
}

// Works in two passes. The first checks the foods against the file and collects their names; the
// second rebuilds the other names from the table and checks that no name of either kind is used
// twice across the catalogue.
void TestCatalogo::alimentosYNombres()
{
    const QList<QVariantList> filas =
        m_e->filas(QStringLiteral("SELECT anom, porc, grs, id_mar FROM alimentos ORDER BY id_al"));
    // The minimum is needed beside the comparison below it: two lists cut short in the same way,
    // or both empty, would still be equal in size.
    QVERIFY2(filas.size() >= 1000, qPrintable(QString::number(filas.size())));
    QCOMPARE(filas.size(), m_elegidos.size());
    QSet<QString> nombres;
    for (int i = 0; i < filas.size(); ++i) {
        const QString anom = filas[i][0].toString();
        QCOMPARE(anom, m_elegidos[i].nombre);
        QVERIFY2(enFormaGuardada(anom), qPrintable(anom));
        QVERIFY2(!nombres.contains(anom), qPrintable(anom));
        nombres.insert(anom);
        // The unit of the file becomes the reference portion, so ml is stored as 100 ml. The grs
        // column holds 100 whatever the unit is.
        QCOMPARE(filas[i][1].toString(), QStringLiteral("100 ") + m_elegidos[i].unidad);
        QCOMPARE(filas[i][2].toDouble(), 100.0);
        QCOMPARE(filas[i][3].toInt(), 1);
    }

    // Each other name with the countries that call the food so, as the table writes them.
    QHash<QString, QStringList> otros;
    QSet<QString> codigos;
    for (const db::Pais& p : db::paises())
        codigos.insert(p.codigo);
    // Ordering by rowid within a food gives the names back in the order they were inserted, which
    // has to be the order of the file for the list comparison further down.
    for (const QVariantList& f : m_e->filas(
             QStringLiteral("SELECT a.anom, s.snom, s.paises FROM sinonimos s JOIN alimentos a "
                            "ON a.id_al = s.id_al ORDER BY a.id_al, s.rowid"))) {
        const QString paises = f[2].toString();
        // Puts the colon in only when there are countries, so a name used everywhere comes back
        // bare, just as the file writes it.
        otros[f[0].toString()].append(f[1].toString() +
                                      (paises.isEmpty() ? QString() : QLatin1Char(':') + paises));
        for (const QString& codigo : paises.split(u',', Qt::SkipEmptyParts))
            QVERIFY2(codigos.contains(codigo), qPrintable(codigo)); // one the user can choose
    }
    // Starting from the foods' own names means that another name may repeat neither a food's main
    // name nor any other name seen so far. A search by name can then lead to one food only.
    QSet<QString> todos = nombres;
    for (const Elegido& e : std::as_const(m_elegidos)) {
        // A food without rows in sinonimos gives an empty list here, which must match an empty
        // fourth column. A name present in the table but not in the file fails too.
        QCOMPARE(otros.value(e.nombre), e.otros);
        QSet<QString> paisesConNombre;
        // section from 1 on takes what follows the first colon and is empty when there is none, so
        // names without countries add no code to the set.
        for (const QString& otro : e.otros)
            for (const QString& codigo : otro.section(u':', 1).split(u',', Qt::SkipEmptyParts)) {
                // A country calls a food by one name.
                QVERIFY2(!paisesConNombre.contains(codigo), qPrintable(e.nombre + ' ' + codigo));
                paisesConNombre.insert(codigo);
            }
        for (QString otro : e.otros) {
            otro = otro.section(u':', 0, 0);
            QVERIFY2(enFormaGuardada(otro), qPrintable(otro));
            QVERIFY2(!todos.contains(otro), qPrintable(otro));
            todos.insert(otro);
        }
    }
}

void TestCatalogo::valoresDeSr21()
{
    const QHash<QString, QStringList> sr21 = valoresSr21();
    // Column and ABBREV.txt field of each value that is stored as SR21 gives it.
    const QList<QPair<QString, int>> tal = {{"cal", 3},  {"pro", 4},  {"gto", 5},
                                            {"ch", 7},   {"fib", 8},  {"azu", 9},
                                            {"gsa", 42}, {"gmo", 43}, {"gpo", 44}};
    for (const Elegido& e : std::as_const(m_elegidos)) {
        QVERIFY2(sr21.contains(e.ndb), qPrintable(e.ndb));
        const QStringList c = sr21.value(e.ndb);
        const QVariantList fila =
            m_e->filas(QStringLiteral(
                           "SELECT cal, pro, gto, ch, fib, azu, gsa, gmo, gpo, ene, sod, pot, "
                           "col, gtr FROM alimentos WHERE anom = '%1'")
                           .arg(QString(e.nombre).replace(QLatin1Char('\''), QStringLiteral("''"))))
                .value(0);
        // When no food has this name, value(0) above gives an empty row. Checking the size first
        // keeps the indexes below within range and reports the name that was not found.
        QVERIFY2(fila.size() == 14, qPrintable(e.nombre));
        // A field SR21 leaves empty was never measured: it is stored unknown, not 0.
        const auto comoSr21 = [&](const QVariant& guardado, const QString& campo, double escala,
                                  const QString& columna) {
            const QString donde = e.nombre + QLatin1Char(' ') + columna;
            if (campo.isEmpty())
                QVERIFY2(guardado.isNull(), qPrintable(donde));
            else
                QVERIFY2(!guardado.isNull() &&
                             igual(guardado.toDouble(), campo.toDouble() / escala),
                         qPrintable(donde));
        };
        // The entries of tal follow the first nine columns of the SELECT, so index i serves both.
        // The source fields are not consecutive: ch, at index 3, is field 7. A column added to one
        // list must go at the same place in the other.
        for (int i = 0; i < tal.size(); ++i)
            comoSr21(fila[i], c[tal[i].second], 1, tal[i].first);
        // Energy in kJ and the minerals are whole numbers, rounded half to even; cholesterol
        // is stored in grams.
        QCOMPARE(fila[9].toDouble(), std::nearbyint(c[3].toDouble() * 4.184));
        // The SELECT asks for sodium before potassium, while the source has them the other way
        // round, hence field 15 here and 14 on the next line.
        QCOMPARE(fila[10].toDouble(), std::nearbyint(c[15].toDouble()));
        QCOMPARE(fila[11].toDouble(), std::nearbyint(c[14].toDouble()));
        // The source figure is in milligrams, so the scale of 1000 turns 85 into the 0.085 that is
        // expected in the column.
        comoSr21(fila[12], c[45], 1000, QStringLiteral("col"));
        // SR21 has no trans fat figure.
        QVERIFY2(fila[13].isNull(), qPrintable(e.nombre));
    }
}

// A database delivered before values could be unknown held 0 where SR21 has no figure; once
// upgraded, its catalogue is the one delivered now, value by value.
void TestCatalogo::catalogoAnteriorActualizado()
{
    QTemporaryDir d;
    const QString ruta = d.filePath(QStringLiteral("anterior.sqlite"));
    // Builds only the tables, one version before values could be unknown. The rows are put in
    // below by hand, and nothing has upgraded the file yet.
    db::crearBaseDeDatos(ruta, db::Contenido::SoloTablas, kVersionSinDato - 1);
    {
        // The catalogue as that version delivered it: today's rows in the columns it had, with
        // 0 for every value SR21 leaves empty. (Today's catalogue script also fills columns
        // later versions add, so it is copied from a database of today rather than run.)
        const QString hoy = d.filePath(QStringLiteral("hoy.sqlite"));
        db::crearBaseDeDatos(hoy, db::Contenido::ConCatalogo);
        sqlite3* h = nullptr;
        QCOMPARE(sqlite3_open(ruta.toUtf8().constData(), &h), SQLITE_OK);
        // The names are read before the database of today is attached and come from the older
        // tables. The copy below is therefore limited to columns that existed in that version.
        const auto columnas = [h](const char* tabla) {
            QStringList c;
            for (const QVariantList& f : db::directo::filas(
                     h, "SELECT name FROM pragma_table_info(?1)", {QString::fromLatin1(tabla)}))
                c << f.first().toString();
            return c;
        };
        QString guion = QStringLiteral("ATTACH DATABASE '%1' AS hoy; BEGIN;").arg(hoy);
        // Foods go in before medidas and sinonimos, whose rows point to a food by id_al.
        for (const char* tabla : {"marcas", "alimentos", "medidas", "sinonimos"}) {
            const QStringList c = columnas(tabla);
            QStringList valores;
            // Turns the unknown values of today back into the 0 the older version held: a NULL in
            // fib is copied as 0, and a known value is copied unchanged.
            for (const QString& col : c)
                valores << QStringLiteral("IFNULL(%1, 0)").arg(col);
            guion += QStringLiteral("INSERT OR IGNORE INTO main.%1(%2) SELECT %3 FROM hoy.%1;")
                         .arg(QString::fromLatin1(tabla), c.join(','), valores.join(','));
        }
        // The detach comes after the commit because SQLite refuses to detach a database in the
        // middle of a transaction.
        guion += QStringLiteral("COMMIT; DETACH DATABASE hoy;");
        db::directo::ejecutar(h, guion.toUtf8());
        // Under the names that version delivered, which the upgrade tells a delivered food by
        // (some were mended since, in the catalogue alone).
        QFile marcas(kDatos + QStringLiteral("/actualizaciones/0008_sin_dato.sql"));
        QVERIFY(marcas.open(QIODevice::ReadOnly));
        // Matches the start of lines such as (5,'PAN D''ORO', and captures the id and the name.
        // The inner group takes a doubled quote as part of the name, and the multiline option lets
        // ^ match at the start of any line rather than only at the start of the script.
        static const QRegularExpression kEntregado(QStringLiteral("^\\((\\d+),'((?:[^']|'')*)',"),
                                                   QRegularExpression::MultilineOption);
        for (auto m = kEntregado.globalMatch(QString::fromUtf8(marcas.readAll())); m.hasNext();) {
            const QRegularExpressionMatch e = m.next();
            db::directo::filas(h, "UPDATE alimentos SET anom=?2 WHERE id_al=?1",
                               {e.captured(1), e.captured(2).replace("''", "'")});
        }
        // The plain handle is closed before the application's own connection opens the same file
        // for the upgrade.
        sqlite3_close(h);
    }
    db::Conexion c;
    c.setDatabase(ruta);
    // There is no separate upgrade step: the comparison at the end holds only if connecting has
    // brought the file up to the present version.
    QVERIFY2(c.conectar(), qPrintable(c.lastError()));
    // Writes NULL as a word, so an unknown value cannot pass for an empty text or a 0. Those
    // differences are what this test is about.
    const auto texto = [](const QList<QVariantList>& filas) {
        QStringList t;
        for (const QVariantList& f : filas) {
            QStringList celdas;
            for (const QVariant& v : f)
                celdas << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            t << celdas.join(QLatin1Char('|'));
        }
        return t;
    };
    // Every value but the names, which an upgrade leaves as the user's file has them.
    const char* const todos = "SELECT * FROM alimentos ORDER BY id_al";
    // Takes the rows by value and drops the third cell of each. SELECT * gives the columns in
    // table order, so this index depends on the name staying the third column of alimentos in both
    // databases.
    const auto sinNombre = [](QList<QVariantList> filas) {
        for (QVariantList& f : filas)
            f.removeAt(2);
        return filas;
    };
    const QStringList actualizado = texto(sinNombre(db::directo::filas(c.handle(), todos)));
    c.desconectar();
    QCOMPARE(actualizado, texto(sinNombre(m_e->filas(QString::fromLatin1(todos)))));
}

// Each vitamin and mineral is SR21's figure in SR21's unit, and NULL exactly where SR21 leaves
// the field empty.
void TestCatalogo::vitaminasYMineralesDeSr21()
{
    struct Campo {
        Nutriente nutriente;
        int campo;
        const char* unidad;
    };
    // The order of these entries sets the order of the columns in the SELECT below, and index j
    // then stands for both. The number is the field's position in ABBREV.txt.
    const Campo campos[] = {
        {Nutriente::Calcio, 10, "mg"},
        {Nutriente::Hierro, 11, "mg"},
        {Nutriente::Magnesio, 12, "mg"},
        {Nutriente::Fosforo, 13, "mg"},
        {Nutriente::Zinc, 16, "mg"},
        {Nutriente::Cobre, 17, "mg"},
        {Nutriente::Manganeso, 18, "mg"},
        {Nutriente::Selenio, 19, "µg"},
        {Nutriente::VitaminaC, 20, "mg"},
        {Nutriente::Tiamina, 21, "mg"},
        {Nutriente::Riboflavina, 22, "mg"},
        {Nutriente::Niacina, 23, "mg"},
        {Nutriente::AcidoPantotenico, 24, "mg"},
        {Nutriente::VitaminaB6, 25, "mg"},
        {Nutriente::Folato, 29, "µg"},
        {Nutriente::Colina, 30, "mg"},
        {Nutriente::VitaminaB12, 31, "µg"},
        {Nutriente::VitaminaA, 33, "µg"},
        {Nutriente::VitaminaE, 40, "mg"},
        {Nutriente::VitaminaK, 41, "µg"},
    };
    // A micronutrient added to the program makes this fail until it has a line in the table above,
    // so none goes without a check against its source.
    QCOMPARE(int(std::size(campos)), nutrientes::micronutrientes().size());
    QStringList columnas;
    for (const Campo& c : campos) {
        QCOMPARE(datosDe(c.nutriente).unidad, QString::fromUtf8(c.unidad));
        // A factor of 1 is required because the stored figure is compared with the source figure
        // below without any conversion.
        QCOMPARE(datosDe(c.nutriente).porUnidad, 1.0);
        columnas << datosDe(c.nutriente).columnaAlimento;
    }
    const QHash<QString, QStringList> sr21 = valoresSr21();
    const QList<QVariantList> filas = m_e->filas(
        QStringLiteral("SELECT %1 FROM alimentos ORDER BY id_al").arg(columnas.join(',')));
    QCOMPARE(filas.size(), m_elegidos.size());
    int valores = 0;
    QStringList sinDato;
    for (int j = 0; j < int(std::size(campos)); ++j) {
        int faltan = 0;
        for (int i = 0; i < filas.size(); ++i) {
            // Both lookups give an empty result when the food or the field does not exist, so a
            // short source line counts as a missing figure and the stored value must be NULL.
            const QString fuente = sr21.value(m_elegidos[i].ndb).value(campos[j].campo).trimmed();
            const QVariant guardado = filas[i][j];
            const QString donde = m_elegidos[i].nombre + QLatin1Char(' ') + columnas[j];
            if (fuente.isEmpty()) {
                QVERIFY2(guardado.isNull(), qPrintable(donde));
                ++faltan;
            } else {
                QVERIFY2(!guardado.isNull(), qPrintable(donde));
                QVERIFY2(igual(guardado.toDouble(), fuente.toDouble()), qPrintable(donde));
                ++valores;
            }
        }
        sinDato << QStringLiteral("%1 %2").arg(columnas[j]).arg(faltan);
    }
    // Only reports the count of values and, for each column, how many foods lack a figure; the
    // checks are all done above.
    qInfo("Vitaminas y minerales: %d valores; sin dato: %s", valores,
          qPrintable(sinDato.join(QStringLiteral(", "))));
}

void TestCatalogo::medidasDeSr21()
{
    // The measures query gives the food's name, so the SR21 number is found through it. This needs
    // the names to be unique, which alimentosYNombres checks.
    QHash<QString, QString> ndbDe;
    for (const Elegido& e : std::as_const(m_elegidos))
        ndbDe.insert(e.nombre, e.ndb);
    const QHash<QString, QList<Peso>> sr21 = pesosSr21();
    const QList<QVariantList> filas = m_e->filas(QStringLiteral(
        "SELECT a.anom, m.nom, m.grs FROM medidas m JOIN alimentos a ON a.id_al = m.id_al"));
    QVERIFY(filas.size() >= 2000);
    // The query above joins with alimentos and so leaves out a measure whose food does not exist.
    // This count looks for such rows directly.
    QCOMPARE(m_e->valor(QStringLiteral("SELECT COUNT(*) FROM medidas WHERE id_al NOT IN "
                                       "(SELECT id_al FROM alimentos)"))
                 .toInt(),
             0);
    QSet<QString> vistas;
    for (const QVariantList& f : filas) {
        const QString alimento = f[0].toString();
        const QString nombre = f[1].toString();
        const double grs = f[2].toDouble();
        // Serves as the failure text and also as the key for duplicates: the same measure name may
        // appear under different foods, but only once under one food.
        const QString donde = alimento + QStringLiteral(": ") + nombre;
        // One unit, named in small letters without a number in front.
        QVERIFY2(!nombre.isEmpty() && nombre[0].isLower(), qPrintable(donde));
        QVERIFY2(!vistas.contains(donde), qPrintable(donde));
        vistas.insert(donde);
        // The weight of one unit of one of the food's SR21 measures, to the hundredth.
        bool hallada = false;
        // One matching weight is enough. With 3 pieces weighing 20 g, one weighs 6.6667 g: a
        // stored 6.67 is 0.0033 away and passes, while 6.66 is 0.0067 away and fails. The tiny
        // addition covers the error of doubles exactly at half a hundredth.
        for (const Peso& p : sr21.value(ndbDe.value(alimento)))
            hallada = hallada || std::abs(grs - p.gramos / p.cantidad) <= 0.005 + 1e-9;
        QVERIFY2(grs > 0 && hallada, qPrintable(donde + QLatin1Char(' ') + QString::number(grs)));
    }
}

// The energy expected in each row is for one unit of the measure, to two decimals: 4.7 g of
// margarine at 717 kcal in 100 g is 33.699, written 33.70. The first measure and the measure
// tested are separate columns, because they differ in several rows.
void TestCatalogo::medidas_data()
{
    QTest::addColumn<QString>("alimento");
    QTest::addColumn<QString>("primera"); // the everyday measure, shown first
    QTest::addColumn<QString>("medida");
    QTest::addColumn<double>("grs");
    QTest::addColumn<double>("kcal");
    // A teaspoon of margarine weighs 4.7 g in SR21, a pat 5 g.
    QTest::newRow("margarina") << "MARGARINA"
                               << "cucharadita"
                               << "cucharadita" << 4.7 << 33.70;
    QTest::newRow("margarina, porción") << "MARGARINA"
                                        << "cucharadita"
                                        << "porción individual" << 5.0 << 35.85;
    QTest::newRow("atún en agua") << "ATUN EN AGUA"
                                  << "lata"
                                  << "lata" << 165.0 << 191.40;
    QTest::newRow("atún, lata grande") << "ATUN EN AGUA"
                                       << "lata"
                                       << "lata grande escurrida" << 315.0 << 365.40;
    QTest::newRow("plátano") << "PLATANO"
                             << "unidad mediana"
                             << "unidad mediana" << 118.0 << 105.02;
    QTest::newRow("leche, en ml") << "LECHE ENTERA"
                                  << "taza"
                                  << "taza" << 244.0 << 146.40;
    QTest::newRow("aceite") << "ACEITE DE OLIVA"
                            << "cucharada"
                            << "cucharada" << 13.5 << 119.34;
    QTest::newRow("pan") << "PAN DE MOLDE"
                         << "rebanada"
                         << "rebanada grande" << 30.0 << 79.80;
    QTest::newRow("huevo") << "HUEVO"
                           << "unidad mediana"
                           << "unidad grande" << 50.0 << 71.50;
    QTest::newRow("media taza, dividida") << "SALSA DE TOMATE PARA PASTA"
                                          << "porción de media taza"
                                          << "taza" << 257.0 << 223.59;
    QTest::newRow("sandía entera, la última") << "SANDIA"
                                              << "tajada"
                                              << "pieza entera" << 4518.0 << 1355.40;
}

// Checks two things for a row: that the expected everyday measure has the lowest id_med of its
// food, and that the tested measure has the right weight and energy. The food's name is set
// between quotes as it is, so the names in the rows hold no apostrophe.
void TestCatalogo::medidas()
{
    QFETCH(QString, alimento);
    QFETCH(QString, primera);
    QFETCH(QString, medida);
    QFETCH(double, grs);
    QFETCH(double, kcal);
    const QString deAlimento =
        QStringLiteral("FROM medidas m JOIN alimentos a ON a.id_al = m.id_al WHERE a.anom = '%1'")
            .arg(alimento);
    QCOMPARE(m_e->valor(QStringLiteral("SELECT m.nom ") + deAlimento +
                        QStringLiteral(" ORDER BY m.id_med"))
                 .toString(),
             primera);
    const QVariantList fila =
        m_e->filas(QStringLiteral("SELECT m.grs, m.grs * a.cal / a.grs ") + deAlimento +
                   QStringLiteral(" AND m.nom = '%1'").arg(medida))
            .value(0);
    QVERIFY2(fila.size() == 2, qPrintable(medida));
    QCOMPARE(fila[0].toDouble(), grs);
    // Half of the second decimal, since the expected figures are rounded to two.
    QVERIFY2(std::abs(fila[1].toDouble() - kcal) < 0.005,
             qPrintable(QString::number(fila[1].toDouble())));
}

// Several rows may lead to one food, as the two for JUDIAS VERDES do, but a given other name may
// lead to one food only. The later rows keep shorter or older names working for foods whose main
// name says more.
void TestCatalogo::otrosNombres_data()
{
    QTest::addColumn<QString>("alimento");
    QTest::addColumn<QString>("otro");
    QTest::newRow("palta") << "AGUACATE"
                           << "PALTA";
    QTest::newRow("papa") << "PATATA"
                          << "PAPA";
    QTest::newRow("jugo") << "ZUMO DE NARANJA NATURAL"
                          << "JUGO DE NARANJA NATURAL";
    QTest::newRow("durazno") << "MELOCOTON"
                             << "DURAZNO";
    QTest::newRow("ejotes") << "JUDIAS VERDES"
                            << "EJOTES";
    QTest::newRow("chauchas") << "JUDIAS VERDES"
                              << "CHAUCHAS";
    QTest::newRow("porotos") << "FRIJOLES NEGROS COCIDOS"
                             << "POROTOS NEGROS COCIDOS";
    QTest::newRow("alubias") << "FRIJOLES BLANCOS COCIDOS"
                             << "ALUBIAS BLANCAS COCIDAS";
    QTest::newRow("Ñ en los dos") << "PIÑA"
                                  << "ANANA";
    QTest::newRow("cacahuete") << "CACAHUETES"
                               << "MANI";
    // Names mended in the catalogue are still found by what they were called before.
    QTest::newRow("inglés") << "SALSA DE CARNE ENVASADA"
                            << "GRAVY DE CARNE";
    QTest::newRow("inglés, bebida") << "REFRESCO DE ZARZAPARRILLA"
                                    << "ROOT BEER";
    QTest::newRow("inglés, comida rápida") << "SALCHICHA REBOZADA EN MASA DE MAIZ"
                                           << "CORN DOG";
    QTest::newRow("inglés, postre") << "SALSA DE FRESA PARA POSTRES"
                                    << "TOPPING DE FRESA";
    QTest::newRow("cocido dicho") << "EDAMAME COCIDO"
                                  << "EDAMAME";
    QTest::newRow("crudo dicho") << "TORTELLINIS DE QUESO SIN COCER"
                                 << "TORTELLINIS DE QUESO";
    QTest::newRow("piel dicha") << "MUSLO DE POLLO CON PIEL"
                                << "MUSLO DE POLLO";
    QTest::newRow("sin piel dicho") << "PECHUGA DE POLLO SIN PIEL"
                                    << "PECHUGA DE POLLO";
    QTest::newRow("el sándwich") << "SANDWICH DE HAMBURGUESA"
                                 << "HAMBURGUESA";
    QTest::newRow("chorizo curado") << "CHORIZO CURADO DE CERDO Y VACUNO"
                                    << "CHORIZO";
    QTest::newRow("caldo hecho") << "CALDO DE POLLO HECHO CON CUBITO"
                                 << "CALDO DE POLLO DE CUBITO";
    QTest::newRow("el cubito") << "CUBITO DE CALDO DE POLLO"
                               << "PASTILLA DE CALDO DE POLLO";
}

// Goes from the other name to the food, the way a search does. A name missing from sinonimos gives
// an empty text, which equals none of the foods in the rows.
void TestCatalogo::otrosNombres()
{
    QFETCH(QString, alimento);
    QFETCH(QString, otro);
    QCOMPARE(m_e->valor(QStringLiteral("SELECT a.anom FROM sinonimos s JOIN alimentos a "
                                       "ON a.id_al = s.id_al WHERE s.snom = '%1'")
                            .arg(otro))
                 .toString(),
             alimento);
}

// The test class is declared in this .cpp and not in a header, so the code moc generates for it
// has to be included here for Q_OBJECT to link.
QTEST_MAIN(TestCatalogo)
#include "test_catalogo.moc"
