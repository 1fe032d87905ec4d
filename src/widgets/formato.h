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

// Reads a plain number written with the decimal comma ("-12,5", "3", ",5"); no grouping points.
std::optional<double> parseNumber(const QString& text);
// Reads a plain whole number ("-12").
std::optional<qint64> parseInteger(const QString& text);

} // namespace fmt
