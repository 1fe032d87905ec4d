#include "database/coincide.h"

#include "database/conexion.h"

#include <algorithm>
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
// an accent or a tilde (an ASCII byte: Ñ is searched as N, since hardly anyone types an ñ on a
// keyboard without one), or its own capital (the second byte after 0xC3) when it is a letter of
// its own, as Æ is.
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
        else if (cp == 0xD1)
            base = 'N';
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

// Folds UTF-8 text for comparing: capitals, accents and the tilde of ñ away. The result is never
// longer than the text, so `out` needs room for n bytes; returns the folded length.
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
class Patron
{
public:
    std::vector<std::string> palabras;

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

    // The row's name, folded into the buffer kept for it.
    std::string_view plegarNombre(sqlite3_value* v)
    {
        const unsigned char* nombre = sqlite3_value_text(v);
        const size_t n = size_t(sqlite3_value_bytes(v));
        char* destino = corto;
        if (n > sizeof corto) {
            largo.resize(n);
            destino = largo.data();
        }
        return {destino, plegar(nombre, n, destino)};
    }

    bool coincide(sqlite3_value* v)
    {
        const std::string_view plegado = plegarNombre(v);
        for (const std::string& p : palabras)
            if (!contiene(plegado, p))
                return false;
        return true;
    }

    // How well the name holds the typed words, the lower the better: kEmpieza when each is a
    // whole word of it and the name begins with the first, kEnteras when each is a whole word,
    // kPrincipios when each begins a word of it, kDentro when each is anywhere in it; -1 when
    // one is missing.
    int rango(sqlite3_value* v)
    {
        const std::string_view plegado = plegarNombre(v);
        int peor = kEmpieza;
        for (size_t i = 0; i < palabras.size(); ++i) {
            const int r = mejorLugar(plegado, palabras[i], i == 0);
            if (r < 0)
                return -1;
            peor = std::max(peor, r);
        }
        return peor;
    }

    static constexpr int kEmpieza = 0;
    static constexpr int kEnteras = 1;
    static constexpr int kPrincipios = 2;
    static constexpr int kDentro = 3;

private:
    // A letter or a digit: what a word is made of. Bytes above 0x7F belong to letters of other
    // alphabets (or to a letter the folding kept).
    static bool deLaPalabra(char c)
    {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x80 || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9');
    }

    // The best way the word stands in the name, over all the places it stands at.
    static int mejorLugar(std::string_view nombre, std::string_view palabra, bool primera)
    {
        int mejor = -1;
        for (size_t i = nombre.find(palabra); i != std::string_view::npos;
             i = nombre.find(palabra, i + 1)) {
            const bool principio = i == 0 || !deLaPalabra(nombre[i - 1]);
            const size_t fin = i + palabra.size();
            const bool entera = principio && (fin == nombre.size() || !deLaPalabra(nombre[fin]));
            // Whether the name begins with the words is the first word's to say.
            const int r = entera ? (!primera || i == 0 ? kEmpieza : kEnteras)
                                 : (principio ? kPrincipios : kDentro);
            if (mejor < 0 || r < mejor)
                mejor = r;
            if (mejor == kEmpieza)
                break;
        }
        return mejor;
    }

    char corto[256];
    std::string largo; // room for a name longer than the usual ones
};

void borrarPatron(void* p)
{
    delete static_cast<Patron*>(p);
}

// Applies `juzgar` to the row's name with the statement's typed text: NULL in gives NULL.
template <typename Juzgar> void conPatron(sqlite3_context* ctx, sqlite3_value** argv, Juzgar juzgar)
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
            juzgar(ctx, propio, argv[0]);
            return;
        }
    }
    juzgar(ctx, *patron, argv[0]);
}

void coincideSql(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    conPatron(ctx, argv, [](sqlite3_context* c, Patron& p, sqlite3_value* nombre) {
        sqlite3_result_int(c, p.coincide(nombre));
    });
}

void rangoSql(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    conPatron(ctx, argv, [](sqlite3_context* c, Patron& p, sqlite3_value* nombre) {
        const int r = p.rango(nombre);
        if (r < 0)
            sqlite3_result_null(c);
        else
            sqlite3_result_int(c, r);
    });
}

void registrar(sqlite3* h, const char* nombre,
               void (*funcion)(sqlite3_context*, int, sqlite3_value**))
{
    const int rc = sqlite3_create_function_v2(h, nombre, 2,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                              nullptr, funcion, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw Error::deSqlite(h, rc);
}

} // namespace

void registrarCoincide(sqlite3* h)
{
    registrar(h, "coincide", coincideSql);
    registrar(h, "rango", rangoSql);
}

} // namespace db
