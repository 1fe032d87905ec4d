// Writes, as C++ rows, every schema object's definition (type, name, table, SQL) that the program's
// own scripts leave in a database at each version: the schema, then each upgrade in turn. The
// program compares a file it opens against these rows, so checking a sound file costs one query
// instead of building the schema again in memory on every start.
//
//   orbel_definiciones SCHEMA.sql CARPETA_DE_ACTUALIZACIONES SALIDA.inc
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sqlite3.h>

namespace
{

namespace fs = std::filesystem;

std::string leer(const fs::path& archivo)
{
    std::ifstream f(archivo, std::ios::binary);
    if (!f)
        throw std::runtime_error("no se puede leer " + archivo.string());
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void ejecutar(sqlite3* h, const std::string& guion, const fs::path& origen)
{
    char* msg = nullptr;
    if (sqlite3_exec(h, guion.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
        const std::string texto = origen.string() + ": " + (msg ? msg : "error");
        sqlite3_free(msg);
        throw std::runtime_error(texto);
    }
}

// A C string literal of the bytes, every byte outside plain ASCII written in octal; nullptr for
// SQL NULL.
std::string literal(const unsigned char* texto)
{
    if (!texto)
        return "nullptr";
    std::string s = "\"";
    for (const unsigned char* c = texto; *c; ++c) {
        if (*c == '"' || *c == '\\') {
            s += '\\';
            s += char(*c);
        } else if (*c >= 0x20 && *c < 0x7f) {
            s += char(*c);
        } else {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", unsigned(*c));
            s += octal;
        }
    }
    return s + "\"";
}

// The rows of one version, in the order the program reads them from a file.
void escribirVersion(sqlite3* h, int version, std::ostream& salida)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h,
                       "SELECT type, name, tbl_name, sql FROM main.sqlite_master "
                       "ORDER BY type, name",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        salida << "    {" << version;
        for (int c = 0; c < 4; ++c)
            salida << ", " << literal(sqlite3_column_text(st, c));
        salida << "},\n";
    }
    sqlite3_finalize(st);
}

std::vector<fs::path> actualizaciones(const fs::path& carpeta)
{
    std::vector<fs::path> archivos;
    for (const auto& e : fs::directory_iterator(carpeta))
        if (e.path().extension() == ".sql")
            archivos.push_back(e.path());
    std::sort(archivos.begin(), archivos.end());
    return archivos;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "uso: orbel_definiciones SCHEMA.sql CARPETA SALIDA.inc\n");
        return 2;
    }
    sqlite3* h = nullptr;
    sqlite3_open(":memory:", &h);
    std::ostringstream filas;
    try {
        ejecutar(h, leer(argv[1]), argv[1]);
        escribirVersion(h, 1, filas);
        for (const fs::path& archivo : actualizaciones(argv[2])) {
            ejecutar(h, leer(archivo), archivo);
            escribirVersion(h, std::stoi(archivo.filename().string()), filas);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        sqlite3_close(h);
        return 1;
    }
    sqlite3_close(h);
    std::ofstream salida(argv[3], std::ios::binary | std::ios::trunc);
    salida
        << "// Written by orbel_definiciones from the schema and its upgrades; not to be edited.\n"
        << filas.str();
    return salida ? 0 : 1;
}
