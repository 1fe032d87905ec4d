#include "diets/almacen_dietas.h"

#include "database/query.h"

namespace
{
const QString kColumnasItem = QStringLiteral("fil,col,dia,comida,can,kcal");
const QString kValoresItem = QStringLiteral(":FIL,:COL,:DIA,:COM,:CAN,:KC");
// Items of one cell keep the order in which they were placed.
const QString kOrdenSemana = QStringLiteral(" ORDER BY fil ASC, col ASC, rowid ASC");

void preparar(db::Query& q, const QString& sql)
{
    q.close();
    q.setSQL(sql);
}

void ejecutar(db::Query& q, const QString& sql, qint32 id)
{
    preparar(q, sql);
    q.paramInteger(QStringLiteral("ID"), id);
    q.execSQL();
}

void abrir(db::Query& q, const QString& sql)
{
    preparar(q, sql);
    q.open();
}

void ligarItem(db::Query& q, const ItemDieta& item)
{
    q.paramSmallInt(QStringLiteral("FIL"), static_cast<qint16>(item.comida));
    q.paramSmallInt(QStringLiteral("COL"), static_cast<qint16>(item.dia));
    q.paramString(QStringLiteral("DIA"), item.nombreDia);
    q.paramString(QStringLiteral("COM"), item.texto);
    q.paramFloat(QStringLiteral("CAN"), item.porciones);
    q.paramFloat(QStringLiteral("KC"), item.kcal);
}

void insertarEnTemporal(db::Query& q, const ItemDieta& item)
{
    preparar(q,
             QStringLiteral("INSERT INTO dtemp(%1) VALUES(%2)").arg(kColumnasItem, kValoresItem));
    ligarItem(q, item);
    q.execSQL();
}

void insertarDetalle(db::Query& q, qint32 id, const QList<ItemDieta>& items)
{
    const QString sql = QStringLiteral("INSERT INTO die_detalle(id_die,%1) VALUES(:ID,%2)")
                            .arg(kColumnasItem, kValoresItem);
    for (const ItemDieta& item : items) {
        preparar(q, sql);
        q.paramInteger(QStringLiteral("ID"), id);
        ligarItem(q, item);
        q.execSQL();
    }
}

// The items of an opened query over the item columns.
QList<ItemDieta> leerItems(db::Query& q)
{
    QList<ItemDieta> items;
    items.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next()) {
        items.append({q.fieldByName(QStringLiteral("fil")).asInteger(),
                      q.fieldByName(QStringLiteral("col")).asInteger(),
                      q.fieldByName(QStringLiteral("dia")).asString(),
                      q.fieldByName(QStringLiteral("comida")).asString(),
                      q.fieldByName(QStringLiteral("can")).asFloat(),
                      q.fieldByName(QStringLiteral("kcal")).asFloat()});
    }
    return items;
}

QList<ItemDieta> leerSemana(db::Query& q)
{
    abrir(q, QStringLiteral("SELECT %1 FROM dtemp").arg(kColumnasItem) + kOrdenSemana);
    return leerItems(q);
}
} // namespace

AlmacenDietas::AlmacenDietas(db::Conexion& conexion) : m_con(conexion) {}

void AlmacenDietas::abrirLista(db::Query& q) const
{
    abrir(q, QStringLiteral("SELECT * FROM dietas ORDER BY dnom ASC"));
}

void AlmacenDietas::abrirRecetas(db::Query& q) const
{
    abrir(q, QStringLiteral("SELECT id_rec,rnom,tcals FROM recetas ORDER BY rnom ASC"));
}

void AlmacenDietas::abrirAlimentos(db::Query& q) const
{
    abrir(q, QStringLiteral("SELECT id_al,anom,porc,cal FROM alimentos ORDER BY anom ASC"));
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
    preparar(q, QStringLiteral("SELECT %1 FROM die_detalle WHERE id_die=:ID").arg(kColumnasItem) +
                    kOrdenSemana);
    q.paramInteger(QStringLiteral("ID"), id);
    q.open();
    dieta.items = leerItems(q);
    return dieta;
}

qint32 AlmacenDietas::insertar(const QString& nombre, const QDateTime& fecha,
                               const QList<ItemDieta>& items)
{
    db::Transaccion t(m_con);
    db::Query q(m_con);
    preparar(q, QStringLiteral("INSERT INTO dietas(dnom,fec) VALUES(:NOM,:FEC)"));
    q.paramString(QStringLiteral("NOM"), nombre);
    q.paramDateTime(QStringLiteral("FEC"), fecha);
    q.execSQL();
    abrir(q, QStringLiteral("SELECT MAX(id_die) AS ULT FROM dietas"));
    const db::Field ultimo = q.fieldByName(QStringLiteral("ULT"));
    const qint32 id = ultimo.isNull() ? 1 : ultimo.asInteger();
    insertarDetalle(q, id, items);
    t.commit();
    return id;
}

void AlmacenDietas::actualizar(qint32 id, const QString& nombre, const QDateTime& fecha,
                               const std::optional<QList<ItemDieta>>& items)
{
    db::Transaccion t(m_con);
    db::Query q(m_con);
    preparar(q, QStringLiteral("UPDATE dietas SET dnom=:NOM,fec=:FEC WHERE id_die=:ID"));
    q.paramInteger(QStringLiteral("ID"), id);
    q.paramString(QStringLiteral("NOM"), nombre);
    q.paramDateTime(QStringLiteral("FEC"), fecha);
    q.execSQL();
    if (items) {
        ejecutar(q, QStringLiteral("DELETE FROM die_detalle WHERE id_die=:ID"), id);
        insertarDetalle(q, id, *items);
    }
    t.commit();
}

void AlmacenDietas::eliminar(qint32 id)
{
    db::Transaccion t(m_con);
    db::Query q(m_con);
    ejecutar(q, QStringLiteral("DELETE FROM dietas WHERE id_die=:ID"), id);
    ejecutar(q, QStringLiteral("DELETE FROM die_detalle WHERE id_die=:ID"), id);
    t.commit();
}

QList<ItemDieta> AlmacenDietas::iniciarSemana(const QList<ItemDieta>& items)
{
    db::Transaccion t(m_con);
    db::Query q(m_con);
    preparar(q, QStringLiteral("DELETE FROM dtemp"));
    q.execSQL();
    for (const ItemDieta& item : items)
        insertarEnTemporal(q, item);
    QList<ItemDieta> semana = leerSemana(q);
    t.commit();
    return semana;
}

void AlmacenDietas::agregarItem(const ItemDieta& item)
{
    db::Query q(m_con);
    insertarEnTemporal(q, item);
}

QList<ItemDieta> AlmacenDietas::quitarCelda(int comida, int dia)
{
    db::Transaccion t(m_con);
    db::Query q(m_con);
    preparar(q, QStringLiteral("DELETE FROM dtemp WHERE fil=:F AND col=:C"));
    q.paramSmallInt(QStringLiteral("F"), static_cast<qint16>(comida));
    q.paramSmallInt(QStringLiteral("C"), static_cast<qint16>(dia));
    q.execSQL();
    QList<ItemDieta> semana = leerSemana(q);
    t.commit();
    return semana;
}

QList<ItemDieta> AlmacenDietas::semana() const
{
    db::Query q(m_con);
    return leerSemana(q);
}
