#pragma once

// The yardsticks' side of a benchmark: statements stepped through SQLite's own C API.

#include <QtGlobal>
#include <sqlite3.h>

namespace bench
{

// Steps a statement to its end reading every column of every row as its own type, as a grid's
// store must; returns a checksum so the reads cannot be optimised away.
inline qint64 leerTodo(sqlite3_stmt* st)
{
    qint64 suma = 0;
    const int columnas = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < columnas; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                suma += sqlite3_column_int64(st, c);
                break;
            case SQLITE_FLOAT:
                suma += qint64(sqlite3_column_double(st, c));
                break;
            case SQLITE_NULL:
                break;
            default:
                suma += *sqlite3_column_text(st, c) + sqlite3_column_bytes(st, c);
            }
        }
    }
    sqlite3_reset(st);
    return suma;
}

} // namespace bench
