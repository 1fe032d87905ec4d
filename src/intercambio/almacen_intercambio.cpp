/*
 * Moves foods and recipes between the database and their exchange forms. For foods, mapeo proposes
 * a destination for each column, leerAlimentos turns rows into foods or rejections without
 * touching the database, and importarAlimentos writes the foods in one transaction. For recipes,
 * emparejar ties parsed lines to saved foods and guardarRecetas stores the result, while the table
 * functions and receta go the other way. Nutrients are held in their stored unit and multiplied by
 * porUnidad on the way out; kSinDato marks an unknown value, which must stay distinct from zero.
 */
#include "intercambio/almacen_intercambio.h"

#include "base/formato.h"
#include "base/texto.h"
#include "database/ajustes.h"
#include "database/query.h"
#include "recipes/ingredientes.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace intercambio
{

namespace
{

// These keys are written into the saved column mapping, so changing one makes Destino::deClave
// miss the choices already remembered under the old text.
const QString kClaveNombre = QStringLiteral("nombre");
const QString kClaveMarca = QStringLiteral("marca");
const QString kClavePorcion = QStringLiteral("porcion");
const QString kClaveCantidad = QStringLiteral("grs");
const QString kClaveMedida = QStringLiteral("medida");

// The header as its destination is looked up: folded, without a bracketed unit at its end, so
// "Proteínas (g)", "PROTEINAS" and "proteinas" name one column.
QString encabezadoPlegado(const QString& encabezado)
{
    static const QRegularExpression kUnidad(QStringLiteral("\\s*[\\(\\[][^\\)\\]]*[\\)\\]]\\s*$"));
    QString e = texto::plegado(texto::recortar(encabezado));
    const QString sinUnidad = QString(e).remove(kUnidad);
    // A header that is nothing but a bracketed unit, such as "(g)", would be left empty, so its
    // full folded text is kept instead.
    return sinUnidad.isEmpty() ? e : sinUnidad;
}

// The header's own words for each destination, folded.
Destino destinoPorNombre(const QString& encabezado)
{
    // Two forms are compared: e keeps the bracketed unit and sinUnidad drops it. "Energía (kcal)"
    // needs the first to tell its column from the other energy one.
    const QString e = texto::plegado(texto::recortar(encabezado));
    const QString sinUnidad = encabezadoPlegado(encabezado);
    static const QHash<QString, Destino::Clase> kPropios = {
        {QStringLiteral("NOMBRE"), Destino::Nombre},
        {QStringLiteral("ALIMENTO"), Destino::Nombre},
        {QStringLiteral("ANOM"), Destino::Nombre},
        {QStringLiteral("MARCA"), Destino::Marca},
        {QStringLiteral("MNOM"), Destino::Marca},
        {QStringLiteral("PORCION"), Destino::Porcion},
        {QStringLiteral("PORC"), Destino::Porcion},
        {QStringLiteral("GRS"), Destino::Cantidad},
        {QStringLiteral("CANTIDAD"), Destino::Cantidad},
        {QStringLiteral("CANTIDAD DE REFERENCIA"), Destino::Cantidad},
        {QStringLiteral("GRAMOS"), Destino::Cantidad},
    };
    // The fixed words are tried before the nutrients, and they ignore a unit: "Cantidad (g)" is
    // looked up as CANTIDAD and becomes the reference quantity.
    if (const auto propio = kPropios.find(sinUnidad); propio != kPropios.end())
        return {propio.value()};
    for (Nutriente n : nutrientes::todos()) {
        const DatosNutriente& d = datosDe(n);
        // Energy goes by its unit: both its columns have one name.
        const QString conUnidad =
            texto::plegado(d.nombre + QStringLiteral(" (") + d.unidad + QLatin1Char(')'));
        if (e == conUnidad || sinUnidad == texto::plegado(d.columnaAlimento) ||
            sinUnidad == texto::plegado(d.encabezado) || e == texto::plegado(d.unidad))
            return {Destino::Valor, n};
    }
    return {};
}

// Setting that holds one JSON object, from folded header without its unit to Destino::clave().
// Both mapeo and recordarMapeo depend on that shape.
const QString kAjusteMapeo = QStringLiteral("importar_alimentos.columnas");

struct Celdas {
    const QStringList& fila;
    const QStringList& encabezados;
    int linea;
};

} // namespace

// Lists the destinations with "do not import" first and the household measure last. deClave
// searches this same list, so a destination left out of it could not be restored from a saved
// mapping.
QList<Destino> Destino::todos()
{
    QList<Destino> lista = {{Ninguno}, {Nombre}, {Marca}, {Porcion}, {Cantidad}};
    for (Nutriente n : nutrientes::todos())
        lista << Destino{Valor, n};
    return lista << Destino{Medida};
}

// These titles also head the exported food table, and destinoPorNombre recognises them again:
// "Cantidad de referencia (g)" folds to CANTIDAD DE REFERENCIA, and a nutrient's name with its
// unit is the form compared there. A change of wording has to be matched in that function for an
// exported file to map itself.
QString Destino::titulo() const
{
    switch (clase) {
    case Ninguno:
        return QStringLiteral("(no importar)");
    case Nombre:
        return QStringLiteral("Nombre");
    case Marca:
        return QStringLiteral("Marca");
    case Porcion:
        return QStringLiteral("Porción");
    case Cantidad:
        return QStringLiteral("Cantidad de referencia (g)");
    case Valor: {
        const DatosNutriente& d = datosDe(nutriente);
        return d.nombre + QStringLiteral(" (") + d.unidad + QLatin1Char(')');
    }
    case Medida:
        return QStringLiteral("Medida casera (g de una unidad)");
    }
    return {};
}

// The text a destination is remembered by. A nutrient uses its column name in the food table, and
// "do not import" gives an empty key.
QString Destino::clave() const
{
    switch (clase) {
    case Ninguno:
        return {};
    case Nombre:
        return kClaveNombre;
    case Marca:
        return kClaveMarca;
    case Porcion:
        return kClavePorcion;
    case Cantidad:
        return kClaveCantidad;
    case Valor:
        return datosDe(nutriente).columnaAlimento;
    case Medida:
        return kClaveMedida;
    }
    return {};
}

// Inverse of clave(), found by comparing the key of each destination. An empty or unknown key
// falls through to the default Destino.
Destino Destino::deClave(const QString& clave)
{
    for (const Destino& d : todos()) {
        if (d.clase != Ninguno && d.clave() == clave)
            return d;
    }
    return {};
}

namespace
{

// A value in the unit its column is stored in, or the reason it is none.
struct Valor {
    // Three outcomes share this struct: a number with no motivo, a blank cell as kSinDato with no
    // motivo, and a refusal as kSinDato with its motivo. Callers therefore test motivo before v.
    double v = kSinDato;
    QString motivo;
};

Valor leerValor(const QString& celda, const csv::Formato& formato, double maximo)
{
    if (celda.trimmed().isEmpty())
        return {};
    const std::optional<double> v = csv::numero(celda, formato);
    if (!v)
        return {kSinDato, QStringLiteral("no es un número: «%1»").arg(celda.trimmed())};
    // Both limits are accepted, zero included. The check applies to the number as written in the
    // file, before leerAlimentos rounds or converts it.
    if (*v < 0 || *v > maximo)
        return {kSinDato, QStringLiteral("fuera de rango: %1 (de 0 a %2)")
                              .arg(celda.trimmed(), fmt::plainNumber(maximo, 0))};
    return {*v, {}};
}

} // namespace

// Row 0 holds the headers and each later row ends up either as one food or as one or more
// rejections, never both. A document without rows gives an empty result.
Lectura leerAlimentos(const csv::Documento& documento, const QList<Destino>& mapeo)
{
    Lectura lectura;
    if (documento.filas.isEmpty())
        return lectura;
    const QStringList& encabezados = documento.filas.front();
    // The column separator decides how numbers are read: a comma-separated file is taken as
    // international notation, and any other separator as Spanish.
    const csv::Formato formato = documento.separador == QLatin1Char(',')
                                     ? csv::Formato::internacional()
                                     : csv::Formato::espanol();
    for (qsizetype r = 1; r < documento.filas.size(); ++r) {
        const QStringList& fila = documento.filas[r];
        AlimentoLeido leido;
        // The lineas list runs parallel to filas, so a rejection quotes the line recorded for the
        // row instead of its index.
        leido.linea = documento.lineas[r];
        Alimento& a = leido.alimento;
        // Everything starts as unknown, so a nutrient with no column or a blank cell is not saved
        // as a measured zero.
        a.valores.fill(kSinDato);
        a.grs = kSinDato;
        QList<Rechazo> motivos;
        // Stops at the shorter of mapping and headers, since both are indexed by c.
        for (qsizetype c = 0; c < mapeo.size() && c < encabezados.size(); ++c) {
            const Destino& d = mapeo[c];
            // A row shorter than the header line is read as if its missing cells were blank.
            const QString celda = c < fila.size() ? fila[c] : QString();
            auto rechazar = [&](const QString& motivo) {
                motivos << Rechazo{leido.linea, encabezados[c], motivo};
            };
            switch (d.clase) {
            case Destino::Ninguno:
                break;
            case Destino::Nombre:
                a.nombre = AlmacenAlimentos::nombreAlimento(celda);
                break;
            case Destino::Marca:
                a.marca = AlmacenAlimentos::nombreMarca(celda);
                break;
            case Destino::Porcion:
                a.porcion = AlmacenAlimentos::porcion(celda);
                break;
            case Destino::Cantidad: {
                // Zero is refused here because the nutrient values are later divided by this
                // quantity. A blank cell is no error: grs stays kSinDato and gets its default
                // after the last column.
                const Valor v = leerValor(celda, formato, kMaxCantidad);
                if (!v.motivo.isEmpty())
                    rechazar(v.motivo);
                else if (v.v == 0)
                    rechazar(QStringLiteral("la cantidad de referencia no puede ser 0"));
                a.grs = v.v;
                break;
            }
            case Destino::Valor: {
                const DatosNutriente& dn = datosDe(d.nutriente);
                // The cell is in the unit shown to the user. Whole-number nutrients are rounded
                // and stored as they are; the others are divided by porUnidad. With a porUnidad of
                // 1000, a cell of 500 is stored as 0.5, and the export multiplies it back to 500.
                const Valor v = leerValor(celda, formato, kMaxValor);
                if (!v.motivo.isEmpty())
                    rechazar(v.motivo);
                else if (!esSinDato(v.v))
                    a[d.nutriente] = dn.entero ? std::round(v.v) : v.v / dn.porUnidad;
                break;
            }
            case Destino::Medida: {
                // The header names the measure and the cell gives its weight: a column headed
                // "Cucharada" with 15 in the cell adds a measure of 15. Blank or 0 means this food
                // has no such measure. Several columns may be measures, and each adds its own.
                const Valor v = leerValor(celda, formato, kMaxCantidad);
                if (!v.motivo.isEmpty())
                    rechazar(v.motivo);
                else if (!esSinDato(v.v) && v.v > 0)
                    leido.medidas << Medida{0, AlmacenAlimentos::porcion(encabezados[c]), v.v};
                break;
            }
            }
        }
        // Placed ahead of the cell reasons and given no column, because it concerns the row as a
        // whole.
        if (a.nombre.isEmpty())
            motivos.prepend(Rechazo{leido.linea, {}, QStringLiteral("falta el nombre")});
        // One bad cell drops the whole row, but only after all its columns were read, so the user
        // gets every reason for the row at once.
        if (!motivos.isEmpty()) {
            lectura.rechazos << motivos;
            continue;
        }
        // Defaults wait until all columns are read, as the quantity may come after the portion.
        // The portion text depends on grs, so grs is settled first: a row with only a quantity of
        // 30 gets the portion of "30 g", and one with neither gets 100.
        if (esSinDato(a.grs))
            a.grs = 100;
        if (a.porcion.isEmpty())
            a.porcion =
                AlmacenAlimentos::porcion(fmt::plainNumber(a.grs, 2) + QStringLiteral(" g"));
        lectura.alimentos << leido;
    }
    return lectura;
}

} // namespace intercambio

using namespace intercambio;

// Remembered choices come first and the header's own words second, giving one destination per
// header in the same order.
QList<Destino> AlmacenIntercambio::mapeo(const QStringList& encabezados) const
{
    // Text that does not parse as a JSON object gives an empty one, and then each header goes to
    // destinoPorNombre.
    const QJsonObject recordado =
        QJsonDocument::fromJson(ajustes::leer(m_con, kAjusteMapeo).toUtf8()).object();
    QList<Destino> lista;
    for (const QString& e : encabezados) {
        const QString clave = encabezadoPlegado(e);
        // The test is for the presence of the key, not for a non-empty value: a column the user
        // chose not to import is remembered with an empty key, and must not be guessed again from
        // its name.
        lista << (recordado.contains(clave) ? Destino::deClave(recordado.value(clave).toString())
                                            : destinoPorNombre(e));
    }
    return lista;
}

void AlmacenIntercambio::recordarMapeo(const QStringList& encabezados, const QList<Destino>& mapeo)
{
    // Starts from the mapping already saved and adds to it, so headers remembered from files with
    // other columns are kept.
    QJsonObject recordado =
        QJsonDocument::fromJson(ajustes::leer(m_con, kAjusteMapeo).toUtf8()).object();
    for (qsizetype i = 0; i < encabezados.size() && i < mapeo.size(); ++i)
        recordado.insert(encabezadoPlegado(encabezados[i]), mapeo[i].clave());
    ajustes::guardar(m_con, kAjusteMapeo,
                     QString::fromUtf8(QJsonDocument(recordado).toJson(QJsonDocument::Compact)));
}

namespace
{

// Identity of a food for the import: same name and same brand. With the numeric id first, the
// first bar always ends the brand, so a bar inside the name cannot make two different foods
// collide, as in "3|ARROZ".
QString claveAlimento(const QString& nombre, qint32 idMarca)
{
    return QString::number(idMarca) + QLatin1Char('|') + nombre;
}

} // namespace

// Brands and foods are loaded into two maps first, so each incoming food is matched in memory by
// exact text. One transaction spans the whole list and is committed only after the last food. The
// counts in the result add up to the number of foods received.
Resultado AlmacenIntercambio::importarAlimentos(const QList<AlimentoLeido>& alimentos,
                                                SiExiste siExiste)
{
    Resultado resultado;
    db::Transaccion t(m_con);
    db::Query q(m_con);
    QHash<QString, qint32> marcas;
    q.setSQL(QStringLiteral("SELECT id_mar,mnom FROM marcas"));
    q.open();
    for (int r = 0; r < q.recordCount(); ++r)
        marcas.insert(q.value(r, 1).toString(), q.value(r, 0).toInt());
    QHash<QString, qint32> guardados;
    q.close();
    q.setSQL(QStringLiteral("SELECT id_al,anom,id_mar FROM alimentos"));
    q.open();
    for (int r = 0; r < q.recordCount(); ++r)
        guardados.insert(claveAlimento(q.value(r, 1).toString(), q.value(r, 2).toInt()),
                         q.value(r, 0).toInt());
    q.close();

    for (const AlimentoLeido& leido : alimentos) {
        Alimento a = leido.alimento;
        // The brand must be resolved before the food's key is built, because the key contains its
        // id. A new brand goes into the map as soon as it is inserted, so ten foods of one new
        // brand create it once.
        if (!a.marca.isEmpty()) {
            auto marca = marcas.find(a.marca);
            if (marca == marcas.end())
                marca = marcas.insert(a.marca, m_alimentos.agregarMarcaEnCurso(a.marca));
            a.idMarca = marca.value();
        }
        const QString clave = claveAlimento(a.nombre, a.idMarca);
        const auto guardado = guardados.constFind(clave);
        // Foods not yet saved are inserted whatever siExiste says; it matters only once the key is
        // found.
        if (guardado == guardados.constEnd() || siExiste == SiExiste::Duplicar) {
            if (a.foto.isEmpty())
                a.foto = QStringLiteral("sin_foto.jpg");
            // The new id joins the map, so a food repeated further down the same list counts as
            // existing and follows siExiste like one saved earlier.
            guardados.insert(clave, m_alimentos.insertarEnCurso(a, leido.medidas));
            ++resultado.agregados;
        } else if (siExiste == SiExiste::Omitir) {
            ++resultado.omitidos;
        } else {
            // A replaced food keeps its id, so recipe rows that refer to it still find it, and
            // keeps its picture. The rest of what is passed to the update comes from the file,
            // including values it leaves unknown.
            const Alimento anterior = m_alimentos.alimento(guardado.value());
            a.id = anterior.id;
            a.foto = anterior.foto;
            // Measures are merged, not replaced. With a saved TAZA of 200 and an incoming TAZA of
            // 240, only the weight changes and the id stays, which matters because recipe
            // ingredients store id_med. Unmatched incoming measures are appended, and saved ones
            // the file does not mention remain.
            QList<Medida> medidas = m_alimentos.medidas(a.id);
            for (const Medida& nueva : leido.medidas) {
                const auto igual =
                    std::find_if(medidas.begin(), medidas.end(),
                                 [&](const Medida& m) { return m.nombre == nueva.nombre; });
                if (igual != medidas.end())
                    igual->grs = nueva.grs;
                else
                    medidas << nueva;
            }
            m_alimentos.actualizarEnCurso(a, medidas);
            ++resultado.reemplazados;
        }
    }
    t.commit();
    return resultado;
}

csv::Tabla AlmacenIntercambio::tablaAlimentos(const db::Query& lista) const
{
    csv::Tabla tabla;
    for (Destino::Clase c : {Destino::Nombre, Destino::Marca, Destino::Porcion, Destino::Cantidad})
        tabla.encabezados << Destino{c}.titulo();
    for (Nutriente n : nutrientes::todos())
        tabla.encabezados << Destino{Destino::Valor, n}.titulo();
    db::Query filas(m_con);
    // The rows are read through a separate query, so the loop moves the cursor of filas and not
    // that of the list passed in.
    lista.abrirEntera(filas);
    for (filas.first(); !filas.eof(); filas.next()) {
        auto campo = [&filas](const char* nombre) {
            return filas.fieldByName(QString::fromLatin1(nombre));
        };
        csv::Fila fila = {
            csv::Celda::de(campo("anom").asString()), csv::Celda::de(campo("mnom").asString()),
            csv::Celda::de(campo("porc").asString()), csv::Celda::de(campo("grs").asFloat(), 2)};
        for (Nutriente n : nutrientes::todos()) {
            const DatosNutriente& d = datosDe(n);
            // Multiplying by porUnidad turns the stored value back into the unit its header names,
            // undoing the division made in leerAlimentos.
            fila << csv::Celda::de(filas.fieldByName(d.columnaAlimento).asValor() * d.porUnidad,
                                   d.decimales());
        }
        tabla.filas << fila;
    }
    return tabla;
}

// ---- Recipes ----

double intercambio::escalado(double valor, double cantidad, double referencia)
{
    // A food with 50 per 100 g gives (150 * 50) / 100 = 75 for 150 g. A reference of 0 gives 0
    // instead of a division by zero.
    return referencia == 0 ? 0 : (cantidad * valor) / referencia;
}

namespace
{

// A saved recipe's ingredient with its food's values.
struct Guardado {
    QString nombre;
    QString base; // "g" or "ml"
    // The amount is in the base unit, and valores are already scaled to it, so they can be summed
    // without further conversion.
    double cantidad = 0;
    Valores valores{};
};

// The nutrients JSON-LD's NutritionInformation names, with the unit it writes them in.
struct Nutricion {
    Nutriente nutriente;
    const char* clave;
};
constexpr Nutricion kNutricion[] = {
    {Nutriente::Kcal, "calories"},         {Nutriente::Carbohidratos, "carbohydrateContent"},
    {Nutriente::Azucares, "sugarContent"}, {Nutriente::Proteinas, "proteinContent"},
    {Nutriente::Grasas, "fatContent"},     {Nutriente::Saturadas, "saturatedFatContent"},
    {Nutriente::Trans, "transFatContent"}, {Nutriente::Colesterol, "cholesterolContent"},
    {Nutriente::Fibra, "fiberContent"},    {Nutriente::Sodio, "sodiumContent"},
};

// Reads the ingredients in their stored order with the values their foods have now. The inner join
// leaves out a row whose food is no longer in the table.
QList<Guardado> ingredientesGuardados(db::Conexion& con, qint32 idRec)
{
    db::Query q(con);
    q.setSQL(QStringLiteral("SELECT d.can, a.* FROM rec_detalle AS d INNER JOIN alimentos AS a "
                            "ON a.id_al=d.id_al WHERE d.id_rec=:ID ORDER BY d.ord"));
    q.paramInteger(QStringLiteral("ID"), idRec);
    q.open();
    QList<Guardado> lista;
    for (q.first(); !q.eof(); q.next()) {
        Guardado g;
        g.nombre = q.fieldByName(QStringLiteral("anom")).asString();
        g.base = unidades::unidadBase(q.fieldByName(QStringLiteral("porc")).asString());
        g.cantidad = q.fieldByName(QStringLiteral("can")).asFloat();
        // In this joined row, can is the recipe's amount and grs the quantity the food's values
        // refer to; their ratio scales each nutrient.
        const double referencia = q.fieldByName(QStringLiteral("grs")).asFloat();
        for (Nutriente n : nutrientes::todos())
            g.valores[indice(n)] = escalado(q.fieldByName(datosDe(n).columnaAlimento).asValor(),
                                            g.cantidad, referencia);
        lista << g;
    }
    return lista;
}

// The sum of each nutrient; one an ingredient lacks is a value nobody measured.
Valores totales(const QList<Guardado>& ingredientes)
{
    // Starts at zero, so a recipe without ingredients totals 0. An unknown value carries through
    // the addition and leaves that nutrient's total unknown, which receta then omits; tablaReceta
    // sums in its own way for that reason.
    Valores t{};
    for (const Guardado& g : ingredientes) {
        for (int n = 0; n < kNutrientes; ++n)
            t[n] += g.valores[n];
    }
    return t;
}

// Whether the food has a household measure named as the unit: its first word is the unit's,
// in the singular or plural ("taza", "tazas grandes"; "cucharada" is not "cucharadita").
bool medidaLlamada(const QString& medida, const QString& unidad)
{
    // Whole first words are compared, with S or ES added to the unit: "taza" matches "Tazas
    // grandes" as TAZA + S, and "unidad" matches "Unidades" as UNIDAD + ES. Only the measure's
    // side may be plural, so the unit has to arrive in the singular.
    const QString primera = texto::plegado(medida).section(QLatin1Char(' '), 0, 0);
    const QString buscada = texto::plegado(unidad);
    return primera == buscada || primera == buscada + QLatin1Char('S') ||
           primera == buscada + QStringLiteral("ES");
}

} // namespace

// Proposes a food and a weight for each parsed line and writes nothing. A line is encontrado only
// when both the food and the weight are known; otherwise it carries candidates to choose from.
// Each line yields one ingredient, in the same order, even when nothing matched.
RecetaLeida AlmacenIntercambio::emparejar(const recetario::Receta& receta) const
{
    RecetaLeida leida{receta, {}};
    db::Query q(m_con);
    for (const recetario::Linea& linea : receta.ingredientes) {
        Ingrediente ing;
        ing.linea = linea;
        m_alimentos.buscarPorNombre(q, linea.nombre);
        // The first row of the search is taken as the food. An idAl of 0 means none was found, and
        // guardarRecetas relies on that to skip the line.
        if (!q.isEmpty()) {
            ing.idAl = q.value(0, 0).toInt();
            ing.alimento = q.value(0, 1).toString();
        }
        // A line without an amount holds NaN there. It cannot be weighed, so it goes on to the
        // candidates even though its food was found.
        if (ing.idAl != 0 && !std::isnan(linea.cantidad)) {
            const recetario::Unidad u = recetario::unidad(linea.unidad);
            // A unit with a fixed weight needs nothing from the food: 2 of a unit of 1000 g give
            // 2000.
            if (u.gramos > 0) {
                ing.gramos = linea.cantidad * u.gramos;
                ing.encontrado = true;
            } else {
                // For other units the food's own measures supply the weight. A line with no unit
                // looks for "unidad", so "2 huevos" with a measure "Unidad" of 60 gives 120. An
                // unrecognised unit has an empty medida, which the test below keeps from matching.
                // The first measure that fits is used.
                const QString medida = linea.unidad.isEmpty() ? QStringLiteral("unidad") : u.medida;
                for (const Medida& m : m_alimentos.medidas(ing.idAl)) {
                    if (!medida.isEmpty() && medidaLlamada(m.nombre, medida)) {
                        ing.unidad = unidades::Tipo::Medida;
                        ing.idMedida = m.id;
                        ing.nombreUnidad = m.nombre;
                        ing.grsUnidad = m.grs;
                        ing.gramos = linea.cantidad * m.grs;
                        ing.encontrado = true;
                        break;
                    }
                }
            }
        }
        if (!ing.encontrado) {
            // The foods any longer word of the line names, for the user to pick from.
            QSet<qint32> vistos;
            for (const QString& palabra :
                 linea.nombre.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                // Very short words such as "de" would bring in unrelated foods and use up the
                // places in the list.
                if (palabra.size() < 3)
                    continue;
                m_alimentos.buscarPorNombre(q, palabra);
                // The limit of 50 is for the whole line, not for each word, and vistos keeps a
                // food matched by two words from being offered twice.
                for (int r = 0; r < q.recordCount() && ing.candidatos.size() < 50; ++r) {
                    const qint32 id = q.value(r, 0).toInt();
                    if (!vistos.contains(id)) {
                        vistos.insert(id);
                        ing.candidatos.append({id, q.value(r, 1).toString()});
                    }
                }
            }
        }
        leida.ingredientes << ing;
    }
    return leida;
}

// Stores the recipes in one transaction and returns their new ids in the order received. Lines
// without a food are dropped, while a line with a food is saved with whatever gramos it holds.
QList<qint32> AlmacenIntercambio::guardarRecetas(const QList<RecetaLeida>& recetas)
{
    QList<qint32> claves;
    db::Transaccion t(m_con);
    db::Query q(m_con);
    for (const RecetaLeida& r : recetas) {
        // The kilocalories the recipe list shows, from the foods' values now.
        double kcal = 0;
        QList<Ingrediente> usados;
        for (const Ingrediente& i : r.ingredientes) {
            if (i.idAl == 0)
                continue;
            const Alimento a = m_alimentos.alimento(i.idAl);
            // An ingredient whose energy is unknown gives NaN, which would spoil the whole sum. It
            // is left out of the total but still saved as an ingredient.
            const double k = escalado(a[Nutriente::Kcal], i.gramos, a.grs);
            if (!std::isnan(k))
                kcal += k;
            usados << i;
        }
        q.setSQL(QStringLiteral("INSERT INTO recetas(rnom,nota,tcals,foto,rinde) "
                                "VALUES(:NR,'',:TC,'sin_foto_rec.jpg',:RI)"));
        q.paramInteger(QStringLiteral("RI"), qMax(1, r.receta.porciones));
        // The title is flattened to one line, stripped of accents, put in capitals and trimmed
        // before it is stored.
        q.paramString(QStringLiteral("NR"), texto::recortar(texto::mayusculas(texto::quitarAcentos(
                                                texto::unaLinea(r.receta.titulo)))));
        q.paramFloat(QStringLiteral("TC"), kcal);
        q.execSQL();
        // The new id is read back as the highest one, so this has to run right after the insert,
        // before another recipe is added.
        q.setSQL(QStringLiteral("SELECT MAX(id_rec) FROM recetas"));
        q.open();
        const qint32 id = q.value(0, 0).toInt();
        q.close();
        int orden = 0;
        for (const Ingrediente& i : usados) {
            // Positions start at 1 in each recipe, so exactly kMaxOrden ingredients are accepted
            // and the next one throws. The exception leaves before the commit, which also covers
            // the recipes handled earlier in this call.
            if (++orden > ingredientes::kMaxOrden)
                throw db::Error(QStringLiteral("La receta %1 tiene más de %2 ingredientes.")
                                    .arg(r.receta.titulo)
                                    .arg(ingredientes::kMaxOrden)
                                    .toStdString());
            q.setSQL(
                QStringLiteral("INSERT INTO rec_detalle(id_rec,id_al,ord,can,uni,id_med,unom,ugrs) "
                               "VALUES(:IR,:IA,:OR,:CA,:UN,:IM,:NU,:UG)"));
            q.paramInteger(QStringLiteral("IR"), id);
            q.paramInteger(QStringLiteral("IA"), i.idAl);
            q.paramInteger(QStringLiteral("OR"), orden);
            // The amount is stored as weight, and the columns after it record the unit it was
            // entered in. Two cups of 240 are stored as can 480 and ugrs 240, from which 480 / 240
            // gives back the 2.
            q.paramFloat(QStringLiteral("CA"), i.gramos);
            q.paramInteger(QStringLiteral("UN"), static_cast<int>(i.unidad));
            q.paramInteger(QStringLiteral("IM"), i.idMedida);
            q.paramString(QStringLiteral("NU"), i.nombreUnidad);
            q.paramFloat(QStringLiteral("UG"), i.grsUnidad);
            q.execSQL();
        }
        // A recipe without steps gets no row in rec_pasos; receta reads the steps through a
        // subquery that allows for that.
        if (!r.receta.pasos.isEmpty()) {
            q.setSQL(QStringLiteral("INSERT INTO rec_pasos(id_rec,pasos) VALUES(:IR,:PS)"));
            q.paramInteger(QStringLiteral("IR"), id);
            q.paramString(QStringLiteral("PS"), r.receta.pasos);
            q.execSQL();
        }
        claves << id;
    }
    t.commit();
    return claves;
}

QList<qint32> AlmacenIntercambio::recetas() const
{
    db::Query q(m_con);
    q.setSQL(QStringLiteral("SELECT id_rec FROM recetas ORDER BY rnom ASC"));
    q.open();
    QList<qint32> claves;
    for (int r = 0; r < q.recordCount(); ++r)
        claves << q.value(r, 0).toInt();
    return claves;
}

// Builds the exchange form of one saved recipe and throws if the id does not exist. Ingredient
// amounts go out in g or ml, not in the household measure they were entered with.
recetario::Receta AlmacenIntercambio::receta(qint32 idRec) const
{
    db::Query q(m_con);
    // A read-only file older than servings has no column for them: its recipes give one.
    const QString rinde = m_con.tieneColumna("recetas", "rinde") ? QStringLiteral("rinde")
                                                                 : QStringLiteral("1 AS rinde");
    // As a subquery, the steps come back null when there are none; an inner join would lose the
    // recipe itself.
    q.setSQL(QStringLiteral("SELECT rnom, %1, (SELECT pasos FROM rec_pasos AS p WHERE "
                            "p.id_rec=r.id_rec) AS pasos FROM recetas AS r WHERE id_rec=:ID")
                 .arg(rinde));
    q.paramInteger(QStringLiteral("ID"), idRec);
    q.open();
    if (q.isEmpty())
        throw db::Error(QStringLiteral("No existe la receta %1.").arg(idRec).toStdString());
    recetario::Receta r;
    r.titulo = q.fieldByName(QStringLiteral("rnom")).asString();
    r.pasos = q.fieldByName(QStringLiteral("pasos")).asString();
    // A stored value below 1 is read as one serving, the same minimum guardarRecetas applies when
    // saving.
    r.porciones = qMax(1, q.fieldByName(QStringLiteral("rinde")).asInteger());
    const QList<Guardado> ingredientes = ingredientesGuardados(m_con, idRec);
    for (const Guardado& g : ingredientes)
        r.ingredientes << recetario::Linea{{}, g.cantidad, g.base, g.nombre};
    const Valores t = totales(ingredientes);
    // Each known total is converted to its display unit, rounded to that nutrient's decimals and
    // written with its unit. A nutrient whose total is unknown is left out instead of being
    // written as 0.
    for (const Nutricion& n : kNutricion) {
        const DatosNutriente& d = datosDe(n.nutriente);
        const double v = t[indice(n.nutriente)] * d.porUnidad;
        if (!esSinDato(v))
            r.nutricion.append(
                {QString::fromLatin1(n.clave),
                 QString::number(fmt::roundHalfEven(v, d.decimales()), 'f', d.decimales()) +
                     QLatin1Char(' ') + d.unidad});
    }
    return r;
}

csv::Tabla AlmacenIntercambio::tablaReceta(qint32 idRec) const
{
    csv::Tabla tabla;
    tabla.encabezados = {QStringLiteral("Ingrediente"), QStringLiteral("Cantidad"),
                         QStringLiteral("Unidad")};
    for (Nutriente n : nutrientes::todos())
        tabla.encabezados << Destino{Destino::Valor, n}.titulo();
    const QList<Guardado> ingredientes = ingredientesGuardados(m_con, idRec);
    for (const Guardado& g : ingredientes) {
        csv::Fila fila = {csv::Celda::de(g.nombre), csv::Celda::de(g.cantidad, 2),
                          csv::Celda::de(g.base)};
        for (Nutriente n : nutrientes::todos())
            fila << csv::Celda::de(g.valores[indice(n)] * datosDe(n).porUnidad,
                                   datosDe(n).decimales());
        tabla.filas << fila;
    }
    // The totals of what is known: a nutrient some ingredient lacks is at least its sum, and
    // the row says so.
    Valores conocidos{};
    bool incompletos = false;
    // Adds only known values, unlike totales. Ingredients with 3, 2 and an unknown amount of fibre
    // show 5, and the row is labelled "al menos". A single gap in any nutrient is enough to change
    // the label for the whole row.
    for (const Guardado& g : ingredientes) {
        for (int n = 0; n < kNutrientes; ++n) {
            if (esSinDato(g.valores[n]))
                incompletos = true;
            else
                conocidos[n] += g.valores[n];
        }
    }
    double cantidad = 0;
    for (const Guardado& g : ingredientes)
        cantidad += g.cantidad;
    // The quantity may add grams and millilitres together, and the unit cell of this row is left
    // empty.
    csv::Fila total = {csv::Celda::de(incompletos ? QStringLiteral("Total (al menos: faltan "
                                                                   "datos de algún ingrediente)")
                                                  : QStringLiteral("Total")),
                       csv::Celda::de(cantidad, 2), csv::Celda::de(QString())};
    for (Nutriente n : nutrientes::todos()) {
        const int i = indice(n);
        total << csv::Celda::de(conocidos[i] * datosDe(n).porUnidad, datosDe(n).decimales());
    }
    tabla.filas << total;
    return tabla;
}

// Exports the rows of the given list with the energy stored in tcals, without recalculating it
// from the ingredients as tablaReceta does.
csv::Tabla AlmacenIntercambio::tablaRecetas(const db::Query& lista) const
{
    csv::Tabla tabla{{QStringLiteral("Receta"), QStringLiteral("Energía (kcal)")}, {}};
    db::Query filas(m_con);
    lista.abrirEntera(filas);
    for (filas.first(); !filas.eof(); filas.next())
        tabla.filas << csv::Fila{
            csv::Celda::de(filas.fieldByName(QStringLiteral("rnom")).asString()),
            csv::Celda::de(filas.fieldByName(QStringLiteral("tcals")).asFloat(), 2)};
    return tabla;
}
