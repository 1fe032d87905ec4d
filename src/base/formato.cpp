#include "base/formato.h"

#include <QList>
#include <QVarLengthArray>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <iterator>
#include <limits>

namespace fmt
{

namespace
{

// Ten to a whole power. Numbers are formatted by the thousand when a list or report is drawn;
// the powers a pattern uses are taken from a table (each exact in a double, as std::pow gives
// them) instead of computing a power every time.
double potenciaDeDiez(int n)
{
    static constexpr double kPotencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (n >= 0 && n < int(std::size(kPotencias)))
        return kPotencias[n];
    return std::pow(10.0, n);
}

} // namespace

qint64 roundToInt(double v)
{
    // Beyond what a 64-bit integer holds the conversion would wrap: the nearest end instead.
    constexpr double kLimite = 9.2e18;
    if (!(v < kLimite))
        return std::isnan(v) ? 0 : std::numeric_limits<qint64>::max();
    if (!(v > -kLimite))
        return std::numeric_limits<qint64>::min();
    // nearbyint follows the current rounding mode, which is to-nearest-even unless changed.
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    if (mode != FE_TONEAREST)
        std::fesetround(mode);
    return static_cast<qint64>(r);
}

double roundHalfEven(double v, int decimals)
{
    const double scale = potenciaDeDiez(decimals);
    // A double this large has no fraction left to round; NaN (an unknown value) stays NaN.
    if (std::isnan(v) || std::abs(v * scale) >= 9007199254740992.0)
        return v;
    return static_cast<double>(roundToInt(v * scale)) / scale;
}

namespace
{

struct Pattern {
    bool grouping = false;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
};

// One pass over the pattern, with nothing allocated: a list or report formats its numbers by
// the thousand, and parses the pattern for each. The integer part ends at the first '.'.
Pattern parsePattern(QStringView pattern)
{
    Pattern p;
    bool decimales = false;
    int opcionales = 0;
    for (const QChar c : pattern) {
        switch (c.unicode()) {
        case u'.':
            decimales = true;
            break;
        case u',':
            p.grouping = p.grouping || !decimales;
            break;
        case u'0':
            ++(decimales ? p.minDec : p.minInt);
            break;
        case u'#':
            opcionales += decimales ? 1 : 0;
            break;
        }
    }
    p.maxDec = p.minDec + opcionales;
    return p;
}

// Written from the last digit back into one buffer and turned into a string once: lists and
// reports format numbers by the thousand.
QString compose(double v, const Pattern& p)
{
    const double scale = potenciaDeDiez(p.maxDec);
    const qint64 scaled = roundToInt(v * scale);
    const bool negative = scaled < 0;
    const quint64 magnitude = negative ? quint64(-(scaled + 1)) + 1 : quint64(scaled);
    const quint64 divisor = static_cast<quint64>(scale);

    // Room for every decimal, a 64-bit whole part or the zeros asked for, its points, sign and
    // comma.
    QVarLengthArray<char16_t, 64> buffer(p.maxDec + 2 * std::max(p.minInt, 20) + 4);
    char16_t* const fin = buffer.data() + buffer.size();
    char16_t* c = fin;

    quint64 decimales = p.maxDec > 0 ? magnitude % divisor : 0;
    int cifras = p.maxDec;
    while (cifras > p.minDec && decimales % 10 == 0) {
        decimales /= 10;
        --cifras;
    }
    for (int i = 0; i < cifras; ++i, decimales /= 10)
        *--c = char16_t(u'0' + decimales % 10);
    if (cifras > 0)
        *--c = u',';

    quint64 entero = magnitude / divisor;
    for (int escritas = 0; entero != 0 || escritas < p.minInt; ++escritas, entero /= 10) {
        if (p.grouping && escritas > 0 && escritas % 3 == 0)
            *--c = u'.';
        *--c = char16_t(u'0' + entero % 10);
    }
    // "#,###.##" would print nothing for zero; a report cell shows 0 instead.
    if (c == fin)
        *--c = u'0';
    if (negative)
        *--c = u'-';
    return QString(reinterpret_cast<const QChar*>(c), fin - c);
}

} // namespace

QString formatFloat(const QString& pattern, double v)
{
    return compose(v, parsePattern(pattern));
}

QString plainNumber(double v, int decimals)
{
    Pattern p;
    p.minInt = 1;
    p.maxDec = decimals;
    return compose(v, p);
}

namespace
{

bool soloCifras(QStringView s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// "1", "12.345", "1.234.567": a first group of one to three digits, not a lone leading zero,
// then groups of three.
bool agrupaMiles(QStringView entera)
{
    const QList<QStringView> grupos = entera.split(u'.');
    const QStringView primero = grupos.front();
    if (primero.isEmpty() || primero.size() > 3 || (grupos.size() > 1 && primero.front() == u'0'))
        return false;
    return std::all_of(grupos.begin() + 1, grupos.end(),
                       [](QStringView g) { return g.size() == 3; });
}

// The value of a sign, whole digits and decimal digits, as C reads "-12.5".
double valorDe(bool negativo, QStringView entera, QStringView fraccion)
{
    const QString texto = (negativo ? QStringLiteral("-0") : QStringLiteral("0")) +
                          entera.toString() + QLatin1Char('.') + fraccion.toString();
    return texto.toDouble();
}

} // namespace

Lectura leerNumero(const QString& text)
{
    const QString t = text.trimmed();
    // "1,234.5" is the English way round: a number, but not the one the program would read.
    const qsizetype ultimoPunto = t.lastIndexOf(u'.');
    if (ultimoPunto > t.lastIndexOf(u',') && t.contains(u',')) {
        QString girado = t;
        for (QChar& c : girado)
            c = c == u'.' ? u',' : c == u',' ? u'.' : c;
        Lectura l = leerNumero(girado);
        if (l.clase == Lectura::Numero)
            l.clase = Lectura::Dudoso;
        else
            l = {};
        return l;
    }
    QStringView cuerpo(t);
    const bool negativo = cuerpo.startsWith(u'-');
    if (negativo || cuerpo.startsWith(u'+'))
        cuerpo = cuerpo.mid(1);
    const qsizetype coma = cuerpo.indexOf(u',');
    const QStringView entera = coma < 0 ? cuerpo : cuerpo.left(coma);
    const QStringView fraccion = coma < 0 ? QStringView() : cuerpo.mid(coma + 1);
    QString cifras = entera.toString();
    cifras.remove(u'.');
    // A second comma, a point among the decimals or any other sign: no number at all.
    if (!soloCifras(fraccion) || !soloCifras(cifras) || (cifras.isEmpty() && fraccion.isEmpty()))
        return {};
    const bool conComa = coma >= 0;
    const int decimales = int(fraccion.size());
    if (!entera.contains(u'.') || agrupaMiles(entera))
        return {Lectura::Numero, valorDe(negativo, cifras, fraccion), conComa, decimales};
    if (!conComa && entera.count(u'.') == 1) {
        const qsizetype punto = entera.indexOf(u'.');
        const QStringView decimalesPunto = entera.mid(punto + 1);
        return {Lectura::Dudoso, valorDe(negativo, entera.left(punto), decimalesPunto), true,
                int(decimalesPunto.size())};
    }
    if (conComa)
        return {Lectura::Dudoso, valorDe(negativo, cifras, fraccion), true, decimales};
    return {};
}

std::optional<double> parseNumber(const QString& text)
{
    const Lectura l = leerNumero(text);
    return l.clase == Lectura::Numero ? std::optional<double>(l.valor) : std::nullopt;
}

} // namespace fmt
