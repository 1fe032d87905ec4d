#include "diets/almacen_dietas.h"

#include "foods/almacen_alimentos.h"
#include "foods/unidades.h"
#include "recipes/almacen_recetas.h"

#include "base/formato.h"
#include "base/texto.h"
#include "database/query.h"

#include <QRegularExpression>

namespace
{
// Items of a file older than units have only the first six columns: they read as not known.
const QString kColumnasViejas = QStringLiteral("fil,col,dia,comida,can,kcal");
// Built from kColumnasViejas, which must therefore stay defined above it. The order has to match
// kValoresItem place by place, since the inserts pair the two lists by position.
const QString kColumnasItem = kColumnasViejas + QStringLiteral(",uni,id_al,id_rec,id_med,ugrs");
const QString kValoresItem =
    QStringLiteral(":FIL,:COL,:DIA,:COM,:CAN,:KC,:UNI,:IDAL,:IDREC,:IDMED,:UGRS");
// Items of one cell keep the order in which they were placed.
const QString kOrdenSemana = QStringLiteral(" ORDER BY fil ASC, col ASC, rowid ASC");

// Closing first lets one Query run several statements in turn. Parameters are bound after this
// call, because they belong to the text just set.
void preparar(db::Query& q, const QString& sql)
{
    q.close();
    q.setSQL(sql);
}

// For statements whose one parameter is :ID; with any other parameter in the text, use preparar
// and bind by hand.
void ejecutar(db::Query& q, const QString& sql, qint32 id)
{
    preparar(q, sql);
    q.paramInteger(QStringLiteral("ID"), id);
    q.execSQL();
}

// For a SELECT without parameters, since it opens before the caller could bind one. The rows stay
// in q for the caller to read.
void abrir(db::Query& q, const QString& sql)
{
    preparar(q, sql);
    q.open();
}

// Statements that tell items apart by their unit name the units as parameters, bound here from
// Unidad, so the stored values are written in one place: :UREC is a recipe's portions; :UREF,
// :UMED and :UGRA are a food's three units.
void prepararPorUnidad(db::Query& q, const QString& sql)
{
    preparar(q, sql);
    q.paramInteger(QStringLiteral("UREC"), static_cast<qint32>(Unidad::PorcionReceta));
    q.paramInteger(QStringLiteral("UREF"), static_cast<qint32>(Unidad::Referencia));
    q.paramInteger(QStringLiteral("UMED"), static_cast<qint32>(Unidad::Medida));
    q.paramInteger(QStringLiteral("UGRA"), static_cast<qint32>(Unidad::Gramos));
}

// Binds every name in kValoresItem, so a column added there needs its line here. The meal is the
// grid row (fil) and the day its column (col); quitarCelda uses the same pairing. The unit is
// stored as its enum number, which the SQL further down compares with literals.
void ligarItem(db::Query& q, const ItemDieta& item)
{
    q.paramSmallInt(QStringLiteral("FIL"), static_cast<qint16>(item.comida));
    q.paramSmallInt(QStringLiteral("COL"), static_cast<qint16>(item.dia));
    q.paramString(QStringLiteral("DIA"), item.nombreDia);
    q.paramString(QStringLiteral("COM"), item.texto);
    q.paramFloat(QStringLiteral("CAN"), item.porciones);
    q.paramFloat(QStringLiteral("KC"), item.kcal);
    q.paramInteger(QStringLiteral("UNI"), static_cast<qint32>(item.unidad));
    q.paramInteger(QStringLiteral("IDAL"), item.idAlimento);
    q.paramInteger(QStringLiteral("IDREC"), item.idReceta);
    q.paramInteger(QStringLiteral("IDMED"), item.idMedida);
    q.paramFloat(QStringLiteral("UGRS"), item.gramosUnidad);
}

void borrarCelda(db::Query& q, const Celda& celda)
{
    preparar(q, QStringLiteral("DELETE FROM dtemp WHERE fil=:F AND col=:C"));
    q.paramSmallInt(QStringLiteral("F"), static_cast<qint16>(celda.comida));
    q.paramSmallInt(QStringLiteral("C"), static_cast<qint16>(celda.dia));
    q.execSQL();
}

// dtemp holds a single week, so its rows carry no diet id.
void insertarEnTemporal(db::Query& q, const ItemDieta& item)
{
    preparar(q,
             QStringLiteral("INSERT INTO dtemp(%1) VALUES(%2)").arg(kColumnasItem, kValoresItem));
    ligarItem(q, item);
    q.execSQL();
}

void insertarDetalle(db::Query& q, qint32 id, const QList<ItemDieta>& items)
{
    // The text is built once and set again for each item, so that only the bound values change
    // between rows.
    const QString sql = QStringLiteral("INSERT INTO die_detalle(id_die,%1) VALUES(:ID,%2)")
                            .arg(kColumnasItem, kValoresItem);
    for (const ItemDieta& item : items) {
        preparar(q, sql);
        q.paramInteger(QStringLiteral("ID"), id);
        // ligarItem leaves :ID alone, so the diet's id is bound separately for each row.
        ligarItem(q, item);
        q.execSQL();
    }
}

// The items of an opened query over the item columns, or over the old six.
QList<ItemDieta> leerItems(db::Query& q)
{
    // Consumes the query by moving its current row to the end; the item order is that of the
    // statement.
    QList<ItemDieta> items;
    items.reserve(q.recordCount());
    // A query over the old six columns has no uni. Its items then keep ItemDieta's own defaults
    // for unit, ids and unit weight.
    const bool conUnidad = q.fieldIndex(QStringLiteral("uni")) >= 0;
    for (q.first(); !q.eof(); q.next()) {
        // The values are positional: their order here must follow the one in which ItemDieta takes
        // them.
        ItemDieta item{q.fieldByName(QStringLiteral("fil")).asInteger(),
                       q.fieldByName(QStringLiteral("col")).asInteger(),
                       q.fieldByName(QStringLiteral("dia")).asString(),
                       q.fieldByName(QStringLiteral("comida")).asString(),
                       q.fieldByName(QStringLiteral("can")).asFloat(),
                       q.fieldByName(QStringLiteral("kcal")).asFloat()};
        if (conUnidad) {
            item.unidad = static_cast<Unidad>(q.fieldByName(QStringLiteral("uni")).asInteger());
            item.idAlimento = q.fieldByName(QStringLiteral("id_al")).asInteger();
            item.idReceta = q.fieldByName(QStringLiteral("id_rec")).asInteger();
            item.idMedida = q.fieldByName(QStringLiteral("id_med")).asInteger();
            item.gramosUnidad = q.fieldByName(QStringLiteral("ugrs")).asFloat();
        }
        items.append(item);
    }
    return items;
}

// A food's value of a nutrient as a diet counts it (`a` names alimentos): carbohydrate as its
// available part, the stored figure less fibre and never below 0; NULL when the food does not
// know it (max() of a NULL is NULL).
QString valorEnDieta(Nutriente n)
{
    if (n == Nutriente::Carbohidratos)
        return QStringLiteral("max(a.%1 - a.%2, 0)")
            .arg(datosDe(Nutriente::Carbohidratos).columnaAlimento,
                 datosDe(Nutriente::Fibra).columnaAlimento);
    return QStringLiteral("a.") + datosDe(n).columnaAlimento;
}

// Every nutrient of every item of a week, one row per item. A food item weighs its quantity
// times the weight of its unit and counts its food's values times that weight over the food's
// grs; a recipe item counts its portions times the recipe's totals over its servings (`rinde`:
// the expression of a recipe r's servings), each ingredient scaled as the recipe editor scales it
// (its grams over the food's grs). Each recipe placed is summed once,
// however many times the week holds it. An item is known when its recipe or food exists and every
// food it takes exists with a reference weight. `items` is the table of items, `filtro` what
// selects the week's.
// Each item's values (n0, n1...) and, for each, how many of its parts lack it (f0, f1...): its
// food, or the ingredients of its recipe that do not know it. A value none of them knows is NULL;
// otherwise it is the known part.
QString sqlNutrientesPorItem(const QString& items, const QString& filtro, const QString& rinde)
{
    QString sumasReceta;
    QString valores;
    for (int i = 0; i < kNutrientes; ++i) {
        const QString valor = valorEnDieta(nutriente(i));
        // A recipe without ingredients has only its stored kilocalories.
        const QString deReceta = nutriente(i) == Nutriente::Kcal
                                     ? QStringLiteral("COALESCE(s.n%1, r.tcals)").arg(i)
                                     : QStringLiteral("s.n%1").arg(i);
        sumasReceta += QStringLiteral(", SUM(%1 * rd.can / a.grs) AS n%2, "
                                      "COUNT(a.id_al) - COUNT(%1) AS f%2")
                           .arg(valor)
                           .arg(i);
        valores += QStringLiteral(", CASE WHEN d.uni = :UREC THEN %3 * d.can / %4 "
                                  "ELSE %1 * d.can * d.ugrs / a.grs END AS n%2, "
                                  "CASE WHEN d.uni = :UREC THEN s.f%2 ELSE %1 IS NULL END AS f%2")
                       .arg(valor)
                       .arg(i)
                       .arg(deReceta, rinde);
    }
    return QStringLiteral(
               "WITH s AS (SELECT rd.id_rec, COUNT(*) AS partes, COUNT(a.id_al) AS halladas%1"
               " FROM rec_detalle rd LEFT JOIN alimentos a ON a.id_al = rd.id_al AND a.grs > 0"
               " WHERE rd.id_rec IN (SELECT d.id_rec FROM %3 d WHERE %4 AND d.uni = :UREC)"
               " GROUP BY rd.id_rec) "
               "SELECT d.rowid AS rid, d.fil, d.dia, d.kcal, CASE"
               " WHEN d.uni = :UREC THEN r.id_rec IS NOT NULL"
               " AND COALESCE(s.partes = s.halladas, 1)"
               " WHEN d.uni IN (:UREF, :UMED, :UGRA) THEN a.id_al IS NOT NULL"
               " ELSE 0 END AS conocido%2"
               " FROM %3 d"
               " LEFT JOIN recetas r ON d.uni = :UREC AND r.id_rec = d.id_rec"
               " LEFT JOIN s ON d.uni = :UREC AND s.id_rec = d.id_rec"
               " LEFT JOIN alimentos a ON d.uni IN (:UREF, :UMED, :UGRA) AND a.id_al = d.id_al"
               " AND a.grs > 0"
               " WHERE %4 ORDER BY d.fil, d.col, d.rowid")
        .arg(sumasReceta, valores, items, filtro);
}

// What a week needs, one row per food: the grams (or ml) of every food item, its quantity times
// the weight of its unit, and of every ingredient of a recipe item, its grams in the recipe times
// the portions planned over the recipe's servings (`rinde`), summed over the week. Parts whose
// food is not known come apart, one row per item text, with id_al null. `medidas` is the subquery
// of each food's first measure.
QString sqlCompras(const QString& items, const QString& filtro, const QString& medidas,
                   const QString& rinde)
{
    return QStringLiteral(
               "WITH partes AS ("
               " SELECT CASE WHEN d.uni IN (:UREF, :UMED, :UGRA) THEN d.id_al END AS id_al,"
               " d.can * d.ugrs AS cantidad, d.comida AS texto FROM %1 d"
               " WHERE %2 AND d.uni <> :UREC"
               " UNION ALL"
               " SELECT rd.id_al, d.can * rd.can / %4, d.comida FROM %1 d"
               " LEFT JOIN recetas r ON r.id_rec = d.id_rec"
               " LEFT JOIN rec_detalle rd ON rd.id_rec = d.id_rec WHERE %2 AND d.uni = :UREC) "
               "SELECT a.id_al, COALESCE(nombre_pais(a.id_al), a.anom) AS anom, a.porc,"
               " COALESCE(m.mnom, '') AS marca,"
               " SUM(p.cantidad) AS cantidad, med.nom AS medida, med.grs AS mgrs,"
               " CASE WHEN a.id_al IS NULL THEN p.texto END AS desconocido, COUNT(*) AS veces"
               " FROM partes p LEFT JOIN alimentos a ON a.id_al = p.id_al"
               " LEFT JOIN marcas m ON m.id_mar = a.id_mar AND a.id_mar <> 0"
               " LEFT JOIN (%3) med ON med.id_al = a.id_al"
               " GROUP BY a.id_al, desconocido ORDER BY anom, desconocido")
        .arg(items, filtro, medidas, rinde);
}

// Reads the work week through the caller's query, replacing whatever rows it held.
QList<ItemDieta> leerSemana(db::Query& q)
{
    abrir(q, QStringLiteral("SELECT %1 FROM dtemp").arg(kColumnasItem) + kOrdenSemana);
    return leerItems(q);
}

// The present kilocalories of each item of a week, in week order: none for an item whose values
// are not known.
QList<std::pair<qint32, std::optional<double>>> kcalActuales(db::Query& q)
{
    QList<std::pair<qint32, std::optional<double>>> kcal;
    const int columna = q.fieldIndex(QStringLiteral("n%1").arg(static_cast<int>(Nutriente::Kcal)));
    for (q.first(); !q.eof(); q.next()) {
        std::optional<double> k;
        if (q.fieldByName(QStringLiteral("conocido")).asInteger() == 1)
            k = q.value(q.recNo(), columna).toDouble();
        kcal.append({q.fieldByName(QStringLiteral("rid")).asInteger(), k});
    }
    return kcal;
}

// An item whose food or recipe is known counts its kilocalories as that food or recipe gives
// them now, and its text says so: a food edited since the week was planned changes its day's
// total, its panel and its cell alike.
bool ponerAlDia(ItemDieta& item, const std::optional<double>& kcal)
{
    if (!kcal || (*kcal == item.kcal && textoConKcal(item.texto, *kcal) == item.texto))
        return false;
    item.kcal = *kcal;
    item.texto = textoConKcal(item.texto, *kcal);
    return true;
}

// Adds the item of the query's row to a total: its nutrients when it is known, else the
// kilocalories stored with it. `primera` is the column of its first nutrient.
void sumarItem(TotalDia& total, const db::Query& q, int primera)
{
    ++total.items;
    if (q.fieldByName(QStringLiteral("conocido")).asInteger() != 1) {
        total.valores[static_cast<int>(Nutriente::Kcal)] +=
            q.fieldByName(QStringLiteral("kcal")).asFloat();
        ++total.sinValores;
        return;
    }
    // Each nutrient's value and whether the item lacks it, side by side from n0 on.
    for (int i = 0; i < kNutrientes; ++i) {
        const QVariant valor = q.value(q.recNo(), primera + 2 * i);
        total.valores[i] += valor.toDouble() * datosDe(nutriente(i)).porUnidad;
        if (q.value(q.recNo(), primera + 2 * i + 1).toInt() > 0) {
            ++total.sinDato[i];
            if (valor.isNull())
                ++total.sinNingunDato[i];
        }
    }
}

// The totals of an opened query of the nutrients of each item, by day and, when asked, by meal.
TotalesSemana sumarTotales(db::Query& q, TotalesComidas* comidas)
{
    TotalesSemana semana{};
    const QStringList& dias = diasDeLaSemana();
    const int primera = q.fieldIndex(QStringLiteral("n0"));
    for (q.first(); !q.eof(); q.next()) {
        // The day name, not the column, decides the day, as for the kilocalories of the grid.
        const int d = dias.indexOf(q.fieldByName(QStringLiteral("dia")).asString());
        if (d < 0)
            continue;
        sumarItem(semana[d], q, primera);
        // A meal outside the five has no total of its own, but still counts in its day's.
        const int comida = q.fieldByName(QStringLiteral("fil")).asInteger();
        if (comidas && comida >= 1 && comida <= static_cast<int>(comidas->size()))
            sumarItem((*comidas)[comida - 1][d], q, primera);
    }
    return semana;
}
} // namespace

namespace
{

// The text ends in the item's kilocalories in brackets: "NAME 1 taza (144,0)".
QRegularExpressionMatch kcalFinal(const QString& texto)
{
    static const QRegularExpression kcal(QStringLiteral(" \\((-?[0-9.]+,[0-9])\\)$"));
    return kcal.match(texto);
}

} // namespace

QString textoSinKcal(const QString& texto)
{
    const QRegularExpressionMatch m = kcalFinal(texto);
    return m.hasMatch() ? texto.left(m.capturedStart()) : texto;
}

QString textoConKcal(const QString& texto, double kcal)
{
    const QRegularExpressionMatch m = kcalFinal(texto);
    if (!m.hasMatch())
        return texto;
    return texto.left(m.capturedStart(1)) + fmt::formatFloat(QStringLiteral("#,0.0"), kcal) +
           QLatin1Char(')');
}

AlmacenDietas::AlmacenDietas(db::Conexion& conexion) : m_con(conexion) {}

// The list stays open in the caller's query, which the grid or lookup then moves through.
void AlmacenDietas::abrirLista(db::Query& q) const
{
    abrir(q, QStringLiteral("SELECT * FROM dietas ORDER BY dnom ASC"));
}

// A recipe's kilocalories are those of one serving of its foods as they are now, as the week's
// totals count them; its stored total stands for a recipe without ingredients or with a food not
// known.
void AlmacenDietas::abrirRecetas(db::Query& q) const
{
    abrir(q, QStringLiteral(
                 "SELECT r.id_rec, r.rnom,"
                 " CASE WHEN c.partes = c.halladas THEN c.kcal ELSE r.tcals END / %1 AS tcals"
                 " FROM recetas r LEFT JOIN (SELECT rd.id_rec, COUNT(*) AS partes,"
                 " COUNT(a.id_al) AS halladas, SUM(a.cal * rd.can / a.grs) AS kcal"
                 " FROM rec_detalle rd LEFT JOIN alimentos a ON a.id_al = rd.id_al AND a.grs > 0"
                 " GROUP BY rd.id_rec) c ON c.id_rec = r.id_rec ORDER BY r.rnom ASC")
                 .arg(rinde()));
}

void AlmacenDietas::abrirAlimentos(db::Query& q) const
{
    // The row statement takes the food's key as :K, the parameter name Query uses when it reads
    // rows by key.
    AlmacenAlimentos::abrirCatalogo(
        q, QStringLiteral("SELECT id_al,anom,porc,grs,cal FROM alimentos WHERE id_al=:K"));
}

std::optional<Dieta> AlmacenDietas::cargar(qint32 id) const
{
    db::Query q(m_con);
    preparar(q, QStringLiteral("SELECT id_die,dnom,fec FROM dietas WHERE id_die=:ID"));
    q.paramInteger(QStringLiteral("ID"), id);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    Dieta dieta;
    dieta.id = q.fieldByName(QStringLiteral("id_die")).asInteger();
    dieta.nombre = q.fieldByName(QStringLiteral("dnom")).asString();
    dieta.fecha = QDateTime::fromString(q.fieldByName(QStringLiteral("fec")).asString(),
                                        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString columnas =
        itemsConUnidad(QStringLiteral("die_detalle")) ? kColumnasItem : kColumnasViejas;
    preparar(q, QStringLiteral("SELECT %1 FROM die_detalle WHERE id_die=:ID").arg(columnas) +
                    kOrdenSemana);
    q.paramInteger(QStringLiteral("ID"), id);
    q.open();
    dieta.items = leerItems(q);
    dieta.notas = notas(q, id);
    if (columnas == kColumnasItem) {
        prepararPorUnidad(q, sqlNutrientesPorItem(QStringLiteral("die_detalle"),
                                                  QStringLiteral("d.id_die = :ID"), rinde()));
        q.paramInteger(QStringLiteral("ID"), id);
        q.open();
        const auto kcal = kcalActuales(q);
        for (int i = 0; i < dieta.items.size() && i < kcal.size(); ++i)
            dieta.puestaAlDia |= ponerAlDia(dieta.items[i], kcal[i].second);
    }
    return dieta;
}

QString AlmacenDietas::nombreDieta(const QString& texto)
{
    return texto::mayusculas(texto::recortar(texto::unaLinea(texto)));
}

qint32 AlmacenDietas::insertar(const QString& nombre, const QDateTime& fecha,
                               const QList<ItemDieta>& items,
                               const std::optional<Objetivos>& objetivos, const NotasDieta& notas,
                               qint32 idPaciente)
{
    db::Transaccion t(m_con);
    db::Query q(m_con);
    preparar(q, QStringLiteral("INSERT INTO dietas(dnom,fec) VALUES(:NOM,:FEC)"));
    q.paramString(QStringLiteral("NOM"), nombreDieta(nombre));
    q.paramDateTime(QStringLiteral("FEC"), fecha);
    q.execSQL();
    abrir(q, QStringLiteral("SELECT MAX(id_die) AS ULT FROM dietas"));
    const db::Field ultimo = q.fieldByName(QStringLiteral("ULT"));
    const qint32 id = ultimo.isNull() ? 1 : ultimo.asInteger();
    insertarDetalle(q, id, items);
    if (objetivos)
        escribirObjetivos(q, id, *objetivos);
    escribirNotas(q, id, notas);
    if (idPaciente != 0) {
        preparar(q, QStringLiteral("UPDATE dietas SET id_pac=:PAC WHERE id_die=:ID"));
        q.paramInteger(QStringLiteral("PAC"), idPaciente);
        q.paramInteger(QStringLiteral("ID"), id);
        q.execSQL();
    }
    t.commit();
    return id;
}

void AlmacenDietas::actualizar(qint32 id, const QString& nombre, const QDateTime& fecha,
                               const std::optional<QList<ItemDieta>>& items,
                               const std::optional<NotasDieta>& notas)
{
    db::Transaccion t(m_con);
    db::Query q(m_con);
    preparar(q, QStringLiteral("UPDATE dietas SET dnom=:NOM,fec=:FEC WHERE id_die=:ID"));
    q.paramInteger(QStringLiteral("ID"), id);
    q.paramString(QStringLiteral("NOM"), nombreDieta(nombre));
    q.paramDateTime(QStringLiteral("FEC"), fecha);
    q.execSQL();
    if (items) {
        ejecutar(q, QStringLiteral("DELETE FROM die_detalle WHERE id_die=:ID"), id);
        insertarDetalle(q, id, *items);
    }
    if (notas)
        escribirNotas(q, id, *notas);
    t.commit();
}

void AlmacenDietas::eliminar(qint32 id)
{
    db::Transaccion t(m_con);
    db::Query q(m_con);
    ejecutar(q, QStringLiteral("DELETE FROM dietas WHERE id_die=:ID"), id);
    ejecutar(q, QStringLiteral("DELETE FROM die_detalle WHERE id_die=:ID"), id);
    if (tieneTabla(QStringLiteral("objetivos")))
        ejecutar(q, QStringLiteral("DELETE FROM objetivos WHERE id_die=:ID"), id);
    if (tieneTabla(QStringLiteral("die_notas")))
        ejecutar(q, QStringLiteral("DELETE FROM die_notas WHERE id_die=:ID"), id);
    t.commit();
}

// The work table's items are brought up to date before the week is read. One reading of every
// item's nutrients gives both: bringing an item up to date changes only what it stores, which
// the totals of a known item do not read.
EstadoSemana AlmacenDietas::estadoEnCurso(db::Query& q, qint32 idDieta)
{
    prepararPorUnidad(q,
                      sqlNutrientesPorItem(QStringLiteral("dtemp"), QStringLiteral("1"), rinde()));
    q.open();
    EstadoSemana estado{{}, {}, objetivos(idDieta)};
    estado.totales = sumarTotales(q, &estado.comidas);
    const auto kcal = kcalActuales(q);
    QList<ItemDieta> items = leerSemana(q);
    for (int i = 0; i < items.size() && i < kcal.size(); ++i) {
        if (!ponerAlDia(items[i], kcal[i].second))
            continue;
        preparar(q, QStringLiteral("UPDATE dtemp SET kcal=:KC, comida=:COM WHERE rowid=:R"));
        q.paramFloat(QStringLiteral("KC"), items[i].kcal);
        q.paramString(QStringLiteral("COM"), items[i].texto);
        q.paramInteger(QStringLiteral("R"), static_cast<qint32>(kcal[i].first));
        q.execSQL();
    }
    estado.items = items;
    estado.reparto = reparto();
    return estado;
}

// A diet's notes, read with the query that read its items; none on a file older than notes.
NotasDieta AlmacenDietas::notas(db::Query& q, qint32 id) const
{
    NotasDieta notas{};
    if (!tieneTabla(QStringLiteral("die_notas")))
        return notas;
    preparar(q, QStringLiteral("SELECT dia, nota FROM die_notas WHERE id_die=:ID"));
    q.paramInteger(QStringLiteral("ID"), id);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const int dia = q.fieldByName(QStringLiteral("dia")).asInteger();
        if (dia >= 0 && dia < static_cast<int>(notas.size()))
            notas[dia] = q.fieldByName(QStringLiteral("nota")).asString();
    }
    return notas;
}

// A note left blank keeps no row.
void AlmacenDietas::escribirNotas(db::Query& q, qint32 id, const NotasDieta& notas)
{
    ejecutar(q, QStringLiteral("DELETE FROM die_notas WHERE id_die=:ID"), id);
    for (int dia = 0; dia < static_cast<int>(notas.size()); ++dia) {
        const QString nota = notas[dia].trimmed();
        if (nota.isEmpty())
            continue;
        preparar(q, QStringLiteral("INSERT INTO die_notas(id_die,dia,nota) VALUES(:ID,:DIA,:N)"));
        q.paramInteger(QStringLiteral("ID"), id);
        q.paramInteger(QStringLiteral("DIA"), dia);
        q.paramString(QStringLiteral("N"), nota);
        q.execSQL();
    }
}

// Replaces the whole work week; an empty list just clears it. The items go in by list order, which
// is what the rowid in kOrdenSemana later keeps within a cell.
EstadoSemana AlmacenDietas::iniciarSemana(const QList<ItemDieta>& items, qint32 idDieta)
{
    db::Transaccion t(m_con);
    db::Query q(m_con);
    preparar(q, QStringLiteral("DELETE FROM dtemp"));
    q.execSQL();
    for (const ItemDieta& item : items)
        insertarEnTemporal(q, item);
    // Read before the commit, so the state returned is that of this change.
    EstadoSemana estado = estadoEnCurso(q, idDieta);
    t.commit();
    return estado;
}

// Adds to what the cell already holds, since a cell may have several items.
EstadoSemana AlmacenDietas::agregarItem(const ItemDieta& item, qint32 idDieta)
{
    db::Transaccion t(m_con);
    db::Query q(m_con);
    insertarEnTemporal(q, item);
    EstadoSemana estado = estadoEnCurso(q, idDieta);
    t.commit();
    return estado;
}

EstadoSemana AlmacenDietas::quitarCelda(int comida, int dia, qint32 idDieta)
{
    return ponerCeldas({{comida, dia}}, {}, idDieta);
}

EstadoSemana AlmacenDietas::ponerCeldas(const QList<Celda>& celdas, const QList<ItemDieta>& items,
                                        qint32 idDieta)
{
    db::Transaccion t(m_con);
    db::Query q(m_con);
    for (const Celda& celda : celdas)
        borrarCelda(q, celda);
    for (const ItemDieta& item : items)
        insertarEnTemporal(q, item);
    EstadoSemana estado = estadoEnCurso(q, idDieta);
    t.commit();
    return estado;
}

// Reads the items alone, for callers that need neither totals nor targets.
QList<ItemDieta> AlmacenDietas::semana() const
{
    db::Query q(m_con);
    return leerSemana(q);
}

// Looks for real tables, not views, and the name must match in case, as SQLite compares text
// exactly here.
bool AlmacenDietas::tieneTabla(const QString& tabla) const
{
    db::Query q(m_con);
    preparar(q, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=:T"));
    q.paramString(QStringLiteral("T"), tabla);
    q.open();
    return !q.isEmpty();
}

QString AlmacenDietas::rinde() const
{
    return AlmacenRecetas::conRinde(m_con) ? QStringLiteral("r.rinde") : QStringLiteral("1");
}

// A read-only file of an older version keeps its items without units; the work table is always
// the program's own.
bool AlmacenDietas::itemsConUnidad(const QString& tabla) const
{
    db::Query q(m_con);
    preparar(q, QStringLiteral("SELECT 1 FROM pragma_table_info(:T) WHERE name='uni'"));
    q.paramString(QStringLiteral("T"), tabla);
    q.open();
    return !q.isEmpty();
}

// The units in which a food can be planned: first its reference portion, then its own measures by
// id, last the plain base unit. The last value of each entry is the weight of one unit, the factor
// by which a quantity is multiplied.
QList<UnidadAlimento> AlmacenDietas::unidadesDe(const AlimentoPlan& alimento) const
{
    // A food whose values are for some ml is measured in ml, every other in grams.
    const QString base = unidades::unidadBase(alimento.porcion);
    // A food with a blank portion text is named by its reference weight instead, such as 100
    // followed by the base unit.
    const QString referencia =
        alimento.porcion.trimmed().isEmpty()
            ? fmt::formatFloat(QStringLiteral("#,0.##"), alimento.gramos) + QLatin1Char(' ') + base
            : alimento.porcion.trimmed();
    QList<UnidadAlimento> unidades;
    unidades.append(
        {Unidad::Referencia, 0, referencia, QStringLiteral("x ") + referencia, alimento.gramos});
    // Without a medidas table the food simply offers the reference and the base unit.
    if (tieneTabla(QStringLiteral("medidas"))) {
        db::Query q(m_con);
        preparar(q, QStringLiteral("SELECT id_med,nom,grs FROM medidas WHERE id_al=:ID "
                                   "ORDER BY id_med"));
        q.paramInteger(QStringLiteral("ID"), alimento.id);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const Medida medida{q.fieldByName(QStringLiteral("id_med")).asInteger(),
                                q.fieldByName(QStringLiteral("nom")).asString(),
                                q.fieldByName(QStringLiteral("grs")).asFloat()};
            unidades.append({Unidad::Medida, medida.id, unidades::textoMedida(medida, base),
                             medida.nombre, medida.grs});
        }
    }
    // The weight of one base unit is 1, so the quantity typed is itself the grams or ml.
    unidades.append({Unidad::Gramos, 0, base, base, 1});
    return unidades;
}

// The filter 1 is true for every row of dtemp, and the id 0 tells totales that there is no :ID to
// bind.
TotalesSemana AlmacenDietas::totalesSemana() const
{
    return totales(QStringLiteral("dtemp"), QStringLiteral("1"), 0);
}

// The filter must say d., the alias that the built statement gives to the table of items.
TotalesSemana AlmacenDietas::totalesDieta(qint32 id) const
{
    if (!itemsConUnidad(QStringLiteral("die_detalle")))
        return kcalGuardadas(id);
    return totales(QStringLiteral("die_detalle"), QStringLiteral("d.id_die = :ID"), id);
}

// A saved diet of a read-only file older than units: its items count their stored kilocalories
// and nothing else is known of them.
TotalesSemana AlmacenDietas::kcalGuardadas(qint32 id) const
{
    TotalesSemana semana{};
    db::Query q(m_con);
    preparar(q, QStringLiteral("SELECT dia, kcal FROM die_detalle WHERE id_die = :ID"));
    q.paramInteger(QStringLiteral("ID"), id);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const int d = diasDeLaSemana().indexOf(q.fieldByName(QStringLiteral("dia")).asString());
        if (d < 0)
            continue;
        semana[d].valores[static_cast<int>(Nutriente::Kcal)] +=
            q.fieldByName(QStringLiteral("kcal")).asFloat();
        ++semana[d].sinValores;
        ++semana[d].items;
    }
    return semana;
}

TotalesSemana AlmacenDietas::totales(const QString& items, const QString& filtro, qint32 id,
                                     TotalesComidas* comidas) const
{
    db::Query q(m_con);
    prepararPorUnidad(q, sqlNutrientesPorItem(items, filtro, rinde()));
    if (id != 0)
        q.paramInteger(QStringLiteral("ID"), id);
    q.open();
    return sumarTotales(q, comidas);
}

// The filter and id follow the same convention as in totalesSemana.
ListaCompras AlmacenDietas::comprasSemana() const
{
    return compras(QStringLiteral("dtemp"), QStringLiteral("1"), 0);
}

ListaCompras AlmacenDietas::comprasDieta(qint32 id) const
{
    if (!itemsConUnidad(QStringLiteral("die_detalle"))) {
        // No item of a file older than units knows its food.
        ListaCompras lista;
        // All the items go to the unknown list, one entry per text with the number of times it
        // appears.
        db::Query q(m_con);
        preparar(q, QStringLiteral("SELECT comida, COUNT(*) AS veces FROM die_detalle "
                                   "WHERE id_die = :ID GROUP BY comida ORDER BY comida"));
        q.paramInteger(QStringLiteral("ID"), id);
        q.open();
        for (q.first(); !q.eof(); q.next())
            lista.desconocidas.append({q.fieldByName(QStringLiteral("comida")).asString(),
                                       q.fieldByName(QStringLiteral("veces")).asInteger()});
        return lista;
    }
    return compras(QStringLiteral("die_detalle"), QStringLiteral("d.id_die = :ID"), id);
}

ListaCompras AlmacenDietas::compras(const QString& items, const QString& filtro, qint32 id) const
{
    // The first measure of each food: the bare columns come from the row of the smallest id_med.
    const QString medidas =
        tieneTabla(QStringLiteral("medidas"))
            ? QStringLiteral("SELECT id_al, nom, grs, MIN(id_med) FROM medidas WHERE grs > 0 "
                             "GROUP BY id_al")
            : QStringLiteral("SELECT NULL AS id_al, NULL AS nom, NULL AS grs WHERE 0");
    db::Query q(m_con);
    prepararPorUnidad(q, sqlCompras(items, filtro, medidas, rinde()));
    if (id != 0)
        q.paramInteger(QStringLiteral("ID"), id);
    q.open();
    ListaCompras lista;
    for (q.first(); !q.eof(); q.next()) {
        if (q.fieldByName(QStringLiteral("id_al")).isNull()) {
            lista.desconocidas.append({q.fieldByName(QStringLiteral("desconocido")).asString(),
                                       q.fieldByName(QStringLiteral("veces")).asInteger()});
            continue;
        }
        lista.compras.append(
            {q.fieldByName(QStringLiteral("id_al")).asInteger(),
             q.fieldByName(QStringLiteral("anom")).asString(),
             q.fieldByName(QStringLiteral("marca")).asString(),
             q.fieldByName(QStringLiteral("cantidad")).asFloat(),
             unidades::unidadBase(q.fieldByName(QStringLiteral("porc")).asString()),
             q.fieldByName(QStringLiteral("medida")).asString(),
             q.fieldByName(QStringLiteral("mgrs")).asFloat()});
    }
    return lista;
}

std::optional<AlimentoCompra> AlmacenDietas::alimentoCompra(qint32 id, const QString& nombre) const
{
    // The first measure, as the list's own rows take it.
    const QString medida =
        tieneTabla(QStringLiteral("medidas"))
            ? QStringLiteral("(SELECT %1 FROM medidas WHERE id_al = a.id_al AND grs > 0 "
                             "ORDER BY id_med LIMIT 1)")
            : QStringLiteral("NULL");
    db::Query q(m_con);
    preparar(q, QStringLiteral("SELECT a.id_al, a.anom, a.porc, a.pro / a.grs AS proteina,"
                               " COALESCE(m.mnom, '') AS marca, %1 AS medida, %2 AS mgrs"
                               " FROM alimentos a"
                               " LEFT JOIN marcas m ON m.id_mar = a.id_mar AND a.id_mar <> 0"
                               " WHERE a.grs > 0 AND (a.id_al = :ID OR (:ID = 0 AND a.anom = :NOM))"
                               " ORDER BY a.id_al LIMIT 1")
                    .arg(medida.arg(QStringLiteral("nom")), medida.arg(QStringLiteral("grs"))));
    q.paramInteger(QStringLiteral("ID"), id);
    q.paramString(QStringLiteral("NOM"), nombre);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    AlimentoCompra a;
    a.compra = {q.fieldByName(QStringLiteral("id_al")).asInteger(),
                q.fieldByName(QStringLiteral("anom")).asString(),
                q.fieldByName(QStringLiteral("marca")).asString(),
                0,
                unidades::unidadBase(q.fieldByName(QStringLiteral("porc")).asString()),
                q.fieldByName(QStringLiteral("medida")).asString(),
                q.fieldByName(QStringLiteral("mgrs")).asFloat()};
    a.proteina = q.fieldByName(QStringLiteral("proteina")).asFloat();
    return a;
}

Objetivos AlmacenDietas::objetivos(qint32 idDieta) const
{
    if (!tieneTabla(QStringLiteral("objetivos")))
        return objetivosDeReferencia();
    QString columnas;
    for (int i = 0; i < kNutrientes; ++i)
        columnas += QLatin1Char(',') + datosDe(nutriente(i)).columnaObjetivo;
    db::Query q(m_con);
    // The diet's own row first, then the defaults.
    preparar(q, QStringLiteral("SELECT id_die%1 FROM objetivos WHERE id_die IN (:ID, 0) "
                               "ORDER BY id_die DESC LIMIT 1")
                    .arg(columnas));
    q.paramInteger(QStringLiteral("ID"), idDieta);
    q.open();
    if (q.isEmpty())
        return objetivosDeReferencia();
    Objetivos o{};
    for (int i = 0; i < kNutrientes; ++i)
        o[i] = q.fieldByName(datosDe(nutriente(i)).columnaObjetivo).asFloat();
    // Targets stored with kJ of their own are read as the one energy target of their kcal.
    return conUnaEnergia(o);
}

// Looks at the exact id only, without the fallback to the defaults that objetivos makes.
bool AlmacenDietas::tieneObjetivosPropios(qint32 idDieta) const
{
    if (!tieneTabla(QStringLiteral("objetivos")))
        return false;
    db::Query q(m_con);
    preparar(q, QStringLiteral("SELECT 1 FROM objetivos WHERE id_die=:ID"));
    q.paramInteger(QStringLiteral("ID"), idDieta);
    q.open();
    return !q.isEmpty();
}

void AlmacenDietas::guardarObjetivos(qint32 idDieta, const Objetivos& objetivos,
                                     const std::optional<RepartoComidas>& reparto)
{
    db::Transaccion t(m_con);
    db::Query q(m_con);
    escribirObjetivos(q, idDieta, objetivos);
    if (reparto) {
        preparar(q, QStringLiteral("DELETE FROM reparto_comidas"));
        q.execSQL();
        for (int comida = 1; comida <= static_cast<int>(reparto->size()); ++comida) {
            preparar(
                q, QStringLiteral("INSERT INTO reparto_comidas(comida,porcentaje) VALUES(:C,:P)"));
            q.paramInteger(QStringLiteral("C"), comida);
            q.paramFloat(QStringLiteral("P"), (*reparto)[comida - 1]);
            q.execSQL();
        }
    }
    t.commit();
}

// A meal without a stored share keeps the program's own.
RepartoComidas AlmacenDietas::reparto() const
{
    RepartoComidas reparto = repartoPorDefecto();
    if (!tieneTabla(QStringLiteral("reparto_comidas")))
        return reparto;
    db::Query q(m_con);
    abrir(q, QStringLiteral("SELECT comida, porcentaje FROM reparto_comidas"));
    for (q.first(); !q.eof(); q.next()) {
        const int comida = q.fieldByName(QStringLiteral("comida")).asInteger();
        if (comida >= 1 && comida <= static_cast<int>(reparto.size()))
            reparto[comida - 1] = q.fieldByName(QStringLiteral("porcentaje")).asFloat();
    }
    return reparto;
}

void AlmacenDietas::escribirObjetivos(db::Query& q, qint32 idDieta, const Objetivos& objetivos)
{
    const Objetivos escritos = conUnaEnergia(objetivos);
    QString columnas;
    QString valores;
    for (int i = 0; i < kNutrientes; ++i) {
        columnas += QLatin1Char(',') + datosDe(nutriente(i)).columnaObjetivo;
        valores += QStringLiteral(",:V%1").arg(i);
    }
    preparar(q, QStringLiteral("INSERT OR REPLACE INTO objetivos(id_die%1) VALUES(:ID%2)")
                    .arg(columnas, valores));
    q.paramInteger(QStringLiteral("ID"), idDieta);
    for (int i = 0; i < kNutrientes; ++i)
        q.paramFloat(QStringLiteral("V%1").arg(i), escritos[i]);
    q.execSQL();
}

// Once the row is gone, objetivos gives this diet the defaults again. Like guardarObjetivos, it
// expects the table to exist.
void AlmacenDietas::quitarObjetivos(qint32 idDieta)
{
    db::Query q(m_con);
    ejecutar(q, QStringLiteral("DELETE FROM objetivos WHERE id_die=:ID"), idDieta);
}
