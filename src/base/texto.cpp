/*
 * Cleans and folds text for names and searches, each function returning a new string and leaving
 * its argument unchanged.
 */
#include "base/texto.h"

namespace texto
{

QString recortar(const QString& s)
{
    qsizetype i = 0;
    qsizetype j = s.size();
    while (i < j && s.at(i).unicode() <= 32)
        ++i;
    while (j > i && s.at(j - 1).unicode() <= 32)
        --j;
    return s.mid(i, j - i);
}

QString unaLinea(const QString& s)
{
    QString r = s;
    // The pair goes first: the loop below would turn CR and LF into a blank each, two for one
    // break.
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
    // Paired by position with the letters above, so both strings must keep the same order and
    // length.
    static const QString sin = QStringLiteral("AEIOUaeiou");
    QString r = s;
    for (int i = 0; i < con.size(); ++i)
        r.replace(con.at(i), sin.at(i));
    return r;
}

QString mayusculas(const QString& s)
{
    // Every letter of any alphabet: a name is never stored half in small letters.
    return s.toUpper();
}

QString minusculas(const QString& s)
{
    QString r = s;
    for (QChar& c : r) {
        if (c >= 'A' && c <= 'Z')
            c = QChar(c.unicode() + 32);
    }
    return r;
}

QString plegado(const QString& s)
{
    // Decomposition splits Á into A and a combining mark, so dropping the marks leaves the bare
    // letter.
    QString r = mayusculas(s).normalized(QString::NormalizationForm_D);
    r.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return r;
}

} // namespace texto
