/*
 * Moves recipes between the saved tables and rtemp, the table the editor works on. cargar empties
 * rtemp and refills it from rec_detalle, working out the nutrients from the foods; agregar, quitar
 * and mover then change its rows, and guardarNueva or actualizar copy them back. Only quantities,
 * positions and units are saved with an ingredient, so its nutrient values follow later changes to
 * the food. Rows of rtemp are addressed by id_al and ordered by nro. In methods that open a
 * transaction the commit comes last, so an early return or an exception leaves before it.
 */
#include "recipes/almacen_recetas.h"

#include "base/formato.h"
#include "base/texto.h"
#include "foods/almacen_alimentos.h"

namespace
{

const QString kSqlPasos = QStringLiteral("SELECT pasos FROM rec_pasos WHERE id_rec=:IR");
const QString kSqlOrden = QStringLiteral("UPDATE rtemp SET nro=:NR WHERE id_al=:ID");

// The ingredients of a saved recipe with their values scaled to their quantities, computed by
// the database from the foods' current values, and the unit each was entered in (%1: the unit
// columns). A food whose reference quantity is 0 cannot be scaled and gives 0; a value the food
// does not know stays NULL, unknown. Ordered by
// position, so they come back in the order they were saved in.
QString sqlCarga()
{
    QString escalados;
    // In SQLite a division by zero gives NULL, which IFNULL turns into 0, while the CASE without
    // ELSE leaves an unknown value NULL. A food with 20 per 100 and a quantity of 150 gives
    // 150*20/100 = 30.
    for (const QString& c : ingredientes::columnas())
        escalados += QStringLiteral(
                         "(CASE WHEN a.%1 IS NOT NULL THEN IFNULL(d.can*a.%1/a.grs,0) END) AS t%1,")
                         .arg(c);
    // The nutrient columns already have their names filled in, so the one %1 left in the text is
    // the place of the unit columns, which cargar supplies.
    return QStringLiteral("SELECT d.id_al,COALESCE(nombre_pais(a.id_al),a.anom) AS anom,d.can,") +
           escalados +
           QStringLiteral("a.porc,%1 FROM rec_detalle AS d INNER JOIN alimentos AS a ON "
                          "a.id_al=d.id_al WHERE d.id_rec=:IR ORDER BY d.ord");
}

// The insert of a row into rtemp: its own columns, each nutrient's under the table's parameter.
QString sqlInsertarFila()
{
    // The two lists pair by position, so a column added to one needs its parameter at the same
    // place in the other, and insertarFila must bind it.
    QStringList columnas = {"nro", "id_al", "anom", "grs"};
    QStringList parametros = {":NR", ":ID", ":NO", ":GR"};
    for (int i = 0; i < ingredientes::kNutrientes; ++i) {
        columnas << ingredientes::columnas()[i];
        parametros << QLatin1Char(':') + datosDe(ingredientes::deLaTabla(i)).parametro;
    }
    columnas << QStringList{"uni", "id_med", "unom", "ugrs", "cant"};
    parametros << QStringList{":UN", ":MD", ":UM", ":UG", ":TX"};
    return QStringLiteral("INSERT INTO rtemp(%1) VALUES(%2)")
        .arg(columnas.join(QLatin1Char(',')), parametros.join(QLatin1Char(',')));
}
const QString kUnidadesGuardadas = QStringLiteral("d.uni,d.id_med,d.unom,d.ugrs");
// A read-only file of an older version keeps no unit: its amounts are in grams (or ml).
const QString kSinUnidades = QStringLiteral("0 AS uni,0 AS id_med,'' AS unom,0 AS ugrs");

void abrir(db::Query& q, const QString& sql)
{
    q.close();
    q.setSQL(sql);
    q.open();
}

// The first column of a one-row read, or null when there is no row.
QVariant leerUno(db::Query& q)
{
    q.open();
    // A missing row and a stored NULL both come back as null, so callers cannot tell them apart
    // here; pasos tests isEmpty itself for that reason.
    return q.isEmpty() ? QVariant() : q.value(0, 0);
}

} // namespace

// ---- Saved recipes ----

void AlmacenRecetas::listar(db::Query& lista) const
{
    abrir(lista, QStringLiteral("SELECT * FROM recetas ORDER BY rnom ASC"));
}

void AlmacenRecetas::filtrar(db::Query& lista, const QString& texto) const
{
    lista.close();
    // coincide is not built into SQLite, so the connection must have it registered before this
    // runs. The typed text travels as a parameter, so quotes in it cannot break the statement.
    lista.setSQL(
        QStringLiteral("SELECT * FROM recetas WHERE coincide(rnom,:PAL) ORDER BY rnom ASC"));
    lista.paramString(QStringLiteral("PAL"), texto);
    lista.open();
}

qint32 AlmacenRecetas::siguienteId() const
{
    db::Query q(m_con);
    q.setSQL(QStringLiteral("SELECT MAX(id_rec) FROM recetas"));
    const QVariant ultimo = leerUno(q);
    // MAX over an empty table still returns one row, holding NULL, which gives 1; a largest
    // identifier of 41 gives 42. The number is not reserved: guardarNueva reads back the one
    // really assigned.
    return ultimo.isNull() ? 1 : ultimo.toInt() + 1;
}

RecetaCargada AlmacenRecetas::cargar(qint32 idRec)
{
    db::Transaccion t(m_con);
    db::Query q(m_con);
    // Without the column the literal 1 takes its place, so the fifth field is there in both cases.
    q.setSQL(QStringLiteral("SELECT rnom, nota, tcals, foto, %1 FROM recetas WHERE id_rec=:ID")
                 .arg(conRinde(m_con) ? QStringLiteral("rinde") : QStringLiteral("1")));
    q.paramInteger(QStringLiteral("ID"), idRec);
    q.open();
    // Checked before vaciarTabla, so asking for a recipe that is gone leaves the work table as it
    // was.
    if (q.isEmpty())
        throw db::Error(QStringLiteral("La Receta %1 ya no está en la Base de Datos.")
                            .arg(idRec)
                            .toStdString());
    RecetaCargada carga;
    // Filled by position: the order must match both the fields of Receta and the columns of the
    // SELECT above.
    carga.receta = {idRec,
                    q.value(0, 0).toString(),
                    q.value(0, 1).toString(),
                    q.value(0, 2).toDouble(),
                    q.value(0, 3).toString(),
                    q.value(0, 4).toInt()};

    q.setSQL(kSqlPasos);
    q.paramInteger(QStringLiteral("IR"), idRec);
    carga.pasos = leerUno(q).toString();

    // A query of its own, because q is reused for the inserts while these rows are still being
    // read.
    db::Query leidos(m_con);
    leidos.setSQL(sqlCarga().arg(detalleConUnidades() ? kUnidadesGuardadas : kSinUnidades));
    leidos.paramInteger(QStringLiteral("IR"), idRec);
    leidos.open();
    vaciarTabla();
    // The positions of the scaled columns are looked up once here instead of by name for each row.
    std::array<int, ingredientes::kNutrientes> escalados{};
    for (int i = 0; i < ingredientes::kNutrientes; ++i)
        escalados[i] = leidos.fieldIndex(QStringLiteral("t") + ingredientes::columnas()[i]);
    for (int r = 0; r < leidos.recordCount(); ++r) {
        ingredientes::Fila fila;
        // Numbered afresh instead of taking the saved ord, so saved positions 1, 3, 4 become 1, 2,
        // 3 and mover finds no gaps.
        fila.nro = r + 1;
        fila.idAl = leidos.value(r, 0).toInt();
        fila.anom = leidos.value(r, 1).toString();
        fila.grs = leidos.value(r, 2).toDouble();
        for (int i = 0; i < ingredientes::kNutrientes; ++i)
            fila.valores[i] = db::Field(leidos.value(r, escalados[i])).asValor();
        // Makes insertarFila keep the decimals of the scaled sodium and potassium.
        fila.sodPotEnteros = false;
        const auto campo = [&](const char* nombre) {
            return leidos.value(r, leidos.fieldIndex(QString::fromLatin1(nombre)));
        };
        fila.base = unidades::unidadBase(campo("porc").toString());
        fila.unidad = static_cast<unidades::Tipo>(campo("uni").toInt());
        fila.idMedida = campo("id_med").toInt();
        fila.nombreUnidad = campo("unom").toString();
        fila.grsUnidad = campo("ugrs").toDouble();
        insertarFila(q, fila);
    }
    // Counts the rows the join returned; an ingredient whose food is no longer in alimentos is not
    // among them.
    carga.ingredientes = leidos.recordCount();
    t.commit();
    return carga;
}

qint32 AlmacenRecetas::guardarNueva(const Receta& receta, const std::optional<QString>& pasos)
{
    db::Transaccion t(m_con);
    db::Query q(m_con);
    q.setSQL(QStringLiteral(
        "INSERT INTO recetas(rnom,nota,tcals,foto,rinde) VALUES(:NR,:NO,:TC,:FO,:RI)"));
    q.paramString(QStringLiteral("NR"),
                  texto::recortar(texto::mayusculas(texto::quitarAcentos(receta.nombre))));
    q.paramString(QStringLiteral("NO"), receta.nota);
    q.paramFloat(QStringLiteral("TC"), receta.tcals);
    q.paramString(QStringLiteral("FO"), receta.foto);
    q.paramInteger(QStringLiteral("RI"), receta.rinde);
    q.execSQL();
    q.setSQL(QStringLiteral("SELECT MAX(id_rec) FROM recetas"));
    // Read in the same transaction as the insert, so no other connection can add a recipe in
    // between and have its identifier taken for this one.
    const qint32 nuevo = leerUno(q).toInt();
    escribirIngredientes(q, nuevo);
    // A given but empty text still writes a row; only an absent one writes none.
    if (pasos)
        escribirPasos(q, nuevo, *pasos);
    t.commit();
    return nuevo;
}

void AlmacenRecetas::actualizar(const Receta& receta, bool reescribirIngredientes)
{
    db::Transaccion t(m_con);
    db::Query q(m_con);
    q.setSQL(QStringLiteral("UPDATE recetas SET rnom=:NR,nota=:NO,tcals=:TC,foto=:FO,rinde=:RI "
                            "WHERE id_rec=:ID"));
    q.paramInteger(QStringLiteral("ID"), receta.id);
    q.paramString(QStringLiteral("NR"), texto::recortar(texto::mayusculas(receta.nombre)));
    q.paramString(QStringLiteral("NO"), receta.nota);
    q.paramFloat(QStringLiteral("TC"), receta.tcals);
    q.paramString(QStringLiteral("FO"), receta.foto);
    q.paramInteger(QStringLiteral("RI"), receta.rinde);
    q.execSQL();
    if (reescribirIngredientes) {
        // escribirIngredientes only adds rows, so the old ones go first or the recipe would hold
        // both sets. Without the rewrite, rec_detalle stays as it is whatever rtemp holds.
        borrarDe(q, QStringLiteral("DELETE FROM rec_detalle WHERE id_rec=:ID"), receta.id);
        escribirIngredientes(q, receta.id);
    }
    t.commit();
}

QStringList AlmacenRecetas::dietasQueLaUsan(qint32 idRec) const
{
    db::Query q(m_con);
    // A diet may plan the recipe several times; DISTINCT lists its name once. Two diets sharing a
    // name also appear as one.
    q.setSQL(QStringLiteral("SELECT DISTINCT d.dnom FROM die_detalle AS i INNER JOIN dietas AS d "
                            "ON d.id_die=i.id_die WHERE i.id_rec=:IR ORDER BY d.dnom"));
    q.paramInteger(QStringLiteral("IR"), idRec);
    q.open();
    QStringList nombres;
    for (int r = 0; r < q.recordCount(); ++r)
        nombres << q.value(r, 0).toString();
    return nombres;
}

QStringList AlmacenRecetas::eliminar(qint32 idRec)
{
    db::Transaccion t(m_con);
    // Read inside the transaction: no diet can take the recipe between the check and the delete.
    const QStringList dietas = dietasQueLaUsan(idRec);
    // Leaves without a commit, with nothing written yet.
    if (!dietas.isEmpty())
        return dietas;
    db::Query q(m_con);
    borrarDe(q, QStringLiteral("DELETE FROM recetas WHERE id_rec=:ID"), idRec);
    borrarDe(q, QStringLiteral("DELETE FROM rec_detalle WHERE id_rec=:ID"), idRec);
    borrarDe(q, QStringLiteral("DELETE FROM rec_pasos WHERE id_rec=:ID"), idRec);
    t.commit();
    return {};
}

std::optional<QString> AlmacenRecetas::pasos(qint32 idRec) const
{
    db::Query q(m_con);
    q.setSQL(kSqlPasos);
    q.paramInteger(QStringLiteral("IR"), idRec);
    q.open();
    // No row means no steps were stored, while a row with empty text gives an empty string; cargar
    // turns both into an empty string.
    if (q.isEmpty())
        return std::nullopt;
    return q.value(0, 0).toString();
}

void AlmacenRecetas::guardarPasos(qint32 idRec, const QString& texto)
{
    db::Transaccion t(m_con);
    db::Query q(m_con);
    escribirPasos(q, idRec, texto);
    t.commit();
}

// Copies rtemp as it stands: nro becomes ord and grs becomes can, so a row at position 2 with 150
// g is saved as ord 2, can 150. The same unit list fills both %1, which keeps the inserted and
// selected columns paired. Callers must hold the transaction.
void AlmacenRecetas::escribirIngredientes(db::Query& q, qint32 idRec)
{
    // A file too old to keep units cannot be written to (it was opened read-only): the statement
    // only has to get as far as saying so.
    const QString unidades =
        detalleConUnidades() ? QStringLiteral(",uni,id_med,unom,ugrs") : QString();
    q.setSQL(QStringLiteral("INSERT INTO rec_detalle(id_rec,id_al,ord,can%1) "
                            "SELECT :IR, id_al, nro, grs%1 FROM rtemp ORDER BY nro")
                 .arg(unidades));
    q.paramInteger(QStringLiteral("IR"), idRec);
    q.execSQL();
}

// Deleting before inserting works whether or not the recipe had steps, and leaves it one row. Both
// callers hold a transaction, so the old text is not lost if the insert fails.
void AlmacenRecetas::escribirPasos(db::Query& q, qint32 idRec, const QString& texto)
{
    borrarDe(q, QStringLiteral("DELETE FROM rec_pasos WHERE id_rec=:ID"), idRec);
    q.setSQL(QStringLiteral("INSERT INTO rec_pasos(id_rec,pasos) VALUES(:IR,:PS)"));
    q.paramInteger(QStringLiteral("IR"), idRec);
    q.paramString(QStringLiteral("PS"), texto);
    q.execSQL();
}

// The statement must call its parameter :ID, the only one bound here.
void AlmacenRecetas::borrarDe(db::Query& q, const QString& sql, qint32 id)
{
    q.setSQL(sql);
    q.paramInteger(QStringLiteral("ID"), id);
    q.execSQL();
}

bool AlmacenRecetas::detalleConUnidades() const
{
    db::Query q(m_con);
    q.setSQL(QStringLiteral("SELECT 1 FROM pragma_table_info('rec_detalle') WHERE name='uni'"));
    q.open();
    return !q.isEmpty();
}

bool AlmacenRecetas::conRinde(db::Conexion& con)
{
    return con.tieneColumna("recetas", "rinde");
}

// ---- Foods ----

void AlmacenRecetas::listarAlimentos(db::Query& alimentos) const
{
    AlmacenAlimentos::abrirCatalogo(alimentos,
                                    QStringLiteral("SELECT * FROM alimentos WHERE id_al=:K"));
}

// ---- Work table ----

void AlmacenRecetas::vaciarTabla()
{
    db::Query q(m_con);
    q.setSQL(QStringLiteral("DELETE FROM rtemp"));
    q.execSQL();
}

void AlmacenRecetas::listarTabla(db::Query& lista) const
{
    abrir(lista, QStringLiteral("SELECT * FROM rtemp ORDER BY nro ASC"));
}

// quitar and mover find rows by id_al alone, so a food held twice would be removed or renumbered
// in both rows. agregar does not make this check itself.
bool AlmacenRecetas::contiene(qint32 idAl) const
{
    db::Query q(m_con);
    q.setSQL(QStringLiteral("SELECT anom FROM rtemp WHERE id_al=:ID"));
    q.paramInteger(QStringLiteral("ID"), idAl);
    q.open();
    return !q.isEmpty();
}

// Stores fila.nro as given, so the caller must supply the next free position.
void AlmacenRecetas::agregar(const ingredientes::Fila& fila)
{
    db::Query q(m_con);
    insertarFila(q, fila);
}

ingredientes::Totales AlmacenRecetas::agregarYListar(const ingredientes::Fila& fila,
                                                     db::Query& lista)
{
    db::Transaccion t(m_con);
    agregar(fila);
    listarTabla(lista);
    const ingredientes::Totales totales = sumar();
    t.commit();
    return totales;
}

void AlmacenRecetas::insertarFila(db::Query& q, const ingredientes::Fila& fila)
{
    using namespace ingredientes;
    // Built once, as the text depends only on the fixed nutrient columns and not on the row.
    static const QString sql = sqlInsertarFila();
    q.setSQL(sql);
    // Positions are bound as 16-bit numbers, so they must stay within 32767.
    q.paramSmallInt(QStringLiteral("NR"), static_cast<qint16>(fila.nro));
    q.paramInteger(QStringLiteral("ID"), fila.idAl);
    q.paramString(QStringLiteral("NO"), fila.anom);
    q.paramFloat(QStringLiteral("GR"), fila.grs);
    q.paramInteger(QStringLiteral("UN"), static_cast<qint32>(fila.unidad));
    q.paramInteger(QStringLiteral("MD"), fila.idMedida);
    q.paramString(QStringLiteral("UM"), fila.nombreUnidad);
    q.paramFloat(QStringLiteral("UG"), fila.grsUnidad);
    // The quantity as the user reads it is stored ready-made: 150 g entered in a measure called
    // "unidad" of 50 g gives "3 unidades (150 g)".
    q.paramString(QStringLiteral("TX"), ingredientes::textoCantidad(fila));
    for (int i = 0; i < ingredientes::kNutrientes; ++i) {
        const DatosNutriente& d = datosDe(deLaTabla(i));
        // Energy is always whole; sodium and potassium are whole in rows added in the editor.
        const bool entera = d.entero && (i == Ene || fila.sodPotEnteros);
        // A sodium value of 12.6 is stored as 13 from the editor and as 12.6 from cargar. An
        // unknown value skips the rounding, which would turn it into a number.
        if (entera && !esSinDato(fila.valores[i]))
            q.paramInteger(d.parametro, static_cast<qint32>(fmt::roundToInt(fila.valores[i])));
        else
            q.paramValor(d.parametro, fila.valores[i]);
    }
    q.execSQL();
}

void AlmacenRecetas::quitar(qint32 idAl)
{
    // The removal and the renumbering commit together, so a failure in the second does not leave a
    // gap behind.
    db::Transaccion t(m_con);
    db::Query q(m_con);
    q.setSQL(QStringLiteral("DELETE FROM rtemp WHERE id_al=:ID"));
    q.paramInteger(QStringLiteral("ID"), idAl);
    q.execSQL();
    // Each row's new number is how many rows stand at or before it.
    q.setSQL(QStringLiteral(
        "UPDATE rtemp SET nro=(SELECT COUNT(*) FROM rtemp AS antes WHERE antes.nro<=rtemp.nro)"));
    q.execSQL();
    t.commit();
}

void AlmacenRecetas::ponerOrden(db::Query& q, int nro, qint32 idAl)
{
    q.setSQL(kSqlOrden);
    q.paramSmallInt(QStringLiteral("NR"), static_cast<qint16>(nro));
    q.paramInteger(QStringLiteral("ID"), idAl);
    q.execSQL();
}

std::optional<int> AlmacenRecetas::mover(qint32 idAl, int paso)
{
    db::Transaccion t(m_con);
    db::Query q(m_con);
    q.setSQL(QStringLiteral("SELECT nro FROM rtemp WHERE id_al=:ID"));
    q.paramInteger(QStringLiteral("ID"), idAl);
    const QVariant nro = leerUno(q);
    if (nro.isNull())
        return std::nullopt;
    const int desde = nro.toInt();
    const int hacia = desde + paso;
    // The first row moved by -1 would go to 0, which is no position.
    if (hacia < 1)
        return std::nullopt;
    q.setSQL(QStringLiteral("SELECT id_al FROM rtemp WHERE nro=:NR"));
    q.paramSmallInt(QStringLiteral("NR"), static_cast<qint16>(hacia));
    const QVariant vecino = leerUno(q);
    // The neighbour is looked up by its exact number, so no row there means the end of the list. A
    // gap in the numbering would be taken for the end too.
    if (vecino.isNull())
        return std::nullopt;
    // With food 7 at 2 and food 9 at 3, moving 7 by +1 puts both at 3 until the second call sends
    // 9 to 2. Addressing rows by id_al keeps them apart meanwhile, and nro cannot carry a unique
    // constraint.
    ponerOrden(q, hacia, idAl);
    ponerOrden(q, desde, vecino.toInt());
    t.commit();
    return hacia;
}

ingredientes::Totales AlmacenRecetas::sumar() const
{
    // SUM leaves out the rows that do not know a value; each count of those goes beside it.
    QStringList sumas = {QStringLiteral("COUNT(*) AS partes")};
    for (const QString& c : ingredientes::columnas())
        sumas << QStringLiteral("SUM(%1) AS s%1,COUNT(*)-COUNT(%1) AS f%1").arg(c);
    db::Query q(m_con);
    q.setSQL(QStringLiteral("SELECT ") + sumas.join(QLatin1Char(',')) +
             QStringLiteral(" FROM rtemp"));
    q.open();
    ingredientes::Totales t;
    t.partes = q.fieldByName(QStringLiteral("partes")).asInteger();
    for (int i = 0; i < ingredientes::kNutrientes; ++i) {
        const QString& c = ingredientes::columnas()[i];
        const db::Field suma = q.fieldByName(QLatin1Char('s') + c);
        // totalEntero includes Fib besides the nutrients marked entero, so a total can be whole
        // while its rows carry decimals.
        t.valores[i] = ingredientes::totalEntero(i) ? suma.asInteger() : suma.asFloat();
        t.sinDato[i] = q.fieldByName(QLatin1Char('f') + c).asInteger();
    }
    return t;
}
