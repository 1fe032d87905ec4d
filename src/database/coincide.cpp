#include "database/coincide.h"

#include "database/conexion.h"

#include <array>
#include <cstring>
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
// than the text, so `out` needs room for n bytes; returns the folded length.
size_t plegar(const unsigned char* s, size_t n, char* out)
{
    char* o = out;
    const unsigned char* const fin = s + n;
    while (s < fin) {
        const unsigned char b = *s++;
        if (b < 0x80) [[likely]] {
            *o++ = char(kAscii[b]);
        } else if (b == 0xC3 && s < fin && (*s & 0xC0) == 0x80) {
            const unsigned char f = kLatina[*s++ - 0x80];
            if (f < 0x80) {
                *o++ = char(f);
            } else {
                *o++ = char(0xC3);
                *o++ = char(f);
            }
        } else {
            *o++ = char(b);
        }
    }
    return size_t(o - out);
}

// A plain search: names are short, where a loop beats the set-up of the library's searches.
bool contiene(std::string_view texto, std::string_view palabra)
{
    if (palabra.size() > texto.size())
        return false;
    const char primera = palabra.front();
    const size_t resto = palabra.size() - 1;
    const size_t ultima = texto.size() - palabra.size();
    for (size_t i = 0; i <= ultima; ++i) {
        if (texto[i] == primera &&
            std::memcmp(texto.data() + i + 1, palabra.data() + 1, resto) == 0)
            return true;
    }
    return false;
}

bool esBlanco(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The typed text, folded and cut into words, kept by SQLite for the whole statement; with the
// buffer that each row's name is folded into.
struct Patron {
    std::vector<std::string> palabras;
    std::string largo; // room for a name longer than the usual ones

    explicit Patron(sqlite3_value* v)
    {
        std::string texto(size_t(sqlite3_value_bytes(v)), '\0');
        texto.resize(plegar(sqlite3_value_text(v), texto.size(), texto.data()));
        size_t i = 0;
        while (i < texto.size()) {
            while (i < texto.size() && esBlanco(texto[i]))
                ++i;
            size_t fin = i;
            while (fin < texto.size() && !esBlanco(texto[fin]))
                ++fin;
            if (fin > i)
                palabras.push_back(texto.substr(i, fin - i));
            i = fin;
        }
    }

    bool coincide(sqlite3_value* v)
    {
        const unsigned char* nombre = sqlite3_value_text(v);
        const size_t n = size_t(sqlite3_value_bytes(v));
        char corto[256];
        char* destino = corto;
        if (n > sizeof corto) {
            largo.resize(n);
            destino = largo.data();
        }
        const std::string_view plegado(destino, plegar(nombre, n, destino));
        for (const std::string& p : palabras)
            if (!contiene(plegado, p))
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
