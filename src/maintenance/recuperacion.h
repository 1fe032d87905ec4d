#pragma once

class QWidget;

namespace db
{
class Conexion;
}

// The way back when the program starts and its database cannot be opened, but a backup can take
// its place: the file is damaged, is not a database of this program, or is missing. Restoring
// needs nothing of the program but this, so it is offered before the program closes.
namespace recuperacion
{

enum class Salida {
    NoAplica,   // the connection failed in another way: nothing was shown
    Cerrar,     // the user chose to close the program
    Restaurada, // a backup now stands in the database's place: the connection may open it
};

// Says, in a few lines with the technical reason behind a button, that the database cannot be
// opened, and offers to restore the newest sound backup of its folder or another one the user
// chooses, until one is restored or the user closes. The file replaced is kept beside.
Salida ofrecerRestauracion(QWidget* parent, db::Conexion& conexion);

} // namespace recuperacion
