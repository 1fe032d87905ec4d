#pragma once

struct sqlite3;

namespace db
{

// Registers on the connection the SQL function coincide(nombre, texto), which the name filters
// and lookups use: true (1) when the name holds every word of the typed text, in any order,
// comparing with accents folded (á, à, â, ä... as a; ñ as n), case ignored, and "%" and "_" as
// plain characters. An empty text matches every name; NULL in gives NULL. The typed
// text is folded once per statement, each name once per row, over the UTF-8 bytes, so a filter
// costs about what LIKE costs.
// Registers rango(nombre, texto) beside it, which orders what a search finds: 0 when every typed
// word is a whole word of the name and the name begins with the first, 1 when every one is a
// whole word, 2 when every one begins a word of the name, 3 when every one is somewhere in it;
// NULL when one is missing or either is NULL. Words are made of letters and digits.
void registrarCoincide(sqlite3* h);

} // namespace db
