#include "recipes/ingredientes.h"

#include "base/formato.h"

#include <QStringList>

namespace ingredientes
{

namespace
{

// Words that open a complement of the measure's noun ("de dos cucharadas", "en rodajas", "con su
// líquido"): they and what follows stay as they are.
bool abreComplemento(const QString& palabra)
{
    static const QStringList palabras = {"a",  "al", "con",  "de",  "del", "en",
                                         "ni", "o",  "para", "por", "sin", "y"};
    return palabras.contains(palabra);
}

// The plural of one noun or adjective, by the spelling rules of Spanish.
QString palabraEnPlural(const QString& palabra)
{
    static const QString vocales = QStringLiteral("aeiou");
    static const QString conTilde = QStringLiteral("áéíóú");
    // Adverbs before an adjective ("unidad muy pequeña") do not change.
    if (palabra.isEmpty() || palabra == QLatin1String("muy"))
        return palabra;
    const QChar ultima = palabra.back();
    if (vocales.contains(ultima) || conTilde.contains(ultima))
        return palabra + QLatin1Char('s');
    if (ultima == QLatin1Char('z'))
        return palabra.chopped(1) + QStringLiteral("ces");
    // Words ending in s or x keep their form; foreign ones in y too ("tomate cherry").
    if (ultima == QLatin1Char('s') || ultima == QLatin1Char('x') || ultima == QLatin1Char('y'))
        return palabra;
    // A stressed last syllable in n loses its written accent: porción, porciones.
    if (ultima == QLatin1Char('n') && palabra.size() > 1) {
        const qsizetype tilde = conTilde.indexOf(palabra[palabra.size() - 2]);
        if (tilde >= 0)
            return palabra.left(palabra.size() - 2) + vocales[tilde] + QStringLiteral("nes");
    }
    if (QStringLiteral("djlnr").contains(ultima))
        return palabra + QStringLiteral("es");
    return palabra + QLatin1Char('s');
}

} // namespace

::Nutriente deLaTabla(int n)
{
    return nutrientes::deRecetas()[n];
}

const std::array<QString, kNutrientes>& columnas()
{
    static const std::array<QString, kNutrientes> c = [] {
        std::array<QString, kNutrientes> t;
        for (int i = 0; i < kNutrientes; ++i)
            t[i] = datosDe(deLaTabla(i)).columnaAlimento;
        return t;
    }();
    return c;
}

bool totalEntero(int n)
{
    return datosDe(deLaTabla(n)).entero || n == Fib;
}

double escalaVista(int n)
{
    return datosDe(deLaTabla(n)).porUnidad;
}

Valores valoresDe(const db::Query& q, const QString& prefijo)
{
    Valores v{};
    for (int i = 0; i < kNutrientes; ++i)
        v[i] = q.fieldByName(prefijo + columnas()[i]).asValor();
    return v;
}

Valores escalar(const Valores& propios, double q, double g)
{
    Valores v{};
    if (g == 0)
        return v;
    // With 50 per 100 g, a quantity of 30 gives 30 × 50 / 100 = 15.
    for (int i = 0; i < kNutrientes; ++i)
        v[i] = (q * propios[i]) / g;
    return v;
}

QString plural(const QString& medida)
{
    QStringList palabras = medida.split(QLatin1Char(' '));
    for (QString& palabra : palabras) {
        if (abreComplemento(palabra))
            break;
        palabra = palabraEnPlural(palabra);
    }
    return palabras.join(QLatin1Char(' '));
}

QString textoCantidad(const Fila& fila)
{
    const QString peso =
        fmt::formatFloat(QStringLiteral("#,0.##"), fila.grs) + QLatin1Char(' ') + fila.base;
    const bool porUnidad =
        fila.unidad == unidades::Tipo::Medida || fila.unidad == unidades::Tipo::Referencia;
    if (!porUnidad || fila.grsUnidad <= 0 || fila.nombreUnidad.isEmpty())
        return peso;
    // The quantity box keeps three decimals, so the count comes back as it was typed.
    const double cuantas = fmt::roundHalfEven(fila.grs / fila.grsUnidad, 3);
    QString unidad;
    if (fila.unidad == unidades::Tipo::Referencia)
        unidad = QStringLiteral("x ") + fila.nombreUnidad;
    else
        unidad = cuantas == 1 ? fila.nombreUnidad : plural(fila.nombreUnidad);
    return fmt::formatFloat(QStringLiteral("#,0.###"), cuantas) + QLatin1Char(' ') + unidad +
           QStringLiteral(" (") + peso + QLatin1Char(')');
}

} // namespace ingredientes
