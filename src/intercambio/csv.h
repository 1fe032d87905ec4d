#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

// Spreadsheet files: the tables the program writes out and the text files it reads in. Writing
// follows what a spreadsheet opens without asking (UTF-8 with its mark, CR LF, a header row,
// quotes doubled); reading takes what spreadsheets and other programs save, in either of the two
// usual forms.
namespace csv
{

// Why a file could not be written or read, in words for the user.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString& mensaje) : std::runtime_error(mensaje.toStdString()) {}
    QString mensaje() const { return QString::fromStdString(what()); }
};

// How cells are separated and numbers written. A spreadsheet in a Spanish locale opens the
// semicolon and the decimal comma as columns and numbers; one in an English locale the comma and
// the decimal point.
struct Formato {
    QChar separador = QLatin1Char(';');
    QChar decimal = QLatin1Char(',');

    static Formato espanol() { return {}; }
    static Formato internacional() { return {QLatin1Char(','), QLatin1Char('.')}; }
    bool operator==(const Formato&) const = default;
};

// One cell of a table to write: a text, a number with its decimals, or nothing (a value nobody
// measured is left empty, never written as 0).
struct Celda {
    QString texto;
    double numero = 0;
    int decimales = 0;
    bool esNumero = false;

    static Celda de(const QString& t) { return {t}; }
    // kSinDato gives an empty cell.
    static Celda de(double v, int decimales);
};
using Fila = QList<Celda>;

// What is written: a header row and the rows under it.
struct Tabla {
    QStringList encabezados;
    QList<Fila> filas;
};

// The file's text: the byte-order mark, the rows separated by CR LF. A cell is quoted when it
// holds the separator, a quote, a line break or blanks at an end, a quote inside doubled; a text
// a spreadsheet would run as a formula ("=", "+", "-", "@", a tab or CR first) is written with an
// apostrophe before it, which a spreadsheet takes as "this is text".
QByteArray texto(const Tabla& tabla, const Formato& formato);
// Writes the file whole or not at all (a failure leaves what was there). Throws Error.
void escribir(const QString& ruta, const Tabla& tabla, const Formato& formato);
// The same for bytes of any format.
void escribirArchivo(const QString& ruta, const QByteArray& bytes);

// A file read in: its records (the first one the header) and the line of the file each record
// starts on, as an editor would number it.
struct Documento {
    QList<QStringList> filas;
    QList<int> lineas;
    QChar separador;
    // Empty for UTF-8; the encoding the text was converted from otherwise.
    QString codificacion;
};

// The largest file read: a food table of a country is a few megabytes; anything near this is not
// one, and reading it whole would take the memory the program needs.
inline constexpr qint64 kTamanoMaximo = 64LL << 20;

// The records of a text: RFC 4180 with either separator, found from the header (semicolon,
// comma or tab, whichever it holds most of, outside quotes); CR LF, LF or CR line ends; a line
// break inside quotes is part of the cell. A quote left open throws Error.
Documento analizar(const QString& texto);
// Reads a file: at most kTamanoMaximo bytes, text only (no NUL or other control bytes), UTF-8
// with or without its mark; a file that is not valid UTF-8 is read as Windows-1252 (what
// spreadsheets on Windows save as "CSV"), and says so. Throws Error with the reason otherwise.
Documento leer(const QString& ruta);
// The text of a file checked and decoded as leer() does, for the formats that are no table.
QString leerTexto(const QString& ruta, QString* codificacion = nullptr);
// The bytes decoded as above; `codificacion` receives the encoding converted from.
QString decodificar(const QByteArray& bytes, QString* codificacion = nullptr);

// A number as a cell holds it in the given form: in the Spanish form a comma marks the decimals
// and a point groups thousands (a lone point is taken for a decimal point, as files written by
// English programs have it); in the other, a point marks the decimals and a comma groups. Blanks
// around are allowed. Nothing when the text is no number.
std::optional<double> numero(const QString& texto, const Formato& formato);

} // namespace csv
