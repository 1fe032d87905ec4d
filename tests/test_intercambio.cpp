// Exchanges with spreadsheets and recipe programs, without windows: the files written read back
// as a spreadsheet reads them, files other programs write read in, and imports that store all or
// nothing.
#include "fixture.h"

#include "app/main.h"
#include "app/ventanas.h"
#include "diets/dieta.h"
#include "foods/lista_alim.h"
#include "intercambio/almacen_intercambio.h"
#include "intercambio/csv.h"
#include "intercambio/importar_alimentos.h"
#include "intercambio/importar_recetas.h"
#include "intercambio/recetario.h"
#include "intercambio/tablas.h"
#include "recipes/lista_rec.h"
#include "widgets/sesion.h"

#include <QtTest>

using namespace intercambio;

namespace
{

// Joins folder and name as they stand, so the folder passed in must already end in a slash. An
// existing file of that name is truncated. The QFile closes when it goes out of scope, so the
// bytes are on disk before the caller uses the path returned.
QString escribirArchivo(const QString& carpeta, const QString& nombre, const QByteArray& bytes)
{
    const QString ruta = carpeta + nombre;
    QFile f(ruta);
    // A short write counts as a failure too. QVERIFY cannot be used here because it returns
    // without a value, and this function has to return a path, so qFatal ends the whole run
    // instead of one test.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("no se pudo escribir el archivo de prueba");
    return ruta;
}

// Decodes bytes already in memory and then splits them into records, in that order, because quotes
// and separators are looked for in characters and not in bytes. Tests that are about parsing get a
// Documento this way without creating a file.
csv::Documento documento(const QByteArray& texto)
{
    return csv::analizar(csv::decodificar(texto));
}

// A file in the one-column form a desktop recipe manager exports, written from the format's
// description: a header of Ms, a group heading, a continued ingredient line, direction groups.
const char* const kMealMasterUnaColumna =
    "MMMMM----------------Meal-Master recipe exported by AnyMeal-----------------\n"
    "     Title: Budin de pan\n"
    "Categories: postres,budines\n"
    "  Servings: 6 porciones\n"
    "\n"
    "MMMMM----------------------------base---------------------------------------\n"
    "    250 g  pan del dia anterior\n"
    "  1 1/2 c  leche entera caliente con\n"
    "           -cascara de limon\n"
    "      3    huevos\n"
    "      2 tb azucar\n"
    "      1 t  esencia de vainilla\n"
    "\n"
    "MMMMM----------------------------armado-------------------------------------\n"
    "Remojar el pan en la leche.\n"
    "Batir los huevos con el azucar y mezclar.\n"
    "\n"
    "Hornear 40 minutos.\n"
    "MMMMM\n";

// Two recipes in the older form with dashes, a Yield line and the two-column ingredient list,
// as other desktop managers write it, with text before the first one.
const char* const kMealMasterDosColumnas =
    "Recetas de la semana\r\n"
    "---------- Recipe via Meal-Master (tm) v8.05\r\n"
    "\r\n"
    "      Title: Ensalada tibia\r\n"
    " Categories: Ensaladas\r\n"
    "      Yield: 2 servings\r\n"
    "\r\n"
    "    100 g  Lentejas cocidas                  50 g  Cebolla morada\r\n"
    "    1/2 ts Sal                                1 T  Aceite de oliva\r\n"
    "\r\n"
    "  Mezclar todo y servir tibio.\r\n"
    "\r\n"
    "-----\r\n"
    "\r\n"
    "---------- Recipe via Meal-Master (tm) v8.05\r\n"
    "\r\n"
    "      Title: Agua de limon\r\n"
    " Categories: Bebidas\r\n"
    "      Yield: 1 servings\r\n"
    "\r\n"
    "      1 l  Agua\r\n"
    "\r\n"
    "-----\r\n";

// A page's recipe as web recipe managers export it: a @graph beside other things, the yield as
// text, steps as HowToSteps inside a HowToSection.
const char* const kJsonLd =
    "{\n"
    "  \"@context\": \"https://schema.org\",\n"
    "  \"@graph\": [\n"
    "    {\"@type\": \"WebSite\", \"name\": \"Cocina\"},\n"
    "    {\n"
    "      \"@type\": [\"Recipe\", \"NewsArticle\"],\n"
    "      \"name\": \"Guiso de <b>lentejas</b>\",\n"
    "      \"recipeYield\": [\"4 porciones\", \"4\"],\n"
    "      \"recipeIngredient\": [\"300 g de lentejas\", \"1 ½ taza de caldo\", \"2 zanahorias\", "
    "\"sal\"],\n"
    "      \"recipeInstructions\": [\n"
    "        {\"@type\": \"HowToSection\", \"name\": \"Preparación\", \"itemListElement\": [\n"
    "          {\"@type\": \"HowToStep\", \"text\": \"Remojar las lentejas.\"},\n"
    "          {\"@type\": \"HowToStep\", \"text\": \"Cocinar 30 minutos.\"}\n"
    "        ]}\n"
    "      ]\n"
    "    }\n"
    "  ]\n"
    "}\n";

} // namespace

// QtTest runs the private slots in the order they are declared. A slot ending in _data fills a
// table first, and the slot with the same name without that ending then runs once per row,
// fetching the columns by name with QFETCH. The names and types in addColumn and QFETCH must
// therefore agree, since a mismatch shows up only when the test runs.
class TestIntercambio : public QObject
{
    Q_OBJECT

private slots:
    void celdasEscritas_data();
    void celdasEscritas();
    void tablaEscrita();
    void archivosLeidos_data();
    void archivosLeidos();
    void archivosQueNoSeLeen_data();
    void archivosQueNoSeLeen();
    void numerosLeidos_data();
    void numerosLeidos();

    void mapeoPorNombreYRecordado();
    void filasRechazadas();
    void alimentosLeidosComoSeGuardaran();
    void alimentosRepetidos_data();
    void alimentosRepetidos();
    void importacionFallidaNoDejaNada();

    void cantidadesYLineas_data();
    void cantidadesYLineas();
    void mealMasterDeOtrosProgramas();
    void jsonLdDeGestoresWeb();
    void recetasIdaYVuelta();

    void recetaImportadaPorLaVentana();
    void recetaExportadaVuelveIgual_data();
    void recetaExportadaVuelveIgual();
    void recetaEnPlanilla();
    void archivoSinRecetas();
    void recetasFallidasNoDejanNada();

    void semanaYNutrientesExportados();
    void listaDeCompras();

    void importarPorLaVentana();
    void archivoMaloNoAbreNiCambiaNada_data();
    void archivoMaloNoAbreNiCambiaNada();
    void listaDeAlimentosExportada();
};

// Each row gives one cell, the format to write it in (true for semicolon and decimal comma, false
// for comma and decimal point) and the exact text expected between the header line and the final
// line end.
void TestIntercambio::celdasEscritas_data()
{
    QTest::addColumn<csv::Celda>("celda");
    QTest::addColumn<bool>("espanol");
    QTest::addColumn<QString>("escrita");
    const auto t = [](const char* s) { return csv::Celda::de(QString::fromUtf8(s)); };
    QTest::newRow("texto") << t("Limón") << true << "Limón";
    QTest::newRow("separador entre comillas") << t("a;b") << true << "\"a;b\"";
    // Whether a comma needs quotes depends on the format: a,b stays bare when the semicolon
    // separates and is quoted in the next row, where the comma does.
    QTest::newRow("coma sin comillas con punto y coma") << t("a,b") << true << "a,b";
    QTest::newRow("coma entre comillas con coma") << t("a,b") << false << "\"a,b\"";
    QTest::newRow("comillas dobladas") << t("dijo \"sí\"") << true << "\"dijo \"\"sí\"\"\"";
    QTest::newRow("salto de línea") << t("uno\ndos") << true << "\"uno\ndos\"";
    QTest::newRow("blanco al final") << t("uno ") << true << "\"uno \"";
    // Text beginning with =, +, - or @ would be run as a formula by a spreadsheet, so it is
    // written with an apostrophe in front. This concerns text cells: the number -2 further down
    // keeps its plain minus sign.
    QTest::newRow("fórmula =") << t("=SUM(A1)") << true << "'=SUM(A1)";
    QTest::newRow("fórmula +") << t("+1") << true << "'+1";
    QTest::newRow("fórmula -") << t("-2+3") << true << "'-2+3";
    QTest::newRow("fórmula @") << t("@A1") << true << "'@A1";
    // The apostrophe goes in before the quoting: =1;2 becomes '=1;2 and then, because of the
    // semicolon, the whole is wrapped in quotes. The other way round, the apostrophe would stand
    // outside the quotes and break the field.
    QTest::newRow("fórmula con separador") << t("=1;2") << true << "\"'=1;2\"";
    // The second argument is the most decimals written, not a fixed width: 1234.5 with 2 gives
    // 1234,5 without a padding zero, and no thousands separator is added.
    QTest::newRow("número coma") << csv::Celda::de(1234.5, 2) << true << "1234,5";
    QTest::newRow("número punto") << csv::Celda::de(1234.5, 2) << false << "1234.5";
    QTest::newRow("negativo no es fórmula") << csv::Celda::de(-2, 0) << true << "-2";
    // A value nobody measured becomes an empty cell and not 0, so that reading the file back can
    // tell unknown from none.
    QTest::newRow("sin dato vacío") << csv::Celda::de(kSinDato, 2) << true << "";
}

void TestIntercambio::celdasEscritas()
{
    QFETCH(csv::Celda, celda);
    QFETCH(bool, espanol);
    QFETCH(QString, escrita);
    const csv::Formato formato = espanol ? csv::Formato::espanol() : csv::Formato::internacional();
    // A table of one column and one row, so that the whole output can be compared byte by byte:
    // the UTF-8 mark, the header X, CRLF, the cell, CRLF. The X can follow \xBF directly in the
    // literal because it is not a hexadecimal digit and so does not lengthen the escape.
    const QByteArray texto = csv::texto({{QStringLiteral("X")}, {{celda}}}, formato);
    QCOMPARE(texto, "\xEF\xBB\xBFX\r\n" + (escrita + "\r\n").toUtf8());
}

// What is written reads back as the same cells, in both forms, with its line ends and quotes.
void TestIntercambio::tablaEscrita()
{
    // The first name holds the characters that could break a record, double quotes and a CRLF, and
    // the second number is missing. 250.25 is exact in binary, so no rounding can blur the
    // comparison of its text.
    const csv::Tabla tabla{
        {QStringLiteral("Nombre"), QStringLiteral("Kcal")},
        {{csv::Celda::de(QStringLiteral("PAN \"casero\"\r\ncon sal")), csv::Celda::de(250.25, 2)},
         {csv::Celda::de(QStringLiteral("AGUA")), csv::Celda::de(kSinDato, 2)}}};
    for (const csv::Formato& f : {csv::Formato::espanol(), csv::Formato::internacional()}) {
        // The reader is not told which format was used. It has to work out the separator from the
        // text, which is why the separator found is compared before the cells.
        const csv::Documento d = documento(csv::texto(tabla, f));
        QCOMPARE(d.separador, f.separador);
        QCOMPARE(d.filas.size(), 3);
        QCOMPARE(d.filas[1][0], QStringLiteral("PAN \"casero\"\r\ncon sal"));
        // Cells come back as text with the decimal mark of the format, 250,25 or 250.25. Turning
        // them into numbers is a separate step, done by csv::numero with a format given to it.
        QCOMPARE(d.filas[1][1], QStringLiteral("250") + f.decimal + QStringLiteral("25"));
        QCOMPARE(d.filas[2], (QStringList{QStringLiteral("AGUA"), QString()}));
        // The second record starts on line 2, the third on line 4: the cell took two lines.
        QCOMPARE(d.lineas, (QList<int>{1, 2, 4}));
    }
}

// The encoding column is empty when the bytes were read as UTF-8, with or without the mark, and
// holds a name when the reader had to fall back to another encoding. Several rows share the same
// expected cells, so that only line ends, separator or encoding vary between them.
void TestIntercambio::archivosLeidos_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QChar>("separador");
    QTest::addColumn<QString>("codificacion");
    QTest::addColumn<QList<QStringList>>("filas");
    const QList<QStringList> dos = {{"Nombre", "Kcal"}, {"Limón", "29,5"}};
    QTest::newRow("marca UTF-8, CRLF")
        << QByteArray("\xEF\xBB\xBFNombre;Kcal\r\nLim\xC3\xB3n;29,5\r\n") << QChar(';') << QString()
        << dos;
    QTest::newRow("sin marca, LF, sin fin de línea")
        << QByteArray("Nombre;Kcal\nLim\xC3\xB3n;29,5") << QChar(';') << QString() << dos;
    QTest::newRow("comas, CR solo")
        << QByteArray("Nombre,Kcal\rLim\xC3\xB3n,\"29,5\"\r") << QChar(',') << QString() << dos;
    QTest::newRow("tabulador") << QByteArray("Nombre\tKcal\nLim\xC3\xB3n\t29,5\n") << QChar('\t')
                               << QString() << dos;
    // The byte F3 would start a four-byte sequence in UTF-8, and the n after it cannot continue
    // one. The text is therefore not valid UTF-8 and is read as Windows-1252, where F3 is ó.
    QTest::newRow("Windows-1252") << QByteArray("Nombre;Kcal\r\nLim\xF3n;29,5\r\n") << QChar(';')
                                  << QStringLiteral("Windows-1252") << dos;
    // The semicolon in the header is inside quotes and must not count when the separator is
    // guessed, so the comma wins. Blank lines produce no rows, while the line break inside quotes
    // is kept in its cell.
    QTest::newRow("comillas con separador y salto, líneas vacías")
        << QByteArray("\"Nombre; largo\",Kcal\r\n\r\n\"uno\r\ndos\",\"\"\"x\"\"\"\r\n\r\n")
        << QChar(',') << QString()
        << QList<QStringList>{{"Nombre; largo", "Kcal"}, {"uno\r\ndos", "\"x\""}};
    // With a single column there is no separator to find, and the semicolon is the answer by
    // default. The literal is split after \x93 because the next letter, a, is a hexadecimal digit
    // and would otherwise become part of the escape.
    QTest::newRow("comillas de Windows-1252") << QByteArray("Nombre\r\n\x93"
                                                            "a\x94 \x80\r\n")
                                              << QChar(';') << QStringLiteral("Windows-1252")
                                              << QList<QStringList>{{"Nombre"}, {"“a” €"}};
}

void TestIntercambio::archivosLeidos()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QChar, separador);
    QFETCH(QString, codificacion);
    QFETCH(QList<QStringList>, filas);
    QTemporaryDir dir;
    // QTemporaryDir gives its path without a final slash, hence the one added here. The folder and
    // the file in it are removed when dir goes out of scope, also when a comparison fails and
    // returns early.
    const csv::Documento d = csv::leer(escribirArchivo(dir.path() + '/', "a.csv", bytes));
    QCOMPARE(d.separador, separador);
    QCOMPARE(d.codificacion, codificacion);
    QCOMPARE(d.filas, filas);
}

// A size of 0 means the file stays as written. Any other value is the length it is stretched to
// before reading. The messages are fragments to be found inside the full text of the error.
void TestIntercambio::archivosQueNoSeLeen_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("tamano");
    QTest::addColumn<QString>("mensaje");
    // The length is given by hand because the bytes include NULs: built from the literal alone,
    // the QByteArray would stop at the first of them. The same is done for the binary row of
    // archivoMaloNoAbreNiCambiaNada_data.
    QTest::newRow("binario") << QByteArray("PK\x03\x04\x00\x00rest", 10) << qint64(0)
                             << "El archivo no es de texto";
    // The byte 81 cannot begin a character in UTF-8 and has none assigned in Windows-1252, so
    // neither encoding can read it and the file is refused, although it contains no NUL.
    QTest::newRow("código que no es de texto")
        << QByteArray("Nombre\n\x81\n") << qint64(0) << "El archivo no es de texto";
    QTest::newRow("comillas abiertas") << QByteArray("Nombre\n\"abierta\n") << qint64(0)
                                       << "La línea 2 abre comillas que no se cierran";
    // 1 << 30 is 1073741824 bytes, which divided by 1024 twice gives the 1024 MB of the message.
    QTest::newRow("1 GB") << QByteArray("Nombre\n") << (qint64(1) << 30)
                          << "es demasiado grande (1024 MB)";
}

void TestIntercambio::archivosQueNoSeLeen()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, tamano);
    QFETCH(QString, mensaje);
    QTemporaryDir dir;
    const QString ruta = escribirArchivo(dir.path() + '/', "a.csv", bytes);
    if (tamano > 0)
        QVERIFY(QFile::resize(ruta, tamano)); // sparse: no gigabyte is written
    // The read has to end in a csv::Error. If it returns normally, QFAIL records the failure and
    // leaves the function. An exception of another type is not caught here and so fails the test
    // as well.
    try {
        csv::leer(ruta);
        QFAIL("se leyó");
    } catch (const csv::Error& e) {
        QVERIFY2(e.mensaje().contains(mensaje), qPrintable(e.mensaje()));
    }
}

// The flag chooses the format the text is read in, and kSinDato as the expected value stands for
// text that must not be taken as a number.
void TestIntercambio::numerosLeidos_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("espanol");
    QTest::addColumn<double>("valor"); // NaN: no number
    QTest::newRow("coma") << "12,5" << true << 12.5;
    QTest::newRow("miles y coma") << "1.234,5" << true << 1234.5;
    // In the Spanish form a dot normally groups thousands, as in the row above, where 1.234,5 is
    // 1234.5. A lone dot that does not group three digits is read as the decimal mark: 12.5 gives
    // 12.5 and not 125. Blanks around the number are ignored.
    QTest::newRow("punto solo, como decimal") << " 12.5 " << true << 12.5;
    QTest::newRow("punto") << "12.5" << false << 12.5;
    QTest::newRow("miles y punto") << "1,234.5" << false << 1234.5;
    QTest::newRow("texto") << "doce" << true << kSinDato;
    QTest::newRow("dos puntos") << "1.2.3" << false << kSinDato;
    // Common number parsers accept inf as a value. Here it has to be refused, or an infinite
    // amount could reach the sums.
    QTest::newRow("infinito") << "inf" << false << kSinDato;
}

void TestIntercambio::numerosLeidos()
{
    QFETCH(QString, texto);
    QFETCH(bool, espanol);
    QFETCH(double, valor);
    const auto v =
        csv::numero(texto, espanol ? csv::Formato::espanol() : csv::Formato::internacional());
    // The expected NaN is only a sign for no number, so what is checked is that the optional is
    // empty. In the other branch value_or(-1) lets a missing result fail with a readable
    // difference, none of the expected values being -1.
    if (esSinDato(valor))
        QVERIFY(!v);
    else
        QCOMPARE(v.value_or(-1), valor);
}

// A header names its destination by the program's own captions or columns, whatever the case
// and accents; once the user maps one, that header is mapped so the next time.
void TestIntercambio::mapeoPorNombreYRecordado()
{
    // Entorno is declared before the store, so it is destroyed after it and the connection the
    // store was given stays valid for the store's whole life. The other database tests keep the
    // same order.
    Entorno e;
    AlmacenIntercambio almacen(ui::conex());
    // The headers cover the ways of matching: another case (NOMBRE, marca), a missing accent
    // (Proteinas), captions with their unit, and a bare column name of the foods table (COL).
    // Código matches nothing and gets Destino::Ninguno.
    const QStringList encabezados = {"NOMBRE",         "marca", "Proteinas (g)", "kJ",
                                     "Energía (kcal)", "COL",   "Código"};
    const QList<Destino> esperados = {{Destino::Nombre},
                                      {Destino::Marca},
                                      {Destino::Valor, Nutriente::Proteinas},
                                      {Destino::Valor, Nutriente::KJ},
                                      {Destino::Valor, Nutriente::Kcal},
                                      {Destino::Valor, Nutriente::Colesterol},
                                      {Destino::Ninguno}};
    QCOMPARE(almacen.mapeo(encabezados), esperados);

    // Two choices differ from the automatic mapping: Código, unknown until now, becomes a
    // household measure, and the protein column is deliberately left out. Leaving a column out is
    // a choice to remember too.
    QList<Destino> elegidos = esperados;
    elegidos[6] = {Destino::Medida};
    elegidos[2] = {Destino::Ninguno};
    almacen.recordarMapeo(encabezados, elegidos);
    // The headers come back in another order and another case, so what is remembered belongs to
    // the header's name and not to its position. código returns as a measure, PROTEINAS gets no
    // destination, as chosen for that column, and Otra was never seen.
    QCOMPARE(almacen.mapeo({"código", "PROTEINAS", "Otra"}),
             (QList<Destino>{{Destino::Medida}, {Destino::Ninguno}, {Destino::Ninguno}}));
    // Every destination is remembered by a key of its own.
    for (const Destino& d : Destino::todos())
        QCOMPARE(Destino::deClave(d.clave()), d);
}

void TestIntercambio::filasRechazadas()
{
    // Lines in this text: the header is 1, the row without a name 2, PAN 3, LECHE 4, QUESO 5 and 6
    // because of the break inside its quotes, and AGUA 7. Rejections and foods are reported by
    // these lines, so that the user can find them in the file.
    const csv::Documento d = documento("Nombre;Cantidad;Proteínas (g);Sodio (mg);taza\r\n"
                                       ";100;1;1;\r\n"
                                       "PAN;100;mucho;1;\r\n"
                                       "LECHE;0;-3;200000;abc\r\n"
                                       "\"QUESO\r\nDURO\";100;1;1;\r\n"
                                       "AGUA;100;;;240\r\n");
    const QList<Destino> mapeo = {{Destino::Nombre},
                                  {Destino::Cantidad},
                                  {Destino::Valor, Nutriente::Proteinas},
                                  {Destino::Valor, Nutriente::Sodio},
                                  {Destino::Medida}};
    const Lectura l = leerAlimentos(d, mapeo);
    // LECHE gives four rejections, one for each bad cell, so the user sees all its problems in one
    // pass. They come in the order of lines and then of columns. The missing name concerns the
    // whole row and carries no column. One rejection is enough to drop the row: of five, QUESO and
    // AGUA remain.
    const QList<Rechazo> esperados = {
        {2, {}, "falta el nombre"},
        {3, "Proteínas (g)", "no es un número: «mucho»"},
        {4, "Cantidad", "la cantidad de referencia no puede ser 0"},
        {4, "Proteínas (g)", "fuera de rango: -3 (de 0 a 100000)"},
        {4, "Sodio (mg)", "fuera de rango: 200000 (de 0 a 100000)"},
        {4, "taza", "no es un número: «abc»"},
    };
    QCOMPARE(l.rechazos, esperados);
    QCOMPARE(l.alimentos.size(), 2);
    // The name spanning two lines is stored on one; the record after it keeps its own line.
    QCOMPARE(l.alimentos[0].alimento.nombre, QStringLiteral("QUESO DURO"));
    QCOMPARE(l.alimentos[1].linea, 7);
}

// Each food as the store will keep it: names in their stored forms, the units the table keeps,
// an empty cell a value nobody measured, the defaults for what the file lacks.
void TestIntercambio::alimentosLeidosComoSeGuardaran()
{
    // The mapping is passed in by position, so these headers play no part in choosing
    // destinations. The header of a measure column does matter, because it becomes the measure's
    // name. The first amount is quoted in the file because it contains the separator.
    const csv::Documento d = documento("name,brand,portion,grams,kJ,Colesterol (mg),Fibra (g),cup\n"
                                       "lim\xC3\xB3n verde,  la huerta ,1 TAZA,\"1,200.5\",126.6,"
                                       "15,,240\n"
                                       "AGUA,,,,,,,\n");
    const QList<Destino> mapeo = {{Destino::Nombre},
                                  {Destino::Marca},
                                  {Destino::Porcion},
                                  {Destino::Cantidad},
                                  {Destino::Valor, Nutriente::KJ},
                                  {Destino::Valor, Nutriente::Colesterol},
                                  {Destino::Valor, Nutriente::Fibra},
                                  {Destino::Medida}};
    const Lectura l = leerAlimentos(d, mapeo);
    QVERIFY(l.rechazos.isEmpty());
    QCOMPARE(l.alimentos.size(), 2);
    const Alimento& a = l.alimentos[0].alimento;
    // Names and brands are stored in capitals, without accents or outer blanks, while the portion
    // is stored in lower case: limón verde becomes LIMON VERDE and 1 TAZA becomes 1 taza.
    QCOMPARE(a.nombre, QStringLiteral("LIMON VERDE"));
    QCOMPARE(a.marca, QStringLiteral("LA HUERTA"));
    QCOMPARE(a.porcion, QStringLiteral("1 taza"));
    // The file is separated by commas, so its numbers are read in the form with a decimal point,
    // and the comma in 1,200.5 groups thousands.
    QCOMPARE(a.grs, 1200.5);
    // Kilojoules are kept as whole numbers, so 126.6 becomes 127. Cholesterol is shown in
    // milligrams but kept in grams, so 15 becomes 0.015. Skipping that division would store a
    // thousand times too much.
    QCOMPARE(a[Nutriente::KJ], 127.0);
    QCOMPARE(a[Nutriente::Colesterol], 0.015);
    QVERIFY(esSinDato(a[Nutriente::Fibra]));
    QVERIFY(esSinDato(a[Nutriente::Kcal])); // not in the file
    // The cell holds the grams of the measure and the column's header its name: 240 under cup
    // gives a cup of 240 g. For the second food the same cell is empty, and no measure is made.
    QCOMPARE(l.alimentos[0].medidas, (QList<Medida>{{0, "cup", 240}}));
    const Alimento& agua = l.alimentos[1].alimento;
    // A row with nothing but a name is accepted. Its reference amount becomes 100 and its portion
    // 100 g, so values per 100 g need no amount column in the file.
    QCOMPARE(agua.grs, 100.0);
    QCOMPARE(agua.porcion, QStringLiteral("100 g"));
    QVERIFY(agua.marca.isEmpty());
    QVERIFY(l.alimentos[1].medidas.isEmpty());
}

namespace
{

// Builds a food in the shape leerAlimentos returns, with a fixed reference of 100 g and only its
// kilocalories set. It does not normalise anything, so callers must pass names and brands already
// in their stored form, capitals without accents.
AlimentoLeido leido(const char* nombre, const char* marca, double kcal,
                    const QList<Medida>& medidas = {})
{
    AlimentoLeido l;
    l.alimento.nombre = QString::fromUtf8(nombre);
    l.alimento.marca = QString::fromUtf8(marca);
    l.alimento.porcion = QStringLiteral("100 g");
    l.alimento.grs = 100;
    l.alimento[Nutriente::Kcal] = kcal;
    l.medidas = medidas;
    return l;
}

} // namespace

// Three foods are imported over one already stored, LIMON of SUR. Name and brand together decide
// whether a food exists: LIMON of NORTE is new in all three rows. Since each food is added,
// replaced or skipped, the three counts add up to 3 in each row. The expected foods are listed in
// the order of their keys.
void TestIntercambio::alimentosRepetidos_data()
{
    QTest::addColumn<SiExiste>("siExiste");
    QTest::addColumn<int>("agregados");
    QTest::addColumn<int>("reemplazados");
    QTest::addColumn<int>("omitidos");
    QTest::addColumn<QList<QVariantList>>("filas"); // anom, mnom, cal, foto, measures
    const QVariantList viejo = {"LIMON", "SUR", 10.0, "limon.jpg", "taza 200"};
    const QVariantList otro = {"PAN", "", 250.0, "sin_foto.jpg", ""};
    const QVariantList mismoNombreOtraMarca = {"LIMON", "NORTE", 30.0, "sin_foto.jpg", ""};
    QTest::newRow("omitir") << SiExiste::Omitir << 2 << 0 << 1
                            << QList<QVariantList>{viejo, mismoNombreOtraMarca, otro};
    // Replacing takes the imported kilocalories and measures, so taza goes from 200 to 250 and
    // cuchara appears, but keeps the photo, which the file does not carry.
    QTest::newRow("reemplazar") << SiExiste::Reemplazar << 2 << 1 << 0
                                << QList<QVariantList>{
                                       {"LIMON", "SUR", 20.0, "limon.jpg", "cuchara 5, taza 250"},
                                       mismoNombreOtraMarca,
                                       otro};
    // Keeping both leaves the old food untouched and gives the new one its own row, with the
    // default photo and its own measures.
    QTest::newRow("conservar ambos")
        << SiExiste::Duplicar << 3 << 0 << 0
        << QList<QVariantList>{viejo,
                               {"LIMON", "SUR", 20.0, "sin_foto.jpg", "cuchara 5, taza 250"},
                               mismoNombreOtraMarca,
                               otro};
}

void TestIntercambio::alimentosRepetidos()
{
    QFETCH(SiExiste, siExiste);
    QFETCH(int, agregados);
    QFETCH(int, reemplazados);
    QFETCH(int, omitidos);
    QFETCH(QList<QVariantList>, filas);
    Entorno e;
    const int sur = e.marca(QStringLiteral("SUR"));
    const int limon = e.alimento(QStringLiteral("LIMON"), 100, 10, sur);
    // The photo and the measure of 200 g mark the stored food, so that the rows read afterwards
    // show which parts of it survived each choice.
    e.ejecutar(QStringLiteral("UPDATE alimentos SET foto='limon.jpg' WHERE id_al=%1").arg(limon));
    e.ejecutar(
        QStringLiteral("INSERT INTO medidas(id_al,nom,grs) VALUES(%1,'taza',200)").arg(limon));
    const QList<AlimentoLeido> alimentos = {
        leido("LIMON", "SUR", 20, {{0, "taza", 250}, {0, "cuchara", 5}}),
        leido("LIMON", "NORTE", 30), leido("PAN", "", 250)};
    const Resultado r = AlmacenIntercambio(ui::conex()).importarAlimentos(alimentos, siExiste);
    QCOMPARE(r.agregados, agregados);
    QCOMPARE(r.reemplazados, reemplazados);
    QCOMPARE(r.omitidos, omitidos);
    // Each food is read as one row with its measures joined into one text. The inner query orders
    // them by grams, which puts cuchara before taza, and the cast turns 250.0 into 250. The
    // coalesce calls turn a missing brand or a food without measures into an empty text, so the
    // rows compare with plain strings.
    QCOMPARE(e.filas(QStringLiteral(
                 "SELECT a.anom, coalesce(m.mnom,''), a.cal, a.foto, coalesce((SELECT "
                 "group_concat(nom || ' ' || grs, ', ') FROM (SELECT nom, CAST(grs AS INTEGER) AS "
                 "grs FROM medidas d WHERE d.id_al=a.id_al ORDER BY grs)),'') FROM alimentos a "
                 "LEFT JOIN marcas m ON m.id_mar=a.id_mar AND a.id_mar<>0 ORDER BY a.id_al")),
             filas);
    // The food replaced keeps its key: recipes and diets that use it still do.
    QCOMPARE(e.valor(QStringLiteral("SELECT count(*) FROM alimentos WHERE id_al=%1").arg(limon)),
             1);
}

void TestIntercambio::importacionFallidaNoDejaNada()
{
    Entorno e;
    e.alimento(QStringLiteral("ARROZ"), 100, 350);
    // The brands are counted before the import and compared with that count afterwards, so the
    // test does not depend on how many the database starts with.
    const int marcas = e.contar(QStringLiteral("marcas"));
    // The third food fails in the middle of the import, after a brand was added for the second.
    e.ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON alimentos WHEN "
                              "NEW.anom='MALO' BEGIN SELECT RAISE(ABORT,'falla'); END"));
    // The order matters: PAN and QUESO, with its new brand, go in before MALO sets off the
    // trigger. RAISE(ABORT) undoes only the statement that failed, so the earlier rows disappear
    // only if the import itself runs in one transaction and rolls it back.
    const QList<AlimentoLeido> alimentos = {leido("PAN", "", 250), leido("QUESO", "NUEVA", 300),
                                            leido("MALO", "", 1)};
    QVERIFY_THROWS_EXCEPTION(
        db::Error,
        AlmacenIntercambio(ui::conex()).importarAlimentos(alimentos, SiExiste::Duplicar));
    // The one food left is ARROZ, stored before the import. PAN, accepted by the database before
    // the failure, must be gone too.
    QCOMPARE(e.contar(QStringLiteral("alimentos")), 1);
    QCOMPARE(e.contar(QStringLiteral("marcas")), marcas);
    QCOMPARE(e.contar(QStringLiteral("medidas")), 0);
}

// The expected parts of a free-text line: amount, unit as written, and food. The joining word de
// belongs to neither unit nor food and is dropped. Mixed amounts are added up: 1 1/2 and 1 ½ both
// give 1.5.
void TestIntercambio::cantidadesYLineas_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("cantidad"); // NaN: none
    QTest::addColumn<QString>("unidad");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("gramos") << "200 g de harina" << 200.0 << "g"
                            << "harina";
    QTest::newRow("pegado") << "200g harina" << 200.0 << "g"
                            << "harina";
    QTest::newRow("mixto") << "1 1/2 cups flour" << 1.5 << "cups"
                           << "flour";
    QTest::newRow("fracción de un carácter") << "1 ½ taza de leche" << 1.5 << "taza"
                                             << "leche";
    QTest::newRow("coma decimal") << "0,5 l de agua" << 0.5 << "l"
                                  << "agua";
    // huevos is no known unit, so the word after the number starts the name and the unit stays
    // empty.
    QTest::newRow("sin unidad") << "3 huevos" << 3.0 << ""
                                << "huevos";
    QTest::newRow("sin cantidad") << "sal a gusto" << kSinDato << ""
                                  << "sal a gusto";
    // A line has to name something. When the only word after the number could be a unit, it is
    // taken as the name: 2 g gives the amount 2, no unit and the name g.
    QTest::newRow("la palabra no es unidad") << "2 g" << 2.0 << ""
                                             << "g";
}

void TestIntercambio::cantidadesYLineas()
{
    QFETCH(QString, texto);
    QFETCH(double, cantidad);
    QFETCH(QString, unidad);
    QFETCH(QString, nombre);
    const recetario::Linea l = recetario::leerLinea(texto);
    // No amount is NaN here, not 0, so a caller can tell a line such as sal a gusto from one that
    // asks for none.
    if (esSinDato(cantidad))
        QVERIFY(std::isnan(l.cantidad));
    else
        QCOMPARE(l.cantidad, cantidad);
    QCOMPARE(l.unidad, unidad);
    QCOMPARE(l.nombre, nombre);
}

void TestIntercambio::mealMasterDeOtrosProgramas()
{
    const QList<recetario::Receta> una =
        recetario::leerMealMaster(QString::fromUtf8(kMealMasterUnaColumna));
    QCOMPARE(una.size(), 1);
    QCOMPARE(una[0].titulo, QStringLiteral("Budin de pan"));
    QCOMPARE(una[0].porciones, 6);
    // Each ingredient is flattened to name, amount and unit in one string, so a single comparison
    // checks the number of ingredients, their order and their parts, and a failure shows the
    // strings that differ. An ingredient without a unit ends in a bar, as in huevos|3|.
    QStringList nombres;
    for (const recetario::Linea& l : una[0].ingredientes)
        nombres << l.nombre + '|' + QString::number(l.cantidad) + '|' + l.unidad;
    // The line that starts with a dash under the amounts continues the one above: its text is
    // joined with a blank and the dash is dropped. The group heading base does not become an
    // ingredient, nor does armado appear among the steps below.
    QCOMPARE(nombres, (QStringList{"pan del dia anterior|250|g",
                                   "leche entera caliente con cascara de limon|1.5|c", "huevos|3|",
                                   "azucar|2|tb", "esencia de vainilla|1|t"}));
    // A paragraph's lines are one text; a blank line parts paragraphs.
    QCOMPARE(una[0].pasos, QStringLiteral("Remojar el pan en la leche. Batir los huevos con el "
                                          "azucar y mezclar.\nHornear 40 minutos."));
    // MealMaster's t is a teaspoon, its T a tablespoon.
    QCOMPARE(recetario::unidad("t").medida, QStringLiteral("cucharadita"));
    QCOMPARE(recetario::unidad("T").medida, QStringLiteral("cucharada"));

    // This text has CRLF line ends and a line before the first recipe, which must not become a
    // recipe or part of a title. The servings come from Yield instead of Servings.
    const QList<recetario::Receta> dos =
        recetario::leerMealMaster(QString::fromUtf8(kMealMasterDosColumnas));
    QCOMPARE(dos.size(), 2);
    QCOMPARE(dos[0].titulo, QStringLiteral("Ensalada tibia"));
    QCOMPARE(dos[0].porciones, 2);
    nombres.clear();
    for (const recetario::Linea& l : dos[0].ingredientes)
        nombres << l.nombre + '|' + QString::number(l.cantidad) + '|' + l.unidad;
    // The two-column list is read row by row, left cell and then right: lentejas, cebolla, sal,
    // aceite. Units keep their case, since ts and T are different measures.
    QCOMPARE(nombres, (QStringList{"Lentejas cocidas|100|g", "Cebolla morada|50|g", "Sal|0.5|ts",
                                   "Aceite de oliva|1|T"}));
    QCOMPARE(dos[0].pasos, QStringLiteral("Mezclar todo y servir tibio."));
    QCOMPARE(dos[1].titulo, QStringLiteral("Agua de limon"));
    QCOMPARE(dos[1].ingredientes.size(), 1);
    // A litre counts as 1000 g, so volumes can be turned into the grams recipes are stored in
    // without knowing the density of the food.
    QCOMPARE(recetario::unidad(dos[1].ingredientes[0].unidad).gramos, 1000.0);
}

void TestIntercambio::jsonLdDeGestoresWeb()
{
    // The recipe has to be found inside @graph, past a WebSite node, and its @type is a list in
    // which Recipe is only one entry. The title loses its HTML tags, and the servings are the
    // number at the start of 4 porciones.
    const QList<recetario::Receta> r = recetario::leerJsonLd(QString::fromUtf8(kJsonLd));
    QCOMPARE(r.size(), 1);
    QCOMPARE(r[0].titulo, QStringLiteral("Guiso de lentejas"));
    QCOMPARE(r[0].porciones, 4);
    QCOMPARE(r[0].ingredientes.size(), 4);
    QCOMPARE(r[0].ingredientes[0].nombre, QStringLiteral("lentejas"));
    QCOMPARE(r[0].ingredientes[1].cantidad, 1.5);
    QCOMPARE(r[0].ingredientes[3].texto, QStringLiteral("sal"));
    // The section's name becomes a line of its own ahead of its steps, and each HowToStep takes
    // one line, so the nesting is flattened without losing the order.
    QCOMPARE(r[0].pasos, QStringLiteral("Preparación\nRemojar las lentejas.\nCocinar 30 minutos."));
    // Broken JSON and valid JSON that describes something else both give an empty list, not an
    // exception. A caller can thus try one format after another and report once that the file has
    // no recipes.
    QVERIFY(recetario::leerJsonLd(QStringLiteral("{no es json")).isEmpty());
    QVERIFY(recetario::leerJsonLd(QStringLiteral("{\"@type\": \"Person\"}")).isEmpty());
}

// What the program writes, in either format, reads back as it was written; one recipe or many.
void TestIntercambio::recetasIdaYVuelta()
{
    // The title, the second ingredient (45 characters) and the second step (117) are long on
    // purpose: whatever wrapping a line-based format such as MealMaster applies when writing has
    // to be undone when reading, without joining the two steps into one.
    recetario::Receta r;
    r.titulo = QStringLiteral("GUISO DE LENTEJAS CON VERDURAS DE ESTACION");
    r.porciones = 1;
    // The first field of each line, empty here, takes no part in the comparisons below, which look
    // at name, amount and unit. 12.5 checks that a fractional amount survives being written as
    // text.
    r.ingredientes = {{"", 300, "g", "LENTEJAS"},
                      {"", 12.5, "ml", "ACEITE DE OLIVA EXTRA VIRGEN PRENSADO EN FRIO"}};
    r.pasos = QStringLiteral("Remojar.\nCocinar a fuego lento durante treinta minutos, revolviendo "
                             "de vez en cuando para que no se pegue al fondo de la olla.");
    recetario::Receta otra = r;
    otra.titulo = QStringLiteral("OTRA");
    // The list with one recipe and the list with two may be written differently, for instance as a
    // JSON object or an array, so both shapes are tried. With two, the number read back shows that
    // the end of the first recipe was recognised.
    for (const QList<recetario::Receta>& recetas :
         {QList<recetario::Receta>{r}, QList<recetario::Receta>{r, otra}}) {
        const QList<recetario::Receta> mm =
            recetario::leerMealMaster(recetario::escribirMealMaster(recetas));
        const QList<recetario::Receta> js =
            recetario::leerJsonLd(QString::fromUtf8(recetario::escribirJsonLd(recetas)));
        // Both formats must pass the same checks. The details are compared for the first recipe,
        // and the second one, which differs only in its title, is checked through the count.
        for (const QList<recetario::Receta>& leidas : {mm, js}) {
            QCOMPARE(leidas.size(), recetas.size());
            QCOMPARE(leidas[0].titulo, r.titulo);
            QCOMPARE(leidas[0].pasos, r.pasos);
            QCOMPARE(leidas[0].ingredientes.size(), 2);
            for (int i = 0; i < 2; ++i) {
                QCOMPARE(leidas[0].ingredientes[i].nombre, r.ingredientes[i].nombre);
                QCOMPARE(leidas[0].ingredientes[i].cantidad, r.ingredientes[i].cantidad);
                QCOMPARE(leidas[0].ingredientes[i].unidad, r.ingredientes[i].unidad);
            }
        }
    }
}

namespace
{

// The catalogue the recipe tests match against: lentils by grams, broth by its cup, salt.
struct Catalogo {
    // The keys of the foods created, kept so that tests can compare stored rows with them instead
    // of assuming numbers. The constructor writes to the database of the Entorno it is given,
    // which must therefore exist first.
    int lentejas, caldo, sal;
    explicit Catalogo(Entorno& e)
    {
        lentejas = e.alimento(QStringLiteral("LENTEJAS"), 100, 350, 0);
        caldo = e.alimento(QStringLiteral("CALDO DE VERDURAS"), 100, 10, 0);
        sal = e.alimento(QStringLiteral("SAL"), 100, 0, 0);
        // The larger cup is inserted first and has a similar name, so taking the first measure or
        // a loose match would be noticed: 1.5 taza must give 1.5 × 240 = 360 g, not 450. The
        // single arg fills both places marked %1.
        e.ejecutar(QStringLiteral("INSERT INTO medidas(id_al,nom,grs) VALUES(%1,'tazas grandes',"
                                  "300),(%1,'taza',240)")
                       .arg(caldo));
    }
};

// The stored ingredient lines of all recipes, ordered by recipe and then by position: food, order,
// amount, and the unit's three columns.
QList<QVariantList> detalle(Entorno& e)
{
    return e.filas(QStringLiteral("SELECT id_al, ord, can, uni, unom, ugrs FROM rec_detalle "
                                  "ORDER BY id_rec, ord"));
}

} // namespace

// A web manager's recipe through the menu: the lines found are shown with their food and grams,
// the others marked; one is given a food by hand, one left out; only then is anything stored.
void TestIntercambio::recetaImportadaPorLaVentana()
{
    Entorno e;
    const Catalogo c(e);
    QTemporaryDir dir;
    // Paths put in this list are the answers the tests give to the program's file dialogs, so they
    // must be queued before the action that asks for one.
    e.dialogos.archivos << escribirArchivo(dir.path() + '/', "guiso.json", kJsonLd);
    QStringList estados;
    int recetasAntes = -1;
    // This runs while m_imprecClick is still under way, with the dialog it opened, and must be set
    // before that call. A failed QVERIFY in here leaves only the lambda, so the findings are
    // copied into outer variables and compared after the click returns. The -1 in recetasAntes
    // would remain if no dialog were shown.
    e.dialogos.alMostrar = [&](QDialog* d) {
        auto* v = qobject_cast<Tf_imprec*>(d);
        QVERIFY(v);
        // The table is read before anything is touched, so these texts are what the matching
        // proposed: the line, the food, its grams and the state.
        for (int f = 0; f < v->lineas->rowCount(); ++f)
            estados << v->lineas->item(f, Tf_imprec::ColLinea)->text() + " → " +
                           v->alimento(f)->currentText() + " " +
                           QString::number(v->gramos(f)->value()) + " " +
                           v->lineas->item(f, Tf_imprec::ColEstado)->text();
        // Counted while the dialog is open and before the save button is pressed: it shows that
        // opening the preview stores nothing.
        recetasAntes = e.contar(QStringLiteral("recetas"));
        // "sal" has no amount: the user keeps the food offered and gives the grams.
        v->alimento(3)->setCurrentIndex(v->alimento(3)->findText(QStringLiteral("SAL")));
        // Salt is given 5 g by hand, while the carrots in row 2 stay at (omitir). Saving therefore
        // has to cope with a gap in the middle of the list.
        v->gramos(3)->setValue(5);
        v->b_guardar->click();
    };
    f_main->m_imprecClick();
    QCOMPARE(estados, (QStringList{
                          "300 g de lentejas → LENTEJAS 300 encontrado",
                          "1 ½ taza de caldo → CALDO DE VERDURAS 360 encontrado",
                          "2 zanahorias → (omitir) 0 sin alimento: elija uno u omítala",
                          "sal → (omitir) 0 sin alimento: elija uno u omítala",
                      }));
    QCOMPARE(recetasAntes, 0);
    QVERIFY(e.dialogos.errores.isEmpty());
    // The kilocalories are worked out from the foods: 300 g of lentils at 350 per 100 g are 1050,
    // 360 g of broth at 10 are 36, and salt adds 0. The title is stored in capitals like the
    // foods' names.
    QCOMPARE(e.filas(QStringLiteral("SELECT rnom, tcals, rinde FROM recetas")),
             (QList<QVariantList>{{"GUISO DE LENTEJAS", 1050.0 + 36.0, 4}}));
    // The amount is in grams whatever the unit: the broth has 360 with taza and 240 beside it,
    // from which 360 / 240 gives back the 1.5 cups of the recipe. The positions run 1, 2, 3
    // without a gap for the omitted line.
    QCOMPARE(detalle(e), (QList<QVariantList>{{c.lentejas, 1, 300.0, 4, "g", 1.0},
                                              {c.caldo, 2, 360.0, 3, "taza", 240.0},
                                              {c.sal, 3, 5.0, 4, "g", 1.0}}));
    QCOMPARE(e.valor(QStringLiteral("SELECT pasos FROM rec_pasos")).toString(),
             QStringLiteral("Preparación\nRemojar las lentejas.\nCocinar 30 minutos."));
    QCOMPARE(e.dialogos.ultimo(), QStringLiteral("Recetas guardadas: 1"));
}

// The enumeration travels through the table as an int, which QtTest can store and fetch without a
// type declared for it, and is cast back where it is used.
void TestIntercambio::recetaExportadaVuelveIgual_data()
{
    QTest::addColumn<int>("que");
    QTest::newRow("MealMaster") << int(Tf_rlst::Exportacion::RecetaEnMealMaster);
    QTest::newRow("JSON-LD") << int(Tf_rlst::Exportacion::RecetaEnJsonLd);
    QTest::newRow("todas en MealMaster") << int(Tf_rlst::Exportacion::TodasEnMealMaster);
    QTest::newRow("todas en JSON-LD") << int(Tf_rlst::Exportacion::TodasEnJsonLd);
}

// A recipe exported from the list and imported again is the same recipe: its ingredients by
// grams, its steps; every recipe when all were exported.
void TestIntercambio::recetaExportadaVuelveIgual()
{
    QFETCH(int, que);
    Entorno e;
    const Catalogo c(e);
    // The stored 1050 for GUISO is deliberately not what its ingredients add up to, 1050 + 36 =
    // 1086, so an export that copied the column could be told from one that does the sum.
    e.ejecutar(QStringLiteral(
        "INSERT INTO recetas(rnom,tcals,rinde) VALUES('GUISO',1050,4),('SOPA',10,1)"));
    // Only food, position and amount are given, so the unit columns keep their defaults and the
    // amounts are grams. The recipes have keys 1 and 2, being the first two in the table, and SOPA
    // has no steps at all.
    e.ejecutar(QStringLiteral("INSERT INTO rec_detalle(id_rec,id_al,ord,can) VALUES(1,%1,1,300),"
                              "(1,%2,2,360),(2,%2,1,250)")
                   .arg(c.lentejas)
                   .arg(c.caldo));
    e.ejecutar(QStringLiteral("INSERT INTO rec_pasos VALUES(1,'Hervir.\nServir caliente.')"));
    auto* lista = new Tf_rlst(f_main);
    lista->activar();
    QTemporaryDir dir;
    // The name has no extension and is the same for both formats, so the import has to recognise
    // MealMaster or JSON-LD by the content of the file.
    const QString ruta = dir.path() + QStringLiteral("/receta");
    e.dialogos.archivos << ruta;
    // The two single-recipe exports write the recipe that is current in the list after activar,
    // which is GUISO. The other two write both recipes.
    lista->exportar(static_cast<Tf_rlst::Exportacion>(que));
    delete lista;
    const bool todas = que == int(Tf_rlst::Exportacion::TodasEnMealMaster) ||
                       que == int(Tf_rlst::Exportacion::TodasEnJsonLd);
    // The calories written are the sum over the ingredients for the whole recipe, 1086, not the
    // 1050 stored in the row and not a figure per serving, although the recipe yields 4.
    if (que == int(Tf_rlst::Exportacion::RecetaEnJsonLd))
        QVERIFY(archivos::contenido(ruta).contains("\"calories\": \"1086.00 kcal\""));

    e.dialogos.archivos << ruta;
    // Saves without touching a line. This works because the foods exported are in the same
    // database, so each ingredient finds its food and grams on its own.
    e.dialogos.alMostrar = [](QDialog* d) { qobject_cast<Tf_imprec*>(d)->b_guardar->click(); };
    f_main->m_imprecClick();
    QVERIFY(e.dialogos.errores.isEmpty());
    // Recipes 1 and 2 are the originals, which the import leaves in place. Anything above 2 was
    // imported, and recipe 3, checked next, is the copy of GUISO.
    QCOMPARE(e.valor(QStringLiteral("SELECT group_concat(rnom, ',') FROM recetas WHERE id_rec>2"))
                 .toString(),
             todas ? QStringLiteral("GUISO,SOPA") : QStringLiteral("GUISO"));
    QCOMPARE(e.filas(QStringLiteral("SELECT id_al, ord, can FROM rec_detalle WHERE id_rec=3")),
             (QList<QVariantList>{{c.lentejas, 1, 300.0}, {c.caldo, 2, 360.0}}));
    QCOMPARE(e.valor(QStringLiteral("SELECT pasos FROM rec_pasos WHERE id_rec=3")).toString(),
             QStringLiteral("Hervir.\nServir caliente."));
    // The servings it yields go out and come back with it.
    QCOMPARE(e.valor(QStringLiteral("SELECT rinde FROM recetas WHERE id_rec=3")).toInt(), 4);
}

// A recipe's sheet: each ingredient's values for its amount, and the totals; a value nobody
// measured is left empty and the total says it is a least.
void TestIntercambio::recetaEnPlanilla()
{
    Entorno e;
    const Catalogo c(e);
    // Values are kept per reference amount, here 100 g, with protein and cholesterol both in
    // grams.
    e.ejecutar(
        QStringLiteral("UPDATE alimentos SET pro=20, col=0.01 WHERE id_al=%1").arg(c.lentejas));
    e.ejecutar(QStringLiteral("INSERT INTO recetas(rnom,tcals) VALUES('GUISO',1050)"));
    e.ejecutar(QStringLiteral("INSERT INTO rec_detalle(id_rec,id_al,ord,can) VALUES(1,%1,1,300),"
                              "(1,%2,2,50)")
                   .arg(c.lentejas)
                   .arg(c.caldo));
    // The first recipe stored has key 1. Columns are then looked up by caption, so the test does
    // not depend on the order of the nutrients.
    const csv::Tabla t = AlmacenIntercambio(ui::conex()).tablaReceta(1);
    const qsizetype pro = t.encabezados.indexOf(QStringLiteral("Proteínas (g)"));
    const qsizetype col = t.encabezados.indexOf(QStringLiteral("Colesterol (mg)"));
    QCOMPARE(t.filas.size(), 3);
    QCOMPARE(t.filas[0][0].texto, QStringLiteral("LENTEJAS"));
    QCOMPARE(t.filas[0][1].numero, 300.0);
    // 300 g at 20 g per 100 g give 60 g of protein. Cholesterol goes from 0.01 g per 100 g to 0.03
    // g, shown as 30 because its column is in milligrams.
    QCOMPARE(t.filas[0][pro].numero, 60.0);
    QCOMPARE(t.filas[0][col].numero, 30.0);
    // Foods made without their vitamins and minerals: the total of those counts what is known.
    QCOMPARE(t.filas[2][0].texto,
             QStringLiteral("Total (al menos: faltan datos de algún ingrediente)"));
    // The total adds the amounts, 300 + 50, and the nutrients: protein stays at 60, which comes
    // from the lentils alone, and energy is 1050 from the lentils plus 5 from 50 g of broth.
    QCOMPARE(t.filas[2][1].numero, 350.0);
    QCOMPARE(t.filas[2][pro].numero, 60.0);
    QCOMPARE(t.filas[2][t.encabezados.indexOf(QStringLiteral("Energía (kcal)"))].numero, 1055.0);
}

void TestIntercambio::archivoSinRecetas()
{
    Entorno e;
    QTemporaryDir dir;
    e.dialogos.archivos << escribirArchivo(dir.path() + '/', "nada.txt", "Hola\nsin recetas\n");
    f_main->m_imprecClick();
    // The file is examined before the import dialog is created: no window opens, and the only
    // thing the user gets is the message, which names the file without its folder.
    QVERIFY(e.dialogos.ventanas.isEmpty());
    QCOMPARE(e.dialogos.ultimo(), QStringLiteral("El archivo nada.txt no tiene recetas en formato "
                                                 "MealMaster ni JSON-LD.\rNo se importó nada."));
    QCOMPARE(e.contar(QStringLiteral("recetas")), 0);
}

// The planner's week and its nutrients per day, in the comma form: items saved before items knew
// their food count their kilocalories only, and their day says its figures are at least that.
void TestIntercambio::semanaYNutrientesExportados()
{
    Entorno e;
    e.recetasYDieta();
    // The second item in the cell its day and meal name.
    e.ejecutar(QStringLiteral("UPDATE die_detalle SET fil=3, col=2 WHERE dia='Martes'"));
    // The saved diet is opened and its window shown and activated before exporting, because the
    // exports work on what the planner holds.
    f_diet = new Tf_diet(f_main);
    f_diet->abrirGuardada(1, QStringLiteral("SEMANA"));
    f_diet->show();
    f_diet->activar();
    QTemporaryDir dir;
    const QString semana = dir.path() + QStringLiteral("/semana.csv");
    const QString nutrientes = dir.path() + QStringLiteral("/nutrientes.csv");
    // The answers are taken in order, one per export: 1 picks the comma form for the week and 0
    // the semicolon form for the nutrients. The separators checked below depend on this, as does
    // which path each export receives.
    e.dialogos.elegidos << 1 << 0;
    e.dialogos.archivos << semana << nutrientes;
    f_diet->exportarSemana();
    f_diet->exportarNutrientes();
    QVERIFY(e.dialogos.errores.isEmpty());
    const csv::Documento s = csv::leer(semana);
    QCOMPARE(s.separador, QLatin1Char(','));
    // The header, one item and a total for Monday, and one item and a total for Tuesday. Days
    // without items add no rows to this table.
    QCOMPARE(s.filas.size(), 5);
    QCOMPARE(s.filas[1].mid(0, 2), (QStringList{"Lunes", "Desayuno"}));
    QCOMPARE(s.filas[2], (QStringList{"Lunes", "Total del día", "", "200"}));
    QCOMPARE(s.filas[3][1], QStringLiteral("Almuerzo"));
    QCOMPARE(s.filas[4], (QStringList{"Martes", "Total del día", "", "700"}));

    const csv::Documento n = csv::leer(nutrientes);
    QCOMPARE(n.separador, QLatin1Char(';'));
    // Both days with items are marked as a least, while Wednesday, which is empty, has nothing
    // missing and keeps its plain name and a 0.
    QCOMPARE(n.filas[0].mid(0, 4), (QStringList{"Nutriente", "Lunes (al menos: faltan datos)",
                                                "Martes (al menos: faltan datos)", "Miercoles"}));
    QCOMPARE(n.filas[1][0], QStringLiteral("Energía (kcal)"));
    QCOMPARE(n.filas[1].mid(1, 3), (QStringList{"200", "700", "0"}));
    // After the nutrient's name and seven days, column 8 holds the mean over the days that have
    // items: (200 + 700) / 2 = 450. Dividing by all seven would give about 129.
    QCOMPARE(n.filas[1].mid(8), (QStringList{"450", "2000"}));
    // One row for each nutrient, plus the header.
    QCOMPARE(n.filas.size(), kNutrientes + 1);
}

void TestIntercambio::listaDeCompras()
{
    ListaCompras lista;
    // 354 g at 59 g for each unidad mediana are 6 units. The milk has no household measure, shown
    // by the 0, so its last two cells stay empty instead of dividing by it, and 1500.4 is written
    // without decimals.
    lista.compras = {{1, "HUEVO", "", 354, "g", "unidad mediana", 59},
                     {2, "LECHE", "LA SERENISIMA", 1500.4, "ml", "", 0}};
    // An item whose food is not known cannot be added up in grams, so it is listed by how many
    // times it appears, with veces as its unit. The comma in its name needs no quotes in the
    // semicolon form.
    lista.desconocidas = {{"PAN (250,0)", 3}};
    const csv::Tabla t = tablas::compras(lista);
    const QString texto = QString::fromUtf8(csv::texto(t, csv::Formato::espanol()));
    // QString::fromUtf8 drops the leading mark that csv::texto writes, so the expected text loses
    // its own with mid(1). The mark itself is checked in celdasEscritas.
    QCOMPARE(texto, QStringLiteral("\uFEFFAlimento;Marca;Cantidad;Unidad;Medida casera;Cantidad en "
                                   "medidas\r\nHUEVO;;354;g;unidad mediana;6\r\n"
                                   "LECHE;LA SERENISIMA;1500;ml;;\r\nPAN (250,0);;3;veces;;\r\n")
                        .mid(1));
}

// Recipes are stored together: one that fails leaves none of those before it.
void TestIntercambio::recetasFallidasNoDejanNada()
{
    Entorno e;
    const Catalogo c(e);
    e.ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON rec_pasos WHEN "
                              "NEW.pasos='falla' BEGIN SELECT RAISE(ABORT,'falla'); END"));
    AlmacenIntercambio almacen(ui::conex());
    // The two recipes differ only in title and steps. The steps of the second are exactly the text
    // the trigger looks for, so it is the one that fails, after the first has been stored
    // completely.
    recetario::Receta buena{"BUENA", 1, {recetario::leerLinea("300 g lentejas")}, "Hervir.", {}};
    recetario::Receta mala = buena;
    mala.titulo = QStringLiteral("MALA");
    mala.pasos = QStringLiteral("falla");
    const QList<RecetaLeida> recetas = {almacen.emparejar(buena), almacen.emparejar(mala)};
    // Confirms that the matching found the food, although the line has it in lower case. Without a
    // matched ingredient, the empty rec_detalle at the end would prove nothing.
    QCOMPARE(recetas[0].ingredientes[0].idAl, c.lentejas);
    QVERIFY_THROWS_EXCEPTION(db::Error, almacen.guardarRecetas(recetas));
    QCOMPARE(e.contar(QStringLiteral("recetas")), 0);
    QCOMPARE(e.contar(QStringLiteral("rec_detalle")), 0);
    QCOMPARE(e.contar(QStringLiteral("rec_pasos")), 0);
}

// The menu's import: the file chosen, its columns mapped by their names, one remapped by hand,
// the preview and the rejected rows shown, the import asked about and done.
void TestIntercambio::importarPorLaVentana()
{
    Entorno e;
    e.alimento(QStringLiteral("PAN"), 100, 250, e.marca(QStringLiteral("SUR")));
    QTemporaryDir dir;
    // Every nutrient has its column: a value nobody measured is the foods store's to keep.
    QStringList valores;
    // Builds a template for one row of nutrient values: a 1 for each nutrient and a %1 in the
    // place of the kilocalories, wherever that falls in the program's order. The three rows below
    // fill it with their own figure.
    for (Nutriente n : nutrientes::todos())
        valores << (n == Nutriente::Kcal ? QStringLiteral("%1") : QStringLiteral("1"));
    const QString nutrientes = valores.join(';');
    QString texto = QStringLiteral("Nombre;Marca;");
    // The local string called nutrientes does not get in the way here: a name followed by :: is
    // looked up among namespaces and types only, so this still reaches the namespace.
    for (Nutriente n : nutrientes::todos())
        texto += Destino{Destino::Valor, n}.titulo() + ';';
    // Lines of the file: the header is 1, Pan lactal takes 2 and 3 because of the break inside its
    // quotes, pan is 4, and the row without a name is 5, the line the rejection must show. The
    // brands Sur and sur must both find the stored SUR.
    texto += QStringLiteral("Grupo\r\n\"Pan\r\nlactal\";Sur;") + nutrientes.arg("265,5") +
             QStringLiteral(";cereales\r\npan;sur;") + nutrientes.arg("270") +
             QStringLiteral(";cereales\r\n;;") + nutrientes.arg("1") + QStringLiteral(";\r\n");
    e.dialogos.archivos << escribirArchivo(dir.path() + '/', "tabla.csv",
                                           "\xEF\xBB\xBF" + texto.toUtf8());
    e.dialogos.respuestas << true; // import in spite of the rejected row
    int muestra = -1, rechazos = -1;
    QString resumen, grupo;
    // Runs while the dialog is open and plays the user: it reads what was proposed, changes a
    // destination and back, and presses import. A comparison that fails in here returns before the
    // click, so the checks after m_impaliClick would fail too.
    e.dialogos.alMostrar = [&](QDialog* d) {
        auto* v = qobject_cast<Tf_impalim*>(d);
        QVERIFY(v);
        const int ultima = v->columnas->rowCount() - 1;
        grupo = v->destino(ultima)->currentText();
        // The enumeration's value is used as the index in the box, so the entries must stay in the
        // same order as SiExiste.
        v->siExiste->setCurrentIndex(int(SiExiste::Reemplazar));
        // A text column taken for a nutrient: every row rejected, nothing to import.
        v->destino(ultima)->setCurrentIndex(v->destino(ultima)->findText("Proteínas (g)"));
        // Changing a destination reads the rows again at once. With cereales expected to be a
        // number, the two named rows are rejected along with the nameless one, and the import
        // button is disabled.
        QCOMPARE(v->muestra->rowCount(), 0);
        QVERIFY(!v->b_importar->isEnabled());
        // Entry 0 is the one that leaves the column out. Going back to it must restore the two
        // good rows, so the earlier rejections may not linger.
        v->destino(ultima)->setCurrentIndex(0);
        muestra = v->muestra->rowCount();
        rechazos = v->rechazos->rowCount();
        resumen = v->resumen->text();
        // The name is shown as it will be stored, on one line and in capitals, and the numbers
        // with a decimal comma. Columns 5 and 6 are the kilocalories and the nutrient after them.
        QCOMPARE(v->muestra->item(0, 1)->text(), QStringLiteral("PAN LACTAL"));
        QCOMPARE(v->muestra->item(0, 5)->text(), QStringLiteral("265,5"));
        QCOMPARE(v->muestra->item(0, 6)->text(), QStringLiteral("1"));
        QCOMPARE(v->rechazos->item(0, 0)->text(), QStringLiteral("5"));
        v->b_importar->click();
    };
    f_main->m_impaliClick();
    QCOMPARE(grupo, QStringLiteral("(no importar)"));
    QCOMPARE(muestra, 2);
    QCOMPARE(rechazos, 1);
    QCOMPARE(resumen, QStringLiteral("2 alimentos para importar, 1 filas rechazadas."));
    QCOMPARE(e.dialogos.preguntas.size(), 1);
    QVERIFY(e.dialogos.errores.isEmpty());
    // PAN of SUR was already there and takes the new 270 in its own row, so it still comes first
    // by key. PAN LACTAL is a different name and is added after it.
    QCOMPARE(e.filas(QStringLiteral("SELECT anom, cal FROM alimentos ORDER BY id_al")),
             (QList<QVariantList>{{"PAN", 270.0}, {"PAN LACTAL", 265.5}}));
    QCOMPARE(e.dialogos.ultimo(),
             QStringLiteral("Alimentos agregados: 1\rReemplazados: 1\rOmitidos por existir ya: 0"));
}

// Files that can be read as text but hold no foods are refused like unreadable ones. A header
// followed by a blank line counts as having no rows, and so does an empty file.
void TestIntercambio::archivoMaloNoAbreNiCambiaNada_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("tamano");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("binario") << QByteArray("\x89PNG\r\n\x1A\n\x00\x00", 10) << qint64(0)
                             << "El archivo no es de texto";
    QTest::newRow("solo encabezados")
        << QByteArray("Nombre;Kcal\r\n\r\n") << qint64(0) << "no tiene filas de alimentos";
    QTest::newRow("vacío") << QByteArray() << qint64(0) << "no tiene filas de alimentos";
    QTest::newRow("1 GB") << QByteArray("Nombre\n") << (qint64(1) << 30) << "demasiado grande";
}

void TestIntercambio::archivoMaloNoAbreNiCambiaNada()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, tamano);
    QFETCH(QString, mensaje);
    Entorno e;
    // The folder of the environment already ends in a slash, so none is added here, unlike with
    // QTemporaryDir.
    const QString ruta = escribirArchivo(e.carpeta(), "malo.csv", bytes);
    if (tamano > 0)
        QVERIFY(QFile::resize(ruta, tamano));
    e.dialogos.archivos << ruta;
    f_main->m_impaliClick();
    // One message and no window: the failure is reported before the import dialog appears, and the
    // text ends by telling the user that nothing was changed, which the count of foods then
    // confirms.
    QVERIFY(e.dialogos.ventanas.isEmpty());
    QCOMPARE(e.dialogos.mensajes.size(), 1);
    QVERIFY2(e.dialogos.ultimo().contains(mensaje), qPrintable(e.dialogos.ultimo()));
    QVERIFY(e.dialogos.ultimo().endsWith(QStringLiteral("No se importó nada.")));
    QCOMPARE(e.contar(QStringLiteral("alimentos")), 0);
}

// The list exports what it shows, and the file reads back into the same foods.
void TestIntercambio::listaDeAlimentosExportada()
{
    Entorno e;
    const int sur = e.marca(QStringLiteral("SUR"));
    e.alimento(QStringLiteral("PAN"), 100, 250.5, sur);
    e.alimento(QStringLiteral("=CMD"), 50, 10, sur);
    e.alimento(QStringLiteral("ARROZ"), 100, 350, 0);
    // Stored in grams: 0.012 must come out as 12 in the column in milligrams. The columns the
    // UPDATE does not name keep whatever the foods were created with.
    e.ejecutar(QStringLiteral("UPDATE alimentos SET col=0.012"));
    f_lst = new Tf_lst(f_main);
    f_lst->activar();
    // Narrows the list after it was activated and before the export. ARROZ has no brand, so the
    // file has the header and two foods, three rows in all.
    AlmacenAlimentos(ui::conex()).listarPorMarca(*f_lst->qlista, sur); // as the brand box does
    QTemporaryDir dir;
    const QString ruta = dir.path() + QStringLiteral("/lista.csv");
    e.dialogos.elegidos << 0;
    e.dialogos.archivos << ruta;
    f_lst->b_exportarClick();
    const csv::Documento d = csv::leer(ruta);
    QCOMPARE(d.separador, QLatin1Char(';'));
    QCOMPARE(d.filas.size(), 3);
    QCOMPARE(d.filas[0].mid(0, 5), (QStringList{"Nombre", "Marca", "Porción",
                                                "Cantidad de referencia (g)", "Energía (kcal)"}));
    // The name beginning with = was exported with the apostrophe that keeps a spreadsheet from
    // running it. It sorts before PAN, so it is the first row after the header.
    QCOMPARE(d.filas[1].mid(0, 2), (QStringList{"'=CMD", "SUR"}));
    QCOMPARE(d.filas[2][4], QStringLiteral("250,5"));
    QCOMPARE(d.filas[2][d.filas[0].indexOf(QStringLiteral("Colesterol (mg)"))],
             QStringLiteral("12"));
    // Every column maps back to where it came from.
    const QList<Destino> mapeo = AlmacenIntercambio(ui::conex()).mapeo(d.filas[0]);
    // A Destino built without arguments is the one for columns that are not imported. Not finding
    // it means that each header the export writes is recognised by the import.
    QVERIFY(!mapeo.contains(Destino{}));
}

// Expands to a main function that creates the application object the windows need and runs the
// test class. Because a class with Q_OBJECT is defined in this .cpp and not in a header, its moc
// output has to be included after it, or the program would not link.
QTEST_MAIN(TestIntercambio)
#include "test_intercambio.moc"
