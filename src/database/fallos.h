#pragma once

#include <sqlite3.h>

// Fault injection for tests: a statement or a write fails as SQLite would report it, so a test
// can check that every save is all or nothing whichever step fails. Nothing fails until a test
// arms it.
namespace db::pruebas
{

// The Nth statement the program executes from now on (1: the next one) fails with the SQLite
// code, before it runs. Each arming fails one statement; 0 disarms.
void fallarSentencia(int n, int codigo = SQLITE_IOERR);
// The Nth write to a database, journal or WAL file from now on fails with the code (SQLITE_FULL,
// SQLITE_IOERR_WRITE...), as a full or failing disk would. Only connections opened after
// instalarCapaDeFallos() pass their writes through it; 0 disarms.
void fallarEscritura(int n, int codigo = SQLITE_FULL);
void desarmar();

// What happened since the last reiniciarCuentas(): statements executed and writes made. A test
// runs an action once to learn how many there are, then fails each of them in turn.
void reiniciarCuentas();
int sentenciasContadas();
int escriturasContadas();

// Puts the fault-injecting file layer under every connection opened from now on, as SQLite's
// default file layer. It passes everything through to the real one until a write fault is armed.
void instalarCapaDeFallos();

namespace detalle
{
// Counts a statement about to run: the code it must fail with, or 0.
int contarSentencia();
} // namespace detalle

} // namespace db::pruebas
