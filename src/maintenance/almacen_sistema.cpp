#include "maintenance/almacen_sistema.h"

#include "database/query.h"
#include "diets/almacen_dietas.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace
{

// The statement must name its result column n. A COUNT without GROUP BY gives one row even for an
// empty table, so no check for missing rows is needed.
int contar(db::Conexion& con, const QString& sql)
{
    db::Query q(con);
    q.setSQL(sql);
    q.open();
    return q.fieldByName(QStringLiteral("n")).asInteger();
}

// A planned item that counts a recipe. The unit is the diets' own, written from their enum: the
// counts also run on the copy's second connection, which binds no parameters, and no text of a
// user's ever reaches these statements.
const QString kItemDeReceta =
    QStringLiteral("(uni=%1 OR id_rec<>0)").arg(static_cast<int>(Unidad::PorcionReceta));

// What Cuentas counts, member by member.
const QStringList kSqlCuentas = {
    QStringLiteral("SELECT COUNT(*) AS n FROM alimentos"),
    QStringLiteral("SELECT COUNT(*) AS n FROM recetas"),
    QStringLiteral("SELECT COUNT(*) AS n FROM dietas"),
    QStringLiteral("SELECT COUNT(*) AS n FROM die_detalle WHERE ") + kItemDeReceta,
    QStringLiteral("SELECT COUNT(*) AS n FROM pacientes"),
    QStringLiteral("SELECT COUNT(*) AS n FROM dietas WHERE id_pac<>0")};

AlmacenSistema::Cuentas cuentasDe(const QList<qint64>& n)
{
    return {int(n.value(0)), int(n.value(1)), int(n.value(2)),
            int(n.value(3)), int(n.value(4)), int(n.value(5))};
}

// Closing first lets one Query run several statements in turn, as vaciar does.
void ejecutar(db::Query& q, const QString& sql)
{
    q.close();
    q.setSQL(sql);
    q.execSQL();
}

} // namespace

AlmacenSistema::AlmacenSistema(db::Conexion& conexion, const copia::Ajustes& ajustes)
    : m_con(conexion), m_ajustes(ajustes)
{
}

int AlmacenSistema::contarCantidadCero() const
{
    return contar(m_con, QStringLiteral("SELECT COUNT(*) AS n FROM alimentos WHERE grs=0"));
}

// Uses the same condition as contarCantidadCero, so the foods counted there are the ones changed;
// a NULL grs would match neither.
void AlmacenSistema::corregirCantidadCero()
{
    db::Query q(m_con);
    ejecutar(q, QStringLiteral("UPDATE alimentos SET grs=1 WHERE grs=0"));
}

AlmacenSistema::Cuentas AlmacenSistema::cuentas() const
{
    QList<qint64> n;
    for (const QString& sql : kSqlCuentas)
        n << contar(m_con, sql);
    return cuentasDe(n);
}

copia::Resultado AlmacenSistema::cuentasEnEspera(Cuentas& cuentas, const copia::Progreso& progreso)
{
    if (!abrirSegundaConexion())
        return sinSegundaConexion();
    QList<qint64> n;
    const copia::Resultado r =
        copia::leerEnteros(m_sqll3.handle(), kSqlCuentas, n, progreso, m_ajustes);
    if (r.ok())
        cuentas = cuentasDe(n);
    return r;
}

void AlmacenSistema::vaciar(bool recetas, bool dietas, bool pacientes)
{
    if (!recetas && !dietas && !pacientes)
        return;
    db::Transaccion t(m_con);
    db::Query q(m_con);
    if (recetas) {
        ejecutar(q, QStringLiteral("DELETE FROM recetas"));
        ejecutar(q, QStringLiteral("DELETE FROM SQLITE_SEQUENCE WHERE name='recetas'"));
        ejecutar(q, QStringLiteral("DELETE FROM rec_detalle"));
        ejecutar(q, QStringLiteral("DELETE FROM rec_pasos"));
        // The recipes are numbered from 1 again, so an item still naming a recipe's number would
        // count the next recipe saved under it. It keeps its text and kilocalories, as an item
        // whose recipe is not known.
        for (const char* tabla : {"die_detalle", "dtemp"})
            ejecutar(q, QStringLiteral("UPDATE %1 SET uni=%2, id_rec=0 WHERE ")
                                .arg(QLatin1String(tabla))
                                .arg(static_cast<int>(Unidad::Desconocida)) +
                            kItemDeReceta);
    }
    if (dietas) {
        ejecutar(q, QStringLiteral("DELETE FROM dietas"));
        ejecutar(q, QStringLiteral("DELETE FROM SQLITE_SEQUENCE WHERE name='dietas'"));
        ejecutar(q, QStringLiteral("DELETE FROM die_detalle"));
        // A diet's own targets go with it: the next diet, numbered 1 again, starts from the
        // defaults (the row 0), which stay.
        ejecutar(q, QStringLiteral("DELETE FROM objetivos WHERE id_die<>0"));
        // And its notes, which the next diet 1 would otherwise show as its own.
        ejecutar(q, QStringLiteral("DELETE FROM die_notas"));
    }
    if (pacientes) {
        for (const char* sql :
             {"DELETE FROM pacientes", "DELETE FROM pac_mediciones", "DELETE FROM pac_objetivos",
              "DELETE FROM SQLITE_SEQUENCE WHERE name IN ('pacientes','pac_mediciones')",
              // Numbered from 1 again, a diet must not name the next patient saved.
              "UPDATE dietas SET id_pac=0 WHERE id_pac<>0"})
            ejecutar(q, QString::fromLatin1(sql));
    }
    t.commit();
}

bool AlmacenSistema::abrirSegundaConexion()
{
    return m_sqll3.abrir(m_con.database(), SQLITE_OPEN_READWRITE);
}

copia::Resultado AlmacenSistema::sinSegundaConexion() const
{
    return {copia::Fin::Fallida,
            QStringLiteral("No se pudo abrir la Base de Datos."),
            {},
            m_sqll3.ultimoError()};
}

copia::Resultado AlmacenSistema::restaurarEnLugar(const QString& archivo, const QDateTime& cuando,
                                                  const copia::Progreso& progreso)
{
    copia::limpiarRestos(carpetaDb());
    copia::Preparada preparada;
    const copia::Resultado r =
        copia::preparar(archivo, m_con.database(), preparada, progreso, m_ajustes);
    if (!r.ok())
        return r;
    return copia::ponerEnLugar(preparada, m_con.database(),
                               carpetaDb() + copia::nombreApartada(cuando));
}

QString AlmacenSistema::carpetaDb() const
{
    return QFileInfo(m_con.database()).absolutePath() + QLatin1Char('/');
}

copia::Resultado AlmacenSistema::respaldar(const QDateTime& cuando, const copia::Progreso& progreso)
{
    if (!abrirSegundaConexion())
        return sinSegundaConexion();
    // Has to run before the copy starts, because it removes files by the prefix that the copy's
    // own temporary file also bears.
    copia::limpiarRestos(carpetaDb());
    return copia::respaldar(m_sqll3.handle(), carpetaDb(), copia::nombreCopia(cuando), progreso,
                            m_ajustes);
}

copia::Resultado AlmacenSistema::prepararRestauracion(const QString& archivo,
                                                      copia::Preparada& preparada,
                                                      const copia::Progreso& progreso)
{
    if (!abrirSegundaConexion())
        return sinSegundaConexion();
    copia::limpiarRestos(carpetaDb());
    return copia::preparar(archivo, m_sqll3.handle(), preparada, progreso, m_ajustes);
}

copia::Resultado AlmacenSistema::restaurar(const copia::Preparada& preparada,
                                           const QDateTime& cuando, const copia::Progreso& progreso)
{
    if (!abrirSegundaConexion())
        return sinSegundaConexion();
    const copia::Resultado previa = copia::respaldar(
        m_sqll3.handle(), carpetaDb(), copia::nombreCopiaPrevia(cuando), progreso, m_ajustes);
    if (!previa.ok())
        return previa;
    copia::Resultado r = copia::restaurar(preparada, m_sqll3.handle(), progreso, m_ajustes);
    if (!r.ok()) {
        QFile::remove(previa.archivo);
        return r;
    }
    r.archivo = previa.archivo;
    copia::podarCopiasPrevias(carpetaDb(), previa.archivo);
    return r;
}
