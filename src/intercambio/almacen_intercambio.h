#pragma once

#include "database/conexion.h"
#include "database/nutrientes.h"
#include "foods/almacen_alimentos.h"
#include "intercambio/csv.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace db
{
class Query;
}

// Bringing foods in from a spreadsheet and taking the program's lists out to one.
namespace intercambio
{

// Where a column of an imported file goes.
struct Destino {
    enum Clase { Ninguno, Nombre, Marca, Porcion, Cantidad, Valor, Medida };
    Clase clase = Ninguno;
    Nutriente nutriente = Nutriente::Kcal; // for Valor

    // Every place a column can go, "no importar" first, then the food's own fields, every
    // nutrient of the table and the household measure.
    static QList<Destino> todos();
    // What the mapping's box shows: "Proteínas (g)".
    QString titulo() const;
    // The name it is remembered by: stays when the table grows or its captions change.
    QString clave() const;
    static Destino deClave(const QString& clave);
    bool operator==(const Destino&) const = default;
};

// A row of the file that is not imported, and why.
struct Rechazo {
    int linea = 0;
    QString columna; // the header of the column at fault; empty for the whole row
    QString motivo;
    bool operator==(const Rechazo&) const = default;
};

// A food as it will be stored, with the line of the file it comes from.
struct AlimentoLeido {
    int linea = 0;
    Alimento alimento; // its brand by name: `marca`
    QList<Medida> medidas;
};

struct Lectura {
    QList<AlimentoLeido> alimentos;
    QList<Rechazo> rechazos;
};

// What is done with a food whose name and brand one stored already has.
enum class SiExiste { Omitir, Reemplazar, Duplicar };

struct Resultado {
    int agregados = 0;
    int reemplazados = 0;
    int omitidos = 0;
};

// The largest value a column takes: a reference quantity beyond this is no food's, and no
// nutrient of a food reaches it in its unit.
inline constexpr double kMaxCantidad = 10000;
inline constexpr double kMaxValor = 100000;

// The file's rows read with the mapping, one destination per column (a missing one is not
// imported): each row a food or a rejection. An empty cell is a value nobody measured; a
// missing reference quantity is 100 g, a missing portion says that quantity.
Lectura leerAlimentos(const csv::Documento& documento, const QList<Destino>& mapeo);

} // namespace intercambio

// The statements of the exchanges: the import of foods (one transaction), the mappings it
// remembers, and the reads the exports need beyond the other stores'.
class AlmacenIntercambio
{
public:
    explicit AlmacenIntercambio(db::Conexion& con) : m_con(con), m_alimentos(con) {}

    // The destination of each header: the one last chosen for a header of that name, else the
    // one its name says ("Proteínas (g)", "pro", "Nombre"...), else none.
    QList<intercambio::Destino> mapeo(const QStringList& encabezados) const;
    // Remembers the destination chosen for each header, beside those of other files.
    void recordarMapeo(const QStringList& encabezados, const QList<intercambio::Destino>& mapeo);

    // Stores the foods in one transaction, every one or none; brands named and not stored are
    // added. A food whose stored name and brand are those of a stored one is skipped, replaces
    // its values (its key, photo and other measures stay; a measure of the same name is
    // reweighed), or is added beside it. Throws db::Error having changed nothing.
    intercambio::Resultado importarAlimentos(const QList<intercambio::AlimentoLeido>& alimentos,
                                             intercambio::SiExiste siExiste);

    // The foods of a list as it stands (its filter and order), in the columns an import maps by
    // themselves: name, brand, portion, reference quantity and every nutrient in the unit shown.
    csv::Tabla tablaAlimentos(const db::Query& lista) const;

private:
    db::Conexion& m_con;
    AlmacenAlimentos m_alimentos;
};
