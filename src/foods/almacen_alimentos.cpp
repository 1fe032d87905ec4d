#include "foods/almacen_alimentos.h"

#include "base/texto.h"

#include <QSet>
#include <iterator>
#include <sqlite3.h>

namespace
{

const QString kSqlMarcas = QStringLiteral("SELECT * FROM marcas ORDER BY mnom ASC");
// The name a food is shown, ordered and searched by: what the user's country calls it, or its own.
// Every statement names it anom, as the lists and reports read it; a food's own name is the
// editor's.
const QString kNombreVisto = QStringLiteral("COALESCE(nombre_pais(a.id_al),a.anom)");
const QString kDeLista =
    QStringLiteral(" FROM alimentos AS a INNER JOIN marcas AS m ON a.id_mar=m.id_mar");
const QString kSqlLista =
    QStringLiteral("SELECT ") + kNombreVisto + QStringLiteral(" AS anom,a.*,m.*") + kDeLista;
// What a list steps: each food's key and name (which orders a filter's two parts together).
const QString kColumnasClave =
    QStringLiteral("a.id_al,") + kNombreVisto + QStringLiteral(" AS anom");
const QString kSqlClavesLista = QStringLiteral("SELECT ") + kColumnasClave + kDeLista;
const QString kPorNombre = QStringLiteral("anom ASC");
const QString kDeLookup = QStringLiteral(" FROM alimentos AS a");
// Where the foods found by another of their names come, after every match of the shown name.
constexpr int kOrdenOtroNombre = 4;
// The other name a search found a food by, in small letters after its name, so the user sees
// why it is there: "ABADEJO DE ALASKA — pollock". The capitals of the stored names that SQLite's
// lower() leaves are turned by hand.
QString conOtroNombre(const QString& otro)
{
    return kNombreVisto +
           QStringLiteral(" || ' — ' || lower(replace(replace(%1,'Ñ','ñ'),'Ü','ü'))").arg(otro);
}
// The columns a food's statements write, beside its nutrients', with their parameters.
const QStringList kColumnas = {"id_mar", "anom", "porc", "grs"};
const QStringList kParametrosFijos = {"IM", "NO", "POR", "GRS"};

QStringList columnasEscritas()
{
    return kColumnas + nutrientes::columnasAlimento(nutrientes::todos()) + QStringList{"foto"};
}

QStringList parametrosEscritos()
{
    QStringList p = kParametrosFijos;
    for (Nutriente n : nutrientes::todos())
        p << datosDe(n).parametro;
    return p << QStringLiteral("FO");
}

QString sqlInsertar()
{
    QStringList valores;
    for (const QString& p : parametrosEscritos())
        valores << QLatin1Char(':') + p;
    return QStringLiteral("INSERT INTO alimentos(%1) VALUES(%2)")
        .arg(columnasEscritas().join(QLatin1Char(',')), valores.join(QLatin1Char(',')));
}

QString sqlActualizar()
{
    const QStringList columnas = columnasEscritas();
    const QStringList parametros = parametrosEscritos();
    QStringList asignaciones;
    for (qsizetype i = 0; i < columnas.size(); ++i)
        asignaciones << columnas[i] + QStringLiteral("=:") + parametros[i];
    return QStringLiteral("UPDATE alimentos SET %1 WHERE id_al=:ID")
        .arg(asignaciones.join(QLatin1Char(',')));
}

struct Orden {
    const char* entrada;
    const char* clausula;
};
// The ORDER BY of each sort entry comes from this table only, by position.
constexpr Orden kOrdenes[] = {
    // A food that does not know the value (NULL) is listed after every food that does.
    {"AZUCARES", "azu DESC NULLS LAST"},
    {"CALORIAS", "cal DESC NULLS LAST"},
    {"CARBOHIDRATOS", "ch DESC NULLS LAST"},
    {"COLESTEROL", "col DESC NULLS LAST"},
    {"FIBRAS", "fib DESC NULLS LAST"},
    {"GRASAS MONOSAT.", "gmo DESC NULLS LAST"},
    {"GRASAS POLISAT.", "gpo DESC NULLS LAST"},
    {"GRASAS SATURADAS", "gsa DESC NULLS LAST"},
    {"GRASAS TOTALES", "gto DESC NULLS LAST"},
    {"GRASAS TRANS.", "gtr DESC NULLS LAST"},
    {"POTASIO", "pot DESC NULLS LAST"},
    {"PROTEINAS", "pro DESC NULLS LAST"},
    {"SODIO", "sod DESC NULLS LAST"},
    {"CALCIO", "calc DESC NULLS LAST"},
    {"VITAMINA A", "via DESC NULLS LAST"},
    // Of the B group, which has an entry of its own for B12, "B" is thiamin, the vitamin first
    // called so; the list says it when it sorts.
    {"VITAMINA B", "tia DESC NULLS LAST"},
    {"VITAMINA B12", "b12 DESC NULLS LAST"},
    {"VITAMINA C", "vic DESC NULLS LAST"},
    // Nutrients the table does not hold: name order.
    {"VITAMINA D", "anom ASC"},
    {"OMEGA3", "anom ASC"},
    {"OMEGA9", "anom ASC"},
};
constexpr int kSinNutriente = 18; // VITAMINA D, the first without a column
constexpr int kVitaminaB = 15;

void ponerParametros(db::Query& q, const Alimento& a)
{
    q.paramInteger(QStringLiteral("IM"), a.idMarca);
    q.paramString(QStringLiteral("NO"), AlmacenAlimentos::nombreAlimento(a.nombre));
    q.paramString(QStringLiteral("POR"), AlmacenAlimentos::porcion(a.porcion));
    q.paramFloat(QStringLiteral("GRS"), a.grs);
    for (Nutriente n : nutrientes::todos()) {
        const DatosNutriente& d = datosDe(n);
        if (d.entero && !esSinDato(a[n]))
            q.paramInteger(d.parametro, qRound(a[n]));
        else
            q.paramValor(d.parametro, a[n]);
    }
    q.paramString(QStringLiteral("FO"), a.foto);
}

Alimento leerAlimento(const db::Query& q)
{
    auto campo = [&q](const char* nombre) { return q.fieldByName(QString::fromLatin1(nombre)); };
    Alimento a;
    a.id = campo("id_al").asInteger();
    a.idMarca = campo("id_mar").asInteger();
    a.marca = campo("mnom").asString();
    a.nombre = campo("anom").asString();
    a.porcion = campo("porc").asString();
    a.grs = campo("grs").asFloat();
    for (Nutriente n : nutrientes::todos()) {
        const DatosNutriente& d = datosDe(n);
        const db::Field valor = q.fieldByName(d.columnaAlimento);
        a[n] = d.entero && !valor.isNull() ? valor.asInteger() : valor.asValor();
    }
    a.foto = campo("foto").asString();
    return a;
}

} // namespace

QString AlmacenAlimentos::nombreMarca(const QString& texto)
{
    return texto::mayusculas(texto::recortar(texto::unaLinea(texto)));
}

QString AlmacenAlimentos::nombreAlimento(const QString& texto)
{
    return texto::mayusculas(texto::recortar(texto::unaLinea(texto::quitarAcentos(texto))));
}

QString AlmacenAlimentos::porcion(const QString& texto)
{
    return texto::minusculas(texto::recortar(texto::unaLinea(texto)));
}

void AlmacenAlimentos::listarMarcas(db::Query& q) const
{
    q.setSQL(kSqlMarcas);
    q.open();
}

bool AlmacenAlimentos::marcaExiste(const QString& nombre) const
{
    db::Query q(m_con);
    q.setSQL(QStringLiteral("SELECT mnom FROM marcas WHERE mnom=:MN"));
    // Compares stored form with stored form, so " abc " finds the brand "ABC".
    q.paramString(QStringLiteral("MN"), nombreMarca(nombre));
    q.open();
    return !q.isEmpty();
}

qint32 AlmacenAlimentos::agregarMarca(const QString& nombre)
{
    // The key is read back right after the insert, in the same transaction, so it is this row's.
    db::Transaccion t(m_con);
    const qint32 id = agregarMarcaEnCurso(nombre);
    t.commit();
    return id;
}

qint32 AlmacenAlimentos::agregarMarcaEnCurso(const QString& nombre)
{
    db::Query q(m_con);
    q.setSQL(QStringLiteral("INSERT INTO marcas(mnom) VALUES(:NO)"));
    q.paramString(QStringLiteral("NO"), nombreMarca(nombre));
    q.execSQL();
    return mayorClave(QStringLiteral("SELECT MAX(id_mar) AS ult FROM marcas"));
}

void AlmacenAlimentos::renombrarMarca(qint32 idMarca, const QString& nombre)
{
    db::Query q(m_con);
    q.setSQL(QStringLiteral("UPDATE marcas SET mnom=:NO WHERE id_mar=:ID"));
    q.paramInteger(QStringLiteral("ID"), idMarca);
    q.paramString(QStringLiteral("NO"), nombreMarca(nombre));
    q.execSQL();
}

qint32 AlmacenAlimentos::mayorClave(const QString& sql) const
{
    db::Query q(m_con);
    q.setSQL(sql);
    q.open();
    // MAX over an empty table still gives one row, holding NULL, so there is a value to read; it
    // becomes 0, and siguienteId then gives 1.
    const db::Field mayor(q.value(0, 0));
    return mayor.isNull() ? 0 : mayor.asInteger();
}

// Only a forecast to show: insertar never sends this key, and returns the one it reads back after
// the insert.
qint32 AlmacenAlimentos::siguienteId() const
{
    return mayorClave(QStringLiteral("SELECT MAX(id_al) AS ULT FROM alimentos")) + 1;
}

// The LEFT JOIN lets a food whose brand key matches no brand be opened, although the grid's lists,
// with their INNER JOIN, leave it out.
Alimento AlmacenAlimentos::alimento(qint32 id) const
{
    db::Query q(m_con);
    q.setSQL(QStringLiteral("SELECT a.*,m.mnom FROM alimentos AS a LEFT JOIN marcas AS m ON "
                            "a.id_mar=m.id_mar WHERE a.id_al=:ID"));
    q.paramInteger(QStringLiteral("ID"), id);
    q.open();
    if (q.isEmpty())
        throw db::Error(QStringLiteral("No existe el alimento %1.").arg(id).toStdString());
    return leerAlimento(q);
}

qint32 AlmacenAlimentos::insertar(const Alimento& a, const QList<Medida>& medidas)
{
    db::Transaccion t(m_con);
    const qint32 id = insertarEnCurso(a, medidas);
    t.commit();
    return id;
}

qint32 AlmacenAlimentos::insertarEnCurso(const Alimento& a, const QList<Medida>& medidas)
{
    // An import inserts thousands in a row: the statement's text is built once.
    static const QString kSql = sqlInsertar();
    db::Query q(m_con);
    q.setSQL(kSql);
    ponerParametros(q, a);
    q.execSQL();
    const qint32 id = mayorClave(QStringLiteral("SELECT MAX(id_al) AS ULT FROM alimentos"));
    // A new key has no measures to keep or remove.
    if (!medidas.isEmpty())
        escribirMedidas(q, id, medidas);
    return id;
}

void AlmacenAlimentos::actualizar(const Alimento& a, const QList<Medida>& medidas)
{
    db::Transaccion t(m_con);
    actualizarEnCurso(a, medidas);
    t.commit();
}

void AlmacenAlimentos::actualizarEnCurso(const Alimento& a, const QList<Medida>& medidas)
{
    db::Query q(m_con);
    q.setSQL(sqlActualizar());
    q.paramInteger(QStringLiteral("ID"), a.id);
    ponerParametros(q, a);
    q.execSQL();
    escribirMedidas(q, a.id, medidas);
}

bool AlmacenAlimentos::tieneTabla(const char* tabla) const
{
    // Asks the schema SQLite already holds in memory: no statement runs.
    return sqlite3_table_column_metadata(m_con.handle(), "main", tabla, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool AlmacenAlimentos::guardaMedidas() const
{
    return tieneTabla("medidas");
}

QList<Medida> AlmacenAlimentos::medidas(qint32 idAl) const
{
    QList<Medida> lista;
    if (!guardaMedidas())
        return lista;
    db::Query q(m_con);
    // The key breaks ties, so measures of equal weight keep the same order at each reading.
    q.setSQL(QStringLiteral(
        "SELECT id_med,nom,grs FROM medidas WHERE id_al=:IA ORDER BY grs ASC, id_med ASC"));
    q.paramInteger(QStringLiteral("IA"), idAl);
    q.open();
    for (int r = 0; r < q.recordCount(); ++r)
        lista.append({q.value(r, 0).toInt(), q.value(r, 1).toString(), q.value(r, 2).toDouble()});
    return lista;
}

// Brings the stored measures in line with the given ones, inside the caller's transaction and
// reusing its query. With 3 and 5 stored, and 5 and a new one (id 0) given, 3 is deleted, 5 is
// updated and the new one is inserted.
void AlmacenAlimentos::escribirMedidas(db::Query& q, qint32 idAl, const QList<Medida>& medidas)
{
    if (!guardaMedidas()) {
        // Without the table, a food with no measures can still be saved. Otherwise the throw comes
        // before the caller's commit, so the food is not committed without its measures.
        if (!medidas.isEmpty())
            throw db::Error("La Base de Datos no guarda medidas caseras: ábrala para escribir "
                            "y se actualizará.");
        return;
    }
    QSet<qint32> seguiran;
    for (const Medida& m : medidas)
        seguiran.insert(m.id);
    // The parameter hides the method of the same name, hence this->. The method returns a finished
    // list, so the deletes below do not disturb a reading in progress.
    for (const Medida& guardada : this->medidas(idAl)) {
        if (seguiran.contains(guardada.id))
            continue;
        q.setSQL(QStringLiteral("DELETE FROM medidas WHERE id_med=:IM"));
        q.paramInteger(QStringLiteral("IM"), guardada.id);
        q.execSQL();
    }
    for (const Medida& m : medidas) {
        if (m.id > 0) {
            // The test on id_al keeps a key that belongs to another food from changing that food's
            // measure.
            q.setSQL(QStringLiteral(
                "UPDATE medidas SET nom=:NO,grs=:GR WHERE id_med=:IM AND id_al=:IA"));
            q.paramInteger(QStringLiteral("IM"), m.id);
        } else {
            q.setSQL(QStringLiteral("INSERT INTO medidas(id_al,nom,grs) VALUES(:IA,:NO,:GR)"));
        }
        q.paramInteger(QStringLiteral("IA"), idAl);
        q.paramString(QStringLiteral("NO"), porcion(m.nombre));
        q.paramFloat(QStringLiteral("GR"), m.grs);
        q.execSQL();
    }
}

// Both statements get the same tail, so the keys and the whole rows come in the same order. The
// condition brings its own leading space and WHERE, or is empty. The order is pasted in as SQL, so
// it must come from this file's constants, never from typed text.
void AlmacenAlimentos::prepararLista(db::Query& q, const QString& condicion, const QString& orden)
{
    const QString resto = condicion + QStringLiteral(" ORDER BY ") + orden;
    q.setSQL(kSqlClavesLista + resto);
    leerPorClave(q, kSqlLista + resto);
}

// A list of the whole catalogue shows a screenful of its rows at a time: it steps each food's
// key and name only, and a food's other values are read when its row is shown.
void AlmacenAlimentos::leerPorClave(db::Query& q, const QString& sqlEntera)
{
    q.leerPorClave(kSqlLista + QStringLiteral(" WHERE a.id_al=:K"), sqlEntera);
}

void AlmacenAlimentos::listarTodos(db::Query& q) const
{
    prepararLista(q, {}, kPorNombre);
    q.open();
}

// The foods whose shown name matches, best matches first (rango), then those that only another
// of their names does, with that name. Each part reads its table once: the names by the scan any
// filter makes, the other names (far fewer) leading to their foods by key; so the other names add
// next to nothing to a filter. A food shown under its country's name is found by its own name as
// by any other: that is looked up only for the few foods that have a country's name.
QString AlmacenAlimentos::sqlPorNombre(const Columnas& columnas, const QString& de) const
{
    QString sql = QStringLiteral("SELECT %1,rango(%2,:PAL) AS orden%3 WHERE coincide(%2,:PAL)")
                      .arg(columnas(kNombreVisto), kNombreVisto, de);
    if (tieneTabla("sinonimos")) {
        // The other name that matches best, the shortest of those that match as well: the one
        // nearest to what was typed.
        const QString otro = QStringLiteral(
            "COALESCE((SELECT s.snom FROM sinonimos AS s WHERE s.id_al=a.id_al AND "
            "coincide(s.snom,:PAL) ORDER BY rango(s.snom,:PAL), length(s.snom), s.rowid LIMIT 1),"
            "a.anom)");
        sql += QStringLiteral(
                   " UNION ALL SELECT %1,%2 AS orden%3 WHERE a.id_al IN (SELECT s.id_al FROM "
                   "sinonimos AS s WHERE coincide(s.snom,:PAL) OR (nombre_pais(s.id_al)=s.snom "
                   "AND coincide((SELECT x.anom FROM alimentos AS x WHERE x.id_al=s.id_al),:PAL))) "
                   "AND NOT coincide(%4,:PAL)")
                   .arg(columnas(conOtroNombre(otro)))
                   .arg(kOrdenOtroNombre)
                   .arg(de, kNombreVisto);
    }
    // Ordered as one compound statement: wrapped in another, it would be copied whole before
    // being sorted.
    return sql + QStringLiteral(" ORDER BY orden ASC, anom ASC");
}

void AlmacenAlimentos::listarPorNombre(db::Query& q, const QString& texto) const
{
    // The grid's name column shows the other name that found a food; the name comes before a.*,
    // whose own anom it hides. A row read by key has the rank the list keeps of it.
    q.setSQL(sqlPorNombre(
        [](const QString& nombre) { return QStringLiteral("a.id_al,%1 AS anom").arg(nombre); },
        kDeLista));
    q.leerPorClave(
        QStringLiteral("SELECT %1 AS anom,a.*,m.*,NULL AS orden%2 WHERE a.id_al=:K")
            .arg(kNombreVisto, kDeLista),
        sqlPorNombre(
            [](const QString& nombre) { return QStringLiteral("%1 AS anom,a.*,m.*").arg(nombre); },
            kDeLista));
    q.paramString(QStringLiteral("PAL"), texto);
    q.open();
}

void AlmacenAlimentos::buscarPorNombre(db::Query& q, const QString& texto) const
{
    // A suggestion is picked by its name, and its list shows beside it the other name that found
    // it (the column vista, which a lookup's list shows when there is one).
    q.close();
    q.setSQL(sqlPorNombre(
        [](const QString& nombre) {
            return kColumnasClave + QStringLiteral(",%1 AS vista").arg(nombre);
        },
        kDeLookup));
    q.paramString(QStringLiteral("PAL"), texto);
    q.open();
}

void AlmacenAlimentos::abrirCatalogo(db::Query& q, const QString& sqlFila)
{
    q.close();
    q.setSQL(QStringLiteral("SELECT a.id_al,") + kNombreVisto +
             QStringLiteral(" AS anom FROM alimentos AS a ORDER BY anom ASC"));
    q.leerPorClave(sqlFila);
    q.open();
}

void AlmacenAlimentos::listarPorMarca(db::Query& q, qint32 idMarca) const
{
    prepararLista(q, QStringLiteral(" WHERE a.id_mar=:IM"), kPorNombre);
    q.paramInteger(QStringLiteral("IM"), idMarca);
    q.open();
}

QStringList AlmacenAlimentos::entradasOrden()
{
    QStringList entradas;
    for (const Orden& o : kOrdenes)
        entradas << QString::fromLatin1(o.entrada);
    return entradas;
}

bool AlmacenAlimentos::ordenaPorNutriente(int posicion)
{
    return posicion >= 0 && posicion < kSinNutriente;
}

QString AlmacenAlimentos::avisoOrden(int posicion)
{
    if (!ordenaPorNutriente(posicion))
        return QStringLiteral("Nutriente NO disponible en esta versión");
    if (posicion == kVitaminaB)
        return QStringLiteral("Ordenado por Tiamina (B1)!");
    return QStringLiteral("Ordenado!");
}

void AlmacenAlimentos::listarPorNutriente(db::Query& q, int posicion) const
{
    // The position indexes kOrdenes directly, so it is checked first: 1 gives "cal DESC", 13 gives
    // "anom ASC", and -1 or 21 throws.
    if (posicion < 0 || posicion >= int(std::size(kOrdenes)))
        throw db::Error(QStringLiteral("Orden desconocido: %1").arg(posicion).toStdString());
    prepararLista(q, {}, QString::fromLatin1(kOrdenes[posicion].clausula));
    q.open();
}
