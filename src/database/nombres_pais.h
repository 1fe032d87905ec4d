#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

struct sqlite3;

namespace db
{

// A country whose names the catalogue knows: its code (as the other names carry it) and its name.
struct Pais {
    QString codigo;
    QString nombre;
};

// The countries the user can choose from, by name; Argentina, whose words the program's own
// texts use, is the one chosen until the user chooses another.
const QList<Pais>& paises();
QString paisPorDefecto();
// The key the choice is kept under (ajustes).
QString clavePais();

// What the chosen country calls each food: of the other names marked with that country, the
// first one kept. The foods without one keep their own name. Read when the file is opened and
// when a country is chosen: only the catalogue and the upgrades write other names.
class NombresPais
{
public:
    // Reads the country kept in the open database (the default when none is) and its names; a
    // database older than the countries of the other names has none.
    void cargar(sqlite3* h);
    QString pais() const { return m_pais; }
    // The country's name of the food, or null when it has none.
    const QByteArray* de(qint64 idAl) const;

private:
    QString m_pais = paisPorDefecto();
    QHash<qint64, QByteArray> m_nombres;
};

// Registers nombre_pais(id_al) on the connection: the name `nombres` holds for the food with that
// key, or NULL when it holds none; COALESCE(nombre_pais(id_al), anom) is the name shown. Lists
// order by it and lookups show it, so the food is shown as the user's country says it wherever
// it is named, in one statement.
void registrarNombrePais(sqlite3* h, const NombresPais* nombres);

} // namespace db
