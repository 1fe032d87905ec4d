// Patients' windows: the list and its filter, the record (new, saved, refused input, unsaved
// changes), measurements with their chart, the energy needs step by step, the patient's own
// targets, the patient's diets in the record, the planner and the diet list, and the summary
// sheet.
#include "fixture.h"

#include "app/main.h"
#include "base/formato.h"
#include "diets/dieta.h"
#include "diets/lista_die.h"
#include "diets/panel_nutrientes.h"
#include "intercambio/csv.h"
#include "patients/almacen_pacientes.h"
#include "patients/ficha_pac.h"
#include "patients/grafico_evolucion.h"
#include "patients/lista_pac.h"
#include "patients/objetivos_pac.h"
#include "patients/resumen_pac.h"
#include "reports/vista_previa.h"

#include <QAccessible>
#include <QPainter>
#include <QtTest>

namespace
{

// The fixture's clock reads 5 March 2024.
const QDate kHoy(2024, 3, 5);

// Builds a new store on the main window's connection at each call, so f_main and its conex must
// already be set up when a test or helper calls it.
AlmacenPacientes almacen()
{
    return AlmacenPacientes(*f_main->conex);
}

// The defaults give a woman who turns 30 on the very day kHoy names, with an activity level of
// 1.4; tests that depend on age or height pass their own values. The insert takes kHoy as its date
// instead of the system clock, which keeps ages the same whenever the suite runs.
qint32 paciente(const QString& nombre, const QDate& nacimiento = QDate(1994, 3, 5),
                double tallaCm = 165, Sexo sexo = Sexo::Mujer)
{
    Paciente p;
    p.nombre = nombre;
    p.nacimiento = nacimiento;
    p.tallaCm = tallaCm;
    p.sexo = sexo;
    p.actividad = 1.4;
    return almacen().insertar(p, kHoy);
}

// Fills in only the date and the weight, so the other measures keep the defaults of Medicion. It
// writes through the store, without going through the record's window.
void medicion(qint32 id, const QDate& fecha, double peso)
{
    Medicion m;
    m.fecha = fecha;
    m.pesoKg = peso;
    almacen().agregarMedicion(id, m);
}

// Writes the row with plain SQL so a test can choose the date and the owner; an idPaciente of 0
// stands for a diet without patient. The texts are pasted between quotes, so a name must not
// contain an apostrophe. The id returned is the highest in the table, which is the new row as long
// as ids grow.
qint32 dieta(Entorno& e, const QString& nombre, qint32 idPaciente, const QString& fecha)
{
    e.ejecutar(QStringLiteral("INSERT INTO dietas(dnom,fec,id_pac) VALUES('%1','%2',%3)")
                   .arg(nombre, fecha)
                   .arg(idPaciente));
    return e.valor(QStringLiteral("SELECT MAX(id_die) FROM dietas")).toInt();
}

// Shows the window first and activates it second, then hands the same pointer back so that
// creation and display fit in one expression. It accepts any class that has both show() and
// activar().
template <class V> V* mostrado(V* v)
{
    v->show();
    v->activar();
    return v;
}

// Loads the patient before the window is shown, so the id must already exist in the database.
Tf_pac* ficha(qint32 id)
{
    auto* f = new Tf_pac(f_main);
    f->abrirGuardado(id);
    return mostrado(f);
}

// Reads the column from top to bottom as displayed text. The cells need an item in that column,
// because item() gives null for one never filled.
QStringList columna(const QTableWidget* t, int c)
{
    QStringList textos;
    for (int r = 0; r < t->rowCount(); ++r)
        textos << t->item(r, c)->text();
    return textos;
}

// Sets the value from code, with no key presses and no leaving of the box. Where a test needs the
// end of an edit, as in objetivosPropiosMarcadosYGuardados, it sets the text, calls leave() and
// emits editingDone itself.
void escribir(CajaNumero* caja, double v)
{
    caja->setValue(v);
}

} // namespace

// Qt Test runs the private slots in the order declared. Tests that touch windows or data build
// their own Entorno first, so they share no rows; the drawing and scale tests at the end need
// none.
class TestPacientes : public QObject
{
    Q_OBJECT

private slots:
    // A slot with the suffix _data fills the table for the slot of the same name, which then runs
    // once per row. Renaming one without the other breaks the pairing.
    void listaFiltra_data();
    void listaFiltra();
    void menuAbreLaLista();
    void nuevoPacienteSeGuarda();
    void entradaRechazada_data();
    void entradaRechazada();
    void nacimientoTrasUnaMedicionRechazado();
    void cambiosSinGuardarPreguntan();
    void eliminarNombraSusDietas();
    void medicionesTablaYGrafico();
    void medicionAntesDeNacerRechazada();
    void energiaConSusPasos();
    void ecuacionesSegunLaEdad_data();
    void ecuacionesSegunLaEdad();
    void objetivosPropiosMarcadosYGuardados();
    void dietasDelPaciente();
    void planificadorJuzgaConLosObjetivosDelPaciente();
    void listaDeDietasPorPaciente();
    void resumenEnUnaHoja();
    void medicionesEnPlanilla();
    void figuraEnPuntosDelPapel_data();
    void figuraEnPuntosDelPapel();
    void marcasDeEscala_data();
    void marcasDeEscala();
};

// The rows fix the matching rules: case and accents do not count, and all the words typed must be
// found, in any order. "perez ana" therefore leaves out Pedro Ana, who has only one of the two
// words. An empty filter lists everyone.
void TestPacientes::listaFiltra_data()
{
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QStringList>("nombres");
    QTest::newRow("todos") << QString() << QStringList{"Ana Pérez", "José Gómez", "Pedro Ana"};
    QTest::newRow("sin acento") << "jose" << QStringList{"José Gómez"};
    QTest::newRow("dos palabras en otro orden") << "perez ana" << QStringList{"Ana Pérez"};
    QTest::newRow("una palabra en dos") << "ana" << QStringList{"Ana Pérez", "Pedro Ana"};
    QTest::newRow("ninguno") << "luis" << QStringList{};
}

void TestPacientes::listaFiltra()
{
    QFETCH(QString, filtro);
    QFETCH(QStringList, nombres);
    Entorno e;
    // Inserted in an order that is not alphabetical, so the names expected also prove that the
    // list sorts them.
    paciente(QStringLiteral("José Gómez"));
    paciente(QStringLiteral("Pedro Ana"));
    paciente(QStringLiteral("Ana Pérez"));
    auto* lista = mostrado(new Tf_plst(f_main));
    // The rows are read straight after this line with no wait, so the filter has to act as soon as
    // the text changes.
    lista->xnom->setText(filtro);
    QStringList vistos;
    for (int r = 0; r < lista->lista->modelo()->rowCount(); ++r)
        vistos << lista->lista->modelo()->texto(r, 1);
    QCOMPARE(vistos, nombres);
    // The count is read out with its caption, and follows the filter.
    QCOMPARE(lista->pcan->text(), QString::number(nombres.size()));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(lista->pcan);
    QCOMPARE(a->text(QAccessible::Name),
             QStringLiteral("Pacientes Cargados: %1").arg(nombres.size()));
    // With nothing listed there is no patient to delete, so the button must be off; the row
    // "ninguno" covers that case.
    QCOMPARE(lista->b_del->isEnabled(), !nombres.isEmpty());
}

void TestPacientes::menuAbreLaLista()
{
    Entorno e;
    QCOMPARE(f_main->m_pacs->shortcut(), QKeySequence(Qt::Key_F11));
    QStringList abiertas;
    // Records the class name of the dialogs shown while the test runs. The lambda holds a
    // reference to abiertas, which is declared after the Entorno and must still exist when the
    // window opens.
    e.dialogos.alMostrar = [&](QDialog* d) {
        abiertas << QString::fromLatin1(d->metaObject()->className());
    };
    f_main->m_pacs->trigger();
    // Polls while events are processed, so the test passes whether the window opens during
    // trigger() or a little later. Comparing the whole list also rejects a second window.
    QTRY_COMPARE(abiertas, QStringList{QStringLiteral("Tf_plst")});
}

void TestPacientes::nuevoPacienteSeGuarda()
{
    Entorno e;
    auto* lista = mostrado(new Tf_plst(f_main));
    // The list is built directly here and not through the menu, so the test sets the global
    // pointer itself.
    f_plst = lista;
    // The whole editing session happens in this callback, while b_newClick below is still running.
    // A check that fails in it marks the test as failed but returns only from the lambda, so the
    // lines after the click still run.
    e.dialogos.alMostrar = [&](QDialog* v) {
        auto* f = qobject_cast<Tf_pac*>(v);
        QVERIFY(f);
        QCOMPARE(f->pinfo->text(), Tf_pac::kModoNuevo);
        // Typing starts in the name.
        QCOMPARE(f->focusWidget(), f->nom);
        QVERIFY(!f->b_madd->isEnabled());
        // The spaces around the name are deliberate: the row read back below must hold it trimmed.
        f->nom->setText(QStringLiteral("  Lucía Fernández "));
        // The item is found by the enum value stored as its data, so the test does not depend on
        // the order or wording of the choices.
        f->sexo->setCurrentIndex(f->sexo->findData(int(Sexo::Mujer)));
        f->nac->setDate(QDate(1980, 6, 1));
        escribir(f->talla, 158);
        f->contacto->setText(QStringLiteral("lucia@example.com"));
        escribir(f->actividad, 1.75);
        f->meta->setCurrentIndex(f->meta->findData(int(MetaPeso::Bajar)));
        escribir(f->ritmo, 0.5);
        f->alergias->setPlainText(QStringLiteral("maní"));
        QVERIFY(f->hayCambios());
        f->b_saveClick();
        QCOMPARE(e.dialogos.ultimo(), QStringLiteral("Paciente Guardado Correctamente!"));
        QCOMPARE(f->modo(), Modo::Guardada);
        QCOMPARE(f->pinfo->text(), Tf_pac::kModoExistente);
        QVERIFY(!f->hayCambios());
        // Saved, the record takes measurements.
        QVERIFY(f->b_madd->isEnabled());
    };
    lista->b_newClick();
    // Reads the columns themselves: the birth date is kept as year-month-day text and the goal as
    // a number, 1 for MetaPeso::Bajar. The list further down shows the same date as 01/06/1980.
    QCOMPARE(e.filas(QStringLiteral("SELECT pnom, nac, talla, contacto, actividad, meta, ritmo, "
                                    "alergias FROM pacientes")),
             (QList<QVariantList>{{"Lucía Fernández", "1980-06-01", 158.0, "lucia@example.com",
                                   1.75, 1, 0.5, "maní"}}));
    // The list shows the patient just saved.
    QCOMPARE(lista->pcan->text(), QStringLiteral("1"));
    QCOMPARE(lista->lista->modelo()->texto(0, 2), QStringLiteral("01/06/1980"));
}

// Each row breaks one limit and keeps the other values acceptable, so the refusal can have only
// one cause. The birth dates are counted from kHoy: 6 March 2024 is a day too late, and 5 March
// 1903 makes an age of 121. In the last row, 55 in place of 50 carbohydrates lifts the total share
// from 100 to 105.
void TestPacientes::entradaRechazada_data()
{
    QTest::addColumn<QDate>("nacimiento");
    QTest::addColumn<double>("talla");
    QTest::addColumn<double>("actividad");
    QTest::addColumn<double>("carbohidratos");
    QTest::newRow("nacido mañana") << kHoy.addDays(1) << 165.0 << 1.5 << 50.0;
    QTest::newRow("más de 120 años") << kHoy.addYears(-121) << 165.0 << 1.5 << 50.0;
    QTest::newRow("talla 39 cm") << QDate(1990, 1, 1) << 39.0 << 1.5 << 50.0;
    QTest::newRow("talla 251 cm") << QDate(1990, 1, 1) << 250.5 << 1.5 << 50.0;
    QTest::newRow("actividad 2,6") << QDate(1990, 1, 1) << 165.0 << 2.6 << 50.0;
    QTest::newRow("reparto de 105 %") << QDate(1990, 1, 1) << 165.0 << 1.5 << 55.0;
}

// Input the store refuses gets its own sentence and leaves the database and the window as they
// were: nothing saved, still a new record.
void TestPacientes::entradaRechazada()
{
    QFETCH(QDate, nacimiento);
    QFETCH(double, talla);
    QFETCH(double, actividad);
    QFETCH(double, carbohidratos);
    Entorno e;
    auto* f = mostrado(new Tf_pac(f_main));
    f->abrirNuevo();
    f->nom->setText(QStringLiteral("Ana"));
    f->nac->setDate(nacimiento);
    escribir(f->talla, talla);
    escribir(f->actividad, actividad);
    escribir(f->pctCh, carbohidratos);
    // The expected sentence comes from the same values the window will try to save, read back from
    // its boxes, so the test does not repeat the wording of the messages.
    const Paciente p = f->formulario();
    // The patient's own data are judged first and the energy shares only when those pass. In the
    // 105 % row errorPaciente is empty and the text comes from errorReparto.
    const QString esperado =
        errorPaciente(p, kHoy).isEmpty() ? errorReparto(p) : errorPaciente(p, kHoy);
    // Makes sure the row really is invalid; with an empty expectation the comparison below would
    // say nothing about a refusal.
    QVERIFY(!esperado.isEmpty());
    f->b_saveClick();
    QCOMPARE(e.dialogos.ultimo(), esperado);
    QCOMPARE(e.contar(QStringLiteral("pacientes")), 0);
    QCOMPARE(f->modo(), Modo::Nueva);
    QVERIFY(f->hayCambios());
}

// Only the store knows the measurements a new birth date would precede: its refusal is shown and
// the record stays as it was, in the database and as unsaved changes in the window.
void TestPacientes::nacimientoTrasUnaMedicionRechazado()
{
    Entorno e;
    const qint32 id = paciente(QStringLiteral("Ana"), QDate(1990, 1, 1));
    medicion(id, QDate(2020, 6, 1), 60);
    Tf_pac* f = ficha(id);
    f->nac->setDate(QDate(2021, 1, 1));
    // The form alone finds nothing wrong with 2021, a past date well within the age limit. The
    // refusal can then come only from comparing it with the measurement of June 2020, which would
    // fall before the birth.
    QVERIFY(errorPaciente(f->formulario(), kHoy).isEmpty());
    f->b_saveClick();
    // Exactly one message, and not the one for success: a refusal followed by a confirmation would
    // fail here.
    QCOMPARE(e.dialogos.mensajes.size(), 1);
    QVERIFY(e.dialogos.ultimo() != QStringLiteral("Paciente Guardado Correctamente!"));
    QVERIFY(!e.dialogos.ultimo().isEmpty());
    QCOMPARE(e.valor(QStringLiteral("SELECT nac FROM pacientes")).toString(),
             QStringLiteral("1990-01-01"));
    QVERIFY(f->hayCambios());
}

void TestPacientes::cambiosSinGuardarPreguntan()
{
    Entorno e;
    Tf_pac* f = ficha(paciente(QStringLiteral("Ana")));
    QVERIFY(!f->hayCambios());
    f->preferencias->setPlainText(QStringLiteral("vegetariana"));
    QVERIFY(f->hayCambios());
    // Answers are set before the action that asks. With false the window stays open and keeps the
    // change; with true, further down, it closes and the text typed is dropped.
    e.dialogos.respuestas = {false};
    f->reject();
    QCOMPARE(e.dialogos.preguntas.size(), 1);
    QVERIFY(f->isVisible());
    e.dialogos.respuestas = {true};
    f->reject();
    QVERIFY(!f->isVisible());
    // The column was never written, so it reads as empty. The comparison accepts a null as well as
    // an empty text, since QString treats them as equal.
    QCOMPARE(e.valor(QStringLiteral("SELECT preferencias FROM pacientes")).toString(), QString());
}

void TestPacientes::eliminarNombraSusDietas()
{
    Entorno e;
    const qint32 ana = paciente(QStringLiteral("Ana"));
    const qint32 otro = paciente(QStringLiteral("Berta"));
    medicion(ana, QDate(2024, 1, 1), 60);
    dieta(e, QStringLiteral("INVIERNO"), ana, QStringLiteral("2024-01-10 00:00:00"));
    dieta(e, QStringLiteral("VERANO"), ana, QStringLiteral("2024-02-10 00:00:00"));
    // Berta's diet is the control: it must be missing from the question and still be hers after
    // the deletion.
    dieta(e, QStringLiteral("DE BERTA"), otro, QStringLiteral("2024-02-10 00:00:00"));
    auto* lista = mostrado(new Tf_plst(f_main));
    // Deletion acts on the current row of the list, so the cursor is put on Ana first.
    lista->qlista->locate(QStringLiteral("id_pac"), ana);

    e.dialogos.respuestas = {false};
    lista->b_delClick();
    QCOMPARE(e.dialogos.preguntas.size(), 1);
    const QString pregunta = e.dialogos.preguntas[0].texto;
    QVERIFY2(pregunta.contains(QStringLiteral("Ana")) &&
                 pregunta.contains(QStringLiteral("VERANO")) &&
                 pregunta.contains(QStringLiteral("INVIERNO")) &&
                 pregunta.contains(QStringLiteral("sin paciente")) &&
                 !pregunta.contains(QStringLiteral("DE BERTA")),
             qPrintable(pregunta));
    // Refusing the question leaves both patients in place; the same click is then repeated with
    // consent.
    QCOMPARE(e.contar(QStringLiteral("pacientes")), 2);

    e.dialogos.respuestas = {true};
    lista->b_delClick();
    QCOMPARE(e.contar(QStringLiteral("pacientes")), 1);
    QCOMPARE(e.contar(QStringLiteral("pac_mediciones")), 0);
    // The diets outlive the patient. Ana's two go to id_pac 0, the value for no patient, while her
    // measurement is deleted with her.
    QCOMPARE(e.filas(QStringLiteral("SELECT dnom, id_pac FROM dietas ORDER BY dnom")),
             (QList<QVariantList>{{"DE BERTA", otro}, {"INVIERNO", 0}, {"VERANO", 0}}));
    QCOMPARE(lista->pcan->text(), QStringLiteral("1"));
}

void TestPacientes::medicionesTablaYGrafico()
{
    Entorno e;
    // A height of 160 cm keeps the index easy to check, because 1.6 x 1.6 = 2.56.
    Tf_pac* f = ficha(paciente(QStringLiteral("Ana"), QDate(1990, 1, 1), 160));
    // Entered out of order, they are listed and drawn by date.
    const QList<std::tuple<QDate, double, double>> entradas = {
        {QDate(2024, 2, 1), 70, 82}, {QDate(2024, 1, 1), 64, 0}, {QDate(2024, 3, 1), 46, 0}};
    for (const auto& [fecha, peso, cintura] : entradas) {
        f->mfec->setDate(fecha);
        escribir(f->mpeso, peso);
        escribir(f->mcintura, cintura);
        f->b_maddClick();
    }
    QCOMPARE(columna(f->tablaMediciones, 0),
             (QStringList{"01/01/2024", "01/02/2024", "01/03/2024"}));
    // A waist entered as 0 means not measured and is shown with the text for missing data, never
    // as 0,0.
    QCOMPARE(columna(f->tablaMediciones, 2), (QStringList{kTextoSinDato, "82,0", kTextoSinDato}));
    // By date: 64 / 2.56 = 25.0, 70 / 2.56 = 27.3 and 46 / 2.56 = 17.97, shown as 18,0. The first
    // sits exactly on a limit and must already count as sobrepeso.
    QCOMPARE(columna(f->tablaMediciones, 4), (QStringList{"25,0", "27,3", "18,0"}));
    QCOMPARE(columna(f->tablaMediciones, 5), (QStringList{"sobrepeso", "sobrepeso", "bajo peso"}));
    QCOMPARE(f->grafico->puntos().size(), 3);
    QCOMPARE(f->grafico->puntos().last(),
             (PuntoEvolucion{QDate(2024, 3, 1), 46, 46 / (1.6 * 1.6)}));
    QVERIFY(f->grafico->accessibleDescription().contains(QStringLiteral("46,0 kg")));

    // A row chosen fills the boxes; changed, then removed.
    f->tablaMediciones->selectRow(1);
    QCOMPARE(f->mpeso->value(), 70.0);
    escribir(f->mpeso, 68);
    f->b_mcambiarClick();
    QCOMPARE(columna(f->tablaMediciones, 1), (QStringList{"64,0", "68,0", "46,0"}));
    f->tablaMediciones->selectRow(0);
    // Removing a measurement asks first, so the answer has to be ready before the click.
    e.dialogos.respuestas = {true};
    f->b_mquitarClick();
    // The changes are in the table although b_saveClick was never called: measurements are written
    // at once, which is why hayCambios is false below.
    QCOMPARE(e.filas(QStringLiteral("SELECT fec, peso FROM pac_mediciones ORDER BY fec")),
             (QList<QVariantList>{{"2024-02-01", 68.0}, {"2024-03-01", 46.0}}));
    QCOMPARE(f->grafico->puntos().size(), 2);
    // A weight typed and not added is not lost by closing unasked.
    QVERIFY(!f->hayCambios());
    escribir(f->mpeso, 71);
    QVERIFY(f->hayCambios());
    e.dialogos.respuestas = {false};
    f->reject();
    QVERIFY(f->isVisible());

    // The chart draws its lines at any size: the weight's blue and the BMI's orange are on it.
    for (QSize tam : {QSize(160, 100), QSize(420, 220), QSize(1600, 900)}) {
        QImage imagen(tam, QImage::Format_RGB32);
        imagen.fill(Qt::white);
        QPainter p(&imagen);
        GraficoEvolucion::dibujar(p, QRectF(QPointF(0, 0), QSizeF(tam)), f->grafico->puntos(),
                                  f->grafico->font());
        // The painter has to finish before the pixels of the image are read.
        p.end();
        int azules = 0, naranjas = 0;
        for (int y = 0; y < tam.height(); ++y)
            for (int x = 0; x < tam.width(); ++x) {
                const QColor c = imagen.pixelColor(x, y);
                // Each comparison adds 0 or 1. White, black and grey have equal red and blue and
                // count for neither colour, so only the coloured lines are measured. The bar grows
                // with the width: more than 40 such pixels at 160 wide, more than 400 at 1600.
                azules += c.blue() > c.red() + 80;
                naranjas += c.red() > c.blue() + 80;
            }
        QVERIFY2(azules > tam.width() / 4 && naranjas > tam.width() / 4,
                 qPrintable(QStringLiteral("%1x%2").arg(tam.width()).arg(tam.height())));
    }
}

void TestPacientes::medicionAntesDeNacerRechazada()
{
    Entorno e;
    Tf_pac* f = ficha(paciente(QStringLiteral("Ana"), QDate(2000, 5, 1)));
    // One day before the birth date, the closest date that must be refused.
    f->mfec->setDate(QDate(2000, 4, 30));
    escribir(f->mpeso, 3);
    f->b_maddClick();
    Medicion m;
    m.fecha = QDate(2000, 4, 30);
    m.pesoKg = 3;
    // The window must show the sentence errorMedicion gives for the same date, weight and birth
    // date. The check after it makes sure that sentence is not empty, so the match means a
    // refusal.
    QCOMPARE(e.dialogos.ultimo(), errorMedicion(m, QDate(2000, 5, 1)));
    QVERIFY(!e.dialogos.ultimo().isEmpty());
    QCOMPARE(e.contar(QStringLiteral("pac_mediciones")), 0);
    QCOMPARE(f->tablaMediciones->rowCount(), 0);
}

// A 30-year-old woman of 60 kg and 165 cm: Mifflin-St Jeor gives 1.320 kcal at rest.
void TestPacientes::energiaConSusPasos()
{
    Entorno e;
    const qint32 id = paciente(QStringLiteral("Ana"));
    Tf_pac* f = ficha(id);
    // Without a weight there is nothing to calculate from: the table of steps is empty and a
    // notice takes its place.
    QCOMPARE(f->pasos->rowCount(), 0);
    QVERIFY(!f->avisoEnergia->text().isEmpty());
    f->mfec->setDate(QDate(2024, 3, 1));
    escribir(f->mpeso, 60);
    f->b_maddClick();
    QVERIFY(f->ecuacionUsada->text().startsWith(QStringLiteral("Mifflin-St Jeor")));
    QVERIFY(f->pasos->rowCount() >= 2);
    // 10 x 60 + 6.25 x 165 - 5 x 30 - 161 = 1320.25, shown without decimals and with a dot for the
    // thousands. Times 1.4 it gives 1848.35, the 1.848 of the next step.
    QCOMPARE(f->pasos->item(0, 2)->text(), QStringLiteral("1.320"));
    // Resting times the activity level (1,40).
    QCOMPARE(f->pasos->item(1, 2)->text(), QStringLiteral("1.848"));
    // The steps follow the boxes before saving: another equation, another figure.
    f->ecuacion->setCurrentIndex(f->ecuacion->findData(int(Ecuacion::HarrisBenedict)));
    QVERIFY(f->ecuacionUsada->text().startsWith(nombreEcuacion(Ecuacion::HarrisBenedict)));
    QVERIFY(f->pasos->item(0, 2)->text() != QStringLiteral("1.320"));
}

// The limit is the 18th birthday, counted to the day. Born on 5 March 2006 the patient is 18 on
// the test's date and has three equations; born a day later she is still 17 and has one.
void TestPacientes::ecuacionesSegunLaEdad_data()
{
    QTest::addColumn<QDate>("nacimiento");
    QTest::addColumn<int>("ofrecidas");
    QTest::newRow("30 años") << QDate(1994, 3, 5) << 3;
    QTest::newRow("18 años hoy") << QDate(2006, 3, 5) << 3;
    QTest::newRow("17 años") << QDate(2006, 3, 6) << 1;
    QTest::newRow("6 años") << QDate(2018, 1, 1) << 1;
}

void TestPacientes::ecuacionesSegunLaEdad()
{
    QFETCH(QDate, nacimiento);
    QFETCH(int, ofrecidas);
    Entorno e;
    auto* f = mostrado(new Tf_pac(f_main));
    f->abrirNuevo();
    // Chosen before the birth date, so that the date has a choice to keep or to discard. For an
    // adult Harris-Benedict must survive the change; for a minor the only equation left,
    // FaoOmsUnu, must take its place.
    f->ecuacion->setCurrentIndex(f->ecuacion->findData(int(Ecuacion::HarrisBenedict)));
    f->nac->setDate(nacimiento);
    QCOMPARE(f->ecuacion->count(), ofrecidas);
    if (ofrecidas == 1)
        QCOMPARE(f->ecuacion->currentData().toInt(), int(Ecuacion::FaoOmsUnu));
    else
        QCOMPARE(f->ecuacion->currentData().toInt(), int(Ecuacion::HarrisBenedict));
}

void TestPacientes::objetivosPropiosMarcadosYGuardados()
{
    Entorno e;
    const qint32 id = paciente(QStringLiteral("Ana"));
    medicion(id, QDate(2024, 3, 1), 60);
    // What the record alone yields, read before any override exists. It is the reference for the
    // values the window shows first and goes back to later.
    const ObjetivosPaciente derivados = almacen().objetivos(id, kHoy);
    const double protDerivada = derivados.de(Nutriente::Proteinas).valor;
    QVERIFY(protDerivada > 0);

    auto* o = new Tf_pobj(f_main);
    o->cargar(id, QStringLiteral("Ana"));
    mostrado(o);
    QVERIFY(!o->propio(Nutriente::Proteinas)->isChecked());
    // The box works to one decimal, so the derived figure is rounded the same way before
    // comparing.
    QCOMPARE(o->caja(Nutriente::Proteinas)->value(), fmt::roundHalfEven(protDerivada, 1));
    // A value typed is marked as set by hand; one typed back to the record's is not.
    o->caja(Nutriente::Proteinas)->setText(QStringLiteral("75"));
    // leave() takes in the text as if the focus had moved on, and the signal is emitted by hand
    // because no real focus change happens here.
    QVERIFY(o->caja(Nutriente::Proteinas)->leave());
    emit o->caja(Nutriente::Proteinas)->editingDone();
    QVERIFY(o->propio(Nutriente::Proteinas)->isChecked());
    o->tipo(Nutriente::Sodio)
        ->setCurrentIndex(o->tipo(Nutriente::Sodio)->findData(int(TipoObjetivo::Rango)));
    // Qt emits activated only when the user picks an item, not on setCurrentIndex, so the test
    // sends it. Changing the type alone, with no new value, is enough to mark sodium as set by
    // hand.
    emit o->tipo(Nutriente::Sodio)->activated(o->tipo(Nutriente::Sodio)->currentIndex());
    QVERIFY(o->propio(Nutriente::Sodio)->isChecked());
    QVERIFY(o->hayCambios());
    o->b_saveClick();
    QCOMPARE(e.dialogos.ultimo(), QStringLiteral("Objetivos Guardados Correctamente!"));
    const QList<ObjetivoEditado> guardados = almacen().objetivosEditados(id);
    // Only protein and sodium are stored; targets nobody touched stay derived. Protein keeps the
    // derived type, since only its value was typed.
    QCOMPARE(guardados.size(), 2);
    QVERIFY(guardados.contains(
        (ObjetivoEditado{Nutriente::Proteinas, 75, derivados.de(Nutriente::Proteinas).tipo})));

    // Opened again: the override is marked and kept; unmarked, it follows the record again.
    auto* otra = new Tf_pobj(f_main);
    otra->cargar(id, QStringLiteral("Ana"));
    mostrado(otra);
    QVERIFY(otra->propio(Nutriente::Proteinas)->isChecked());
    QCOMPARE(otra->caja(Nutriente::Proteinas)->value(), 75.0);
    // Unticking the mark drops the 75 and brings back the derived value in the box at once. After
    // saving, sodium is the only override left.
    otra->propio(Nutriente::Proteinas)->click();
    QCOMPARE(otra->caja(Nutriente::Proteinas)->value(), fmt::roundHalfEven(protDerivada, 1));
    otra->b_saveClick();
    QCOMPARE(almacen().objetivosEditados(id).size(), 1);
}

void TestPacientes::dietasDelPaciente()
{
    Entorno e;
    const qint32 id = paciente(QStringLiteral("Ana"));
    const qint32 vieja =
        dieta(e, QStringLiteral("ENERO"), id, QStringLiteral("2024-01-10 00:00:00"));
    dieta(e, QStringLiteral("FEBRERO"), id, QStringLiteral("2024-02-10 00:00:00"));
    dieta(e, QStringLiteral("AJENA"), 0, QStringLiteral("2024-02-11 00:00:00"));
    // Gives the old diet one item, so the copy further down can be shown to carry the contents and
    // not just the heading.
    e.ejecutar(QStringLiteral("INSERT INTO die_detalle(id_die,fil,col,dia,comida,can,kcal) "
                              "VALUES(%1,1,1,'Lunes','SOPA (100,0)',1,100)")
                   .arg(vieja));
    Tf_pac* f = ficha(id);
    f_pac = f;
    // Newest first.
    QCOMPARE(columna(f->tablaDietas, 1), (QStringList{"FEBRERO", "ENERO"}));
    QCOMPARE(columna(f->tablaDietas, 0), (QStringList{"10/02/2024", "10/01/2024"}));

    QStringList planificadas;
    // Notes the diet and the patient of each planner opened, at the moment it is shown. A
    // different kind of window would fail the check on the cast.
    e.dialogos.alMostrar = [&](QDialog* v) {
        auto* d = qobject_cast<Tf_diet*>(v);
        QVERIFY(d);
        planificadas << d->dnom->text() + QStringLiteral(" / ") + d->paciente->text();
    };
    // Row 1 is ENERO, because the newest diet comes first.
    f->tablaDietas->selectRow(1);
    f->b_dabrirClick();
    QCOMPARE(planificadas, QStringList{QStringLiteral("ENERO / Ana")});

    // A copy of the old diet: the patient's, dated today, with the old one's items, opened.
    f->tablaDietas->selectRow(1);
    f->b_dcopiarClick();
    QCOMPARE(planificadas.size(), 2);
    QCOMPARE(planificadas.last(), QStringLiteral("ENERO 05/03/2024 / Ana"));
    const qint32 copia = e.valor(QStringLiteral("SELECT MAX(id_die) FROM dietas")).toInt();
    QCOMPARE(
        e.valor(QStringLiteral("SELECT id_pac FROM dietas WHERE id_die=%1").arg(copia)).toInt(),
        id);
    QCOMPARE(e.valor(QStringLiteral("SELECT COUNT(*) FROM die_detalle WHERE id_die=%1").arg(copia))
                 .toInt(),
             1);
    // Ana's two diets plus the copy. AJENA, which has no patient, is never counted, and the copy
    // is on top because it carries today's date.
    QCOMPARE(f->tablaDietas->rowCount(), 3);
    QCOMPARE(f->tablaDietas->item(0, 1)->text(), QStringLiteral("ENERO 05/03/2024"));

    // A new diet from the record is the patient's from the start.
    std::optional<std::pair<Modo, qint32>> nueva;
    e.dialogos.alMostrar = [&](QDialog* v) {
        if (auto* d = qobject_cast<Tf_diet*>(v))
            nueva = {d->modo(), d->idPaciente()};
    };
    f->b_dnuevaClick();
    // Stays without a value if no planner opens, so the comparison fails in that case too. The
    // patient's id must be there while the diet is still new and unsaved.
    QCOMPARE(nueva, (std::optional<std::pair<Modo, qint32>>{{Modo::Nueva, id}}));
}

void TestPacientes::planificadorJuzgaConLosObjetivosDelPaciente()
{
    Entorno e;
    const qint32 id = paciente(QStringLiteral("Ana"));
    medicion(id, QDate(2024, 3, 1), 60);
    const double kcal = almacen().objetivos(id, kHoy).de(Nutriente::Kcal).valor;
    QVERIFY(kcal > 1000);
    // The enum value of a nutrient doubles as its column in the table and as its index in
    // Objetivos.
    const int col = static_cast<int>(Nutriente::Kcal);
    const QString esperado = fmt::formatFloat(QStringLiteral("#,0.0"), kcal);

    // A new diet for the patient: judged by the patient's energy, and saved as theirs.
    f_diet = new Tf_diet(f_main);
    f_diet->abrirNuevaPara(id);
    mostrado(f_diet.data());
    QCOMPARE(f_diet->paciente->text(), QStringLiteral("Ana"));
    QCOMPARE(f_diet->nutrientes->item(PanelNutrientes::kFilaObjetivo, col)->text(), esperado);
    f_diet->dnom->setText(QStringLiteral("Semana de Ana"));
    f_diet->b_saveClick();
    // The name is typed in mixed case and stored in capitals, which is why the window is reopened
    // below under the capital form.
    QCOMPARE(e.filas(QStringLiteral("SELECT dnom, id_pac FROM dietas")),
             (QList<QVariantList>{{"SEMANA DE ANA", id}}));

    // Opened again it is judged as the patient's; given targets of its own, by those.
    const qint32 suya = e.valor(QStringLiteral("SELECT id_die FROM dietas")).toInt();
    // Opens the saved diet in a new window each time and returns the energy target it shows, so
    // the result reflects what the database holds at that moment and not what an open window
    // remembers.
    const auto objetivoAbierta = [&] {
        auto* d = new Tf_diet(f_main);
        d->abrirGuardada(suya, QStringLiteral("SEMANA DE ANA"));
        mostrado(d);
        const QString texto = d->nutrientes->item(PanelNutrientes::kFilaObjetivo, col)->text();
        d->close();
        return texto;
    };
    QCOMPARE(objetivoAbierta(), esperado);
    // Starts from the reference targets and changes only the energy. Once saved with the diet, the
    // 2500 must win over the patient's own figure.
    Objetivos propios = objetivosDeReferencia();
    propios[static_cast<int>(Nutriente::Kcal)] = 2500;
    AlmacenDietas(*f_main->conex).guardarObjetivos(suya, propios);
    QCOMPARE(objetivoAbierta(), QStringLiteral("2.500,0"));
    // Removed again so that the printing below falls back to the patient's targets, the figure in
    // esperado.
    AlmacenDietas(*f_main->conex).quitarObjetivos(suya);

    // Printed from the diet list, the week is judged by the same targets.
    auto* lista = mostrado(new Tf_dlst(f_main));
    QStringList impresos;
    // Gathers the text of all the cells in the previewed report, because the test asks only that
    // the target be printed, not where.
    e.dialogos.alMostrar = [&](QDialog* v) {
        if (auto* vista = qobject_cast<Tf_preview*>(v))
            for (const informes::Pagina& pagina : vista->informe().paginas)
                for (const informes::Celda& c : pagina.celdas)
                    impresos << c.texto;
    };
    lista->b_impClick();
    QVERIFY2(impresos.contains(esperado), qPrintable(impresos.join(QLatin1Char('|'))));
    // Cleared so that windows shown from here on do not run the collector.
    e.dialogos.alMostrar = {};

    // A diet without patient keeps the general targets.
    const qint32 sin = dieta(e, QStringLiteral("SUELTA"), 0, QStringLiteral("2024-01-01 00:00:00"));
    auto* d = new Tf_diet(f_main);
    d->abrirGuardada(sin, QStringLiteral("SUELTA"));
    mostrado(d);
    QCOMPARE(d->paciente->text(), QStringLiteral("sin paciente"));
    QVERIFY(d->nutrientes->item(PanelNutrientes::kFilaObjetivo, col)->text() != esperado);
}

void TestPacientes::listaDeDietasPorPaciente()
{
    Entorno e;
    const qint32 ana = paciente(QStringLiteral("Ana"));
    const qint32 berta = paciente(QStringLiteral("Berta"));
    // Has no diets, so she must not be offered as a choice in the filter.
    paciente(QStringLiteral("Carla sin dietas"));
    dieta(e, QStringLiteral("A1"), ana, QStringLiteral("2024-01-10 00:00:00"));
    dieta(e, QStringLiteral("B1"), berta, QStringLiteral("2024-01-11 00:00:00"));
    dieta(e, QStringLiteral("SUELTA"), 0, QStringLiteral("2024-01-12 00:00:00"));
    auto* l = mostrado(new Tf_dlst(f_main));
    // Joins the name and patient columns as "A1/Ana"; a diet without patient ends in the bare
    // slash, as in "SUELTA/".
    const auto nombres = [&] {
        QStringList n;
        for (int r = 0; r < l->lista->modelo()->rowCount(); ++r)
            n << l->lista->modelo()->texto(r, 1) + QLatin1Char('/') +
                     l->lista->modelo()->texto(r, 2);
        return n;
    };
    QCOMPARE(nombres(), (QStringList{"A1/Ana", "B1/Berta", "SUELTA/"}));
    // Every diet, those without patient, then each patient that has diets.
    QStringList ofrecidos;
    for (int i = 0; i < l->lst_pac->count(); ++i)
        ofrecidos << l->lst_pac->itemText(i);
    QCOMPARE(ofrecidos, (QStringList{"Todas las dietas", "Sin paciente", "Ana", "Berta"}));
    // Picks an item as a user would: the index is set first and activated is sent afterwards,
    // since Qt does not emit it for a change made by code. Index 1 is the diets without patient
    // and 3 is Berta.
    const auto elegir = [&](int i) {
        l->lst_pac->setCurrentIndex(i);
        emit l->lst_pac->activated(i);
    };
    elegir(3);
    QCOMPARE(nombres(), QStringList{"B1/Berta"});
    QCOMPARE(l->dcan->text(), QStringLiteral("1"));
    elegir(1);
    QCOMPARE(nombres(), QStringList{"SUELTA/"});
    // The choice stays as the list is read again.
    l->activar();
    QCOMPARE(l->lst_pac->currentText(), QStringLiteral("Sin paciente"));
    QCOMPARE(nombres(), QStringList{"SUELTA/"});
}

void TestPacientes::resumenEnUnaHoja()
{
    Entorno e;
    const qint32 id = paciente(QStringLiteral("Ana López"));
    // Twenty measurements 15 days apart, from 70 kg on 1 January 2023 down to 60.5 kg on 13
    // October (70 - 19 x 0.5). That is more than the sheet lists, which the checks on 60,5 and
    // 70,0 rely on.
    for (int i = 0; i < 20; ++i)
        medicion(id, QDate(2023, 1, 1).addDays(15 * qint64(i)), 70 - i * 0.5);
    // A protein target set by hand, which the sheet must mark with an asterisk: "Proteínas *" with
    // 90,0 g.
    almacen().guardarObjetivosEditados(id, {{Nutriente::Proteinas, 90, TipoObjetivo::Meta}});
    Tf_pac* f = ficha(id);
    const std::optional<Paciente> p = almacen().cargar(id);
    const informes::Informe hoja =
        resumen_paciente::preparar(*p, almacen().mediciones(id), almacen().objetivos(id, kHoy),
                                   kHoy, QStringLiteral("Lic. Eva Ruiz - Matrícula 1234"));
    QCOMPARE(hoja.paginas.size(), 1);
    QCOMPARE(hoja.paginas[0].figuras.size(), 1);
    QStringList textos;
    for (const informes::Celda& c : hoja.paginas[0].celdas)
        textos << c.texto;
    // The separator lets a search ask for a whole cell: "|70,0|" matches only a cell holding
    // exactly that text, not a longer one that contains it.
    const QString todo = textos.join(QLatin1Char('|'));
    for (const QString& esperado :
         {QStringLiteral("ANA LÓPEZ"), QStringLiteral("Mifflin-St Jeor"),
          QStringLiteral("05/03/2024"), QStringLiteral("Proteínas *"), QStringLiteral("90,0 g"),
          QStringLiteral("Lic. Eva Ruiz - Matrícula 1234")})
        QVERIFY2(todo.contains(esperado), qPrintable(esperado));
    // The last measurements only, the newest among them.
    QVERIFY(todo.contains(QStringLiteral("60,5")));
    QVERIFY(!todo.contains(QStringLiteral("|70,0|")));
    // The record's button shows it in the preview.
    f->b_impClick();
    QCOMPARE(e.dialogos.ventanas.size(), 1);
}

// The record's measurements go to a spreadsheet as the program shows them: the date, the values
// taken (a waist not taken left empty), the body mass index and its class.
void TestPacientes::medicionesEnPlanilla()
{
    Entorno e;
    const qint32 id = paciente(QStringLiteral("Ana López"));
    medicion(id, QDate(2024, 1, 8), 70);
    medicion(id, QDate(2024, 2, 8), 68.5);
    Tf_pac* f = ficha(id);
    QTemporaryDir dir;
    const QString ruta = dir.path() + QStringLiteral("/mediciones.csv");
    // The choice and the path are queued before the click, because the export asks for them while
    // it runs.
    e.dialogos.elegidos << 0;
    e.dialogos.archivos << ruta;
    f->b_mexportar->click();
    QVERIFY(e.dialogos.errores.isEmpty());
    const csv::Documento d = csv::leer(ruta);
    // The semicolon leaves the comma free for decimals, as in the 68,5 checked below.
    QCOMPARE(d.separador, QLatin1Char(';'));
    QCOMPARE(d.filas.size(), 3);
    QCOMPARE(d.filas[0].mid(0, 2), (QStringList{"Fecha", "Peso (kg)"}));
    // Height in metres, here 1.65, read from the store so that the expected index follows the
    // helper's default.
    const double talla = almacen().cargar(id)->tallaCm / 100;
    QCOMPARE(d.filas[1][0], QStringLiteral("08/01/2024"));
    // Written without a forced decimal, unlike the 64,0 style of the window's table, and the waist
    // never taken is an empty cell.
    QCOMPARE(d.filas[1][1], QStringLiteral("70"));
    QCOMPARE(d.filas[1][2], QString());
    QCOMPARE(d.filas[2][1], QStringLiteral("68,5"));
    // 68.5 / (1.65 x 1.65) = 25.16, so the file holds it rounded to one decimal, 25,2. The class
    // in the next column is expected from the unrounded index.
    QCOMPARE(fmt::parseNumber(d.filas[2][4]), fmt::roundHalfEven(68.5 / (talla * talla), 1));
    QCOMPARE(d.filas[2][5], textoClaseImc(claseImc(68.5 / (talla * talla))));
}

void TestPacientes::figuraEnPuntosDelPapel_data()
{
    QTest::addColumn<double>("puntosPorPulgada");
    QTest::newRow("pantalla") << 96.0;
    QTest::newRow("vista ampliada") << 300.0;
}

// A picture on a sheet is drawn in points of the paper whatever the device: an inch of layout
// is 72 of its units, and 72 of them span an inch of the device, so its letters keep their size.
void TestPacientes::figuraEnPuntosDelPapel()
{
    QFETCH(double, puntosPorPulgada);
    informes::Pagina pagina;
    QRectF recibido;
    QRectF enDispositivo;
    // Placed one inch from the left, one inch wide and two high, so that a mistake in the offset
    // or in either dimension shows. The callback notes both the rectangle it receives and where
    // the painter's transform puts it on the device.
    pagina.figuras.append({QRectF(informes::kUnidadesPorPulgada, 0, informes::kUnidadesPorPulgada,
                                  2 * informes::kUnidadesPorPulgada),
                           [&](QPainter& p, const QRectF& r) {
                               recibido = r;
                               enDispositivo = p.transform().mapRect(r);
                           }});
    QImage imagen(400, 400, QImage::Format_RGB32);
    QPainter p(&imagen);
    informes::dibujar(pagina, p, puntosPorPulgada);
    QCOMPARE(recibido, QRectF(72, 0, 72, 144));
    // At 96 dots per inch the figure lands at (96, 0) and measures 96 x 192; at 300 it is 300 x
    // 600. The second goes past the 400-pixel image, which does no harm because only the transform
    // is checked and not the pixels.
    QCOMPARE(enDispositivo, QRectF(puntosPorPulgada, 0, puntosPorPulgada, 2 * puntosPorPulgada));
}

// The marks are round numbers that enclose the data: 61.3 to 78.9 gives 60 to 80 by fives. Limits
// already round get no extra mark, as with 20 and 40. A single value still needs a scale of some
// height, so 50 runs to 51, and its three marks out of five asked show that cuantas is not an
// exact count.
void TestPacientes::marcasDeEscala_data()
{
    QTest::addColumn<double>("minimo");
    QTest::addColumn<double>("maximo");
    QTest::addColumn<int>("cuantas");
    QTest::addColumn<QList<double>>("marcas");
    QTest::newRow("kg") << 61.3 << 78.9 << 5 << QList<double>{60, 65, 70, 75, 80};
    QTest::newRow("IMC") << 22.4 << 24.1 << 4 << QList<double>{22, 23, 24, 25};
    QTest::newRow("exactos") << 20.0 << 40.0 << 3 << QList<double>{20, 30, 40};
    QTest::newRow("un valor") << 50.0 << 50.0 << 5 << QList<double>{50, 50.5, 51};
    QTest::newRow("fino") << 1.02 << 1.09 << 8
                          << QList<double>{1.02, 1.03, 1.04, 1.05, 1.06, 1.07, 1.08, 1.09};
}

void TestPacientes::marcasDeEscala()
{
    QFETCH(double, minimo);
    QFETCH(double, maximo);
    QFETCH(int, cuantas);
    QFETCH(QList<double>, marcas);
    const QList<double> calculadas = GraficoEvolucion::marcas(minimo, maximo, cuantas);
    // Compared first because a failure returns from the test, so the loop below never reads past
    // the end of the shorter list.
    QCOMPARE(calculadas.size(), marcas.size());
    for (int i = 0; i < marcas.size(); ++i)
        QVERIFY2(qAbs(calculadas[i] - marcas[i]) < 1e-9,
                 qPrintable(QString::number(calculadas[i])));
}

// Supplies main() with the application object the windows need. The include after it is required
// because the class with Q_OBJECT is declared in a .cpp file, so its generated code has to be
// compiled here.
QTEST_MAIN(TestPacientes)
#include "test_pacientes.moc"
