/*
 * Turns tables into spreadsheet text, and spreadsheet files back into records. On the way out,
 * texto passes the header and the rows through one cell writer that applies the Formato, and
 * escribirArchivo stores the bytes. On the way in, leerTexto bounds the size, decodificar refuses
 * control bytes and settles the encoding, and analizar finds the separator and splits the records;
 * failures are thrown as Error. Cells come back as plain text: numero converts one later, with a
 * Formato the caller picks independently of the separator found.
 */
#include "intercambio/csv.h"

#include "base/formato.h"
#include "database/nutrientes.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>
#include <array>

namespace csv
{

namespace
{

const QByteArray kMarcaUtf8("\xEF\xBB\xBF");

// What a spreadsheet reads as the start of a formula. A tab or CR first also lets one through in
// some spreadsheets.
bool pareceFormula(const QString& t)
{
    if (t.isEmpty())
        return false;
    static const QString kInicios = QStringLiteral("=+-@\t\r");
    return kInicios.contains(t.front());
}

QString numeroEscrito(const Celda& c, const Formato& formato)
{
    QString t = fmt::plainNumber(c.numero, c.decimales);
    // plainNumber writes the program's decimal comma.
    if (formato.decimal != QLatin1Char(','))
        t.replace(QLatin1Char(','), formato.decimal);
    return t;
}

// Numbers return before the formula test, so a negative one keeps its bare minus sign. They are
// not quoted either, so a Formato must not use one mark for both decimals and separator.
QString celdaEscrita(const Celda& c, const Formato& formato)
{
    if (c.esNumero)
        return esSinDato(c.numero) ? QString() : numeroEscrito(c, formato);
    // The apostrophe goes in before the quoting test and so ends up inside the quotes: with a
    // semicolon separator, =a;b becomes '=a;b and is written "'=a;b".
    QString t = pareceFormula(c.texto) ? QLatin1Char('\'') + c.texto : c.texto;
    const bool entreComillas = t.contains(formato.separador) || t.contains(QLatin1Char('"')) ||
                               t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r')) ||
                               t.startsWith(QLatin1Char(' ')) || t.endsWith(QLatin1Char(' '));
    if (!entreComillas)
        return t;
    // Inner quotes are doubled before the outer pair is added; the other order would double the
    // outer pair too.
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

void escribirFila(QString& salida, const Fila& fila, const Formato& formato)
{
    for (qsizetype i = 0; i < fila.size(); ++i) {
        if (i > 0)
            salida += formato.separador;
        salida += celdaEscrita(fila[i], formato);
    }
    salida += QStringLiteral("\r\n");
}

// Windows-1252 where it differs from Latin-1: 0x80 to 0x9F. The five codes it leaves unassigned
// are 0: no text file holds them.
constexpr std::array<char16_t, 32> kWindows1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QString desdeWindows1252(const QByteArray& bytes)
{
    QString t;
    t.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u < 0xA0) {
            const char16_t c = kWindows1252[u - 0x80];
            if (c == 0)
                throw Error(QStringLiteral("El archivo no es de texto: tiene caracteres que "
                                           "ninguna codificación conocida usa."));
            t += QChar(c);
        } else {
            t += QChar(u);
        }
    }
    return t;
}

// Text files hold no control bytes but tab and line ends.
bool esBinario(const QByteArray& bytes)
{
    for (char b : bytes) {
        // Where char is signed, accented bytes would be negative without the cast, fall below 0x20
        // and make the file look binary.
        const auto u = static_cast<unsigned char>(b);
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0x7F)
            return true;
    }
    return false;
}

// The separator the header uses most, outside quotes; a semicolon when it uses none.
QChar separadorDe(const QString& texto)
{
    int puntoYComa = 0, coma = 0, tab = 0;
    bool comillas = false;
    for (QChar c : texto) {
        // A doubled quote flips the flag twice, so the state after it is right again.
        if (c == QLatin1Char('"'))
            comillas = !comillas;
        else if (comillas)
            continue;
        else if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            break;
        else if (c == QLatin1Char(';'))
            ++puntoYComa;
        else if (c == QLatin1Char(','))
            ++coma;
        else if (c == QLatin1Char('\t'))
            ++tab;
    }
    // Tab has to beat both others, and a tie between comma and semicolon goes to the semicolon:
    // the header a;b,c holds one of each and is split at the semicolon.
    if (tab > puntoYComa && tab > coma)
        return QLatin1Char('\t');
    return coma > puntoYComa ? QLatin1Char(',') : QLatin1Char(';');
}

} // namespace

Celda Celda::de(double v, int decimales)
{
    Celda c;
    c.numero = v;
    c.decimales = decimales;
    c.esNumero = true;
    return c;
}

QByteArray texto(const Tabla& tabla, const Formato& formato)
{
    QString salida;
    Fila encabezado;
    for (const QString& e : tabla.encabezados)
        encabezado << Celda::de(e);
    escribirFila(salida, encabezado, formato);
    for (const Fila& f : tabla.filas)
        escribirFila(salida, f, formato);
    return kMarcaUtf8 + salida.toUtf8();
}

void escribir(const QString& ruta, const Tabla& tabla, const Formato& formato)
{
    escribirArchivo(ruta, texto(tabla, formato));
}

void escribirArchivo(const QString& ruta, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file that commit puts in the place of ruta. The tests
    // short-circuit, so after a failed open or a short write commit is not reached and the old
    // file stays.
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(bytes) != bytes.size() ||
        !archivo.commit())
        throw Error(QStringLiteral("No se pudo escribir el archivo %1: %2")
                        .arg(QFileInfo(ruta).fileName(), archivo.errorString()));
}

Documento analizar(const QString& texto)
{
    Documento d;
    d.separador = separadorDe(texto);
    QStringList fila;
    QString celda;
    bool comillas = false;
    bool filaEmpezada = false;
    int linea = 1;
    int lineaFila = 1;
    // Line ends and the end of the text both close a record here, because a separator stores just
    // the cell before it and the last one is still pending. A lone empty cell is dropped, but a
    // line holding one separator gives two empty cells and is kept.
    auto cerrarFila = [&] {
        fila << celda;
        celda.clear();
        // A line with nothing on it is no record: spreadsheets leave them at the end.
        if (!(fila.size() == 1 && fila.front().isEmpty())) {
            d.filas << fila;
            d.lineas << lineaFila;
        }
        fila.clear();
        filaEmpezada = false;
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (!filaEmpezada) {
            lineaFila = linea;
            filaEmpezada = true;
        }
        if (comillas) {
            if (c == QLatin1Char('"')) {
                // The second quote of a pair is skipped so that it does not close the cell: "a""b"
                // gives a"b.
                if (i + 1 < texto.size() && texto[i + 1] == QLatin1Char('"')) {
                    celda += c;
                    ++i;
                } else {
                    comillas = false;
                }
            } else {
                // CR LF counts as one line, at its LF, so a CR counts here when no LF follows. The
                // line break itself stays in the cell as it was.
                if (c == QLatin1Char('\n') ||
                    (c == QLatin1Char('\r') &&
                     (i + 1 >= texto.size() || texto[i + 1] != QLatin1Char('\n'))))
                    ++linea;
                celda += c;
            }
        } else if (c == QLatin1Char('"') && celda.isEmpty()) {
            // A quote opens quoting when the cell is still empty; in 5" pan it is an ordinary
            // character.
            comillas = true;
        } else if (c == d.separador) {
            fila << celda;
            celda.clear();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < texto.size() && texto[i + 1] == QLatin1Char('\n'))
                ++i;
            ++linea;
            cerrarFila();
        } else {
            celda += c;
        }
    }
    if (comillas)
        throw Error(QStringLiteral("La línea %1 abre comillas que no se cierran.").arg(lineaFila));
    // Still set when the last line has no line end; after a final line end it is false, so no
    // extra record is added.
    if (filaEmpezada)
        cerrarFila();
    return d;
}

QString decodificar(const QByteArray& bytes, QString* codificacion)
{
    // Has to come before decoding: control bytes are valid UTF-8 and would pass. UTF-16 text with
    // ASCII letters also stops here, because of its NUL bytes.
    if (esBinario(bytes))
        throw Error(QStringLiteral("El archivo no es de texto: no puede ser una planilla "
                                   "guardada como CSV."));
    const QByteArray sinMarca = bytes.startsWith(kMarcaUtf8) ? bytes.mid(3) : bytes;
    // Stateless makes a sequence cut off at the end of the bytes an error at once, instead of
    // input held for a later call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString t = utf8.decode(sinMarca);
    if (!utf8.hasError()) {
        if (codificacion)
            codificacion->clear();
        return t;
    }
    t = desdeWindows1252(sinMarca);
    if (codificacion)
        *codificacion = QStringLiteral("Windows-1252");
    return t;
}

QString leerTexto(const QString& ruta, QString* codificacion)
{
    const QFileInfo info(ruta);
    const QString nombre = info.fileName();
    if (info.size() > kTamanoMaximo)
        throw Error(QStringLiteral("El archivo %1 es demasiado grande (%2 MB): el límite es %3 MB.")
                        .arg(nombre)
                        .arg(info.size() >> 20)
                        .arg(kTamanoMaximo >> 20));
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("No se pudo abrir el archivo %1: %2")
                        .arg(nombre, archivo.errorString()));
    // Read no further than the limit, whatever the size said (a file that grows, a pipe).
    const QByteArray bytes = archivo.read(kTamanoMaximo + 1);
    // The one extra byte requested tells a file of exactly the limit, which passes, from a longer
    // one.
    if (bytes.size() > kTamanoMaximo)
        throw Error(QStringLiteral("El archivo %1 es demasiado grande: el límite es %2 MB.")
                        .arg(nombre)
                        .arg(kTamanoMaximo >> 20));
    return decodificar(bytes, codificacion);
}

Documento leer(const QString& ruta)
{
    QString codificacion;
    Documento d = analizar(leerTexto(ruta, &codificacion));
    d.codificacion = codificacion;
    return d;
}

// In the Spanish form "1.234,5" loses its point and gives 1234.5, while "1.5" has no comma, keeps
// its point and gives 1.5. In the other form the commas are removed, so "1,5" gives 15: the caller
// must pass the form the file uses.
std::optional<double> numero(const QString& texto, const Formato& formato)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const QChar grupo = formato.decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    // A lone point in the Spanish form is a decimal point, not a thousands mark.
    if (t.contains(formato.decimal) || formato.decimal == QLatin1Char('.'))
        t.remove(grupo);
    // Read with the C locale: the decimal mark, whichever it was, becomes a point.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Spanish text such as 1.234.567 gets here with both points, since it has no comma, and is
    // refused.
    if (t.count(QLatin1Char('.')) > 1)
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace csv
