#pragma once

#include <QString>
#include <optional>

// Numbers the Spanish way: decimal comma, thousands point. Qt's Spanish locale does not group
// four-digit numbers, so the formatting is done here.
namespace fmt
{

// Nearest whole number, an exact half going to the even neighbour.
qint64 roundToInt(double v);
// v times 10^decimals rounded half to even, divided back.
double roundHalfEven(double v, int decimals);

// Formats with a display pattern: "#,0.00", "#,0.0", "0", "#,###.##" and the like. A ',' in the
// integer part groups thousands, '0' places are always written, '#' places only when needed.
QString formatFloat(const QString& pattern, double v);

// The number without grouping and with at most `decimals` decimals, trailing zeros dropped:
// the text a number box shows while it is being typed into ("1234,5").
QString plainNumber(double v, int decimals);

// What a typed or pasted number says. Numbers are read the way the program writes them: the point
// groups thousands, the comma marks the decimals ("1.234,5"); a plain number needs neither.
struct Lectura {
    enum Clase {
        Numero,
        // A point that groups no thousands ("1.5", "0.500", "1.23,5") or the English order
        // ("1,234.5"): `valor` is what the text most likely means, a decimal point typed for the
        // comma, the digits without the misplaced points, or the English reading.
        Dudoso,
        NoNumero,
    };
    Clase clase = NoNumero;
    double valor = 0;
    // Written with a decimal part: a comma, or the point read as one.
    bool conDecimales = false;
    // Digits written after the decimal mark.
    int decimales = 0;
};
Lectura leerNumero(const QString& text);

// The number a text says without doubt ("-12,5", ",5", "1.234,5", "1.000"), or nothing.
std::optional<double> parseNumber(const QString& text);

} // namespace fmt
