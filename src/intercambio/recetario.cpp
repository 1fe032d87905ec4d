/*
 * Converts recipes between text and Receta values in two formats, MealMaster and JSON-LD.
 * Quantities and units are understood by one set of helpers: the MealMaster reader applies them to
 * fixed columns, while the JSON-LD reader passes free text such as "2 tazas de arroz" through
 * leerLinea. A quantity that is absent or unreadable is NaN throughout, and the writers leave it
 * out. Both readers answer unusable input with an empty list and no error. Directions travel as
 * one string with a paragraph per line, which the writers split again.
 */
#include "intercambio/recetario.h"

#include "base/texto.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace recetario
{

namespace
{

// NaN compares unequal even to itself, so callers must test with std::isnan and not with ==.
constexpr double kNada = std::numeric_limits<double>::quiet_NaN();

// The fractions written as one character.
const QHash<QChar, double>& fracciones()
{
    static const QHash<QChar, double> f = {
        {QChar(0x00BD), 0.5},       {QChar(0x00BC), 0.25},      {QChar(0x00BE), 0.75},
        {QChar(0x2153), 1.0 / 3.0}, {QChar(0x2154), 2.0 / 3.0}, {QChar(0x215B), 0.125},
    };
    return f;
}

// Reads a number of one piece: a fraction character, "3/4" as 0.75, or "1,5" as 1.5. Mixed forms
// such as "1 1/2" are split by leerCantidad first. Anything else, including a division by zero,
// gives NaN.
double numeroSimple(const QString& t)
{
    if (t.size() == 1 && fracciones().contains(t.front()))
        return fracciones().value(t.front());
    const qsizetype barra = t.indexOf(QLatin1Char('/'));
    bool ok1 = false, ok2 = false;
    if (barra > 0) {
        const double a = t.left(barra).toDouble(&ok1);
        const double b = t.mid(barra + 1).toDouble(&ok2);
        return ok1 && ok2 && b != 0 ? a / b : kNada;
    }
    const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok1);
    return ok1 ? v : kNada;
}

// The quantity at the start of a text: "1 1/2", "1 ½", "1½", "3/4", "1,5", "2".
const QRegularExpression& patronCantidad()
{
    // The lookahead makes the match end where the number ends. For "3/4" the first alternative
    // stops at "3", is refused because a slash follows, and the fraction alternative takes the
    // text. A letter may follow directly, so "200g" gives 200.
    static const QRegularExpression p(
        QStringLiteral("^\\s*((?:\\d+(?:[.,]\\d+)?(?:\\s*(?:\\d+/\\d+|[½¼¾⅓⅔⅛]))?)|\\d+/\\d+|"
                       "[½¼¾⅓⅔⅛])(?=\\s|[^\\d/.,]|$)\\s*"));
    return p;
}

// A row holds either a weight or volume, with medida null and gramos above zero, or a household
// measure, with gramos at zero. esUnidad recognises a unit by having one of the two.
struct Medida {
    const char* nombre;
    const char* medida; // the household measure looked for, or nullptr
    double gramos;      // grams or ml per unit when it is a weight or volume
};

// Units as recipes write them, in Spanish and English and as MealMaster's codes, lower case.
// MealMaster's "T" (tablespoon) and "t" (teaspoon) differ by case only: see unidad().
constexpr Medida kUnidades[] = {
    {"g", nullptr, 1},
    {"gr", nullptr, 1},
    {"grs", nullptr, 1},
    {"gramo", nullptr, 1},
    {"gramos", nullptr, 1},
    {"gram", nullptr, 1},
    {"grams", nullptr, 1},
    {"kg", nullptr, 1000},
    {"kilo", nullptr, 1000},
    {"kilos", nullptr, 1000},
    {"mg", nullptr, 0.001},
    {"cg", nullptr, 0.01},
    {"dg", nullptr, 0.1},
    {"ml", nullptr, 1},
    {"cc", nullptr, 1},
    {"cb", nullptr, 1},
    {"cl", nullptr, 10},
    {"dl", nullptr, 100},
    {"l", nullptr, 1000},
    {"litro", nullptr, 1000},
    {"litros", nullptr, 1000},
    {"oz", nullptr, 28.35},
    {"ounce", nullptr, 28.35},
    {"ounces", nullptr, 28.35},
    {"lb", nullptr, 453.59},
    {"lbs", nullptr, 453.59},
    {"pound", nullptr, 453.59},
    {"pounds", nullptr, 453.59},
    {"fl", nullptr, 29.57},
    {"pt", nullptr, 473.18},
    {"qt", nullptr, 946.35},
    {"ga", nullptr, 3785.41},
    {"taza", "taza", 0},
    {"tazas", "taza", 0},
    {"c", "taza", 0},
    {"cup", "taza", 0},
    {"cups", "taza", 0},
    {"cucharada", "cucharada", 0},
    {"cucharadas", "cucharada", 0},
    {"cda", "cucharada", 0},
    {"cdas", "cucharada", 0},
    {"tb", "cucharada", 0},
    {"tbsp", "cucharada", 0},
    {"tablespoon", "cucharada", 0},
    {"tablespoons", "cucharada", 0},
    {"cucharadita", "cucharadita", 0},
    {"cucharaditas", "cucharadita", 0},
    {"cdta", "cucharadita", 0},
    {"cdtas", "cucharadita", 0},
    {"ts", "cucharadita", 0},
    {"tsp", "cucharadita", 0},
    {"teaspoon", "cucharadita", 0},
    {"teaspoons", "cucharadita", 0},
    {"unidad", "unidad", 0},
    {"unidades", "unidad", 0},
    {"u", "unidad", 0},
    {"ea", "unidad", 0},
    {"x", "unidad", 0},
    {"sm", "unidad", 0},
    {"md", "unidad", 0},
    {"lg", "unidad", 0},
};

// An unknown word comes back from unidad() with neither grams nor measure, and that is what tells
// it from a unit.
bool esUnidad(const QString& palabra)
{
    const Unidad u = unidad(palabra);
    return u.gramos > 0 || !u.medida.isEmpty();
}

} // namespace

Unidad unidad(const QString& escrita)
{
    const QString e = escrita.trimmed();
    // The one-letter spoon codes have to be compared before the text is put in lower case, which
    // would make them equal.
    if (e == QLatin1String("T"))
        return {0, QStringLiteral("cucharada")};
    if (e == QLatin1String("t"))
        return {0, QStringLiteral("cucharadita")};
    // Points are dropped so that abbreviations match: "Tbsp." becomes "tbsp" and gives the
    // tablespoon measure, and "Kg." becomes "kg", 1000 grams.
    const QString buscada = e.toLower().remove(QLatin1Char('.'));
    for (const Medida& m : kUnidades) {
        if (buscada == QLatin1String(m.nombre))
            return {m.gramos, m.medida ? QString::fromLatin1(m.medida) : QString()};
    }
    return {};
}

// Accepts a text only when it is a quantity from end to end: "1 1/2" gives 1 + 0.5 = 1.5, but "2
// tazas" gives NaN. To take a quantity from the start of a longer text, use leerLinea.
double leerCantidad(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return kNada;
    const QRegularExpressionMatch m = patronCantidad().match(t);
    if (!m.hasMatch() || m.capturedLength(0) < t.size())
        return kNada;
    // A whole part and a fraction: "1 1/2", "1½".
    static const QRegularExpression kPartes(
        QStringLiteral("^(\\d+(?:[.,]\\d+)?)\\s*(\\d+/\\d+|[½¼¾⅓⅔⅛])$"));
    const QRegularExpressionMatch partes = kPartes.match(m.captured(1));
    if (partes.hasMatch())
        return numeroSimple(partes.captured(1)) + numeroSimple(partes.captured(2));
    return numeroSimple(m.captured(1));
}

// Splits a free line into quantity, unit and name, keeping the whole line in texto. "1 1/2 tazas
// de harina" gives 1.5 and leaves "tazas de harina"; "tazas" is a known unit and is taken off,
// then the leading "de" goes, and the name is "harina". In "2 huevos" the word is no unit, so it
// stays as the name.
Linea leerLinea(const QString& texto)
{
    Linea l;
    l.texto = texto::recortar(texto::unaLinea(texto)).simplified();
    l.cantidad = kNada;
    QString resto = l.texto;
    const QRegularExpressionMatch m = patronCantidad().match(resto);
    if (m.hasMatch()) {
        l.cantidad = leerCantidad(m.captured(1));
        resto = resto.mid(m.capturedLength(0));
    }
    const qsizetype blanco = resto.indexOf(QLatin1Char(' '));
    const QString palabra = blanco < 0 ? resto : resto.left(blanco);
    // A word counts as a unit only after a quantity and with more text behind it. That way "1
    // taza" keeps "taza" as its name instead of ending with none.
    if (!std::isnan(l.cantidad) && esUnidad(palabra) && blanco > 0) {
        l.unidad = palabra;
        resto = resto.mid(blanco + 1);
    }
    // Anchored to the start, so the "de" inside "aceite de oliva" is kept.
    static const QRegularExpression kDe(QStringLiteral("^(de|of)\\s+"),
                                        QRegularExpression::CaseInsensitiveOption);
    l.nombre = resto.remove(kDe).trimmed();
    return l;
}

// ---- MealMaster ----

namespace
{

// A header also starts like a group heading, so the reader has to test for it before esGrupo.
bool esCabecera(const QString& linea)
{
    return (linea.startsWith(QLatin1String("-----")) || linea.startsWith(QLatin1String("MMMMM"))) &&
           linea.contains(QLatin1String("meal-master"), Qt::CaseInsensitive);
}

// A line of five or more dashes or Ms and nothing else ends a recipe.
bool esFin(const QString& linea)
{
    static const QRegularExpression kFin(QStringLiteral("^\\s*(-{5,}|M{5,})\\s*$"));
    return kFin.match(linea).hasMatch();
}

// "MMMMM-----SAUCE-----": the heading of a group of ingredients or directions.
bool esGrupo(const QString& linea)
{
    // A bare row of dashes starts like a heading too, but it closes the recipe and is excluded
    // here.
    return (linea.startsWith(QLatin1String("MMMMM-")) ||
            linea.startsWith(QLatin1String("-----"))) &&
           !esFin(linea);
}

// One ingredient in the fixed columns, or nothing when the text there is none.
std::optional<Linea> ingredienteEnColumnas(const QString& parte)
{
    static const QRegularExpression kCantidad(QStringLiteral("^[ 0-9./]*$"));
    // Counting from 0, the quantity takes positions 0 to 6, the unit 8 and 9, and the name starts
    // at 11, with blanks at 7 and 10. Those two blanks are the first sign that tells an ingredient
    // from a line of directions.
    if (parte.size() < 12 || parte[7] != QLatin1Char(' ') || parte[10] != QLatin1Char(' '))
        return std::nullopt;
    const QString cantidad = parte.left(7);
    const QString codigo = parte.mid(8, 2).trimmed();
    // An unknown unit code rejects the line, as prose can have blanks in the right places by
    // chance. A blank quantity or a blank code is accepted, for ingredients such as salt to taste.
    if (!kCantidad.match(cantidad).hasMatch() || (!codigo.isEmpty() && !esUnidad(codigo)))
        return std::nullopt;
    Linea l;
    l.cantidad = leerCantidad(cantidad);
    l.unidad = codigo;
    l.nombre = parte.mid(11).trimmed();
    if (l.nombre.isEmpty())
        return std::nullopt;
    l.texto = parte.simplified();
    return l;
}

// Writes two decimals below ten and one from ten up, then drops the zeros at the end: 1.5 passes
// through "1.50" to "1.5", and 250 through "250.0" to "250". NaN gives an empty text.
QString cantidadEscrita(double v)
{
    if (std::isnan(v))
        return {};
    QString t = QString::number(v, 'f', v < 10 ? 2 : 1);
    // Zeros are removed only behind a decimal point; without this check a text like "250" would
    // lose its last digit.
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

// The words of a text in lines of at most `ancho` characters.
QStringList partirEn(const QString& texto, int ancho)
{
    // Words are never cut, so one longer than the width stands alone on its line. Runs of blanks
    // collapse to one, and a text without words gives an empty list.
    QStringList lineas;
    QString actual;
    for (const QString& palabra : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!actual.isEmpty() && actual.size() + 1 + palabra.size() > ancho) {
            lineas << actual;
            actual.clear();
        }
        actual += (actual.isEmpty() ? QString() : QStringLiteral(" ")) + palabra;
    }
    if (!actual.isEmpty())
        lineas << actual;
    return lineas;
}

} // namespace

// Goes through the lines once with three states: outside a recipe, in its header, and in its body.
// The order of the tests matters, because headers, group headings and end lines share the same
// opening characters. Lines outside a recipe are ignored.
QList<Receta> leerMealMaster(const QString& texto)
{
    QList<Receta> recetas;
    enum { Fuera, Cabecera, Cuerpo } estado = Fuera;
    // Becomes true at the first line of directions. From then on no ingredients are looked for in
    // that recipe, so prose that happens to fit the columns stays prose.
    bool conPasos = false;
    QStringList pasos;
    // Ends the current recipe by joining its paragraphs, without the empty entries that only
    // marked breaks, and resets the state for the next one. Calling it with no recipe open does no
    // harm.
    auto cerrar = [&] {
        pasos.removeAll(QString());
        if (estado != Fuera && !recetas.isEmpty())
            recetas.last().pasos = pasos.join(QLatin1Char('\n'));
        estado = Fuera;
        pasos.clear();
        conPasos = false;
    };
    // The pair "\r\n" is replaced before the lone "\r". In the other order each line end would
    // become two, and the extra blank lines would split the directions into separate paragraphs.
    const QStringList lineas = QString(texto)
                                   .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                   .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                   .split(QLatin1Char('\n'));
    for (const QString& crudo : lineas) {
        // Columns are counted in characters, so a tab has to become blanks before any position is
        // checked.
        const QString linea = QString(crudo).replace(QLatin1Char('\t'), QStringLiteral("    "));
        const QString recortada = linea.trimmed();
        if (esCabecera(linea)) {
            cerrar();
            recetas << Receta{};
            estado = Cabecera;
            continue;
        }
        if (recortada.startsWith(QLatin1String("Title:"))) {
            // After a header the recipe already exists and only needs its title. Anywhere else a
            // title line opens a recipe by itself, which lets files without header lines be read.
            if (estado != Cabecera) {
                cerrar();
                recetas << Receta{};
            }
            recetas.last().titulo = recortada.mid(6).trimmed();
            estado = Cabecera;
            continue;
        }
        if (estado == Fuera)
            continue;
        if (estado == Cabecera) {
            if (recortada.startsWith(QLatin1String("Categories:")))
                continue;
            if (recortada.startsWith(QLatin1String("Servings:")) ||
                recortada.startsWith(QLatin1String("Yield:"))) {
                static const QRegularExpression kNumero(QStringLiteral("\\d+"));
                const QRegularExpressionMatch n = kNumero.match(recortada);
                // The first number in the line counts, and never as less than one: "Servings: 0"
                // gives 1, as does a number too large for an int, which toInt reads as 0.
                if (n.hasMatch())
                    recetas.last().porciones = qMax(1, n.captured(0).toInt());
                continue;
            }
            if (recortada.isEmpty())
                continue;
            // The first line that is no header field opens the body. It is not skipped: the same
            // pass goes on to read it as an ingredient or a direction.
            estado = Cuerpo;
        }
        if (esFin(linea)) {
            cerrar();
            continue;
        }
        if (esGrupo(linea))
            continue;
        Receta& r = recetas.last();
        if (!conPasos && !recortada.isEmpty()) {
            // A "-" where the text starts goes on with the ingredient before.
            if (linea.size() > 11 && linea.left(11).trimmed().isEmpty() &&
                linea[11] == QLatin1Char('-') && !r.ingredientes.isEmpty()) {
                // This case comes before the column test, which would accept such a line as a new
                // ingredient with a blank quantity and unit and a name starting with "-".
                Linea& anterior = r.ingredientes.last();
                anterior.nombre += QLatin1Char(' ') + linea.mid(12).trimmed();
                anterior.texto += QLatin1Char(' ') + linea.mid(12).trimmed();
                continue;
            }
            // The first 40 characters are one ingredient; what follows is tried separately with
            // the same layout counted from its own start.
            const std::optional<Linea> primera = ingredienteEnColumnas(linea.left(40));
            if (primera) {
                r.ingredientes << *primera;
                // The two-column form: a second ingredient from column 41.
                if (linea.size() > 40) {
                    if (const auto segunda = ingredienteEnColumnas(linea.mid(40)))
                        r.ingredientes << *segunda;
                }
                continue;
            }
        }
        if (recortada.isEmpty()) {
            // A blank line ends a paragraph of the directions.
            if (conPasos && !pasos.last().isEmpty())
                pasos << QString();
            continue;
        }
        // Lines are joined with a blank until a break. "Mezclar", "bien", a blank line and
        // "Hornear" end up as two paragraphs, "Mezclar bien" and "Hornear".
        if (!conPasos || pasos.last().isEmpty())
            pasos << recortada;
        else
            pasos.last() += QLatin1Char(' ') + recortada;
        conPasos = true;
    }
    // The text may stop without an end line, and the last recipe would then lose its directions.
    cerrar();
    QList<Receta> validas;
    // Untitled recipes are dropped at the end and not on the way, since the loop writes to the
    // last element of the list while it reads.
    for (const Receta& r : recetas) {
        if (!r.titulo.isEmpty())
            validas << r;
    }
    return validas;
}

// Writes the layout that leerMealMaster recognises: a header line it accepts, fixed columns for
// the ingredients and an end line. Changing a width or a marker here means changing the reader as
// well.
QString escribirMealMaster(const QList<Receta>& recetas)
{
    QString s;
    for (const Receta& r : recetas) {
        s +=
            QStringLiteral("MMMMM----- Recipe via Meal-Master (tm) v8.05, exportada por ORBEL\n\n");
        s += QStringLiteral("      Title: ") + r.titulo.left(60) + QLatin1Char('\n');
        s += QStringLiteral(" Categories: ORBEL\n");
        s += QStringLiteral("      Yield: %1 servings\n\n").arg(r.porciones);
        for (const Linea& l : r.ingredientes) {
            // The name starts after 11 characters, so 28 more reach 39, within the 40 that the
            // reader takes for the first ingredient of a line.
            const QStringList partes = partirEn(l.nombre, 28);
            // Seven characters for the quantity, a blank, two for the unit and a blank put the
            // name at position 11, where ingredienteEnColumnas looks for it.
            s += cantidadEscrita(l.cantidad).rightJustified(7) + QLatin1Char(' ') +
                 l.unidad.left(2).leftJustified(2) + QLatin1Char(' ') + partes.value(0) +
                 QLatin1Char('\n');
            // The rest of a long name goes on lines with 11 blanks and a "-", which the reader
            // appends to the ingredient before.
            for (qsizetype i = 1; i < partes.size(); ++i)
                s += QString(11, QLatin1Char(' ')) + QLatin1Char('-') + partes[i] +
                     QLatin1Char('\n');
        }
        s += QLatin1Char('\n');
        // Each paragraph wrapped, a blank line after it.
        for (const QString& parrafo : r.pasos.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            for (const QString& p : partirEn(parrafo, 76))
                s += QStringLiteral("  ") + p + QLatin1Char('\n');
            s += QLatin1Char('\n');
        }
        s += QStringLiteral("MMMMM\n\n");
    }
    return s;
}

// ---- JSON-LD ----

namespace
{

// The type may be one string or a list of them, and one "Recipe" in the list is enough. A missing
// type becomes an empty list and gives false.
bool esReceta(const QJsonObject& o)
{
    const QJsonValue tipo = o.value(QLatin1String("@type"));
    if (tipo.isString())
        return tipo.toString() == QLatin1String("Recipe");
    const QJsonArray tipos = tipo.toArray();
    return std::any_of(tipos.begin(), tipos.end(),
                       [](const QJsonValue& v) { return v.toString() == QLatin1String("Recipe"); });
}

// Takes out the tags and keeps the text between them, so "<b>2</b> huevos" becomes "2 huevos" and
// its quantity can be read.
QString textoPlano(QString t)
{
    static const QRegularExpression kEtiqueta(QStringLiteral("<[^>]*>"));
    return t.remove(kEtiqueta).trimmed();
}

// Directions come as one text, a list, steps with a text field, or sections holding further lists.
// The function calls itself until it reaches strings, so the order of the file is kept. A section
// named "Masa" with two steps adds three entries, its name first.
void juntarPasos(const QJsonValue& v, QStringList& pasos)
{
    if (v.isString()) {
        pasos << textoPlano(v.toString());
    } else if (v.isArray()) {
        for (const QJsonValue e : v.toArray())
            juntarPasos(e, pasos);
    } else if (v.isObject()) {
        const QJsonObject o = v.toObject();
        if (o.contains(QLatin1String("itemListElement"))) {
            if (o.contains(QLatin1String("name")))
                pasos << textoPlano(o.value(QLatin1String("name")).toString());
            juntarPasos(o.value(QLatin1String("itemListElement")), pasos);
        } else {
            juntarPasos(o.value(QLatin1String("text")), pasos);
        }
    }
}

// Takes a number, the first element of a list, or the first digits in a text: "4 porciones" gives
// 4 and "6-8" gives 6. When nothing can be read the answer is 1, so the result is never below one.
int porcionesDe(const QJsonValue& v)
{
    if (v.isDouble())
        return qMax(1, v.toInt());
    if (v.isArray())
        return porcionesDe(v.toArray().first());
    static const QRegularExpression kNumero(QStringLiteral("\\d+"));
    const QRegularExpressionMatch m = kNumero.match(v.toString());
    return m.hasMatch() ? qMax(1, m.captured(0).toInt()) : 1;
}

Receta recetaDe(const QJsonObject& o)
{
    Receta r;
    r.titulo = textoPlano(o.value(QLatin1String("name")).toString());
    r.porciones = porcionesDe(o.value(QLatin1String("recipeYield")));
    QJsonValue ingredientes = o.value(QLatin1String("recipeIngredient"));
    // The other key is tried only when the first is absent; a list that is present but empty stays
    // empty.
    if (ingredientes.isUndefined())
        ingredientes = o.value(QLatin1String("ingredients"));
    for (const QJsonValue i : ingredientes.toArray()) {
        const QString t = textoPlano(i.toString());
        if (!t.isEmpty())
            r.ingredientes << leerLinea(t);
    }
    QStringList pasos;
    juntarPasos(o.value(QLatin1String("recipeInstructions")), pasos);
    // Steps without text would otherwise leave empty lines between the paragraphs.
    pasos.removeAll(QString());
    r.pasos = pasos.join(QLatin1Char('\n'));
    return r;
}

// Searches nested lists and "@graph", but does not look inside a recipe it has found or into other
// properties. A value that is neither list nor object becomes an empty object and adds nothing.
void buscarRecetas(const QJsonValue& v, QList<Receta>& recetas)
{
    if (v.isArray()) {
        for (const QJsonValue e : v.toArray())
            buscarRecetas(e, recetas);
        return;
    }
    const QJsonObject o = v.toObject();
    if (esReceta(o))
        recetas << recetaDe(o);
    else if (o.contains(QLatin1String("@graph")))
        buscarRecetas(o.value(QLatin1String("@graph")), recetas);
}

} // namespace

QList<Receta> leerJsonLd(const QString& texto)
{
    QJsonParseError error;
    const QJsonDocument d = QJsonDocument::fromJson(texto.toUtf8(), &error);
    QList<Receta> recetas;
    // Text that does not parse gives the same empty list as valid JSON without recipes, so the
    // caller cannot tell the two apart.
    if (error.error != QJsonParseError::NoError)
        return recetas;
    buscarRecetas(d.isArray() ? QJsonValue(d.array()) : QJsonValue(d.object()), recetas);
    return recetas;
}

QByteArray escribirJsonLd(const QList<Receta>& recetas)
{
    QJsonArray lista;
    for (const Receta& r : recetas) {
        QJsonObject o;
        o.insert(QStringLiteral("@type"), QStringLiteral("Recipe"));
        o.insert(QStringLiteral("name"), r.titulo);
        o.insert(QStringLiteral("recipeYield"), QString::number(r.porciones));
        QJsonArray ingredientes;
        for (const Linea& l : r.ingredientes) {
            // Empty parts are removed before joining, to avoid stray blanks. A quantity of 1.5,
            // "taza" and "harina" give "1.5 taza harina", which leerLinea splits back into the
            // same three parts.
            QStringList partes = {cantidadEscrita(l.cantidad), l.unidad, l.nombre};
            partes.removeAll(QString());
            ingredientes << partes.join(QLatin1Char(' '));
        }
        o.insert(QStringLiteral("recipeIngredient"), ingredientes);
        QJsonArray pasos;
        for (const QString& p : r.pasos.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            pasos << QJsonObject{{QStringLiteral("@type"), QStringLiteral("HowToStep")},
                                 {QStringLiteral("text"), p.trimmed()}};
        o.insert(QStringLiteral("recipeInstructions"), pasos);
        // The nutrition object is written only when there are values, so that no block appears
        // with a type and nothing else.
        if (!r.nutricion.isEmpty()) {
            QJsonObject n{{QStringLiteral("@type"), QStringLiteral("NutritionInformation")}};
            for (const auto& [clave, valor] : r.nutricion)
                n.insert(clave, valor);
            o.insert(QStringLiteral("nutrition"), n);
        }
        lista << o;
    }
    QJsonObject raiz;
    raiz.insert(QStringLiteral("@context"), QStringLiteral("https://schema.org"));
    // A single recipe is written at the root beside "@context". None or several go in a "@graph"
    // list, which is empty when there are no recipes. buscarRecetas understands both shapes.
    if (lista.size() == 1) {
        QJsonObject unica = lista.first().toObject();
        for (auto i = unica.begin(); i != unica.end(); ++i)
            raiz.insert(i.key(), i.value());
    } else {
        raiz.insert(QStringLiteral("@graph"), lista);
    }
    return QJsonDocument(raiz).toJson(QJsonDocument::Indented);
}

} // namespace recetario
