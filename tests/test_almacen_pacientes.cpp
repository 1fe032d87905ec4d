// The patients without their windows: the record and its checks, measurements and body mass
// index, energy needs by each equation, the patient's own targets, and the diets of a patient,
// on a real temporary database.
#include "database/conexion.h"
#include "database/esquema.h"
#include "database/query.h"
#include "diets/almacen_dietas.h"
#include "patients/almacen_pacientes.h"
#include "patients/energia.h"
#include "patients/objetivos_paciente.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sqlite3.h>

namespace
{

// The day the tests take as today. Ages and date checks receive it as an argument, so the results
// do not change with the clock.
const QDate kHoy(2024, 3, 5);

// A 30-year-old woman of 165 cm, the example the equations' papers and textbooks work through.
Paciente mujer30()
{
    Paciente p;
    p.nombre = QStringLiteral("María José Pérez");
    p.sexo = Sexo::Mujer;
    // On kHoy she is 30 years and 9 months old, that is 369 months; the equations use the years
    // and the reference intakes use the months.
    p.nacimiento = QDate(1993, 6, 1);
    p.tallaCm = 165;
    p.contacto = QStringLiteral("maria@example.com");
    p.alergias = QStringLiteral("maní");
    // Gives the total that several tests expect: 1320.25 × 1.55 = 2046.39 kcal at 60 kg. The
    // equation, the goal and the energy split keep their defaults.
    p.actividad = 1.55;
    return p;
}

// Leaves the weight goal and its rate at their defaults; a test that needs them sets them
// afterwards. The height may be 0 for the FAO/WHO/UNU equation, which uses weight only.
DatosEnergia datos(Sexo sexo, int edad, double peso, double talla, double actividad = 1.55)
{
    DatosEnergia d;
    d.sexo = sexo;
    d.edad = edad;
    d.pesoKg = peso;
    d.tallaCm = talla;
    d.actividad = actividad;
    return d;
}

// A database of the program's version, or of an older one, opened as the program opens it.
class Base
{
public:
    // Only creates the file. The connection waits for the first call of con().
    explicit Base(int version = 0)
    {
        db::crearBaseDeDatos(ruta(), db::Contenido::SoloTablas, version);
    }
    QString ruta() const { return m_dir.filePath(QStringLiteral("base.sqlite")); }
    // Opens the connection on first use and then returns the same one, so the store under test and
    // the direct SQL of the tests work on one connection.
    db::Conexion& con()
    {
        if (!m_con) {
            m_con = std::make_unique<db::Conexion>();
            m_con->setDatabase(ruta());
            // A failed opening ends the program with the reason, since a function that returns a
            // reference has no way to report a failed check to its caller.
            if (!m_con->conectar())
                qFatal("%s", qPrintable(m_con->lastError()));
        }
        return *m_con;
    }
    void ejecutar(const QString& sql) { con().exec(sql); }
    // Copies every row out of the query, so the result stays valid after the query is gone and can
    // be compared with a later one.
    QList<QVariantList> filas(const QString& sql)
    {
        db::Query q(con());
        q.setSQL(sql);
        q.open();
        QList<QVariantList> out;
        for (int r = 0; r < q.recordCount(); ++r) {
            QVariantList f;
            for (int c = 0; c < q.fieldCount(); ++c)
                f << q.value(r, c);
            out << f;
        }
        return out;
    }
    // With no rows, both value() calls fall back to an empty value, so a query that finds nothing
    // gives an invalid QVariant and not a crash.
    QVariant valor(const QString& sql) { return filas(sql).value(0).value(0); }
    // Every row of the patients' tables and of the diets, to see that a refused write changed
    // nothing.
    QList<QVariantList> todo()
    {
        // The order by rowid makes two snapshots comparable. The items of the diets are not part
        // of it; the test of the copied diet reads them on its own.
        QList<QVariantList> out;
        for (const char* t : {"pacientes", "pac_mediciones", "pac_objetivos", "dietas"})
            out += filas(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(t)));
        return out;
    }

private:
    // Declared before the connection on purpose: members are destroyed in reverse order, so the
    // database is closed before its directory is removed. Swapped, the removal would meet an open
    // file.
    QTemporaryDir m_dir;
    std::unique_ptr<db::Conexion> m_con;
};

// Finds the name by its field, so it serves both the list of patients and that of diets. A diet
// without a patient gives an empty string.
QStringList nombres(db::Query& q)
{
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r)
        out << q.value(r, q.fieldIndex(QStringLiteral("pnom"))).toString();
    return out;
}

} // namespace

// Tests of plain calculation need no database; those of the store each create their own Base, so
// no test depends on what another one saved.
class TestAlmacenPacientes : public QObject
{
    Q_OBJECT

private slots:
    void edad_data();
    void edad();
    void claseDelImc_data();
    void claseDelImc();

    void reposoPorEcuacion_data();
    void reposoPorEcuacion();
    void ecuacionesSegunLaEdad();
    void nivelesDeActividad_data();
    void nivelesDeActividad();
    void pasosDeLaEnergia();
    void objetivoBajoElReposoAvisa();

    void objetivosDerivados();
    void objetivosEditadosSeGuardanYMandan();
    void objetivosSinPeso();
    void repartoFueraDeLosRangos();
    void ingestasDeReferencia();
    void tablaDeIngestasCompleta();

    void fichaIdaYVuelta();
    void filtroPorNombre_data();
    void filtroPorNombre();
    void datoInvalidoNoCambiaNada_data();
    void datoInvalidoNoCambiaNada();
    void nacimientoPosteriorAUnaMedicion();
    void mediciones();
    void eliminarDejaLasDietasSinPaciente();
    void dietasDelPaciente();
    void copiaDeUnaDieta();

    void actualizaDesdeVersionesAnteriores_data();
    void actualizaDesdeVersionesAnteriores();
};

void TestAlmacenPacientes::edad_data()
{
    QTest::addColumn<QDate>("nacimiento");
    QTest::addColumn<QDate>("hoy");
    QTest::addColumn<int>("anios");
    QTest::addColumn<int>("meses");
    // One day short of the birthday: 29 years, and 30 × 12 − 1 = 359 complete months.
    QTest::newRow("cumple mañana") << QDate(1994, 3, 6) << kHoy << 29 << 359;
    QTest::newRow("cumple hoy") << QDate(1994, 3, 5) << kHoy << 30 << 360;
    // With no 29 February in 2023, the 28th already completes the year: 23 years and 276 months,
    // not 22 and 275.
    QTest::newRow("29 de febrero, año sin él")
        << QDate(2000, 2, 29) << QDate(2023, 2, 28) << 23 << 276;
    // April has no day 31, so its last day completes the third month. Comparing day numbers alone
    // would give 2.
    QTest::newRow("día 31, mes de 30") << QDate(2024, 1, 31) << QDate(2024, 4, 30) << 0 << 3;
    QTest::newRow("recién nacido") << kHoy << kHoy << 0 << 0;
}

void TestAlmacenPacientes::edad()
{
    QFETCH(QDate, nacimiento);
    QFETCH(QDate, hoy);
    QFETCH(int, anios);
    QFETCH(int, meses);
    // Years and months are checked on the same pair of dates, so the two functions cannot follow
    // different rules at the end of a month.
    QCOMPARE(edadEn(nacimiento, hoy), anios);
    QCOMPARE(mesesEn(nacimiento, hoy), meses);
}

void TestAlmacenPacientes::claseDelImc_data()
{
    QTest::addColumn<double>("imc");
    QTest::addColumn<QString>("clase");
    // The class follows the index as shown, with one decimal: 18.44 is seen as 18,4 and falls
    // below the bound of 18.5.
    QTest::newRow("18,4") << 18.44 << "bajo peso";
    QTest::newRow("18,5") << 18.5 << "normal";
    QTest::newRow("24,94 se ve 24,9") << 24.94 << "normal";
    // Below 25 as a number, yet shown as 25,0; a class of "normal" beside that figure would
    // contradict it. The row above, 24.94, is shown as 24,9 and stays normal.
    QTest::newRow("24,96 se ve 25,0") << 24.96 << "sobrepeso";
    QTest::newRow("29,9") << 29.9 << "sobrepeso";
    QTest::newRow("30") << 30.0 << "obesidad I";
    QTest::newRow("34,9") << 34.9 << "obesidad I";
    QTest::newRow("35") << 35.0 << "obesidad II";
    QTest::newRow("39,9") << 39.9 << "obesidad II";
    // Each lower bound belongs to the higher class: 30, 35 and 40 open theirs, while 29.9, 34.9
    // and 39.9 close the ones before.
    QTest::newRow("40") << 40.0 << "obesidad III";
}

void TestAlmacenPacientes::claseDelImc()
{
    QFETCH(double, imc);
    QFETCH(QString, clase);
    QCOMPARE(textoClaseImc(claseImc(imc)), clase);
    // 60 kg at 165 cm: 22,04.
    QCOMPARE(qRound(::imc(60, 165) * 100), 2204);
}

// Published worked values and each FAO/WHO/UNU band on both sides of its bounds, where a band
// taken one year off gives a different figure.
void TestAlmacenPacientes::reposoPorEcuacion_data()
{
    // Equation and sex travel as int, so the enums need no registration as metatypes; the test
    // converts them back.
    QTest::addColumn<int>("ecuacion");
    QTest::addColumn<int>("sexo");
    QTest::addColumn<int>("edad");
    QTest::addColumn<double>("peso");
    QTest::addColumn<double>("talla");
    QTest::addColumn<double>("kcal");
    const int mi = int(Ecuacion::MifflinStJeor), hb = int(Ecuacion::HarrisBenedict),
              fao = int(Ecuacion::FaoOmsUnu), m = int(Sexo::Mujer), h = int(Sexo::Hombre);
    // 10 × 60 + 6,25 × 165 − 5 × 30 − 161
    QTest::newRow("Mifflin, mujer de 30") << mi << m << 30 << 60.0 << 165.0 << 1320.25;
    // 10 × 80 + 6.25 × 180 − 5 × 40 + 5 = 1730: the constant for men is +5 where that for women is
    // −161.
    QTest::newRow("Mifflin, hombre de 40") << mi << h << 40 << 80.0 << 180.0 << 1730.0;
    // Eighteen is the youngest age this equation accepts: 500 + 1000 − 90 − 161 = 1249.
    QTest::newRow("Mifflin, 18 años") << mi << m << 18 << 50.0 << 160.0 << 1249.0;
    // 447,593 + 9,247 × 60 + 3,098 × 165 − 4,330 × 30
    QTest::newRow("Harris-Benedict, mujer de 30") << hb << m << 30 << 60.0 << 165.0 << 1383.683;
    // 88,362 + 13,397 × 80 + 4,799 × 180 − 5,677 × 40
    QTest::newRow("Harris-Benedict, hombre de 40") << hb << h << 40 << 80.0 << 180.0 << 1796.862;
    // 58.317 × 12 − 31.1 = 668.704. The height is 0 in these rows because this equation does not
    // use it, so a formula that did would miss the expected figure.
    QTest::newRow("FAO, niña de 2") << fao << m << 2 << 12.0 << 0.0 << 668.704;
    QTest::newRow("FAO, niña de 3") << fao << m << 3 << 14.0 << 0.0 << 770.31;
    QTest::newRow("FAO, niño de 9") << fao << h << 9 << 28.0 << 0.0 << 1140.068;
    QTest::newRow("FAO, niño de 10") << fao << h << 10 << 32.0 << 0.0 << 1224.152;
    // Together with the next row this fixes the bound at 18 years: the same 55 kg give 1428.72 at
    // 17 and 1301.59 at 18.
    QTest::newRow("FAO, chica de 17") << fao << m << 17 << 55.0 << 0.0 << 1428.72;
    QTest::newRow("FAO, mujer de 18") << fao << m << 18 << 55.0 << 0.0 << 1301.59;
    // The report's own example: a woman of 20 to 30 years and 55 kg, 1.302 kcal/day.
    QTest::newRow("FAO, mujer de 25") << fao << m << 25 << 55.0 << 0.0 << 1301.59;
    // The same 70 kg at 29 and at 30 years give figures 70 kcal apart, so taking 30 into the
    // younger band would be noticed.
    QTest::newRow("FAO, hombre de 29") << fao << h << 29 << 70.0 << 0.0 << 1746.19;
    QTest::newRow("FAO, hombre de 30") << fao << h << 30 << 70.0 << 0.0 << 1676.14;
    QTest::newRow("FAO, mujer de 59") << fao << m << 59 << 60.0 << 0.0 << 1333.16;
    QTest::newRow("FAO, mujer de 60") << fao << m << 60 << 60.0 << 0.0 << 1203.42;
    // An age well inside the last band, which has no upper bound to test.
    QTest::newRow("FAO, hombre de 80") << fao << h << 80 << 70.0 << 0.0 << 1407.47;
}

void TestAlmacenPacientes::reposoPorEcuacion()
{
    QFETCH(int, ecuacion);
    QFETCH(int, sexo);
    QFETCH(int, edad);
    QFETCH(double, peso);
    QFETCH(double, talla);
    QFETCH(double, kcal);
    const PasoEnergia paso = reposo(Ecuacion(ecuacion), datos(Sexo(sexo), edad, peso, talla));
    // Compared with a margin because sums of decimal coefficients are not exact in binary. On
    // failure the message shows the computed figure.
    QVERIFY2(qAbs(paso.kcal - kcal) < 1e-6, qPrintable(QString::number(paso.kcal, 'f', 4)));
}

void TestAlmacenPacientes::ecuacionesSegunLaEdad()
{
    // Under 18 only one equation is offered; from 18 on there are three, with Mifflin-St Jeor
    // first.
    QCOMPARE(ecuacionesPara(17), QList<Ecuacion>{Ecuacion::FaoOmsUnu});
    QCOMPARE(ecuacionesPara(18), (QList<Ecuacion>{Ecuacion::MifflinStJeor, Ecuacion::HarrisBenedict,
                                                  Ecuacion::FaoOmsUnu}));
    // The choice saved with a patient may not fit the age: at 12, Harris-Benedict gives way to
    // FAO/WHO/UNU, while at 40 it stands.
    QCOMPARE(ecuacionPara(Ecuacion::HarrisBenedict, 12), Ecuacion::FaoOmsUnu);
    QCOMPARE(ecuacionPara(Ecuacion::HarrisBenedict, 40), Ecuacion::HarrisBenedict);
    // Not offered is not computed either.
    for (Ecuacion e : {Ecuacion::MifflinStJeor, Ecuacion::HarrisBenedict})
        QVERIFY_THROWS_EXCEPTION(db::Error, reposo(e, datos(Sexo::Hombre, 17, 60, 170)));
}

void TestAlmacenPacientes::nivelesDeActividad_data()
{
    QTest::addColumn<double>("actividad");
    QTest::addColumn<QString>("nivel");
    // Levels outside the named bands have a text of their own, so an unusual figure is described
    // and not forced into the nearest band.
    QTest::newRow("1,39") << 1.39 << "por debajo de sedentario";
    QTest::newRow("1,40") << 1.40 << "sedentario o ligero";
    QTest::newRow("1,69") << 1.69 << "sedentario o ligero";
    // The level is judged with two decimals, as it is shown: 1.695 is seen as 1,70 and so counts
    // as active.
    QTest::newRow("1,695 se ve 1,70") << 1.695 << "activo";
    QTest::newRow("1,99") << 1.99 << "activo";
    QTest::newRow("2,00") << 2.0 << "vigoroso";
    // The upper end, 2.40, still belongs to the band; 2.41 is the first value beyond it.
    QTest::newRow("2,40") << 2.40 << "vigoroso";
    QTest::newRow("2,41") << 2.41 << "por encima de vigoroso";
}

void TestAlmacenPacientes::nivelesDeActividad()
{
    QFETCH(double, actividad);
    QFETCH(QString, nivel);
    QCOMPARE(nivelDeActividad(actividad), nivel);
}

void TestAlmacenPacientes::pasosDeLaEnergia()
{
    // The figures to follow: 1320.25 at rest, × 1.6 = 2112.4 in total, and 550 less for the goal =
    // 1562.4.
    DatosEnergia d = datos(Sexo::Mujer, 30, 60, 165, 1.6);
    d.meta = MetaPeso::Bajar;
    d.kgPorSemana = 0.5;
    const Energia e = calcularEnergia(Ecuacion::MifflinStJeor, d);
    QCOMPARE(e.reposo, 1320.25);
    QCOMPARE(e.total, 1320.25 * 1.6);
    QCOMPARE(e.ajuste, -550.0); // 0,5 × 7.700 / 7
    QCOMPARE(e.objetivo, 1320.25 * 1.6 - 550);
    // 1562.4 is still above the 1320.25 of rest, so no warning is due. The next test takes the
    // case below it.
    QVERIFY(!e.bajoReposo);
    // One step each for rest, total and adjustment. Every step carries its title, its calculation
    // as text and its result.
    QCOMPARE(e.pasos.size(), 3);
    QCOMPARE(e.pasos[0].calculo, QStringLiteral("10 × 60 + 6,25 × 165 − 5 × 30 − 161"));
    // The title names the activity level, which for 1.6 is the band from 1.40 to 1.69.
    QCOMPARE(e.pasos[1].titulo, QStringLiteral("Gasto total (actividad sedentario o ligero)"));
    // The text shows 1320.25 rounded to 1.320, with a point for thousands and a comma for
    // decimals; the result itself is worked out from the unrounded figure.
    QCOMPARE(e.pasos[1].calculo, QStringLiteral("1.320 × 1,6"));
    // Here too 2.112 is only how 2112.4 is shown: the step's result is 1562.4, not 1562.
    QCOMPARE(e.pasos[2].calculo, QStringLiteral("2.112 − 0,5 × 7.700 / 7"));
    QCOMPARE(e.pasos[2].kcal, e.objetivo);

    // The same rate with the opposite goal changes only the sign of the adjustment.
    d.meta = MetaPeso::Subir;
    QCOMPARE(calcularEnergia(Ecuacion::MifflinStJeor, d).ajuste, 550.0);
    // The rate is still 0.5 here, but keeping the weight ignores it and the target equals the
    // total.
    d.meta = MetaPeso::Mantener;
    QCOMPARE(calcularEnergia(Ecuacion::MifflinStJeor, d).objetivo, 1320.25 * 1.6);
    // The constant comes first in Harris-Benedict's and FAO/WHO/UNU's own writing.
    QCOMPARE(reposo(Ecuacion::HarrisBenedict, d).calculo,
             QStringLiteral("447,593 + 9,247 × 60 + 3,098 × 165 − 4,33 × 30"));
    // A negative constant is written as a subtraction and not as "+ −31,1". The height of 85 does
    // not appear because it is not used.
    QCOMPARE(reposo(Ecuacion::FaoOmsUnu, datos(Sexo::Mujer, 2, 12, 85)).calculo,
             QStringLiteral("58,317 × 12 − 31,1"));
}

void TestAlmacenPacientes::objetivoBajoElReposoAvisa()
{
    DatosEnergia d = datos(Sexo::Mujer, 30, 60, 165, 1.4);
    d.meta = MetaPeso::Bajar;
    // 1 × 7700 / 7 = 1100 kcal a day, taken from 1320.25 × 1.4 = 1848.35, leaves 748.35, well
    // under the energy at rest.
    d.kgPorSemana = 1; // −1.100 kcal a day from 1.848
    const Energia e = calcularEnergia(Ecuacion::MifflinStJeor, d);
    QVERIFY(e.objetivo < e.reposo);
    QVERIFY(e.bajoReposo);
    // The target is the dietitian's to judge: it stands, with the warning beside it.
    QCOMPARE(e.objetivo, 1320.25 * 1.4 - 1100);
    // The test looks for the sentence's key words only, so the rest of the warning can be
    // reworded.
    QVERIFY2(e.aviso.contains(QStringLiteral("menor que el gasto en reposo")), qPrintable(e.aviso));
}

void TestAlmacenPacientes::objetivosDerivados()
{
    // A pure calculation from the patient, the weight and the day, with no database; the store's
    // objetivos() is tested separately with saved data.
    const ObjetivosPaciente o = derivarObjetivos(mujer30(), 60, kHoy);
    const double kcal = 1320.25 * 1.55;
    QVERIFY(o.energia);
    QCOMPARE(o.de(Nutriente::Kcal).valor, kcal);
    QCOMPARE(o.de(Nutriente::Kcal).tipo, TipoObjetivo::Rango);
    // Follows the kcal target by a fixed factor, so the two units cannot drift apart.
    QCOMPARE(o.de(Nutriente::KJ).valor, kcal * kKjPorKcal);
    // Half of the energy at 4 kcal per gram: 2046.39 × 0.5 / 4 = 255.8 g.
    QCOMPARE(o.de(Nutriente::Carbohidratos).valor, 0.5 * kcal / 4);
    // Fats give 9 kcal per gram: 2046.39 × 0.3 / 9 = 68.2 g.
    QCOMPARE(o.de(Nutriente::Grasas).valor, 0.3 * kcal / 9);
    // In the default mode protein follows the body weight and not the energy, so it is a round 48
    // g whatever the activity level.
    QCOMPARE(o.de(Nutriente::Proteinas).valor, 48.0); // 0,8 g/kg × 60 kg
    QCOMPARE(o.de(Nutriente::Proteinas).tipo, TipoObjetivo::Meta);
    QCOMPARE(o.de(Nutriente::Saturadas).valor, 0.1 * kcal / 9);
    QCOMPARE(o.de(Nutriente::Saturadas).tipo, TipoObjetivo::Limite);
    QCOMPARE(o.de(Nutriente::Azucares).valor, 0.1 * kcal / 4);
    QCOMPARE(o.de(Nutriente::Azucares).tipo, TipoObjetivo::Limite);
    // 14 g for every 1000 kcal: 2046.39 × 14 / 1000 = 28.65 g.
    QCOMPARE(o.de(Nutriente::Fibra).valor, 14 * kcal / 1000);
    QCOMPARE(o.de(Nutriente::Fibra).tipo, TipoObjetivo::Meta);
    // Sodium and potassium are fixed amounts that depend neither on weight nor on energy, which is
    // why sodium is still there for a patient without a weight.
    QCOMPARE(o.de(Nutriente::Sodio).valor, 2000.0);
    QCOMPARE(o.de(Nutriente::Sodio).tipo, TipoObjetivo::Limite);
    QCOMPARE(o.de(Nutriente::Potasio).valor, 3500.0);
    QCOMPARE(o.de(Nutriente::Potasio).tipo, TipoObjetivo::Meta);
    // There is one target for each nutrient of the program, so de() and valores() have an entry to
    // give for every one of them.
    QCOMPARE(o.objetivos.size(), kNutrientes);
    for (const ObjetivoPaciente& x : o.objetivos)
        QVERIFY(!x.editado);
    // 48 g of protein are 9,4 % of the energy, under its acceptable range.
    QCOMPARE(o.avisos.size(), 1);
    QVERIFY2(o.avisos[0].startsWith(QStringLiteral("Las proteínas")), qPrintable(o.avisos[0]));
    // valores() gives the bare numbers in nutrient order, to be read through indice().
    QCOMPARE(o.valores()[indice(Nutriente::Sodio)], 2000.0);

    // Protein as a share of the energy; a child gets the FAO/WHO/UNU equation whatever was chosen.
    Paciente p = mujer30();
    p.modoProteina = ModoProteina::PorEnergia;
    // Ten years old on kHoy, so the Harris-Benedict chosen on the next line cannot apply.
    p.nacimiento = QDate(2014, 1, 1);
    p.ecuacion = Ecuacion::HarrisBenedict;
    const ObjetivosPaciente nina = derivarObjetivos(p, 30, kHoy);
    QCOMPARE(nina.energia->ecuacion, Ecuacion::FaoOmsUnu);
    // The default share of protein is 20 %, at 4 kcal per gram; with the body weight out of the
    // calculation, the low-protein warning also goes.
    QCOMPARE(nina.de(Nutriente::Proteinas).valor, 0.2 * nina.energia->objetivo / 4);
    QVERIFY(nina.avisos.isEmpty());
}

void TestAlmacenPacientes::objetivosEditadosSeGuardanYMandan()
{
    Base b;
    AlmacenPacientes alm(b.con());
    const qint32 id = alm.insertar(mujer30(), kHoy);
    // The earlier weight would give 20 kcal more at rest, so the figure checked below tells which
    // of the two measurements was used.
    alm.agregarMedicion(id, {0, QDate(2024, 1, 10), 62});
    alm.agregarMedicion(id, {0, QDate(2024, 3, 1), 60});
    // Sodium is put first on purpose: the list must come back in nutrient order, with the energy
    // ahead of it.
    const QList<ObjetivoEditado> editados = {
        {Nutriente::Sodio, 1500, TipoObjetivo::Limite},
        {Nutriente::Kcal, 1800, TipoObjetivo::Rango},
    };
    alm.guardarObjetivosEditados(id, editados);
    QCOMPARE(alm.objetivosEditados(id), (QList<ObjetivoEditado>{editados[1], editados[0]}));

    const ObjetivosPaciente o = alm.objetivos(id, kHoy);
    // The last weight counts; the hand-set energy is the one the split follows.
    QCOMPARE(o.energia->reposo, 1320.25);
    QCOMPARE(o.de(Nutriente::Kcal).valor, 1800.0);
    QVERIFY(o.de(Nutriente::Kcal).editado);
    // The derived value is kept beside the edited one, so the difference can be seen and the
    // derived figure is there once the edit is removed.
    QCOMPARE(o.de(Nutriente::Kcal).derivado, 1320.25 * 1.55);
    // 0.5 × 1800 / 4 = 225 g. The target changes because the energy did, but it does not count as
    // edited.
    QCOMPARE(o.de(Nutriente::Carbohidratos).valor, 0.5 * 1800 / 4);
    QVERIFY(!o.de(Nutriente::Carbohidratos).editado);
    QCOMPARE(o.de(Nutriente::KJ).valor, 1800 * kKjPorKcal);
    QCOMPARE(o.de(Nutriente::Sodio).valor, 1500.0);
    QCOMPARE(o.de(Nutriente::Sodio).derivado, 2000.0);
    QVERIFY(o.de(Nutriente::Sodio).editado);

    // A negative target is refused and the saved ones stay; an empty list frees them all.
    const auto antes = b.todo();
    try {
        alm.guardarObjetivosEditados(id, {{Nutriente::Fibra, -1, TipoObjetivo::Meta}});
        QFAIL("un objetivo negativo se guardó");
    } catch (const DatoInvalido& e) {
        // The sentence names the nutrient, so it can be shown to the user as it is.
        QCOMPARE(QString::fromStdString(e.what()),
                 QStringLiteral("El objetivo de Fibra no puede ser negativo."));
    }
    QCOMPARE(b.todo(), antes);
    // Saving replaces the whole set, so an empty list removes each edited target and the derived
    // ones apply again.
    alm.guardarObjetivosEditados(id, {});
    QVERIFY(!alm.objetivos(id, kHoy).de(Nutriente::Sodio).editado);
}

void TestAlmacenPacientes::objetivosSinPeso()
{
    // Without a weight there is no energy at rest, and what hangs from it cannot be worked out
    // either.
    const ObjetivosPaciente o = derivarObjetivos(mujer30(), kSinDato, kHoy);
    QVERIFY(!o.energia);
    // A target that cannot be derived is 0. Protein is among them because its default mode needs
    // the weight.
    for (Nutriente n : {Nutriente::Kcal, Nutriente::KJ, Nutriente::Carbohidratos,
                        Nutriente::Proteinas, Nutriente::Grasas, Nutriente::Fibra})
        QCOMPARE(o.de(n).valor, 0.0);
    QCOMPARE(o.de(Nutriente::Sodio).valor, 2000.0);
    // One warning explains the gap; the zeros do not raise further warnings about the split being
    // out of range.
    QCOMPARE(o.avisos.size(), 1);
    QVERIFY(o.avisos[0].startsWith(QStringLiteral("Sin peso medido")));
    // The energy set by hand gives the rest even so.
    const ObjetivosPaciente conEnergia =
        derivarObjetivos(mujer30(), kSinDato, kHoy, {{Nutriente::Kcal, 2000, TipoObjetivo::Rango}});
    // 0.3 × 2000 / 9 = 66.7 g: the split needs only an energy figure, and the hand-set one serves
    // as well as the derived one.
    QCOMPARE(conEnergia.de(Nutriente::Grasas).valor, 0.3 * 2000 / 9);
}

void TestAlmacenPacientes::repartoFueraDeLosRangos()
{
    Paciente p = mujer30();
    p.modoProteina = ModoProteina::PorEnergia;
    p.pctCarbohidratos = 70;
    p.pctGrasas = 15;
    p.pctProteinas = 15;
    // The shares add up to 70 + 15 + 15 = 100, so there is no error. Leaving the advisable ranges
    // is a warning, not a reason to refuse the record.
    QCOMPARE(errorReparto(p), QString());
    const QStringList avisos = derivarObjetivos(p, 60, kHoy).avisos;
    // Protein at 15 % is within its range and raises nothing, so the list has exactly these two
    // sentences, carbohydrates first.
    QCOMPARE(avisos, (QStringList{QStringLiteral("Los hidratos de carbono (70 % de la energía) "
                                                 "quedan fuera del rango aceptable (45–65 %)."),
                                  QStringLiteral("Las grasas (15 % de la energía) quedan fuera "
                                                 "del rango aceptable (20–35 %).")}));
}

// The intakes are read from their table by sex and age band; rows of nutrients the program does
// not hold wait, a malformed row is an error naming its line.
void TestAlmacenPacientes::ingestasDeReferencia()
{
    // Ages are in months: 228 is 19 years and 612 is 51. The sample has a comment line, a heading,
    // an asterisk for both sexes and a column the program does not hold.
    const QString texto = QStringLiteral("# fuente\n"
                                         "columna;sexo;desde;hasta;valor;tipo;grupo\n"
                                         "col;M;228;612;250;AI;19-50\n"
                                         "col;H;228;612;320;RDA;19-50\n"
                                         "col;*;0;228;100;RDA;0-18\n"
                                         "xyz;*;0;1464;5;RDA;todas\n");
    const QList<Ingesta> tabla = leerIngestas(texto);
    // Four data rows, of which the one for xyz is left out without an error.
    QCOMPARE(tabla.size(), 3);
    // A band includes its first month and excludes its last: 228 falls in the 19-50 row, although
    // the 0-18 row ends at that same number.
    QCOMPARE(ingestaPara(tabla, Nutriente::Colesterol, Sexo::Mujer, 228)->valor, 250.0);
    QVERIFY(ingestaPara(tabla, Nutriente::Colesterol, Sexo::Mujer, 228)->adecuada);
    QCOMPARE(ingestaPara(tabla, Nutriente::Colesterol, Sexo::Hombre, 611)->valor, 320.0);
    // One month younger, the patient falls in the row with the asterisk, which serves either sex.
    QCOMPARE(ingestaPara(tabla, Nutriente::Colesterol, Sexo::Hombre, 227)->valor, 100.0);
    // Month 612 is already outside, and with no later band there is no intake to give.
    QVERIFY(!ingestaPara(tabla, Nutriente::Colesterol, Sexo::Hombre, 612));

    Paciente p = mujer30(); // 369 months old on kHoy
    // At 369 months she falls between 228 and 612, in the row for women, so the table's 250
    // becomes her target.
    const ObjetivoPaciente o = derivarObjetivos(p, 60, kHoy, {}, tabla).de(Nutriente::Colesterol);
    QCOMPARE(o.valor, 250.0);
    QCOMPARE(o.tipo, TipoObjetivo::Meta);
    QCOMPARE(o.origen, QStringLiteral("AI (DRI)"));

    // Each row breaks one thing: a field missing, an unknown sex, a band that ends before it
    // starts, an unknown type and a value that is not a number.
    for (const char* mala : {"col;M;228;612;250;AI", "col;X;0;12;1;RDA;x", "col;M;12;0;1;RDA;x",
                             "col;M;0;12;1;EAR;x", "col;M;0;12;uno;RDA;x"}) {
        const QString t =
            QStringLiteral("columna;sexo;desde;hasta;valor;tipo;grupo\n") + QLatin1String(mala);
        try {
            leerIngestas(t);
            QFAIL(mala);
        } catch (const db::Error& e) {
            QVERIFY2(QString::fromStdString(e.what()).contains(QStringLiteral("(2)")), e.what());
        }
    }
}

// The compiled table: every row names a column of a vitamin or mineral the program keeps, and
// each nutrient and sex is covered from birth to 122 years without a gap or an overlap, so no age
// falls between bands.
void TestAlmacenPacientes::tablaDeIngestasCompleta()
{
    // The table is read from the Qt resources built into the program, so the check runs on the
    // data it carries and not on a sample.
    QFile f(QStringLiteral(":/datos/ingestas_dri.csv"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    QVERIFY(texto.contains(QStringLiteral("Dietary Reference Intakes")));
    // A malformed row would throw here and fail the test. The loop below then parses the text by
    // itself, which also covers rows that the reader skips.
    tablaIngestas(); // the rows of the nutrients known today load

    // The column codes a row may name. The final count of bands relies on this list having no
    // repeats.
    const QStringList columnas = {"calc", "hie",  "mag", "fos", "zin", "cob", "man",
                                  "sel",  "vic",  "tia", "rib", "nia", "pan", "vb6",
                                  "fol",  "coli", "b12", "via", "vie", "vik"};
    QHash<QString, QList<QPair<int, int>>> bandas; // column and sex: the bands, in order
    bool encabezado = true;
    for (const QString& l : texto.split('\n')) {
        if (l.isEmpty() || l.startsWith('#'))
            continue;
        // exchange() returns true only on the first line that is neither empty nor a comment, so
        // just the heading is skipped.
        if (std::exchange(encabezado, false))
            continue;
        const QStringList c = l.split(';');
        QCOMPARE(c.size(), 7);
        QVERIFY2(columnas.contains(c[0]), qPrintable(l));
        QVERIFY2(c[4].toDouble() > 0, qPrintable(l));
        // A row for both sexes counts once for each, so that coverage can be checked separately
        // for women and men.
        const QStringList sexos = c[1] == "*" ? QStringList{"M", "H"} : QStringList{c[1]};
        for (const QString& s : sexos)
            bandas[c[0] + s] << qMakePair(c[2].toInt(), c[3].toInt());
    }
    // Every code was checked against the list, so reaching twice its size means that no nutrient
    // lacks a sex.
    QCOMPARE(bandas.size(), 2 * columnas.size());
    for (auto it = bandas.cbegin(); it != bandas.cend(); ++it) {
        QList<QPair<int, int>> b = it.value();
        // The rows may stand in the file in any order; sorted by first month, neighbours can be
        // compared.
        std::sort(b.begin(), b.end());
        int desde = 0;
        for (const auto& [a, h] : b) {
            // Each band must start exactly where the one before ended, and the first at birth. A
            // higher start would be a gap and a lower one an overlap.
            QVERIFY2(a == desde, qPrintable(it.key()));
            desde = h;
        }
        // The comparison is strict because a band excludes its last month: ending exactly at the
        // maximum age would leave that age without an intake.
        QVERIFY2(desde > limites::kEdadMaxima * 12, qPrintable(it.key()));
    }
}

void TestAlmacenPacientes::fichaIdaYVuelta()
{
    Base b;
    AlmacenPacientes alm(b.con());
    Paciente p = mujer30();
    // The name gets spaces at both ends and a line break, which must be cleaned, while the line
    // break in the conditions below is part of the text and must be kept.
    p.nombre = QStringLiteral("  María José\nPérez ");
    p.patologias = QStringLiteral("hipertensión\ndiabetes tipo 2");
    p.intolerancias = QStringLiteral("lactosa");
    p.preferencias = QStringLiteral("vegetariana");
    p.meta = MetaPeso::Bajar;
    p.kgPorSemana = 0.25;
    p.ecuacion = Ecuacion::HarrisBenedict;
    p.modoProteina = ModoProteina::PorEnergia;
    p.proteinaGPorKg = 1.2;
    // The shares must still add up to 100 or the record would be refused. Together with the other
    // values they make a record in which a lost or swapped column would show.
    p.pctCarbohidratos = 45;
    p.pctGrasas = 35;
    p.pctProteinas = 20;
    p.id = alm.insertar(p, kHoy);
    QVERIFY(p.id > 0);
    QCOMPARE(alm.contar(), 1);
    Paciente esperado = p;
    esperado.nombre = QStringLiteral("María José Pérez"); // on one line, trimmed
    // Compares whole records, so a field that takes part in the comparison but is not saved would
    // be caught.
    QCOMPARE(alm.cargar(p.id), esperado);

    esperado.sexo = Sexo::Hombre;
    esperado.meta = MetaPeso::Mantener;
    esperado.kgPorSemana = 0; // keeping the weight has no rate
    // What is sent carries a rate of 0.5 with the goal of keeping the weight; what is expected
    // back has 0, so the store has to drop it.
    Paciente cambiado = esperado;
    cambiado.kgPorSemana = 0.5;
    alm.actualizar(cambiado, kHoy);
    QCOMPARE(alm.cargar(p.id), esperado);
    // A number that no patient has gives an empty optional.
    QVERIFY(!alm.cargar(p.id + 1));
}

void TestAlmacenPacientes::filtroPorNombre_data()
{
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QStringList>("hallados");
    // The order is that of the names and not that of entry, which the test makes different.
    QTest::newRow("vacío, todos por nombre")
        << "" << QStringList{"Ana Núñez", "José Pérez", "María José Pérez", "Pedro Gómez"};
    QTest::newRow("sin acentos") << "perez" << QStringList{"José Pérez", "María José Pérez"};
    // Each word is looked for on its own, so their order does not matter, but all of them must be
    // in the name: José Pérez lacks "maria" and is left out.
    QTest::newRow("varias palabras, otro orden")
        << "perez maria" << QStringList{"María José Pérez"};
    QTest::newRow("mayúsculas y acentos")
        << "JOSÉ" << QStringList{"José Pérez", "María José Pérez"};
    // The eñe is searched as an n, as accents are: the name is found however it is typed.
    QTest::newRow("eñe escrita como ene") << "nunez" << QStringList{"Ana Núñez"};
    QTest::newRow("con eñe") << "núñez" << QStringList{"Ana Núñez"};
    // In an SQL LIKE pattern a bare % would match every name. It must be taken as the character
    // typed, which no name here contains.
    QTest::newRow("comodín como letra") << "%" << QStringList{};
}

void TestAlmacenPacientes::filtroPorNombre()
{
    QFETCH(QString, filtro);
    QFETCH(QStringList, hallados);
    Base b;
    AlmacenPacientes alm(b.con());
    // Entered in an order that is neither alphabetical nor its reverse, so that the sorting cannot
    // come out right by chance.
    for (const char* n : {"Pedro Gómez", "María José Pérez", "Ana Núñez", "José Pérez"}) {
        Paciente p = mujer30();
        p.nombre = QString::fromUtf8(n);
        alm.insertar(p, kHoy);
    }
    db::Query q(b.con());
    alm.abrirLista(q, filtro);
    QCOMPARE(nombres(q), hallados);
}

void TestAlmacenPacientes::datoInvalidoNoCambiaNada_data()
{
    // The first column says which field to spoil and the second with what. For dates the number is
    // an offset in days, and for the name it is not used.
    QTest::addColumn<QString>("campo");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("mensaje");
    const QString talla = QStringLiteral("La talla debe estar entre 40 y 250 cm.");
    const QString actividad =
        QStringLiteral("El nivel de actividad física debe estar entre 1,0 y 2,5.");
    const QString peso = QStringLiteral("El peso debe estar entre 2 y 400 kg.");
    QTest::newRow("nacido mañana")
        << "nacimiento" << 1.0 << "La fecha de nacimiento no puede ser posterior a hoy.";
    // 120 × 366 days is a little more than 120 years, since most years have 365, so the date falls
    // just past the limit.
    QTest::newRow("nacido hace más de 120 años")
        << "nacimiento" << -120.0 * 366
        << "La fecha de nacimiento no puede ser de hace más de 120 años.";
    QTest::newRow("sin nombre") << "nombre" << 0.0 << "Escriba el nombre del paciente.";
    // The values lie just outside each limit, so a limit moved slightly outwards would let one of
    // them through.
    QTest::newRow("talla 39,9") << "talla" << 39.9 << talla;
    QTest::newRow("talla 250,1") << "talla" << 250.1 << talla;
    QTest::newRow("actividad 0,99") << "actividad" << 0.99 << actividad;
    QTest::newRow("actividad 2,51") << "actividad" << 2.51 << actividad;
    // Only the fats change, from 30 to 25, and the sum becomes 50 + 25 + 20 = 95.
    QTest::newRow("reparto de 95 %")
        << "grasas" << 25.0 << "El reparto de la energía debe sumar 100 % (suma 95 %).";
    QTest::newRow("ritmo de 3 kg")
        << "ritmo" << 3.0 << "El ritmo de cambio de peso debe estar entre 0 y 2 kg por semana.";
    QTest::newRow("peso 1,9") << "peso" << 1.9 << peso;
    QTest::newRow("peso 400,5") << "peso" << 400.5 << peso;
    // One day before the birth, counted from the patient's own birth date and not from today.
    QTest::newRow("medición antes de nacer")
        << "fecha" << -1.0 << "La medición no puede ser anterior a la fecha de nacimiento.";
    QTest::newRow("grasa del 90 %")
        << "grasa" << 90.0 << "La grasa corporal debe estar entre 1 y 80 %.";
}

// Each bad value, in a new record, in an edited one or in a measurement, is refused with its
// sentence and leaves every table as it was.
void TestAlmacenPacientes::datoInvalidoNoCambiaNada()
{
    QFETCH(QString, campo);
    QFETCH(double, valor);
    QFETCH(QString, mensaje);
    Base b;
    AlmacenPacientes alm(b.con());
    Paciente p = mujer30();
    p.id = alm.insertar(p, kHoy);
    // A measurement already saved gives the editing case something to change and gives the
    // snapshot a row that could be altered.
    alm.agregarMedicion(p.id, {0, QDate(2024, 1, 1), 61});
    const auto antes = b.todo();

    // Valid as it stands. The branches below spoil one field of either the record or the
    // measurement, so the sentence that comes out can only be about that field.
    Medicion m{0, QDate(2024, 2, 1), 60};
    bool esMedicion = false;
    // Moved to tomorrow, the birth also falls after the saved measurement, yet the expected
    // sentence is the one about the future: the record's own checks come before those against the
    // measurements.
    if (campo == "nacimiento")
        p.nacimiento = kHoy.addDays(qint64(valor));
    else if (campo == "nombre")
        p.nombre = QStringLiteral(" \n ");
    else if (campo == "talla")
        p.tallaCm = valor;
    else if (campo == "actividad")
        p.actividad = valor;
    else if (campo == "grasas")
        p.pctGrasas = valor;
    else if (campo == "ritmo")
        p.meta = MetaPeso::Bajar, p.kgPorSemana = valor;
    else if (campo == "peso")
        m.pesoKg = valor, esMedicion = true;
    else if (campo == "fecha")
        m.fecha = p.nacimiento.addDays(qint64(valor)), esMedicion = true;
    else if (campo == "grasa")
        m.grasaPct = valor, esMedicion = true;

    // The writes are kept as functions so that one loop can put each of them to the same test.
    // They capture by reference, which holds because they run before the locals go.
    QList<std::function<void()>> escrituras;
    if (esMedicion) {
        // The check is first called alone, as a form may do before saving, and must give the same
        // sentence that the store throws.
        QCOMPARE(errorMedicion(m, p.nacimiento), mensaje);
        escrituras << [&] { alm.agregarMedicion(p.id, m); } << [&] {
            Medicion editada = m;
            // The edited copy takes the number of the saved measurement, so this write goes the
            // way of an update and not of a new row.
            editada.id = alm.ultimaMedicion(p.id)->id;
            alm.actualizarMedicion(p.id, editada);
        };
    } else {
        QCOMPARE(errorPaciente(p, kHoy), mensaje);
        // The same bad record goes in as a new patient and as a change to the saved one.
        escrituras << [&] { alm.insertar(p, kHoy); } << [&] { alm.actualizar(p, kHoy); };
    }
    for (const auto& escribir : escrituras) {
        try {
            escribir();
            QFAIL("se guardó un dato inválido");
        } catch (const DatoInvalido& e) {
            QCOMPARE(QString::fromStdString(e.what()), mensaje);
        }
        // Compared after each write and not once at the end, so the failing check points to the
        // write that left something behind.
        QCOMPARE(b.todo(), antes);
    }
}

void TestAlmacenPacientes::nacimientoPosteriorAUnaMedicion()
{
    Base b;
    AlmacenPacientes alm(b.con());
    Paciente p = mujer30();
    p.id = alm.insertar(p, kHoy);
    // Valid when it is saved, as the birth is still in 1993. The change that follows is what would
    // make it wrong.
    alm.agregarMedicion(p.id, {0, QDate(2020, 5, 2), 58});
    const auto antes = b.todo();
    // One day after the measurement. The date is not in the future, so the record is valid by
    // itself and only the comparison with saved rows can refuse it.
    p.nacimiento = QDate(2020, 5, 3);
    try {
        alm.actualizar(p, kHoy);
        QFAIL("el nacimiento quedó después de una medición");
    } catch (const DatoInvalido& e) {
        QCOMPARE(QString::fromStdString(e.what()),
                 QStringLiteral("Hay mediciones anteriores a esa fecha de nacimiento (la primera, "
                                "del 02/05/2020)."));
    }
    QCOMPARE(b.todo(), antes);
    p.nacimiento = QDate(2020, 5, 2); // born the day of the measurement
    // A measurement on the day of birth is accepted; a refusal would throw and fail the test.
    alm.actualizar(p, kHoy);
}

void TestAlmacenPacientes::mediciones()
{
    Base b;
    AlmacenPacientes alm(b.con());
    const qint32 id = alm.insertar(mujer30(), kHoy);
    const qint32 otro = alm.insertar(mujer30(), kHoy);
    // A patient without measurements gives an empty optional, which the other calculations treat
    // as having no weight.
    QVERIFY(!alm.ultimaMedicion(id));
    // March is entered before January, so that the order by date and the order of entry differ.
    const qint32 marzo = alm.agregarMedicion(id, {0, QDate(2024, 3, 1), 60, 80, 28.5});
    const qint32 enero = alm.agregarMedicion(id, {0, QDate(2024, 1, 1), 62});
    // Later than both of the first patient's, so a search for the last measurement that ignored
    // the patient would return this one.
    alm.agregarMedicion(otro, {0, QDate(2024, 3, 4), 90});
    // Waist and fat not taken are NULL, not 0.
    QCOMPARE(b.valor(QStringLiteral("SELECT count(*) FROM pac_mediciones WHERE cintura IS NULL "
                                    "AND grasa IS NULL")),
             QVariant(2));
    const QList<Medicion> lista = alm.mediciones(id);
    QCOMPARE(lista.size(), 2);
    QCOMPARE(lista[0].id, enero);
    QVERIFY(esSinDato(lista[0].cinturaCm) && esSinDato(lista[0].grasaPct));
    QCOMPARE(lista[1].id, marzo);
    QCOMPARE(lista[1].cinturaCm, 80.0);
    QCOMPARE(lista[1].grasaPct, 28.5);
    QCOMPARE(alm.ultimaMedicion(id)->id, marzo);

    // Moving March's measurement to December makes January's the last one. The new data have no
    // waist or fat, and the update must clear the old 80 and 28.5 instead of keeping them.
    alm.actualizarMedicion(id, {marzo, QDate(2023, 12, 1), 63});
    QCOMPARE(alm.ultimaMedicion(id)->id, enero);
    // The moved measurement is now the first of the list, since it is ordered by the new date.
    QVERIFY(esSinDato(alm.mediciones(id)[0].cinturaCm));
    alm.eliminarMedicion(enero);
    // What is left is the moved measurement; the other patient's is untouched.
    QCOMPARE(alm.mediciones(id).size(), 1);
    QCOMPARE(alm.mediciones(otro).size(), 1);
}

void TestAlmacenPacientes::eliminarDejaLasDietasSinPaciente()
{
    Base b;
    AlmacenPacientes alm(b.con());
    AlmacenDietas dietas(b.con());
    const qint32 id = alm.insertar(mujer30(), kHoy);
    const qint32 otro = alm.insertar(mujer30(), kHoy);
    alm.agregarMedicion(id, {0, QDate(2024, 3, 1), 60});
    alm.agregarMedicion(otro, {0, QDate(2024, 3, 1), 70});
    // One row in each table that hangs from the patient, so that a delete that skipped one of them
    // would leave a row to be counted.
    alm.guardarObjetivosEditados(id, {{Nutriente::Sodio, 1500, TipoObjetivo::Limite}});
    const qint32 dieta = dietas.insertar(QStringLiteral("semana 1"), {}, {});
    alm.asignarDieta(dieta, id);
    QCOMPARE(alm.dietas(id).size(), 1);

    alm.eliminar(id);
    QVERIFY(!alm.cargar(id));
    QCOMPARE(alm.contar(), 1);
    // The one left is the other patient's, so the delete must be limited to one patient and not
    // empty the table.
    QCOMPARE(b.valor(QStringLiteral("SELECT count(*) FROM pac_mediciones")), QVariant(1));
    QCOMPARE(b.valor(QStringLiteral("SELECT count(*) FROM pac_objetivos")), QVariant(0));
    // The diet outlives the patient and only loses its link, for which 0 is the answer.
    QVERIFY(dietas.cargar(dieta));
    QCOMPARE(alm.pacienteDeDieta(dieta), 0);
}

void TestAlmacenPacientes::dietasDelPaciente()
{
    Base b;
    AlmacenPacientes alm(b.con());
    AlmacenDietas dietas(b.con());
    Paciente p = mujer30();
    const qint32 ana = alm.insertar(p, kHoy);
    p.nombre = QStringLiteral("Beto");
    const qint32 beto = alm.insertar(p, kHoy);
    const QDateTime enero(QDate(2024, 1, 8), QTime(0, 0)), marzo(QDate(2024, 3, 4), QTime(0, 0));
    // The letters at the start of the names put them in an order different from that of the dates,
    // so the list by date and the list by name cannot be confused.
    const qint32 vieja = dietas.insertar(QStringLiteral("b enero"), enero, {});
    const qint32 nueva = dietas.insertar(QStringLiteral("c marzo"), marzo, {});
    const qint32 sinFecha = dietas.insertar(QStringLiteral("a sin fecha"), {}, {});
    const qint32 libre = dietas.insertar(QStringLiteral("d libre"), marzo, {});
    const qint32 deBeto = dietas.insertar(QStringLiteral("e beto"), marzo, {});
    for (qint32 d : {vieja, nueva, sinFecha})
        alm.asignarDieta(d, ana);
    alm.asignarDieta(deBeto, beto);
    // No patient has that number. The assignment must fail and, as the next line checks, leave the
    // diet unassigned.
    QVERIFY_THROWS_EXCEPTION(db::Error, alm.asignarDieta(libre, beto + 10));
    QCOMPARE(alm.pacienteDeDieta(libre), 0);

    const QList<DietaDePaciente> lista = alm.dietas(ana);
    QCOMPARE(lista.size(), 3);
    // A patient's diets go from the newest to the oldest, with the undated one at the end.
    QCOMPARE(lista[0].id, nueva);
    QCOMPARE(lista[0].fecha, marzo);
    QCOMPARE(lista[1].id, vieja);
    QCOMPARE(lista[2].id, sinFecha);
    QCOMPARE(lista[2].nombre, QStringLiteral("A SIN FECHA"));

    // Opens the list under a filter and gathers the diet numbers from column 0. No filter means
    // every diet, 0 those without a patient, and another number that patient's.
    auto ids = [&](std::optional<qint32> filtro) {
        db::Query q(b.con());
        alm.abrirDietas(q, filtro);
        QList<qint32> out;
        for (int r = 0; r < q.recordCount(); ++r)
            out << q.value(r, 0).toInt();
        return out;
    };
    // By name, A to E, whoever the patient is and whatever the date.
    QCOMPARE(ids(std::nullopt), (QList<qint32>{sinFecha, vieja, nueva, libre, deBeto}));
    QCOMPARE(ids(0), QList<qint32>{libre});
    QCOMPARE(ids(beto), QList<qint32>{deBeto});
    db::Query q(b.con());
    alm.abrirDietas(q);
    QCOMPARE(nombres(q),
             (QStringList{"María José Pérez", "María José Pérez", "María José Pérez", "", "Beto"}));

    // A diet of a patient is judged against the patient's targets; one without, against none of
    // a patient's.
    alm.agregarMedicion(ana, {0, kHoy, 60});
    QCOMPARE(alm.objetivosDeDieta(nueva, kHoy)->de(Nutriente::Kcal).valor, 1320.25 * 1.55);
    QVERIFY(!alm.objetivosDeDieta(libre, kHoy));
    // Assigning to patient 0 takes the diet away from its patient, and with it the patient's
    // targets.
    alm.asignarDieta(nueva, 0);
    QCOMPARE(alm.dietas(ana).size(), 2);
    QVERIFY(!alm.objetivosDeDieta(nueva, kHoy));
}

void TestAlmacenPacientes::copiaDeUnaDieta()
{
    Base b;
    AlmacenPacientes alm(b.con());
    AlmacenDietas dietas(b.con());
    const qint32 ana = alm.insertar(mujer30(), kHoy);
    const QList<ItemDieta> items = {{1, 1, "Lunes", "LECHE (61,0)", 0.5, 61},
                                    {5, 7, "Domingo", "POLLO (250,5)", 1, 250.5}};
    Objetivos propios = objetivosDeReferencia();
    // Differs from the reference value, so the copy can be seen to take the diet's own targets and
    // not the reference ones.
    propios[indice(Nutriente::Kcal)] = 1750;
    const qint32 original = dietas.insertar(QStringLiteral("semana"), {}, items, propios);
    const auto antes = b.todo();
    // Copying a diet that does not exist must fail before it leaves an empty diet behind, which
    // the snapshot would show.
    QVERIFY_THROWS_EXCEPTION(db::Error, alm.copiarDieta(original + 5, "x", {}, ana));
    QCOMPARE(b.todo(), antes);

    const QDateTime cuando(kHoy, QTime(10, 0));
    // The name, the date and the patient are those given in the call; the items and the targets
    // come from the original.
    const qint32 copia = alm.copiarDieta(original, QStringLiteral("semana 2"), cuando, ana);
    QVERIFY(copia != original);
    const std::optional<Dieta> d = dietas.cargar(copia);
    QVERIFY(d);
    QCOMPARE(d->nombre, QStringLiteral("SEMANA 2"));
    QCOMPARE(d->fecha, cuando);
    QCOMPARE(d->items, dietas.cargar(original)->items);
    QCOMPARE(dietas.objetivos(copia), dietas.objetivos(original));
    QCOMPARE(dietas.objetivos(copia)[indice(Nutriente::Kcal)], 1750.0);
    // The targets must be saved as the copy's own, since equal numbers alone could also come from
    // a shared default.
    QVERIFY(dietas.tieneObjetivosPropios(copia));
    QCOMPARE(alm.pacienteDeDieta(copia), ana);
    // The copy is assigned to the patient and the original stays without one.
    QCOMPARE(alm.pacienteDeDieta(original), 0);
    // Every column of the items is copied, the rows as they were.
    QCOMPARE(
        b.filas(
             QStringLiteral("SELECT * FROM die_detalle WHERE id_die=%1 ORDER BY rowid").arg(copia))
            .size(),
        2);
    // Drops the first column, the diet's number, which is bound to differ between the two; the
    // rest must match column by column, including those that Dieta does not show.
    const auto sinId = [&](qint32 id) {
        auto f = b.filas(
            QStringLiteral("SELECT * FROM die_detalle WHERE id_die=%1 ORDER BY rowid").arg(id));
        for (auto& r : f)
            r.removeFirst();
        return f;
    };
    QCOMPARE(sinId(copia), sinId(original));
}

void TestAlmacenPacientes::actualizaDesdeVersionesAnteriores_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("versión 4") << 4;
    // Worked out from the program's version, so the last upgrade step stays covered as the version
    // grows.
    QTest::newRow("versión anterior") << db::versionDelPrograma() - 1;
}

// An older database gains the patients' tables, and its diets stay as they were, without patient.
void TestAlmacenPacientes::actualizaDesdeVersionesAnteriores()
{
    QFETCH(int, version);
    QTemporaryDir d;
    const QString ruta = d.filePath(QStringLiteral("vieja.sqlite"));
    // Creates the file with the tables of the older version and leaves it without a connection, so
    // that it is not upgraded yet.
    db::crearBaseDeDatos(ruta, db::Contenido::SoloTablas, version);
    {
        // A diet saved at the old version, written as that version wrote it.
        sqlite3* h = nullptr;
        // Opened with SQLite itself because conectar() would upgrade the file, and the diet has to
        // be there before that happens.
        QCOMPARE(sqlite3_open_v2(ruta.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
        QCOMPARE(sqlite3_exec(h,
                              "INSERT INTO dietas(dnom,fec) VALUES('SEMANA','2024-01-08 00:00:00')",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        // Closed before the program's connection opens the file, so that the upgrade does not meet
        // another open handle.
        sqlite3_close(h);
    }
    db::Conexion c;
    c.setDatabase(ruta);
    // The upgrade takes place inside this call; right after it the version is already the
    // program's.
    QVERIFY2(c.conectar(), qPrintable(c.lastError()));
    QCOMPARE(db::versionDe(c.handle()), db::versionDelPrograma());
    // An empty reason means that the upgraded tables pass the same schema check that would
    // otherwise turn the file away.
    QCOMPARE(db::motivoRechazoEsquema(c.handle()), QString());
    AlmacenPacientes alm(c);
    db::Query q(c);
    alm.abrirDietas(q);
    QCOMPARE(q.recordCount(), 1);
    // The columns are read by position: number, name, date as stored, and patient, where 0 means
    // none.
    QCOMPARE(q.value(0, 1).toString(), QStringLiteral("SEMANA"));
    QCOMPARE(q.value(0, 2).toString(), QStringLiteral("2024-01-08 00:00:00"));
    QCOMPARE(q.value(0, 3).toInt(), 0);
    // The new tables have to work and not merely exist: a patient, a weight and the old diet go
    // through them, ending in the same 1320.25 × 1.55 as on a new database.
    const qint32 id = alm.insertar(mujer30(), kHoy);
    alm.agregarMedicion(id, {0, kHoy, 60});
    alm.asignarDieta(q.value(0, 0).toInt(), id);
    QCOMPARE(alm.dietas(id).size(), 1);
    QCOMPARE(alm.objetivos(id, kHoy).de(Nutriente::Kcal).valor, 1320.25 * 1.55);
}

// Runs under a QCoreApplication, as nothing here needs a window. The .moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAlmacenPacientes)
#include "test_almacen_pacientes.moc"
