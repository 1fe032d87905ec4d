/*
 * Turns a report template written in JSON into a Plantilla. cargarPlantilla finds the resource by
 * its name and hands the bytes to leerPlantilla, which reads the page settings and then the four
 * bands; each band reads its cells, and each cell splits its text into the pieces that are filled
 * in at layout time. The helpers share no state: they pass the template's name down so that an
 * error can tell which template is wrong. A malformed value throws, so the caller gets a whole
 * template or none. Field names are taken as written here and are looked up in the data only when
 * a Maquetador is built.
 */
#include "reports/plantilla.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

// Resources compiled into a static library must be registered by hand before their first use.
static void registrarPlantillas()
{
    // The macro declares an outside function where it is used, so this has to stay in the global
    // namespace; within informes the name would not link.
    Q_INIT_RESOURCE(informes);
}

namespace informes
{

namespace
{

// Being noreturn lets the functions below end in this call without returning a value.
[[noreturn]] void malFormada(const QString& nombre, const QString& motivo)
{
    throw Error(
        QStringLiteral("La plantilla de informe \"%1\" no es válida: %2").arg(nombre, motivo));
}

Qt::Alignment horizontal(const QString& s, const QString& nombre)
{
    if (s == QLatin1String("izquierda"))
        return Qt::AlignLeft;
    if (s == QLatin1String("centro"))
        return Qt::AlignHCenter;
    if (s == QLatin1String("derecha"))
        return Qt::AlignRight;
    malFormada(nombre, QStringLiteral("alineación \"%1\"").arg(s));
}

Qt::Alignment vertical(const QString& s, const QString& nombre)
{
    if (s == QLatin1String("arriba"))
        return Qt::AlignTop;
    if (s == QLatin1String("centro"))
        return Qt::AlignVCenter;
    if (s == QLatin1String("abajo"))
        return Qt::AlignBottom;
    malFormada(nombre, QStringLiteral("alineación vertical \"%1\"").arg(s));
}

// Each letter adds its flag, so order and repeats do not matter: "LTL" gives Izquierda | Arriba.
// Empty text gives 0, no frame, and small letters are refused.
int marcos(const QString& lados, const QString& nombre)
{
    int m = 0;
    for (QChar c : lados) {
        switch (c.unicode()) {
        case 'L':
            m |= Izquierda;
            break;
        case 'T':
            m |= Arriba;
            break;
        case 'R':
            m |= Derecha;
            break;
        case 'B':
            m |= Abajo;
            break;
        default:
            malFormada(nombre, QStringLiteral("marco \"%1\"").arg(lados));
        }
    }
    return m;
}

Pieza valor(const QString& dentro, const QString& nombre)
{
    // Extra blanks are dropped, so "campo  anom" still makes two parts. Empty brackets make none,
    // and value(0) then gives an empty string that ends in the error below.
    const QStringList partes = dentro.split(' ', Qt::SkipEmptyParts);
    const QString tipo = partes.value(0);
    if (partes.size() == 1 && tipo == QLatin1String("fila"))
        return {Pieza::Fila, {}};
    if (partes.size() == 1 && tipo == QLatin1String("sitio"))
        return {Pieza::Sitio, {}};
    if (partes.size() == 2) {
        // Fields may be named after the list they come from ("qlista.anom").
        const QString campo = partes[1].section('.', -1);
        if (tipo == QLatin1String("campo"))
            return {Pieza::Campo, campo};
        if (tipo == QLatin1String("suma"))
            return {Pieza::Suma, campo};
        // Unlike a field, a variable keeps its whole name, dots included.
        if (tipo == QLatin1String("var"))
            return {Pieza::Variable, partes[1]};
    }
    malFormada(nombre, QStringLiteral("valor [%1]").arg(dentro));
}

// Cuts a text at its brackets: "Total: [suma cant] kg" becomes the literal "Total: ", the sum of
// cant and the literal " kg". A "[" always opens a value, while a "]" outside one is plain text.
// An empty text gives no pieces.
QList<Pieza> piezas(const QString& texto, const QString& nombre)
{
    QList<Pieza> out;
    qsizetype desde = 0;
    while (desde < texto.size()) {
        const qsizetype abre = texto.indexOf('[', desde);
        if (abre < 0) {
            out.append({Pieza::Literal, texto.mid(desde)});
            break;
        }
        const qsizetype cierra = texto.indexOf(']', abre);
        if (cierra < 0)
            malFormada(nombre, QStringLiteral("falta ] en \"%1\"").arg(texto));
        // Without this test, a value at the start or right after another would leave an empty
        // literal before it.
        if (abre > desde)
            out.append({Pieza::Literal, texto.mid(desde, abre - desde)});
        out.append(valor(texto.mid(abre + 1, cierra - abre - 1), nombre));
        desde = cierra + 1;
    }
    return out;
}

double numero(const QJsonObject& o, const char* clave, const QString& nombre)
{
    const QJsonValue v = o.value(QLatin1String(clave));
    // A missing key fails here too, and so does a number written in quotes.
    if (!v.isDouble())
        malFormada(nombre, QStringLiteral("falta el número \"%1\"").arg(QLatin1String(clave)));
    return v.toDouble();
}

CeldaPlantilla celda(QJsonObject o, const QJsonObject& defecto, const QString& nombre)
{
    // The cell comes by value, so the band's defaults fill in a copy. The cell's own keys win,
    // even one set to null.
    for (auto it = defecto.begin(); it != defecto.end(); ++it)
        if (!o.contains(it.key()))
            o.insert(it.key(), it.value());

    CeldaPlantilla c;
    Celda& m = c.modelo;
    m.rect = QRectF(numero(o, "x", nombre), numero(o, "y", nombre), numero(o, "ancho", nombre),
                    numero(o, "alto", nombre));
    m.fuente = o.value(QLatin1String("fuente")).toString(QStringLiteral("Tahoma"));
    m.puntos = o.value(QLatin1String("puntos")).toDouble(8);
    const QString estilo = o.value(QLatin1String("estilo")).toString();
    m.negrita = estilo.contains(QLatin1String("negrita"));
    m.cursiva = estilo.contains(QLatin1String("cursiva"));
    m.alineacion = horizontal(o.value(QLatin1String("alinear")).toString("izquierda"), nombre) |
                   vertical(o.value(QLatin1String("vertical")).toString("arriba"), nombre);
    m.marcos = marcos(o.value(QLatin1String("marco")).toString(), nombre);
    m.colorMarco = QColor(o.value(QLatin1String("colorMarco")).toString("black"));
    if (!m.colorMarco.isValid())
        malFormada(nombre, QStringLiteral("color de marco"));
    c.piezas = piezas(o.value(QLatin1String("texto")).toString(), nombre);
    c.formato = o.value(QLatin1String("formato")).toString();
    // The layout multiplies by this only when the cell has a format and its value reads as a
    // number.
    c.escala = o.value(QLatin1String("escala")).toDouble(1);
    c.crece = o.value(QLatin1String("crece")).toBool(false);
    c.soloConFilas = o.value(QLatin1String("soloConFilas")).toBool(false);
    // Names a variable whose value divides the scale when it is above zero: a scale of 100 with a
    // variable worth 4 multiplies by 25.
    c.entre = o.value(QLatin1String("entre")).toString();
    return c;
}

Banda banda(const QJsonObject& raiz, const char* clave, const QString& nombre)
{
    const QJsonObject o = raiz.value(QLatin1String(clave)).toObject();
    Banda b;
    // A band left out, or written as {}, stays as a default Banda; one with any content must give
    // its height.
    if (o.isEmpty())
        return b;
    b.alto = numero(o, "alto", nombre);
    const QJsonObject defecto = o.value(QLatin1String("defecto")).toObject();
    for (const auto& v : o.value(QLatin1String("celdas")).toArray())
        b.celdas.append(celda(v.toObject(), defecto, nombre));
    return b;
}

} // namespace

Plantilla leerPlantilla(const QByteArray& json, const QString& nombre)
{
    QJsonParseError fallo;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &fallo);
    if (!doc.isObject())
        malFormada(nombre, fallo.errorString());
    const QJsonObject raiz = doc.object();

    Plantilla p;
    p.nombre = nombre;
    // There is no default orientation: a missing one reads as empty text and is refused.
    const QString orientacion = raiz.value(QLatin1String("orientacion")).toString();
    if (orientacion == QLatin1String("horizontal"))
        p.orientacion = QPageLayout::Landscape;
    else if (orientacion == QLatin1String("vertical"))
        p.orientacion = QPageLayout::Portrait;
    else
        malFormada(nombre, QStringLiteral("orientación \"%1\"").arg(orientacion));
    const QJsonObject m = raiz.value(QLatin1String("margenes")).toObject();
    p.margenesMm = QMarginsF(numero(m, "izquierdo", nombre), numero(m, "superior", nombre),
                             numero(m, "derecho", nombre), numero(m, "inferior", nombre));
    p.sinFilasNoImprime = raiz.value(QLatin1String("sinFilasNoImprime")).toBool(false);
    p.cabecera = banda(raiz, "cabecera", nombre);
    p.datos = banda(raiz, "datos", nombre);
    p.resumen = banda(raiz, "resumen", nombre);
    p.pie = banda(raiz, "pie", nombre);
    // Only the data band is required; the other three may be absent.
    if (!p.datos.presente())
        malFormada(nombre, QStringLiteral("falta la banda de datos"));
    return p;
}

Plantilla cargarPlantilla(const QString& nombre)
{
    registrarPlantillas();
    // The name becomes part of the resource path, so capitals, dots and slashes are refused;
    // "ventas_mes" would open :/informes/ventas_mes.json.
    static const QRegularExpression kNombreValido(QStringLiteral("^[a-z0-9_]+$"));
    QFile f(QStringLiteral(":/informes/%1.json").arg(nombre));
    if (!kNombreValido.match(nombre).hasMatch() || !f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("No se encontró la plantilla de informe \"%1\".").arg(nombre));
    return leerPlantilla(f.readAll(), nombre);
}

} // namespace informes
