#pragma once

#include "database/conexion.h"

#include <QString>

// The user's choices kept in the database, each under its own key.
namespace ajustes
{
// The value kept under `clave`, or `porDefecto` when none is.
QString leer(db::Conexion& con, const QString& clave, const QString& porDefecto = {});
// Keeps `valor` under `clave`, replacing what was there, in one statement.
void guardar(db::Conexion& con, const QString& clave, const QString& valor);
} // namespace ajustes
