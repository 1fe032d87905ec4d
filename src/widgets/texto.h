#pragma once

#include <QString>

// The text rules of stored names. Case changes touch only the ASCII letters and ñ: accented
// letters keep their case.
namespace texto
{

// Removes the characters with codes 0 to 32 at both ends.
QString recortar(const QString& s);
// A name of one line, however it was typed, pasted or set: each line break (a CR LF pair
// counting as one), tab or other control character becomes a blank, so the name never spans
// lines in a list, a cell or a report.
QString unaLinea(const QString& s);
// Folds the acute accents of the five vowels; every other character passes unchanged.
QString quitarAcentos(const QString& s);
// a to z into A to Z, and ñ into Ñ.
QString mayusculas(const QString& s);
// A to Z into a to z.
QString minusculas(const QString& s);

} // namespace texto
