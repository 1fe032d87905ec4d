#include "database/coincide.h"

#include "database/conexion.h"

#include <array>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <vector>

namespace db
{

namespace
{

// What each byte below 0x80 becomes: a to z in capitals, everything else itself.
constexpr std::array<unsigned char, 128> tablaAscii()
{
    std::array<unsigned char, 128> t{};
    for (int b = 0; b < 128; ++b)
        t[b] = static_cast<unsigned char>(b >= 'a' && b <= 'z' ? b - 32 : b);
    return t;
}

// What each letter from U+00C0 to U+00FF becomes: the capital of its base letter when it carries
// an accent (an ASCII byte), or its own capital (the second byte after 0xC3) when it is a letter
// of its own, as Ñ is.
constexpr std::array<unsigned char, 64> tablaLatina()
{
    std::array<unsigned char, 64> t{};
    for (int i = 0; i < 64; ++i) {
        const int mayuscula = (i >= 0x20 && i != 0x37 && i != 0x3F) ? i - 0x20 : i;
        const int cp = 0xC0 + mayuscula;
        unsigned char base = 0;
        if (cp <= 0xC5)
            base = 'A';
        else if (cp == 0xC7)
            base = 'C';
        else if (cp >= 0xC8 && cp <= 0xCB)
            base = 'E';
        else if (cp >= 0xCC && cp <= 0xCF)
            base = 'I';
        else if ((cp >= 0xD2 && cp <= 0xD6))
            base = 'O';
        else if (cp >= 0xD9 && cp <= 0xDC)
            base = 'U';
        else if (cp == 0xDD || i == 0x3F) // Ý, ý, ÿ
            base = 'Y';
        t[i] = base ? base : static_cast<unsigned char>(0x80 + mayuscula);
    }
    return t;
}

constexpr auto kAscii = tablaAscii();
constexpr auto kLatina = tablaLatina();

// Folds UTF-8 text for comparing: capitals, accents away, ñ as Ñ. The result is never longer
// than the text, so it is written in place into a buffer of the text's size.
std::string_view plegar(const unsigned char* s, int n, std::string& buffer)
{
    if (buffer.size() < size_t(n))
        buffer.resize(size_t(n));
    char* out = buffer.data();
    int j = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            out[j++] = char(kAscii[b]);
        } else if (b == 0xC3 && i + 1 < n && (s[i + 1] & 0xC0) == 0x80) {
            const unsigned char f = kLatina[s[++i] - 0x80];
            if (f < 0x80) {
                out[j++] = char(f);
            } else {
                out[j++] = char(0xC3);
                out[j++] = char(f);
            }
        } else {
            out[j++] = char(b);
        }
    }
    return std::string_view(out, size_t(j));
}

bool esBlanco(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The typed text, folded and cut into words, kept by SQLite for the whole statement; with the
// buffer that each row's name is folded into.
struct Patron {
    std::vector<std::string> palabras;
    std::string nombre;

    explicit Patron(sqlite3_value* v)
    {
        std::string plegado;
        const std::string_view texto =
            plegar(sqlite3_value_text(v), sqlite3_value_bytes(v), plegado);
        size_t i = 0;
        while (i < texto.size()) {
            while (i < texto.size() && esBlanco(texto[i]))
                ++i;
            size_t fin = i;
            while (fin < texto.size() && !esBlanco(texto[fin]))
                ++fin;
            if (fin > i)
                palabras.emplace_back(texto.substr(i, fin - i));
            i = fin;
        }
    }

    bool coincide(sqlite3_value* v)
    {
        const std::string_view n = plegar(sqlite3_value_text(v), sqlite3_value_bytes(v), nombre);
        for (const std::string& p : palabras)
            if (n.find(p) == std::string_view::npos)
                return false;
        return true;
    }
};

void borrarPatron(void* p)
{
    delete static_cast<Patron*>(p);
}

void coincideSql(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    auto* patron = static_cast<Patron*>(sqlite3_get_auxdata(ctx, 1));
    if (!patron) {
        patron = new Patron(argv[1]);
        sqlite3_set_auxdata(ctx, 1, patron, borrarPatron);
        // SQLite may have dropped it at once (the text is not a constant of the statement),
        // and then it has already been deleted: fetch it again.
        patron = static_cast<Patron*>(sqlite3_get_auxdata(ctx, 1));
        if (!patron) {
            Patron propio(argv[1]);
            sqlite3_result_int(ctx, propio.coincide(argv[0]));
            return;
        }
    }
    sqlite3_result_int(ctx, patron->coincide(argv[0]));
}

} // namespace

void registrarCoincide(sqlite3* h)
{
    const int rc = sqlite3_create_function_v2(h, "coincide", 2,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                              nullptr, coincideSql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw Error::deSqlite(h, rc);
}

} // namespace db
