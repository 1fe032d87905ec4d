#pragma once

// Ending the program from outside it: a termination signal (a logout that ends the processes,
// `kill`, Ctrl+C or a closed terminal) and the end of the desktop session. Either ends as "Salir"
// does, closing the database as the program leaves it (so the next start skips the check of
// every page) and freeing the folder's one-copy lock; unsaved changes are asked about only where
// someone can answer.
namespace app
{

// Catches SIGTERM, SIGINT and SIGHUP and follows the session's end. Needs the application object.
void atenderSalidaDesdeFuera();

// Leaves every event loop at once, closing nothing by the windows' own close, so nothing asks.
void salirSinPreguntar();

// The session is about to end: with unsaved changes, asks whether to discard them when
// `puedePreguntar`. True when the program may end; from then on it ends without asking again.
bool terminaLaSesion(bool puedePreguntar);

// True once the program is ending where nobody is asked.
bool saliendoSinPreguntar();

} // namespace app
