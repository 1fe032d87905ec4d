#pragma once

#include <QString>

// The text rules of stored names: names in capitals, every letter of them accented ones
// included; portions with A to Z in small letters.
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
// Every letter into its capital, by the Unicode rules (ó into Ó, ß into SS).
QString mayusculas(const QString& s);
// A to Z into a to z.
QString minusculas(const QString& s);
// The text as a search compares it: in capitals, every accent away (Á, À, Ä as A) and Ñ as N,
// as the name filters compare.
QString plegado(const QString& s);

} // namespace texto
