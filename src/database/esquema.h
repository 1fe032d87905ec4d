#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct sqlite3;

namespace db
{

enum class Contenido { SoloTablas, ConCatalogo };

// One upgrade of the schema: the statements that take a database from version - 1 to version.
struct Actualizacion {
    int version = 0;
    QString nombre;
    QByteArray sql;
};

// The program's upgrades in order, from version 2 on, as compiled in from data/actualizaciones.
const QList<Actualizacion>& actualizaciones();
// The schema version this program writes: the last upgrade's, or 1.
int versionDelPrograma();
// The schema version of an open database; a file without a number (written before versions
// existed) is version 1.
int versionDe(sqlite3* h);

// Runs every upgrade the database lacks, all in one transaction, and sets its version; returns how
// many ran. Throws db::Error, leaving the file as it was, when a step fails or the database is
// newer than the upgrades know.
int actualizar(sqlite3* h, const QList<Actualizacion>& pasos = actualizaciones());

// Creates a new database file: the version-1 tables, every upgrade up to `version` (0: the
// program's own), then the delivered catalogue of foods and brands when asked. Throws db::Error
// when the file exists or a statement fails; a failed creation leaves no file behind.
void crearBaseDeDatos(const QString& path, Contenido contenido, int version = 0);

// Why the open database is not one the program can trust, in Spanish ("No es una Base de Datos de
// ORBEL: ...", naming the first difference), or empty when it holds exactly the program's own
// tables, columns and indexes for its version and nothing else (no trigger, no view, no other
// table), each defined as the program defines it: a clause of its own on a column (a CHECK, a
// COLLATE) makes it another table, whatever the spaces, case or quotes the statements are
// written with. The comparison is against the schema the program itself creates at that version.
// A database newer than the program is refused with its own reason. Throws db::Error when the
// file cannot be read at all (locked, not a database, damaged).
QString motivoRechazoEsquema(sqlite3* h);

// True when the file holds, word for word, the definitions the program's own scripts leave at the
// file's version, as every file the program made or upgraded does. One query settles it; a file
// written otherwise may still hold the same schema, which motivoRechazoEsquema() tells.
bool tieneLasDefinicionesDelPrograma(sqlite3* h);

// The statement that creates one of the program's tables, at the program's version.
QByteArray sqlDeTabla(const QString& tabla);

} // namespace db
