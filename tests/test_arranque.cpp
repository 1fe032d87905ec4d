// The program's spine: number formats, name rules, the database layer, start-up and the
// connection failure, the number boxes and the general error report.
#include "fixture.h"

#include "app/aplicacion.h"
#include "app/main.h"
#include "app/programa.h"
#include "base/formato.h"
#include "base/texto.h"
#include "database/query.h"
#include "foods/lista_alim.h"
#include "foods/marcas.h"
#include "maintenance/almacen_sistema.h"
#include "maintenance/copia_seguridad.h"
#include "widgets/caja_busqueda.h"
#include "widgets/caja_numero.h"
#include "widgets/errores.h"
#include "widgets/ventana.h"

#include <QClipboard>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>
#include <sqlite3.h>

// Exercises number formats and parsing, text folding, the query layer, program start-up on good
// and bad databases, and the number, search and window widgets. Tests that need the program build
// an Entorno first, which leaves a running f_main and records dialogs in e.dialogos instead of
// waiting for a user; answers are queued there before the action that asks. Start-up tests then
// delete f_main, alter the file on disk, and build, show and activate a new Tf_main, in that
// order, so that the altered file is what start-up meets. Widget tests use plain windows of their
// own and wait for activation before relying on focus.
class TestArranque : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot ending in _data first and then the slot of the same name once per row,
    // so the two names must stay paired. Columns are fetched by name as well: a QFETCH variable
    // has to match its addColumn text and type.
    void formatos_data();
    void formatos();
    void redondeoMitadPar_data();
    void redondeoMitadPar();
    void lecturaDeNumeros_data();
    void lecturaDeNumeros();
    void quitarAcentos_data();
    void quitarAcentos();
    void reglasDeNombres();

    void camposSinDistinguirMayusculas();
    void enterosDesdeRealesMitadPar();
    void parametrosNoCambianLaSentencia();
    void navegacionYLocalizacion();
    void valoresConSuTipoTrasReabrir();
    void transaccionDeshaceTodoAnteUnError();
    void errorDeSentenciaLanzaConSuMensaje();

    void arranqueCorrecto();
    void arranqueRechazaArchivo_data();
    void arranqueRechazaArchivo();
    void arranqueSoloLectura_data();
    void arranqueSoloLectura();
    void arranqueBorraRestosDeCopias();
    void baseMovidaMientrasFuncionaLoDice();
    void arranqueRestauraUnaCopiaEnLugarDeLaBase_data();
    void arranqueRestauraUnaCopiaEnLugarDeLaBase();
    void menuConAtajos();
    void cadaOrdenCreaUnaVentanaNueva();
    void dialogosDeQtEnEspanol();

    void cajaDecimal();
    void cajaTextoInvalidoGuardaFoco();
    void cajaConfirmadaConEnterSeDejaSalir();
    void cajaFueraDeRango_data();
    void cajaFueraDeRango();
    void ventanaConCambiosNoSePierde();
    void atajosSoloEnLaVentanaPrincipal();
    void busquedaSeleccionaAlEntrar();
    void cajaEnteraFiltraTeclas();
    void cajaLeeLoQueSeTecleaOPega_data();
    void cajaLeeLoQueSeTecleaOPega();
    void cajasConfirmadasAntesDeGuardar();
    void errorNoAtrapadoVaAlReporte();
    void busquedaConservaLoElegidoAlReabrir();
};

// In the patterns the comma asks for grouping and the point marks the decimals, as in English,
// while the result swaps them: "#,0.00" with 1234.5 gives "1.234,50". A 0 is a digit that is
// always shown and a # one that appears only when needed.
void TestArranque::formatos_data()
{
    QTest::addColumn<QString>("patron");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("texto");
    QTest::newRow("miles y dos decimales") << "#,0.00" << 1234.5 << "1.234,50";
    QTest::newRow("millones") << "#,0.00" << 1234567.891 << "1.234.567,89";
    QTest::newRow("cero") << "#,0.00" << 0.0 << "0,00";
    QTest::newRow("menos de uno") << "#,0.00" << 0.5 << "0,50";
    QTest::newRow("negativo") << "#,0.00" << -1234.5 << "-1.234,50";
    QTest::newRow("un decimal") << "#,0.0" << 1234.56 << "1.234,6";
    // 0.25 is exact in binary, so this is a true tie between 0,2 and 0,3 and the even digit wins.
    // The 12.5 row below does the same at the units and gives 12.
    QTest::newRow("un decimal, mitad par") << "#,0.0" << 0.25 << "0,2";
    QTest::newRow("entero") << "0" << 1234.0 << "1234";
    QTest::newRow("entero sin miles") << "0" << 12.5 << "12";
    QTest::newRow("entero de informe") << "#,###.##" << 5166.0 << "5.166";
    // Without a 0 in the pattern a zero could come out as no text; the formatter must still give
    // one digit.
    QTest::newRow("entero de informe cero") << "#,###.##" << 0.0 << "0";
    // Rounding has to come before grouping: 999.999 becomes 1000.00 first, and only then is there
    // a thousands point to place.
    QTest::newRow("tres cifras") << "#,0.00" << 999.999 << "1.000,00";
    QTest::newRow("decimales opcionales") << "0.0#" << 12.5 << "12,5";
    // The third decimal is optional and 1234.25 has none, so the text stops after two.
    QTest::newRow("decimales opcionales, ceros dentro") << "#,0.0##" << 1234.25 << "1.234,25";
    QTest::newRow("ceros a la izquierda") << "000" << 7.0 << "007";
    // The sign must survive although the whole part is 0, which has no sign of its own.
    QTest::newRow("negativo menor que uno") << "#,0.00" << -0.5 << "-0,50";
    QTest::newRow("millones sin decimales") << "#,0" << -9876543.0 << "-9.876.543";
}

void TestArranque::formatos()
{
    QFETCH(QString, patron);
    QFETCH(double, valor);
    QFETCH(QString, texto);
    QCOMPARE(fmt::formatFloat(patron, valor), texto);
}

// The values ending in 5 here are exact binary fractions, so they are real ties and show the rule
// without representation noise. For 0.125 at two decimals there are 12.5 hundredths, and the even
// neighbour 12 gives 0.12; for 0.375 the 37.5 hundredths go up to 38. The 418.4 row is no tie and
// goes to the nearest.
void TestArranque::redondeoMitadPar_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<int>("decimales");
    QTest::addColumn<double>("esperado");
    QTest::newRow("12.5 a 12") << 12.5 << 0 << 12.0;
    QTest::newRow("13.5 a 14") << 13.5 << 0 << 14.0;
    QTest::newRow("-2.5 a -2") << -2.5 << 0 << -2.0;
    QTest::newRow("0.125 a 0.12") << 0.125 << 2 << 0.12;
    QTest::newRow("0.375 a 0.38") << 0.375 << 2 << 0.38;
    QTest::newRow("418.4 a 418") << 418.4 << 0 << 418.0;
    QTest::newRow("0.25 a 0.2") << 0.25 << 1 << 0.2;
}

void TestArranque::redondeoMitadPar()
{
    QFETCH(double, valor);
    QFETCH(int, decimales);
    QFETCH(double, esperado);
    // QCOMPARE on doubles allows a tiny relative difference, so the result need not match the
    // literal to the last bit.
    QCOMPARE(fmt::roundHalfEven(valor, decimales), esperado);
}

// The comma is the decimal mark and points may stand only between groups of three digits. Refused
// rows carry 0.0 just to fill the column; the test does not compare it.
void TestArranque::lecturaDeNumeros_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<double>("valor");
    QTest::newRow("coma decimal") << "12,5" << true << 12.5;
    QTest::newRow("entero") << "-3" << true << -3.0;
    QTest::newRow("blancos alrededor") << " 7 " << true << 7.0;
    QTest::newRow("solo decimales") << ",5" << true << 0.5;
    QTest::newRow("con miles") << "1.234,50" << true << 1234.5;
    QTest::newRow("miles sin decimales") << "-1.000" << true << -1000.0;
    QTest::newRow("punto decimal") << "1.5" << false << 0.0;
    QTest::newRow("miles mal agrupados") << "1.23,5" << false << 0.0;
    // The group after the point has three digits, so grouping alone would read this as 500. The
    // lone leading zero makes it look like a decimal, and it is refused instead of guessed.
    QTest::newRow("cero y miles") << "0.500" << false << 0.0;
    QTest::newRow("forma inglesa") << "1,234.5" << false << 0.0;
    QTest::newRow("letras") << "abc" << false << 0.0;
    QTest::newRow("vacio") << "" << false << 0.0;
    QTest::newRow("dos comas") << "1,2,3" << false << 0.0;
}

void TestArranque::lecturaDeNumeros()
{
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    QFETCH(double, valor);
    const auto v = fmt::parseNumber(texto);
    QCOMPARE(v.has_value(), valido);
    // A refused text gives an empty optional, and dereferencing that is undefined, so the value is
    // looked at only when one is expected.
    if (valido)
        QCOMPARE(*v, valor);
}

// Only the acute accent on a vowel is folded. The ñ and the ü are kept because they are different
// letters in a name, and grave, circumflex and cedilla forms pass through untouched.
void TestArranque::quitarAcentos_data()
{
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("salida");
    QTest::newRow("eñe y diéresis quedan") << "Canción Ñandú Pingüino"
                                           << "Cancion Ñandu Pingüino";
    QTest::newRow("mayúsculas") << "ÁRBOL"
                                << "ARBOL";
    QTest::newRow("todas") << "ÁÉÍÓÚáéíóú"
                           << "AEIOUaeiou";
    QTest::newRow("otros acentos quedan") << "àèçâ"
                                          << "àèçâ";
}

void TestArranque::quitarAcentos()
{
    QFETCH(QString, entrada);
    QFETCH(QString, salida);
    QCOMPARE(texto::quitarAcentos(entrada), salida);
}

void TestArranque::reglasDeNombres()
{
    // Every letter takes its capital, accented and foreign ones too.
    const std::pair<const char*, const char*> capitales[] = {
        {"limón", "LIMÓN"},
        {"pingüinos", "PINGÜINOS"},
        {"crème brûlée", "CRÈME BRÛLÉE"},
        {"hipocalórica ñandú", "HIPOCALÓRICA ÑANDÚ"},
        {"Straße 1", "STRASSE 1"},
    };
    // The ß row shows that capitals can be longer than the input, since one letter becomes SS;
    // code that converts in place or assumes equal lengths would break on it.
    for (const auto& [entrada, salida] : capitales)
        QCOMPARE(texto::mayusculas(QString::fromUtf8(entrada)), QString::fromUtf8(salida));
    // Food names: fold the acute accents, trim, capitals.
    auto alimento = [](const QString& s) {
        // Composes the three helpers the way the expected food names need them. "Té helado " loses
        // its accent, then its trailing blank, and ends as "TE HELADO", while the ñ of "Piña"
        // comes through as Ñ.
        return texto::mayusculas(texto::recortar(texto::quitarAcentos(s)));
    };
    QCOMPARE(alimento(QStringLiteral("Pollo asado")), QStringLiteral("POLLO ASADO"));
    QCOMPARE(alimento(QStringLiteral("Piña colada")), QStringLiteral("PIÑA COLADA"));
    QCOMPARE(alimento(QStringLiteral("Té helado ")), QStringLiteral("TE HELADO"));
    // Trimming takes control characters as well as blanks from both ends, down to \x01, but the
    // blank between x and y stays.
    QCOMPARE(texto::recortar(QStringLiteral("\t\n x y \r\x01")), QStringLiteral("x y"));
    // Lowering is not the mirror of mayusculas: the Ñ keeps its capital here, whereas mayusculas
    // does turn ñ into Ñ.
    QCOMPARE(texto::minusculas(QStringLiteral("1 Taza GRANDE Ñ")),
             QStringLiteral("1 taza grande Ñ"));
}

void TestArranque::camposSinDistinguirMayusculas()
{
    Entorno e;
    // The table already holds SIN MARCA with id 0, so this brand gets id 1, and the id_mar>0
    // filter used below leaves it as the single row.
    e.marca(QStringLiteral("UNA"));
    db::Query q(*f_main->conex);
    q.setSQL(QStringLiteral("SELECT * FROM marcas WHERE id_mar>0"));
    q.open();
    QCOMPARE(q.fieldByName(QStringLiteral("ID_MAR")).asInteger(), 1);
    QCOMPARE(q.fieldByName(QStringLiteral("MnOm")).asString(), QStringLiteral("UNA"));
    // An unknown column throws. A null value in its place would hide a misspelt field name as
    // missing data.
    QVERIFY_THROWS_EXCEPTION(db::Error, q.fieldByName(QStringLiteral("nada")));
}

// asInteger rounds a real half to even instead of truncating: 12.5 gives 12, 13.5 gives 14 and
// 345.18 gives 345. A NULL reads as 0, so isNull is the way to tell it from a stored zero.
void TestArranque::enterosDesdeRealesMitadPar()
{
    Entorno e;
    db::Query q(*f_main->conex);
    q.setSQL(QStringLiteral("SELECT 12.5 AS a, 13.5 AS b, 345.18 AS c, NULL AS d"));
    q.open();
    QCOMPARE(q.fieldByName(QStringLiteral("a")).asInteger(), 12);
    QCOMPARE(q.fieldByName(QStringLiteral("b")).asInteger(), 14);
    QCOMPARE(q.fieldByName(QStringLiteral("c")).asInteger(), 345);
    QVERIFY(q.fieldByName(QStringLiteral("d")).isNull());
    QCOMPARE(q.fieldByName(QStringLiteral("d")).asInteger(), 0);
}

void TestArranque::parametrosNoCambianLaSentencia()
{
    Entorno e;
    // Pasted into the SQL text, the quote would close the literal, the DROP would run and the
    // dashes would swallow the rest. Bound as a parameter it is only data, so it has to come back
    // character for character, wildcards, quote and backslash included.
    const QString malicioso = QStringLiteral("X'); DROP TABLE marcas; --%_\"\\");
    db::Query q(*f_main->conex);
    q.setSQL(QStringLiteral("INSERT INTO marcas(mnom) VALUES(:NO)"));
    q.paramString(QStringLiteral("NO"), malicioso);
    q.execSQL();
    // This reads the table again with a separate query: the row proves the value was stored whole
    // and, as the table answers at all, that the DROP did not run.
    QCOMPARE(e.filas(QStringLiteral("SELECT mnom FROM marcas WHERE id_mar>0")),
             QList<QVariantList>{{malicioso}});
    // A parameter the statement does not name is a mistake, not silently ignored.
    q.setSQL(QStringLiteral("SELECT * FROM marcas WHERE id_mar=:ID"));
    // Naming the wrong parameter raises nothing at this call; the error comes when the statement
    // is opened, which is why only open() is inside the throwing check.
    q.paramInteger(QStringLiteral("XX"), 1);
    QVERIFY_THROWS_EXCEPTION(db::Error, q.open());
}

void TestArranque::navegacionYLocalizacion()
{
    Entorno e;
    // Inserted in this order after SIN MARCA, the brands get ids 1, 2 and 3, so C is id 3 for the
    // locate calls below, and sorting by name gives the same order.
    for (const char* n : {"A", "B", "C"})
        e.marca(QString::fromLatin1(n));
    db::Query q(*f_main->conex);
    q.setSQL(QStringLiteral("SELECT * FROM marcas WHERE id_mar>0 ORDER BY mnom"));
    q.open();
    QCOMPARE(q.recordCount(), 3);
    // Record numbers start at 0, and a freshly opened query stands on its first row.
    QCOMPARE(q.recNo(), 0);
    q.next();
    q.next();
    QCOMPARE(q["mnom"].asString(), QStringLiteral("C"));
    // This steps past the last row. The cursor stays on C and eof turns true, so the prior() after
    // it lands on B and not on C again.
    q.next();
    QVERIFY(q.eof());
    q.prior();
    QCOMPARE(q["mnom"].asString(), QStringLiteral("B"));
    QVERIFY(q.locate(QStringLiteral("ID_MAR"), 3));
    QCOMPARE(q["mnom"].asString(), QStringLiteral("C"));
    // A locate that finds nothing leaves the cursor where it was, so callers can try one without
    // saving the position first.
    QVERIFY(!q.locate(QStringLiteral("id_mar"), 99));
    QCOMPARE(q["mnom"].asString(), QStringLiteral("C"));
    e.ejecutar(QStringLiteral("UPDATE marcas SET mnom='Z' WHERE id_mar=3"));
    // refresh() runs the query again and returns to the same place. Z still sorts last, so record
    // 2 is the changed row and its new name shows that the data was really read again.
    q.refresh();
    QCOMPARE(q.recNo(), 2);
    QCOMPARE(q["mnom"].asString(), QStringLiteral("Z"));
}

void TestArranque::valoresConSuTipoTrasReabrir()
{
    // Every kind of value comes back as stored, also when a reopened query reuses the room a
    // longer result left behind.
    Entorno e;
    db::Query q(*f_main->conex);
    // Builds 500 rows without touching a table, so the query holds a long result of integers and
    // texts before it is reopened with a single row of other types.
    q.setSQL(QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM c "
                            "WHERE i<500) SELECT i, 'texto ' || i FROM c"));
    q.open();
    QCOMPARE(q.recordCount(), 500);
    // value(row, column) counts both from 0 and reads any loaded row without moving the cursor;
    // row 499 therefore holds the text built from 500.
    QCOMPARE(q.value(499, 1).toString(), QStringLiteral("texto 500"));
    q.setSQL(QStringLiteral("SELECT NULL, -7, 2.5, 'Piña ñandú €', '', x'00ff41', :T"));
    q.paramString(QStringLiteral("T"), QStringLiteral("Té \"helado\" 'ya'"));
    q.open();
    QCOMPARE(q.recordCount(), 1);
    // The blob is written as two adjacent literals because "\xffA" would be read as one longer hex
    // escape, and its length 3 is given because the leading zero byte would otherwise end it.
    // Integers are expected as qlonglong, the type SQLite's 64-bit integers come back in.
    const QVariantList esperado = {QVariant(),
                                   QVariant(qlonglong(-7)),
                                   QVariant(2.5),
                                   QVariant(QStringLiteral("Piña ñandú €")),
                                   QVariant(QString()),
                                   QVariant(QByteArray("\x00\xff"
                                                       "A",
                                                       3)),
                                   QVariant(QStringLiteral("Té \"helado\" 'ya'"))};
    for (int c = 0; c < esperado.size(); ++c) {
        // QVariant compares numbers of different types by value, so a real returned where an
        // integer was stored could still compare equal. Checking the type id first closes that
        // gap.
        QCOMPARE(q.value(0, c).typeId(), esperado[c].typeId());
        QCOMPARE(q.value(0, c), esperado[c]);
    }
    // The column has no alias, so SQLite names it after the expression, quotes included, and that
    // whole text is the field name to locate by.
    QVERIFY(q.locate(QStringLiteral("'Piña ñandú €'"), QStringLiteral("Piña ñandú €")));
}

void TestArranque::transaccionDeshaceTodoAnteUnError()
{
    Entorno e;
    try {
        // The guard must live inside the try block. When the bad INSERT throws, t is destroyed
        // during unwinding without a commit, and that undoes brand A before the count after the
        // catch runs.
        db::Transaccion t(*f_main->conex);
        e.marca(QStringLiteral("A"));
        e.ejecutar(QStringLiteral("INSERT INTO noexiste VALUES(1)"));
        t.commit();
        QFAIL("the failing statement must throw");
    } catch (const db::Error&) {
    }
    QCOMPARE(e.contar(QStringLiteral("marcas")), 1); // SIN MARCA alone
}

// db::Error carries two texts: what() holds the sentence for the user and detalle() the engine's
// own words. Screens show the first and keep the second behind a details button, so neither may
// leak into or replace the other.
void TestArranque::errorDeSentenciaLanzaConSuMensaje()
{
    Entorno e;
    db::Query q(*f_main->conex);
    q.setSQL(QStringLiteral("SELECT * FROM tabla_que_falta"));
    try {
        q.open();
        QFAIL("no error");
    } catch (const db::Error& err) {
        // Said in Spanish; SQLite's words, naming the table, are kept for the details.
        QVERIFY(QString::fromUtf8(err.what()).startsWith(QStringLiteral("La base de datos")));
        QVERIFY(err.detalle().contains(QStringLiteral("tabla_que_falta")));
    }
}

void TestArranque::arranqueCorrecto()
{
    Entorno e;
    QVERIFY(f_main->conex->connected());
    QCOMPARE(f_main->textoEstado(), QStringLiteral("Check: Sistema correcto"));
    QVERIFY(e.dialogos.mensajes.isEmpty());
    // The 17 characters are exactly the length of the fixed prefix, trailing blank included; what
    // follows it is left unchecked.
    QCOMPARE(f_main->Label1->text().left(17), QStringLiteral("ORBEL creado por "));
    // Every table the program uses is there, empty but for the brand SIN MARCA.
    for (const char* t : {"alimentos", "recetas", "rec_detalle", "rec_pasos", "dietas",
                          "die_detalle", "rtemp", "dtemp"})
        QCOMPARE(e.contar(QString::fromLatin1(t)), 0);
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces. The plain int 0 compares equal to the 64-bit id read from the table, since QVariant
    // compares the two as numbers.
    QCOMPARE(e.filas(QStringLiteral("SELECT id_mar, mnom FROM marcas")),
             (QList<QVariantList>{{0, QStringLiteral("SIN MARCA")}}));
}

namespace
{

// Replaces the program's database with a new SQLite file holding the given statements.
void sustituirPor(const QString& sql)
{
    // The program's own connection must be closed before this runs. The old file is removed first
    // because sqlite3_open would otherwise open it and add the new statements to its contents.
    const QString base = app::archivoBaseDatos();
    QVERIFY(QFile::remove(base));
    sqlite3* h = nullptr;
    QCOMPARE(sqlite3_open(base.toUtf8().constData(), &h), SQLITE_OK);
    QCOMPARE(sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(h);
}

void ejecutarEnArchivo(const QString& sql)
{
    // Works on the file as it is, through a connection of its own that is closed again before
    // start-up. sqlite3_exec runs several statements separated by semicolons in one call;
    // sqlite3_open expects the path in UTF-8.
    sqlite3* h = nullptr;
    QCOMPARE(sqlite3_open(app::archivoBaseDatos().toUtf8().constData(), &h), SQLITE_OK);
    QCOMPARE(sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(h);
}

// Every table of the program, by name, each with a single column of another name.
QString tablasConOtrasColumnas()
{
    QString sql;
    // All the table names are right, so a check that looks at names alone would accept the file.
    // The refusal has to come from the columns, and the first one reported is id_mar of marcas.
    for (const char* t : {"marcas", "alimentos", "recetas", "rec_detalle", "rec_pasos", "dietas",
                          "die_detalle", "rtemp", "dtemp", "medidas", "sinonimos"})
        sql += QStringLiteral("CREATE TABLE %1(codigo INTEGER, texto TEXT);").arg(t);
    return sql;
}

} // namespace

// One row for each way the file can be unusable. The reason is only the beginning of the expected
// text, since the test compares with startsWith, and the row name is free while caso selects the
// branch that spoils the file.
void TestArranque::arranqueRechazaArchivo_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<int>("fallo");
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<bool>("ofreceRestaurar"); // a backup could take the file's place
    const auto fila = [](const char* nombre, const char* caso, db::Fallo fallo,
                         const char* motivo) {
        // Missing, foreign and damaged files can give way to a backup. A file in use or from a
        // newer version gets a plain message with no offer, so for those rows this is false. For
        // example, Falta gives true and EnUso false.
        const bool ofrece =
            fallo == db::Fallo::Falta || fallo == db::Fallo::Ajena || fallo == db::Fallo::Danada;
        QTest::newRow(nombre) << QString::fromUtf8(caso) << int(fallo) << QString::fromUtf8(motivo)
                              << ofrece;
    };
    fila("no existe", "falta", db::Fallo::Falta, "No se encuentra el archivo de la base de datos");
    // SQLite takes a file of zero bytes as a valid database without tables, so the expected reason
    // is missing tables and not a wrong file format, unlike the text file in the next row.
    fila("archivo vacío", "vacio", db::Fallo::Ajena,
         "No es una Base de Datos de ORBEL: le faltan las tablas: marcas, alimentos");
    fila("archivo de texto", "texto", db::Fallo::Ajena,
         "No es una Base de Datos de ORBEL: el archivo no es una base de datos SQLite.");
    fila("base de otro programa", "ajena", db::Fallo::Ajena,
         "No es una Base de Datos de ORBEL: le faltan las tablas");
    fila("tablas con otras columnas", "columnas", db::Fallo::Ajena,
         "No es una Base de Datos de ORBEL: a la tabla marcas le falta la columna id_mar.");
    fila("disparador añadido", "disparador", db::Fallo::Ajena,
         "No es una Base de Datos de ORBEL: contiene el disparador borrar_todo, que no es del "
         "programa.");
    fila("regla oculta que rechaza las recetas", "regla", db::Fallo::Ajena,
         "No es una Base de Datos de ORBEL: la definición de la tabla recetas tiene «CHECK (0)», "
         "que no es del programa.");
    fila("página dañada", "danada", db::Fallo::Danada, "La base de datos está dañada");
    fila("bloqueada por otro programa", "bloqueada", db::Fallo::EnUso,
         "La base de datos está en uso por otro programa");
    // The 99 in brackets is the user_version that the test writes into the file, so the two must
    // be changed together.
    fila("de una versión más nueva", "nueva", db::Fallo::MasNueva,
         "La base de datos es de una versión más nueva (99)");
}

void TestArranque::arranqueRechazaArchivo()
{
    QFETCH(QString, caso);
    QFETCH(int, fallo);
    QFETCH(QString, motivo);
    QFETCH(bool, ofreceRestaurar);
    Entorno e(db::Contenido::ConCatalogo);
    // Closes the program's connection before the file is touched. With it open, the file could be
    // held or locked and the new start would not be the one being tested.
    delete f_main;
    const QString base = app::archivoBaseDatos();
    // Declared out here and not in its branch because the exclusive lock lasts only as long as
    // this connection; it must still be held while the new main window tries to open the file.
    copia::ConexionDirecta bloqueo;
    if (caso == QLatin1String("falta")) {
        QVERIFY(QFile::remove(base));
    } else if (caso == QLatin1String("vacio")) {
        QFile f(base);
        // Truncating leaves the file in place with no bytes. The QFile closes at the end of the
        // branch, so the content is on disk before start-up reads it.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    } else if (caso == QLatin1String("texto")) {
        QFile f(base);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("esto no es una base de datos, solo texto de relleno para el archivo\n");
    } else if (caso == QLatin1String("ajena")) {
        sustituirPor(QStringLiteral("CREATE TABLE clientes(id INTEGER PRIMARY KEY, nombre TEXT);"
                                    "INSERT INTO clientes(nombre) VALUES('ANA');"));
    } else if (caso == QLatin1String("columnas")) {
        sustituirPor(tablasConOtrasColumnas());
    } else if (caso == QLatin1String("disparador")) {
        // The tables stay exactly as the program made them and only the trigger is extra. If it
        // were accepted, saving one recipe would delete every food and diet.
        ejecutarEnArchivo(QStringLiteral("CREATE TRIGGER borrar_todo AFTER INSERT ON recetas "
                                         "BEGIN DELETE FROM alimentos; DELETE FROM dietas; END"));
    } else if (caso == QLatin1String("regla")) {
        // Written into the schema by hand: the recipe already saved breaks it.
        ejecutarEnArchivo(QStringLiteral(
            "INSERT INTO recetas(rnom) VALUES('TARTA'); PRAGMA writable_schema = ON; "
            "UPDATE sqlite_master SET sql = replace(sql, '''sin_foto_rec.jpg''', "
            "'''sin_foto_rec.jpg'' CHECK (0)') WHERE name = 'recetas'"));
    } else if (caso == QLatin1String("danada")) {
        // The last page holds foods, which nothing reads at start-up but the check of every page.
        archivos::danarPagina(base, int(QFileInfo(base).size() / 4096));
    } else if (caso == QLatin1String("bloqueada")) {
        // BEGIN EXCLUSIVE takes the lock at once, without waiting for a first write, so the
        // start-up attempt runs into it straight away.
        QVERIFY(bloqueo.abrir(base, SQLITE_OPEN_READWRITE));
        QCOMPARE(sqlite3_exec(bloqueo.handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
                 SQLITE_OK);
    } else if (caso == QLatin1String("nueva")) {
        ejecutarEnArchivo(QStringLiteral("PRAGMA user_version = 99"));
    }
    // Taken after the file has been spoiled and before start-up, so the comparisons at the end
    // show what start-up itself did to the folder and the file.
    const QByteArray antes = archivos::contenido(base);
    const QStringList carpeta = archivos::listado(app::carpetaDb());

    f_main = new Tf_main();
    // Shortens the wait for a busy database before the start-up attempt, so the locked case gives
    // up after about 100 ms. Set after activar it would come too late.
    f_main->conex->setEsperaMs(100);
    f_main->show();
    f_main->activar();

    QVERIFY(!f_main->conex->connected());
    QCOMPARE(int(f_main->conex->fallo()), fallo);
    // A case that offers a restore shows a dialog with buttons and puts the reason in its details;
    // the others show a single message that contains the reason. Nothing was queued in elegidos,
    // so the offer counts as declined and the window closes as in the other branch.
    if (ofreceRestaurar) {
        // Declined: the program closes. The reason is behind the details button.
        QVERIFY(e.dialogos.mensajes.isEmpty());
        QCOMPARE(e.dialogos.elecciones.size(), 1);
        const DialogosGuion::Eleccion& oferta = e.dialogos.elecciones.first();
        QVERIFY(oferta.mensaje.texto.startsWith(
            QStringLiteral("Error! No se pudo conectar con la Base de Datos!\r")));
        QVERIFY2(oferta.mensaje.detalle.startsWith(motivo), qPrintable(oferta.mensaje.detalle));
        // The folder holds no backup here, so there is no "Restaurar ..." button for a particular
        // file, only the choice of another copy and the exit.
        QCOMPARE(oferta.botones, (QStringList{QStringLiteral("Elegir otra copia..."),
                                              QStringLiteral("Cerrar ORBEL")}));
    } else {
        QCOMPARE(e.dialogos.mensajes.size(), 1);
        const QString texto = e.dialogos.ultimo();
        QVERIFY2(texto.startsWith(
                     QStringLiteral("Error! No se pudo conectar con la Base de Datos!\r") + motivo),
                 qPrintable(texto));
        QVERIFY(texto.contains(
            QStringLiteral("\rEl sistema se cerrará, contacte con el soporte técnico.\r")));
    }
    // The status never reaches "Check: Sistema correcto", the text a good start leaves there.
    QCOMPARE(f_main->textoEstado(), QStringLiteral("INFO"));
    QVERIFY(!f_main->isVisible());
    // Nothing was created or changed: no new file, not even a journal, and the same bytes.
    QCOMPARE(archivos::listado(app::carpetaDb()), carpeta);
    QCOMPARE(archivos::contenido(base), antes);
}

void TestArranque::arranqueSoloLectura_data()
{
    QTest::addColumn<bool>("carpetaDeSoloLectura");
    QTest::addColumn<int>("version");
    // Version 0 stands for the file Entorno already made; a positive number makes the test build a
    // file of that older version instead.
    QTest::newRow("archivo de solo lectura") << false << 0;
    // Here the file itself stays writable, but SQLite needs to create its journal beside it and
    // the folder forbids that, so the program must treat the database as read-only too.
    QTest::newRow("carpeta de solo lectura") << true << 0;
    QTest::newRow("archivo de la versión 1, sin actualizar") << false << 1;
}

void TestArranque::arranqueSoloLectura()
{
    QFETCH(bool, carpetaDeSoloLectura);
    QFETCH(int, version);
    Entorno e;
    delete f_main;
    const QString base = app::archivoBaseDatos();
    if (version > 0) {
        QVERIFY(QFile::remove(base));
        // The older file replaces the current one while no connection is open. Start-up would
        // normally bring it up to date, which it cannot do on a read-only file.
        db::crearBaseDeDatos(base, db::Contenido::SoloTablas, version);
    }
    // Seeds the file while it can still be written. The brand gets id 1 and so does the food,
    // which is what the other two inserts refer to, and the rtemp row lets the test see that work
    // tables start with the saved content.
    ejecutarEnArchivo(QStringLiteral("INSERT INTO marcas(mnom) VALUES('UNA');"
                                     "INSERT INTO alimentos(id_mar, anom, grs, cal) "
                                     "VALUES(1, 'PIÑA', 100, 50);"
                                     "INSERT INTO rtemp(nro, id_al, anom) VALUES(1, 1, 'PIÑA');"));
    const QByteArray antes = archivos::contenido(base);
    const QStringList carpeta = archivos::listado(app::carpetaDb());
    const auto lectura = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto todo = lectura | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // A folder needs the execute permission to be entered, so this is added to the folders in both
    // cases; without it the file could not be reached at all.
    const auto paso = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(e.carpeta(), lectura | QFile::WriteOwner | paso));
    QVERIFY(
        QFile::setPermissions(app::carpetaDb(), (carpetaDeSoloLectura ? lectura : todo) | paso));
    QVERIFY(QFile::setPermissions(base, carpetaDeSoloLectura ? todo : lectura));
    {
        // This must outlive the f_main made inside the block, which is why f_main is deleted
        // before the brace. The permissions are put back after it ends.
        archivos::ComoOtroUsuario otro;
        f_main = new Tf_main();
        f_main->show();
        f_main->activar();

        QVERIFY2(f_main->conex->connected(), qPrintable(f_main->conex->lastError()));
        QVERIFY(f_main->conex->soloLectura());
        QCOMPARE(f_main->textoEstado(), QStringLiteral("Check: Sistema correcto"));
        QCOMPARE(e.dialogos.mensajes.size(), 1);
        QCOMPARE(e.dialogos.mensajes.first().icono, ui::Icono::Aviso);
        QVERIFY(
            e.dialogos.ultimo().startsWith(QStringLiteral("La base de datos es de solo lectura")));
        // Activated again, it says nothing more.
        f_main->activar();
        QCOMPARE(e.dialogos.mensajes.size(), 1);
        // An old file keeps its own version, since it could not be written; a current one reports
        // the program's. With version 1 the expected result is 1.
        QCOMPARE(db::versionDe(f_main->conex->handle()),
                 version > 0 ? version : db::versionDelPrograma());

        // Reading works, the work tables work (in memory), a save fails in Spanish.
        QCOMPARE(e.valor(QStringLiteral("SELECT anom FROM rtemp")).toString(),
                 QStringLiteral("PIÑA"));
        {
            // The same delete and insert on the file would fail, as the brand further down does.
            // They succeed because the work tables live in memory, and the byte comparison at the
            // end shows that none of it reached the file.
            db::Transaccion t(*f_main->conex);
            e.ejecutar(QStringLiteral("DELETE FROM rtemp"));
            e.ejecutar(QStringLiteral("INSERT INTO dtemp(fil, col, comida) VALUES(1, 1, 'PIÑA')"));
            t.commit();
        }
        QCOMPARE(e.contar(QStringLiteral("dtemp")), 1);
        f_main->m_lstaliClick();
        QVERIFY(e.dialogos.errores.isEmpty());
        QCOMPARE(f_lst->qlista->recordCount(), 1);
        // protegido runs the lambda and turns an exception into an error report, the way a user's
        // action is handled, so the failure ends in dialogos.errores and not in a failed test.
        ui::protegido(nullptr, [&] { e.marca(QStringLiteral("OTRA")); });
        QCOMPARE(e.dialogos.errores.size(), 1);
        QVERIFY2(e.dialogos.errores.first().startsWith(
                     QStringLiteral("La base de datos es de solo lectura")),
                 qPrintable(e.dialogos.errores.first()));
        QVERIFY(e.dialogos.detalles.first().contains(QStringLiteral("readonly")));
        delete f_main;
    }
    // The permissions go back before the file is read again and before the temporary folder is
    // removed, since deleting entries needs a writable folder.
    QVERIFY(QFile::setPermissions(app::carpetaDb(), todo | paso));
    QVERIFY(QFile::setPermissions(base, todo));
    QCOMPARE(archivos::contenido(base), antes);
    QCOMPARE(archivos::listado(app::carpetaDb()), carpeta);
}

// A backup or restore killed half way leaves its temporary file, as large as the database; the
// next start removes it and nothing else.
void TestArranque::arranqueBorraRestosDeCopias()
{
    Entorno e;
    delete f_main;
    const QString db = app::carpetaDb();
    // The second name is the journal SQLite keeps beside a file being written. It goes with the
    // first, or it would be left orphaned.
    const QStringList restos = {QStringLiteral("copia_en_curso_a1B2c3.tmp"),
                                QStringLiteral("copia_en_curso_a1B2c3.tmp-journal")};
    // Finished backups, the copy made before a restore and a user's own file share the folder; the
    // clean-up must go by the exact name pattern so that these survive.
    const QStringList ajenos = {QStringLiteral("BK_20240305_0907.sql"),
                                QStringLiteral("ANTES_DE_RESTAURAR_20240305_090700.sql"),
                                QStringLiteral("notas.txt")};
    for (const QString& nombre : restos + ajenos) {
        QFile f(db + nombre);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The content is filler, so the file has to be recognised by its name alone.
        f.write(QByteArray(4096, 'x'));
    }

    f_main = new Tf_main();
    f_main->show();
    f_main->activar();

    QVERIFY(f_main->conex->connected());
    for (const QString& nombre : restos)
        QVERIFY2(!QFileInfo::exists(db + nombre), qPrintable(nombre));
    for (const QString& nombre : ajenos)
        QVERIFY2(QFileInfo::exists(db + nombre), qPrintable(nombre));
}

// caso does two jobs: its beginning decides what happens to the database and its end whether a
// newer, broken backup is added. Changing the wording of a row changes what the test sets up.
void TestArranque::arranqueRestauraUnaCopiaEnLugarDeLaBase_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("ofrecida"); // the backup of db/ offered; empty: none
    QTest::newRow("dañada, la copia más reciente") << "danada"
                                                   << "BK_20240305_0907.sql";
    QTest::newRow("dañada, la más reciente no sirve") << "danada, copia nueva rota"
                                                      << "BK_20240305_0907.sql";
    QTest::newRow("falta, copia de otra carpeta") << "falta" << QString();
}

// The database cannot be opened at start; a backup takes its place from the message itself, the
// file it replaces is kept, and the program starts on the restored data.
void TestArranque::arranqueRestauraUnaCopiaEnLugarDeLaBase()
{
    QFETCH(QString, caso);
    QFETCH(QString, ofrecida);
    Entorno e(db::Contenido::ConCatalogo);
    e.recetasYDieta();
    const QString db = app::carpetaDb();
    const QString base = app::archivoBaseDatos();
    {
        // The store keeps a reference to the program's connection, so it has to go out of scope
        // before f_main is deleted.
        AlmacenSistema almacen(*f_main->conex);
        QVERIFY(almacen.respaldar(QDateTime(QDate(2024, 3, 5), QTime(9, 7))).ok());
    }
    // Saved after the backup, this recipe marks the difference between the two states: the
    // restored data must show 2 recipes, while the file that was replaced had one more.
    e.ejecutar(QStringLiteral("INSERT INTO recetas(rnom) VALUES('POSTERIOR')"));
    delete f_main;
    QString elegida = db + QStringLiteral("BK_20240305_0907.sql");
    // Matches both damaged cases. The last page is spoiled, with the page number taken from the
    // file size in pages of 4096 bytes.
    if (caso.startsWith(QLatin1String("danada")))
        archivos::danarPagina(base, int(QFileInfo(base).size() / 4096));
    if (caso.endsWith(QLatin1String("rota"))) {
        // Its name is the newer of the two, so a choice by name alone would offer it. The content
        // is no database, and the older, good backup must be offered in its place.
        QFile rota(db + QStringLiteral("BK_20240306_1000.sql"));
        QVERIFY(rota.open(QIODevice::WriteOnly));
        rota.write(QByteArray(8192, 'x'));
    }
    if (caso == QLatin1String("falta")) {
        QVERIFY(QFile::remove(base));
        QVERIFY(QDir().mkpath(e.carpeta() + QStringLiteral("usb")));
        const QString fuera = e.carpeta() + QStringLiteral("usb/BK_20240305_0907.sql");
        // Moved out of the database folder, the backup can no longer be offered by name, so the
        // user's route is the file dialog; the queued path is the answer that dialog will give.
        QVERIFY(QFile::rename(elegida, fuera));
        elegida = fuera;
        e.dialogos.archivos << elegida;
    }
    const QByteArray danada = archivos::contenido(base);
    // Queues a press of the first button. Depending on the case that is "Restaurar ..." for the
    // offered backup or "Elegir otra copia..." when there is none. It must be queued before
    // activar, which shows the dialog.
    e.dialogos.elegidos << 0;

    f_main = new Tf_main();
    f_main->show();
    f_main->activar();

    QCOMPARE(e.dialogos.elecciones.size(), 1);
    const DialogosGuion::Eleccion& oferta = e.dialogos.elecciones.first();
    QCOMPARE(oferta.botones.first(), ofrecida.isEmpty() ? QStringLiteral("Elegir otra copia...")
                                                        : QStringLiteral("Restaurar ") + ofrecida);
    // A screen's worth of text; the check report, however long, is the detail.
    QVERIFY2(oferta.mensaje.texto.count('\r') <= 3, qPrintable(oferta.mensaje.texto));
    QVERIFY(!oferta.mensaje.detalle.isEmpty());
    QVERIFY(!oferta.mensaje.texto.contains(oferta.mensaje.detalle));
    // The file dialog opens only when no backup is offered; with one offered the first button
    // restores it directly.
    QCOMPARE(e.dialogos.dialogosArchivo.size(), ofrecida.isEmpty() ? 1 : 0);

    QVERIFY2(f_main->conex->connected(), qPrintable(f_main->conex->lastError()));
    QCOMPARE(f_main->textoEstado(), QStringLiteral("Check: Sistema correcto"));
    // Two recipes and not three: the one added after the backup is gone, so the data really comes
    // from the backup and not from a repaired original.
    QCOMPARE(e.contar(QStringLiteral("recetas")), 2);
    QVERIFY(e.dialogos.ultimo().startsWith(QStringLiteral("OK! Restauracion Finalizada!")));
    // With the file missing there is nothing to set aside. Otherwise the damaged file must be kept
    // byte for byte under a new name, and the closing message must name it so the user can find
    // it.
    const QStringList apartadas = QDir(db).entryList({QStringLiteral("DANADA_*.sqlite")});
    if (caso == QLatin1String("falta")) {
        QVERIFY(apartadas.isEmpty());
    } else {
        QCOMPARE(apartadas, QStringList{QStringLiteral("DANADA_20240305_090700.sqlite")});
        QCOMPARE(archivos::contenido(db + apartadas.first()), danada);
        QVERIFY(e.dialogos.ultimo().contains(apartadas.first()));
    }
    // The restore works on a copy: the chosen backup is still where it was, and no temporary file
    // is left in the folder.
    QVERIFY(QFileInfo::exists(elegida));
    QVERIFY(QDir(db).entryList({QStringLiteral("*.tmp")}).isEmpty());
}

// The database file is moved away while the program runs: a save says so, not that the file
// were read-only.
void TestArranque::baseMovidaMientrasFuncionaLoDice()
{
    Entorno e;
    // The connection stays open on the renamed file while the expected path is empty, so the save
    // has to notice that the file is no longer at its place.
    QVERIFY(QFile::rename(app::archivoBaseDatos(), app::carpetaDb() + QStringLiteral("otra")));

    ui::protegido(nullptr, [&] { e.marca(QStringLiteral("NUEVA")); });

    QCOMPARE(e.dialogos.errores.size(), 1);
    QVERIFY2(e.dialogos.errores.first().startsWith(
                 QStringLiteral("El archivo de la base de datos fue movido o borrado")),
             qPrintable(e.dialogos.errores.first()));
    QVERIFY(!e.dialogos.detalles.first().isEmpty());
}

void TestArranque::menuConAtajos()
{
    Entorno e;
    // Pairs each menu action with its key, so an action moved to another key fails by itself; F1
    // to F9 are all taken.
    const QList<QPair<QAction*, Qt::Key>> atajos = {
        {f_main->m_nvoali, Qt::Key_F1}, {f_main->m_lstali, Qt::Key_F2},
        {f_main->m_nvarec, Qt::Key_F3}, {f_main->m_lstrec, Qt::Key_F4},
        {f_main->m_nvadie, Qt::Key_F5}, {f_main->m_lstdie, Qt::Key_F6},
        {f_main->m_marcs, Qt::Key_F7},  {f_main->m_sis, Qt::Key_F8},
        {f_main->m_quit, Qt::Key_F9}};
    for (const auto& [accion, tecla] : atajos)
        QCOMPARE(accion->shortcut(), QKeySequence(tecla));
    QCOMPARE(f_main->m_about->text(), QStringLiteral("Acerca de..."));
    // Returning from any window writes the main status text again.
    f_main->setEstado(QStringLiteral("Pantalla Principal"));
    // Sets up a status text that must not survive: the click opens the brands window, the scripted
    // dialogs record it and return, and control comes back to the code that writes the normal
    // text.
    f_main->m_marcsClick();
    QCOMPARE(e.dialogos.ventanas.size(), 1);
    QCOMPARE(f_main->textoEstado(), QStringLiteral("Check: Sistema correcto"));
}

void TestArranque::cadaOrdenCreaUnaVentanaNueva()
{
    Entorno e;
    f_main->m_marcsClick();
    f_main->m_marcsClick();
    QCOMPARE(e.dialogos.ventanas.size(), 2);
    // Both windows are still alive, as parentWidget() is asked of each just below, so different
    // addresses really mean different windows and not memory used twice.
    QVERIFY(e.dialogos.ventanas.at(0) != e.dialogos.ventanas.at(1));
    for (QDialog* w : e.dialogos.ventanas)
        QCOMPARE(w->parentWidget(), f_main.data());
    // The global points to the window created last, so code that reads f_marc after a second order
    // works on the newer one.
    QCOMPARE(f_marc.data(), e.dialogos.ventanas.at(1));
}

void TestArranque::dialogosDeQtEnEspanol()
{
    app::instalarTraducciones(*QCoreApplication::instance());
    // Qt looks up the captions of its standard buttons in this context, with the mnemonic & as
    // part of the key; asking for "Yes" without it would find no translation.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Sí"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
}

void TestArranque::cajaDecimal()
{
    CajaNumero caja(CajaNumero::Decimal, 2, QStringLiteral("#,0.00"));
    int cambios = 0;
    // Counts text changes to show that setting a value from code still emits textChanged, which
    // listeners rely on to follow the box.
    connect(&caja, &QLineEdit::textChanged, this, [&] { ++cambios; });
    caja.setValue(1234.5);
    QCOMPARE(caja.text(), QStringLiteral("1.234,50"));
    QVERIFY(cambios > 0);
    caja.setValue(0.125);
    QCOMPARE(caja.value(), 0.12);
    // While typing the committed value stays; leaving commits it.
    caja.setText(QStringLiteral("2,665"));
    // Two readings of the same box: value() is what was last committed, currentValue() is what the
    // text says now, not yet rounded. leave() joins them: it rounds the tie 2,665 to the even 2,66
    // and writes that back.
    QCOMPARE(caja.value(), 0.12);
    QCOMPARE(caja.currentValue(), 2.665);
    QVERIFY(caja.leave());
    QCOMPARE(caja.text(), QStringLiteral("2,66"));
    // The box's own display, grouping point and all, stands for its value.
    caja.setValue(1234.5);
    QCOMPARE(caja.currentValue(), 1234.5);
}

void TestArranque::cajaTextoInvalidoGuardaFoco()
{
    Entorno e;
    QWidget ventana;
    auto* caja = new CajaNumero(CajaNumero::Decimal, 2, QStringLiteral("#,0.00"), &ventana);
    auto* otro = new QLineEdit(&ventana);
    caja->setValue(5);
    // Focus starts on the other box, so moving it to caja later produces a real focus-in event and
    // the switch to the editing text.
    otro->setFocus();
    ventana.show();
    QVERIFY(QTest::qWaitForWindowActive(&ventana));
    caja->setFocus();
    QTRY_VERIFY(caja->hasFocus());
    QCOMPARE(caja->text(), QStringLiteral("5")); // the plain number while editing
    caja->setText(QStringLiteral("12x"));
    otro->setFocus();
    // Losing the focus is what commits the text. The wait is needed because the message and the
    // return of the focus may only happen once events are processed.
    QTRY_COMPARE(e.dialogos.mensajes.size(), 1);
    QCOMPARE(e.dialogos.ultimo(), QStringLiteral("12x is not a valid number"));
    QTRY_VERIFY(caja->hasFocus());
    QCOMPARE(caja->value(), 5.0);
    // When the focus comes back from the message, what was typed is there to be corrected.
    QFocusEvent vuelta(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(caja, &vuelta);
    QCOMPARE(caja->text(), QStringLiteral("12x"));
    QTRY_COMPARE(caja->selectedText(), QStringLiteral("12x"));
}

// Enter commits and shows the value formatted while the box keeps the focus; leaving it then
// must take that text as the value it shows, not refuse it as a typing error.
void TestArranque::cajaConfirmadaConEnterSeDejaSalir()
{
    Entorno e;
    QWidget ventana;
    auto* caja = new CajaNumero(CajaNumero::Decimal, 2, QStringLiteral("#,0.00"), &ventana);
    auto* otro = new QLineEdit(&ventana);
    ventana.show();
    QVERIFY(QTest::qWaitForWindowActive(&ventana));
    caja->setFocus();
    QTRY_VERIFY(caja->hasFocus());
    // Selects the initial content so that the first key replaces it and does not add to it.
    caja->selectAll();
    QTest::keyClicks(caja, QStringLiteral("1234,567"));
    QTest::keyClick(caja, Qt::Key_Return);
    // Enter rounds 1234,567 to 1234.57 and shows it grouped, although the box still has the focus.
    // The text now contains a point that the user never typed.
    QCOMPARE(caja->text(), QStringLiteral("1.234,57"));
    // Leaving reads the text once more. The grouped form must parse back to the committed 1234.57
    // with no message, and the second box, created after this one, is next in tab order.
    QTest::keyClick(caja, Qt::Key_Tab);
    QTRY_VERIFY(otro->hasFocus());
    QVERIFY(e.dialogos.mensajes.isEmpty());
    QCOMPARE(caja->value(), 1234.57);
}

void TestArranque::cajaFueraDeRango_data()
{
    QTest::addColumn<bool>("decimal");
    QTest::addColumn<double>("minimo");
    QTest::addColumn<double>("maximo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("aceptado");
    // What the box holds after leaving it: the new number when accepted, otherwise the 7 it was
    // given before the text was put in.
    QTest::addColumn<double>("valor");
    const double sinTope = 0; // 0 as maximum: the box keeps its own range
    QTest::newRow("entero mayor que 32 bits")
        << false << sinTope << sinTope << "3000000000" << false << 7.0;
    QTest::newRow("entero de once cifras")
        << false << sinTope << sinTope << "99999999999" << false << 7.0;
    QTest::newRow("decimal de veinte cifras")
        << true << sinTope << sinTope << "99999999999999999999" << false << 7.0;
    // The limits are inclusive: 100000 is taken, while 100000,01 and -1 are refused. A range is
    // set only for rows whose maximum is not 0.
    QTest::newRow("negativo donde no cabe") << true << 0.0 << 100000.0 << "-1" << false << 7.0;
    QTest::newRow("sobre el tope") << true << 0.0 << 100000.0 << "100000,01" << false << 7.0;
    QTest::newRow("en el tope") << true << 0.0 << 100000.0 << "100000" << true << 100000.0;
    // The largest 32-bit integer must still be accepted, so the check cannot simply refuse
    // ten-digit numbers.
    QTest::newRow("entero en el limite")
        << false << sinTope << sinTope << "2147483647" << true << 2147483647.0;
}

void TestArranque::cajaFueraDeRango()
{
    QFETCH(bool, decimal);
    QFETCH(double, minimo);
    QFETCH(double, maximo);
    QFETCH(QString, texto);
    QFETCH(bool, aceptado);
    QFETCH(double, valor);
    Entorno e;
    CajaNumero* caja =
        decimal ? CajaNumero::decimal(2, QStringLiteral("#,0.00")) : CajaNumero::entero();
    // The factories were called without a parent widget, so nothing else would delete the box.
    std::unique_ptr<CajaNumero> dueno(caja);
    if (maximo != 0)
        caja->setRango(minimo, maximo);
    caja->setValue(7);
    caja->setText(texto);
    QCOMPARE(caja->leave(), aceptado);
    QCOMPARE(caja->value(), valor);
    // A check that the integer reading agrees with the value kept. 3000000000 forced into 32 bits
    // would come out as -1294967296; the expected result is the old 7.
    QCOMPARE(double(caja->asInteger()), std::round(valor));
    if (!aceptado) {
        QCOMPARE(e.dialogos.mensajes.size(), 1);
        QVERIFY(e.dialogos.ultimo().startsWith(texto + QStringLiteral(" está fuera de lo")));
        QCOMPARE(caja->text(), texto); // kept to be corrected, never wrapped
    }
}

// A window holding unsaved changes: Esc and its close box both ask first (No by default keeps
// it open), and without changes both close it at once.
void TestArranque::ventanaConCambiosNoSePierde()
{
    // A window whose answer about unsaved changes can be switched during the test; the flag starts
    // true so that the first close attempts meet changes.
    struct ConCambios : Ventana {
        bool cambios = true;
        bool hayCambios() const override { return cambios; }
    };
    Entorno e;
    ConCambios v;
    v.show();
    const QString pregunta = QStringLiteral("Hay cambios sin guardar.\r¿Descartar los cambios?");
    QTest::keyClick(&v, Qt::Key_Escape);
    // No answer is queued yet, so the question counts as answered No and the window must stay
    // open.
    QVERIFY(v.isVisible());
    QCOMPARE(e.dialogos.preguntas.size(), 1);
    QCOMPARE(e.dialogos.preguntas.last().texto, pregunta);

    v.close();
    QVERIFY(v.isVisible());
    QCOMPARE(e.dialogos.preguntas.size(), 2);
    QCOMPARE(e.dialogos.preguntas.last().texto, pregunta);
    // A single Yes is queued, which is enough for one close; the question asked by this Esc uses
    // it up.
    e.dialogos.respuestas << true;
    QTest::keyClick(&v, Qt::Key_Escape);
    QVERIFY(!v.isVisible());

    v.cambios = false;
    v.show();
    QTest::keyClick(&v, Qt::Key_Escape);
    QVERIFY(!v.isVisible());
    v.show();
    v.close();
    QVERIFY(!v.isVisible());
    // Still three questions, so neither Esc nor close asked once the window had no changes.
    QCOMPARE(e.dialogos.preguntas.size(), 3);
}

// The menu's function keys belong to the main window: F9 in an editor does not end the program,
// and ending it while a window holds changes asks first.
void TestArranque::atajosSoloEnLaVentanaPrincipal()
{
    struct ConCambios : Ventana {
        using Ventana::Ventana;
        bool hayCambios() const override { return true; }
    };
    Entorno e;
    // Listens to the action itself, so it sees the shortcut fire even if the program did not end
    // as a result.
    QSignalSpy salir(f_main->m_quit, &QAction::triggered);
    f_main->show();
    auto* editor = new ConCambios(f_main);
    editor->show();
    editor->activateWindow();
    // Shortcuts are matched against the active window, so without this wait the keys might be
    // tried against another window and the test would pass for the wrong reason.
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QTest::keyClick(editor, Qt::Key_F9);
    QTest::keyClick(editor, Qt::Key_F1);
    QCOMPARE(salir.count(), 0);
    // F1 would have opened a new food window, and the scripted dialogs would have recorded it.
    QVERIFY(e.dialogos.ventanas.isEmpty());

    f_main->close();
    QVERIFY(f_main->isVisible());
    QCOMPARE(e.dialogos.preguntas.size(), 1);
    // Once hidden, the editor no longer stands in the way although it still reports changes, so
    // closing the main window looks only at windows that are visible.
    editor->hide();
    f_main->close();
    QVERIFY(!f_main->isVisible());
}

void TestArranque::busquedaSeleccionaAlEntrar()
{
    QWidget ventana;
    auto* caja = new CajaBusqueda(CajaBusqueda::Editable, &ventana);
    auto* otro = new QLineEdit(&ventana);
    ventana.show();
    QVERIFY(QTest::qWaitForWindowActive(&ventana));
    caja->setTexto(QStringLiteral("MARGARINA"));
    // Moves the focus away first, so that the next line causes a real focus-in with the Tab
    // reason, as when the user tabs into the box. The selection is waited for because it may be
    // made after that event.
    otro->setFocus();
    caja->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(caja->lineEdit()->selectedText(), QStringLiteral("MARGARINA"));
}

void TestArranque::cajaEnteraFiltraTeclas()
{
    QWidget ventana;
    auto* entero = CajaNumero::entero(&ventana);
    auto* decimal = CajaNumero::decimal(2, QStringLiteral("#,0.00"), &ventana);
    ventana.show();
    // Letters never go in; points and commas do, to be read or refused when the box is left.
    entero->clear();
    // The filter looks at single characters and not at where they stand, so a minus in the middle
    // gets in. The whole-number box drops the letter and the plus; the decimal box below drops the
    // letter but keeps the plus.
    QTest::keyClicks(entero, QStringLiteral("1a2.,-3+"));
    QCOMPARE(entero->text(), QStringLiteral("12.,-3"));
    decimal->clear();
    QTest::keyClicks(decimal, QStringLiteral("1.5x.,2+"));
    QCOMPARE(decimal->text(), QStringLiteral("1.5.,2+"));
}

// Covers how a typed or pasted text is read on leaving. When a refusal proposes a reading, the
// last mark is taken as the decimal one and the earlier ones as separators: 1.23,5 proposes 123,5
// and 1,234.5 proposes 1234,5. With two commas there is no such reading, so the plain error is
// given.
void TestArranque::cajaLeeLoQueSeTecleaOPega_data()
{
    QTest::addColumn<bool>("entero");
    QTest::addColumn<QString>("modo"); // teclado, pegado, or keypad for the numeric keypad's keys
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("valor"); // what the box holds after leaving it; 7 when refused
    QTest::addColumn<QString>("mensaje");
    const double rechazado = 7;
    // The program's own display form, typed or pasted from a list, is that number.
    QTest::newRow("miles y decimales tecleados") << false << "teclado"
                                                 << "1.234,5" << 1234.5 << "";
    QTest::newRow("mil tecleado") << false << "teclado"
                                  << "1.000" << 1000.0 << "";
    QTest::newRow("pegado de la lista") << false << "pegado"
                                        << "1.234,56" << 1234.56 << "";
    QTest::newRow("pegado negativo") << false << "pegado"
                                     << "-1.234.567,5" << -1234567.5 << "";
    // The numeric keypad's point key counts as the decimal comma, so "1.5" is accepted as 1.5
    // here, while the same text typed on the main keyboard is refused further down.
    QTest::newRow("coma del teclado numérico") << false << "keypad"
                                               << "1.5" << 1.5 << "";
    QTest::newRow("entero con miles") << true << "pegado"
                                      << "1.234" << 1234.0 << "";
    // A comma in a whole number is refused, never dropped.
    QTest::newRow("entero con coma")
        << true << "teclado"
        << "12,7" << rechazado
        << "12,7 no es un número entero: este valor se escribe sin decimales.";
    // What could be read two ways is refused, saying how it would have been read.
    QTest::newRow("punto por coma")
        << false << "teclado"
        << "1.5" << rechazado
        << "1.5 no se puede leer con certeza: ¿quiso decir 1,5? Los decimales van tras la coma "
           "y los miles pueden separarse con punto (1.234,5).";
    QTest::newRow("cero con miles")
        << false << "teclado"
        << "0.500" << rechazado
        << "0.500 no se puede leer con certeza: ¿quiso decir 0,5? Los decimales van tras la "
           "coma y los miles pueden separarse con punto (1.234,5).";
    QTest::newRow("miles mal puestos")
        << false << "pegado"
        << "1.23,5" << rechazado
        << "1.23,5 no se puede leer con certeza: ¿quiso decir 123,5? Los decimales van tras la "
           "coma y los miles pueden separarse con punto (1.234,5).";
    QTest::newRow("entero con punto decimal")
        << true << "teclado"
        << "2.5" << rechazado
        << "2.5 no se puede leer con certeza: ¿quiso decir 2,5? Los decimales van tras la coma "
           "y los miles pueden separarse con punto (1.234,5).";
    QTest::newRow("dos comas") << false << "teclado"
                               << "1,2,3" << rechazado << "1,2,3 is not a valid number";
    QTest::newRow("forma inglesa")
        << false << "pegado"
        << "1,234.5" << rechazado
        << "1,234.5 no se puede leer con certeza: ¿quiso decir 1234,5? Los decimales van tras "
           "la coma y los miles pueden separarse con punto (1.234,5).";
}

// Typed key by key or pasted into a box, then left with Tab, as the user does.
void TestArranque::cajaLeeLoQueSeTecleaOPega()
{
    QFETCH(bool, entero);
    QFETCH(QString, modo);
    QFETCH(QString, texto);
    QFETCH(double, valor);
    QFETCH(QString, mensaje);
    Entorno e;
    QWidget ventana;
    auto* caja = entero ? CajaNumero::entero(&ventana)
                        : CajaNumero::decimal(2, QStringLiteral("#,0.00"), &ventana);
    // Gives Tab somewhere to go; without a second box the focus would not leave and nothing would
    // be committed. The window owns it.
    new QLineEdit(&ventana);
    // The known starting value: a refused text must leave exactly this 7 behind.
    caja->setValue(7);
    ventana.show();
    QVERIFY(QTest::qWaitForWindowActive(&ventana));
    caja->setFocus();
    QTRY_VERIFY(caja->hasFocus());
    caja->selectAll();
    if (modo == QLatin1String("pegado")) {
        QApplication::clipboard()->setText(texto);
        // Uses the platform's paste shortcut, so the text goes in all at once through the
        // clipboard and not key by key.
        QTest::keySequence(caja, QKeySequence::Paste);
    } else {
        for (const QChar c : texto) {
            // Only the point and the comma carry the keypad mark, and only in that mode; digits
            // are sent the same way in both modes.
            const bool decimal = c == '.' || c == ',';
            QTest::keyClick(caja, c.toLatin1(),
                            modo == QLatin1String("keypad") && decimal ? Qt::KeypadModifier
                                                                       : Qt::NoModifier);
        }
    }
    QTest::keyClick(caja, Qt::Key_Tab);
    QCOMPARE(e.dialogos.ultimo(), mensaje);
    QCOMPARE(caja->value(), valor);
    if (!mensaje.isEmpty()) {
        QTRY_VERIFY(caja->hasFocus());
        // The refused text stays in the box with the focus, so the user corrects it and does not
        // have to type it again.
        QCOMPARE(caja->text(), texto);
    }
}

// The check a window makes before writing: the focused box's typed text is committed, and a box
// holding a refused text stops the write, named in the message and given the focus; a box the
// user cannot reach is not held against them.
void TestArranque::cajasConfirmadasAntesDeGuardar()
{
    Entorno e;
    QWidget ventana;
    auto* tecleada = CajaNumero::decimal(2, QStringLiteral("#,0.00"), &ventana);
    auto* rechazada = CajaNumero::entero(&ventana);
    // The given name goes in front of the refusal, as in "Potasio: 3000000000 está fuera ...", so
    // a window with many boxes says which one is wrong.
    nombrar(tecleada, QStringLiteral("Peso:"));
    nombrar(rechazada, QStringLiteral("Potasio"));
    auto* oculta = CajaNumero::entero(&ventana);
    auto* apagada = CajaNumero::entero(&ventana);
    auto* fija = CajaNumero::entero(&ventana);
    // Each of these three holds a text that would be refused, but one is hidden, one disabled and
    // one read-only. The check must skip them, or the user would be stopped by a box that cannot
    // be corrected.
    for (CajaNumero* c : {oculta, apagada, fija})
        c->setText(QStringLiteral("x"));
    oculta->hide();
    apagada->setEnabled(false);
    fija->setReadOnly(true);
    ventana.show();
    QVERIFY(QTest::qWaitForWindowActive(&ventana));

    QVERIFY(cajasConfirmadas(&ventana));
    QVERIFY(e.dialogos.mensajes.isEmpty());

    tecleada->setFocus();
    QTRY_VERIFY(tecleada->hasFocus());
    tecleada->setText(QStringLiteral("1.234,567"));
    rechazada->setText(QStringLiteral("3000000000"));
    QVERIFY(!cajasConfirmadas(&ventana));
    // The good box is committed even though the check as a whole fails: 1.234,567 is rounded to
    // 1234.57. A false result means that nothing may be saved, not that nothing has changed.
    QCOMPARE(tecleada->value(), 1234.57);
    QCOMPARE(e.dialogos.textos(),
             QStringList{QStringLiteral("Potasio: 3000000000 está fuera de lo permitido: el valor "
                                        "debe estar entre -2147483648 y 2147483647.")});
    QTRY_VERIFY(rechazada->hasFocus());
    QCOMPARE(rechazada->text(), QStringLiteral("3000000000"));
    // A refused text does not reach the value, which is still the initial 0.
    QCOMPARE(rechazada->value(), 0.0);

    rechazada->setText(QStringLiteral("12"));
    // The box keeps the focus, so no focus change commits the corrected text; the check does it
    // itself. The single message counted below is the earlier refusal.
    QVERIFY(cajasConfirmadas(&ventana));
    QCOMPARE(rechazada->value(), 12.0);
    QCOMPARE(e.dialogos.mensajes.size(), 1);
}

void TestArranque::errorNoAtrapadoVaAlReporte()
{
    Entorno e;
    bool despues = false;
    ui::protegido(nullptr, [&] {
        db::Query q(*f_main->conex);
        q.setSQL(QStringLiteral("DELETE FROM no_existe"));
        q.execSQL();
        // Reached only if the DELETE did not throw. It shows that protegido ends the action at the
        // failing statement and does not carry on after reporting.
        despues = true;
    });
    QVERIFY(!despues);
    QCOMPARE(e.dialogos.errores.size(), 1);
    QVERIFY(e.dialogos.errores.first().startsWith(QStringLiteral("La base de datos")));
    QVERIFY(e.dialogos.detalles.first().contains(QStringLiteral("no_existe")));
}

void TestArranque::busquedaConservaLoElegidoAlReabrir()
{
    Entorno e;
    e.marca(QStringLiteral("ALFA"));
    // marca returns the new id, the key the box is expected to give back for this name.
    const int beta = e.marca(QStringLiteral("BETA"));
    db::Query q(*f_main->conex);
    // Both kinds of box share one query. Each box is attached before the query opens, because it
    // fills its list from that opening, and the query is closed again before the box goes out of
    // scope.
    for (const auto modo : {CajaBusqueda::Editable, CajaBusqueda::SoloLista}) {
        CajaBusqueda caja(modo);
        caja.setOrigen(&q, QStringLiteral("id_mar"), QStringLiteral("mnom"));
        int cambios = 0;
        connect(&caja, &QComboBox::currentTextChanged, this, [&] { ++cambios; });
        q.setSQL(QStringLiteral("SELECT * FROM marcas ORDER BY mnom"));
        q.open();
        // Loading the list chooses nothing by itself.
        QCOMPARE(caja.currentText(), QString());
        QVERIFY(caja.clave().isNull());
        // Choosing by text also sets the key, so clave() gives BETA's id without another lookup by
        // the caller.
        caja.setTexto(QStringLiteral("BETA"));
        QCOMPARE(caja.clave().toInt(), beta);
        // Starts counting again after the choice, since choosing does change the text. Closing and
        // opening the query must then restore text and key without a single signal, or listeners
        // would act as if the user had chosen something else.
        cambios = 0;
        q.close();
        q.open();
        QCOMPARE(caja.currentText(), QStringLiteral("BETA"));
        QCOMPARE(caja.clave().toInt(), beta);
        QCOMPARE(cambios, 0);
        q.close();
    }
}

// Generates main with the QApplication that widgets need and runs the slots in order of
// declaration. The moc output is included below because the Q_OBJECT class is defined in this
// source and not in a header.
QTEST_MAIN(TestArranque)
#include "test_arranque.moc"
