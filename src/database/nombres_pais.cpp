/*
 * Answers, from memory, what the user's chosen country calls a food. NombresPais::cargar reads the
 * country code from ajustes and fills a hash, from food key to UTF-8 name, out of sinonimos; the
 * SQL function nombre_pais then looks each key up there, without a query per row. The function
 * holds a bare pointer to the NombresPais it was registered with, so that object must outlive the
 * registration. Loading it again changes what later calls return, with no new registration.
 */
#include "database/nombres_pais.h"

#include "database/conexion.h"
#include "database/directo.h"

#include <sqlite3.h>

namespace db
{

namespace
{

// False for a missing table as well as a missing column, so one call guards a query against both.
// Only the main schema is looked at.
bool tieneColumna(sqlite3* h, const char* tabla, const char* columna)
{
    return sqlite3_table_column_metadata(h, "main", tabla, columna, nullptr, nullptr, nullptr,
                                         nullptr, nullptr) == SQLITE_OK;
}

void nombrePaisSql(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto* nombres = static_cast<const NombresPais*>(sqlite3_user_data(ctx));
    // A NULL key is caught first because sqlite3_value_int64 would turn it into 0 and look up food
    // 0.
    const QByteArray* propio = sqlite3_value_type(argv[0]) == SQLITE_NULL
                                   ? nullptr
                                   : nombres->de(sqlite3_value_int64(argv[0]));
    // Most foods have no name of the country: NULL, and the statement reads the food's own
    // name from its row, costs no copy of it.
    if (propio)
        sqlite3_result_text(ctx, propio->constData(), int(propio->size()), SQLITE_TRANSIENT);
    else
        sqlite3_result_null(ctx);
}

} // namespace

const QList<Pais>& paises()
{
    // Kept by hand in order of name, not of code: SV (El Salvador) comes before ES (España).
    static const QList<Pais> lista = {
        {QStringLiteral("AR"), QStringLiteral("Argentina")},
        {QStringLiteral("BO"), QStringLiteral("Bolivia")},
        {QStringLiteral("CL"), QStringLiteral("Chile")},
        {QStringLiteral("CO"), QStringLiteral("Colombia")},
        {QStringLiteral("CR"), QStringLiteral("Costa Rica")},
        {QStringLiteral("CU"), QStringLiteral("Cuba")},
        {QStringLiteral("EC"), QStringLiteral("Ecuador")},
        {QStringLiteral("SV"), QStringLiteral("El Salvador")},
        {QStringLiteral("ES"), QStringLiteral("España")},
        {QStringLiteral("GT"), QStringLiteral("Guatemala")},
        {QStringLiteral("HN"), QStringLiteral("Honduras")},
        {QStringLiteral("MX"), QStringLiteral("México")},
        {QStringLiteral("NI"), QStringLiteral("Nicaragua")},
        {QStringLiteral("PA"), QStringLiteral("Panamá")},
        {QStringLiteral("PY"), QStringLiteral("Paraguay")},
        {QStringLiteral("PE"), QStringLiteral("Perú")},
        {QStringLiteral("PR"), QStringLiteral("Puerto Rico")},
        {QStringLiteral("DO"), QStringLiteral("República Dominicana")},
        {QStringLiteral("UY"), QStringLiteral("Uruguay")},
        {QStringLiteral("VE"), QStringLiteral("Venezuela")},
    };
    return lista;
}

QString paisPorDefecto()
{
    return QStringLiteral("AR");
}

QString clavePais()
{
    return QStringLiteral("pais");
}

void NombresPais::cargar(sqlite3* h)
{
    // Both are reset first, so a reload that finds no choice or no names keeps nothing of the
    // previous one.
    m_pais = paisPorDefecto();
    m_nombres.clear();
    if (tieneColumna(h, "ajustes", "valor")) {
        const QVariant elegido =
            directo::valor(h, "SELECT valor FROM ajustes WHERE clave = ?1", {clavePais()});
        if (!elegido.isNull())
            m_pais = elegido.toString();
    }
    // Choosing UY looks for ",UY," in ",AR,UY,". A NULL paises makes the whole test NULL, so that
    // row is left out.
    if (!tieneColumna(h, "sinonimos", "paises"))
        return;
    // Countries are kept as "AR,UY": the commas around both sides find whole codes only.
    const QList<QVariantList> filas = directo::filas(
        h,
        "SELECT id_al, snom FROM sinonimos WHERE instr(',' || paises || ',', ',' || ?1 || ',') > 0 "
        "ORDER BY rowid",
        {m_pais});
    m_nombres.reserve(filas.size());
    for (const QVariantList& f : filas) {
        const qint64 idAl = f.at(0).toLongLong();
        if (!m_nombres.contains(idAl)) // the first one a food has for the country
            m_nombres.insert(idAl, f.at(1).toString().toUtf8());
    }
}

// The pointer leads into the hash, so it must not be kept across a call to cargar.
const QByteArray* NombresPais::de(qint64 idAl) const
{
    const auto i = m_nombres.constFind(idAl);
    return i == m_nombres.cend() ? nullptr : &i.value();
}

void registrarNombrePais(sqlite3* h, const NombresPais* nombres)
{
    // Not flagged deterministic, as the same key gives another name once another country is
    // loaded.
    const int rc = sqlite3_create_function_v2(h, "nombre_pais", 1, SQLITE_UTF8 | SQLITE_INNOCUOUS,
                                              const_cast<NombresPais*>(nombres), nombrePaisSql,
                                              nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw Error::deSqlite(h, rc);
}

} // namespace db
