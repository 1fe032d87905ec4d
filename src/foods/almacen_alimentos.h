#pragma once

#include "database/conexion.h"
#include "database/nutrientes.h"
#include "database/query.h"

#include <QString>
#include <QStringList>
#include <functional>

// One food as the table alimentos holds it, with the name of its brand.
struct Alimento {
    qint32 id = 0;      // id_al
    qint32 idMarca = 0; // id_mar; 0 is the brand SIN MARCA
    QString marca;      // the brand's name; empty when no brand has that key (read only)
    QString nombre;     // anom
    QString porcion;    // porc
    double grs = 0;     // the reference quantity every value below refers to
    // Each nutrient in the unit the table keeps it in (cholesterol in grams); those the table
    // keeps whole hold whole numbers. kSinDato where nobody measured it.
    Valores valores{};
    QString foto; // file name inside the photo folder

    double& operator[](Nutriente n) { return valores[indice(n)]; }
    double operator[](Nutriente n) const { return valores[indice(n)]; }
    // A value nobody measured equals another one nobody measured: a food reopened unchanged is
    // the same food.
    bool operator==(const Alimento& o) const
    {
        return id == o.id && idMarca == o.idMarca && marca == o.marca && nombre == o.nombre &&
               porcion == o.porcion && grs == o.grs && mismosValores(valores, o.valores) &&
               foto == o.foto;
    }
};

// A household measure of a food: one unit of it ("cucharadita") and its weight in the food's
// reference unit (grams, or ml for drinks).
struct Medida {
    qint32 id = 0; // id_med; 0 for a measure not stored yet
    QString nombre;
    double grs = 0;

    bool operator==(const Medida&) const = default;
};

// Foods and brands: every statement on alimentos and marcas. Names are stored in their normal
// forms whoever writes them, so a window hands in what the user typed. Reads give plain values,
// except the lists a grid or a lookup shows, which open the query the window hands in.
class AlmacenAlimentos
{
public:
    explicit AlmacenAlimentos(db::Conexion& con) : m_con(con) {}

    // Stored forms of names, each on one line: a brand trimmed, a to z in capitals; a food's
    // name with its acute accents folded first; a portion trimmed, A to Z in small letters.
    static QString nombreMarca(const QString& texto);
    static QString nombreAlimento(const QString& texto);
    static QString porcion(const QString& texto);

    // Brands.
    // Every brand (id_mar, mnom) in name order.
    void listarMarcas(db::Query& q) const;
    // True when a brand is stored under the stored form of the name.
    bool marcaExiste(const QString& nombre) const;
    // Inserts the brand and returns its key.
    qint32 agregarMarca(const QString& nombre);
    void renombrarMarca(qint32 idMarca, const QString& nombre);

    // Foods.
    // The key a new food is expected to get: the largest one plus 1, or 1 with no food.
    qint32 siguienteId() const;
    // The food with that key; throws db::Error when there is none.
    Alimento alimento(qint32 id) const;
    // Inserts the food (its id is ignored) with its measures and returns the key the database
    // gave it.
    qint32 insertar(const Alimento& a, const QList<Medida>& medidas = {});
    // Rewrites the food's row and makes its stored measures the ones given: those with a key are
    // renamed or reweighed in place (whatever refers to them keeps referring to them), those
    // without are added, those no longer given are deleted. One transaction.
    void actualizar(const Alimento& a, const QList<Medida>& medidas = {});
    // The same three writes inside a transaction the caller holds, which commits many of them
    // together (an import): they open none of their own.
    qint32 agregarMarcaEnCurso(const QString& nombre);
    qint32 insertarEnCurso(const Alimento& a, const QList<Medida>& medidas = {});
    void actualizarEnCurso(const Alimento& a, const QList<Medida>& medidas = {});

    // Household measures. A database opened read-only at a version older than measures has no
    // table for them: it reads as a food without measures.
    bool guardaMedidas() const;
    // The food's measures by weight, lightest first.
    QList<Medida> medidas(qint32 idAl) const;

    // Lists for the food list's grid: every food joined with its brand (a.*, m.*). Every food
    // has a brand row, SIN MARCA (key 0) when saved without one.
    void listarTodos(db::Query& q) const;
    // Every list names a food (anom) as the user's country does, when the catalogue knows how,
    // and orders by that name.
    // Foods whose name, or one of their other names, holds every word of the text in any order,
    // accents, ñ and case aside. Best matches first: the name holding the words whole (those
    // that begin with them first), then the names with words that begin with them, then the
    // rest; then the foods only another name finds, shown as "NAME — other name".
    void listarPorNombre(db::Query& q, const QString& texto) const;
    // The same search for a lookup's list: id_al, anom, and vista, the name with the other name
    // that found the food.
    void buscarPorNombre(db::Query& q, const QString& texto) const;
    // The whole catalogue for a food lookup, by name: each food's name is read at once, the
    // columns `sqlFila` gives (from the key :K) when the food is shown or chosen.
    static void abrirCatalogo(db::Query& q, const QString& sqlFila);
    void listarPorMarca(db::Query& q, qint32 idMarca) const;
    // The nutrient sort: the entries in list order. Those with a nutrient column order by it,
    // highest first and unknown values last; the others have no column and fall back to name
    // order.
    static QStringList entradasOrden();
    static bool ordenaPorNutriente(int posicion);
    // What the list says after a sort: that it is sorted, and by which vitamin when the entry
    // names a group, or that the entry has no value to sort by.
    static QString avisoOrden(int posicion);
    void listarPorNutriente(db::Query& q, int posicion) const;

private:
    // Sets the list statement with its condition and order; the caller binds and opens.
    static void prepararLista(db::Query& q, const QString& condicion, const QString& orden);
    static void leerPorClave(db::Query& q, const QString& sqlEntera);
    qint32 mayorClave(const QString& sql) const;
    bool tieneTabla(const char* tabla) const;
    // The name search: `columnas` lists a part's columns around the name it shows (an SQL
    // expression), `de` is the FROM clause, naming alimentos as a. Each row also gives its rank
    // (orden).
    using Columnas = std::function<QString(const QString& nombre)>;
    QString sqlPorNombre(const Columnas& columnas, const QString& de) const;
    void escribirMedidas(db::Query& q, qint32 idAl, const QList<Medida>& medidas);

    db::Conexion& m_con;
};
