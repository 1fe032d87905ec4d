#pragma once

struct sqlite3;

namespace db
{

// Registers on the connection the SQL function coincide(nombre, texto), which the name filters
// and lookups use: true (1) when the name holds every word of the typed text, in any order,
// comparing with accents folded (á, à, â, ä... as a), case ignored (ñ and Ñ the same), and "%"
// and "_" as plain characters. An empty text matches every name; NULL in gives NULL. The typed
// text is folded once per statement, each name once per row, over the UTF-8 bytes, so a filter
// costs about what LIKE costs.
void registrarCoincide(sqlite3* h);

} // namespace db
