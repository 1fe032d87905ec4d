/*
 * Reads and writes settings as key and value rows of one table, with both passed as bound
 * parameters.
 */
#include "database/ajustes.h"

#include "database/query.h"

namespace ajustes
{

QString leer(db::Conexion& con, const QString& clave, const QString& porDefecto)
{
    db::Query q(con);
    q.setSQL(QStringLiteral("SELECT valor FROM ajustes WHERE clave=:CLAVE"));
    q.paramString(QStringLiteral("CLAVE"), clave);
    q.open();
    // The default depends on the row being absent, not on what its value holds.
    return q.isEmpty() ? porDefecto : q.fieldByName(QStringLiteral("valor")).asString();
}

void guardar(db::Conexion& con, const QString& clave, const QString& valor)
{
    db::Query q(con);
    // ON CONFLICT needs clave to be a primary key or unique.
    q.setSQL(QStringLiteral("INSERT INTO ajustes(clave, valor) VALUES (:CLAVE, :VALOR) "
                            "ON CONFLICT(clave) DO UPDATE SET valor=excluded.valor"));
    q.paramString(QStringLiteral("CLAVE"), clave);
    q.paramString(QStringLiteral("VALOR"), valor);
    q.execSQL();
}

} // namespace ajustes
