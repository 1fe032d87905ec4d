#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QVariant>

struct sqlite3;

// Statements on a bare SQLite handle, for the work that happens outside a db::Conexion: building
// and checking schemas, upgrading a file, the in-memory copy of the program's schema. Failures
// throw db::Error with SQLite's code.
namespace db::directo
{

// Runs a script of statements without parameters.
void ejecutar(sqlite3* h, const QByteArray& guion);
// The rows of one statement, with ?1, ?2... bound to the texts.
QList<QVariantList> filas(sqlite3* h, const char* sql, const QStringList& textos = {});
// The first column of the first row, or a null value when there is no row.
QVariant valor(sqlite3* h, const char* sql, const QStringList& textos = {});

} // namespace db::directo
