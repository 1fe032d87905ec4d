/*
 * Trims, flattens and folds strings by fixed character rules, independent of locale, leaving the
 * argument untouched.
 */
#include "widgets/texto.h"

namespace texto
{

QString recortar(const QString& s)
{
    qsizetype i = 0;
    qsizetype j = s.size();
    while (i < j && s.at(i).unicode() <= 32)
        ++i;
    // For an all-blank text i has already reached j, so the result is empty.
    while (j > i && s.at(j - 1).unicode() <= 32)
        --j;
    return s.mid(i, j - i);
}

QString unaLinea(const QString& s)
{
    QString r = s;
    // Pairs go first; the loop below would turn each into two blanks.
    r.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : r) {
        if (c.unicode() < 32 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return r;
}

QString quitarAcentos(const QString& s)
{
    static const QString con = QStringLiteral("ÁÉÍÓÚáéíóú");
    static const QString sin = QStringLiteral("AEIOUaeiou");
    QString r = s;
    // Both tables pair by position, so they must keep equal length and order.
    for (int i = 0; i < con.size(); ++i)
        r.replace(con.at(i), sin.at(i));
    return r;
}

QString mayusculas(const QString& s)
{
    QString r = s;
    for (QChar& c : r) {
        if (c >= 'a' && c <= 'z')
            c = QChar(c.unicode() - 32);
        else if (c == QChar(0x00F1)) // ñ
            c = QChar(0x00D1);
    }
    return r;
}

QString minusculas(const QString& s)
{
    QString r = s;
    for (QChar& c : r) {
        // Ñ is left alone, so this does not undo mayusculas: ñ becomes Ñ and stays so.
        if (c >= 'A' && c <= 'Z')
            c = QChar(c.unicode() + 32);
    }
    return r;
}

} // namespace texto
