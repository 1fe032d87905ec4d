/*
 * Makes a chosen SQL statement or file write fail, using two independent countdowns that also keep
 * running totals. Statements advance theirs through contarSentencia(); writes advance theirs in
 * escribir(), one method of a file layer stacked on SQLite's real one. abrir() opens the real file
 * inside the same block of memory as the wrapper, and the other file methods simply forward to it.
 * The counters are plain globals without locking, shared by every connection.
 */
#include "database/fallos.h"

namespace db::pruebas
{

namespace
{

struct Disparo {
    int faltan = 0; // counted events until the one that fails; 0: disarmed
    int codigo = 0;
    int contados = 0;

    // With faltan at 3, two calls return 0 and leave 2, then 1; the third reaches 0 and returns
    // codigo. Later calls stop at the first test, so faltan never goes negative, while contados
    // rises on every call, armed or not.
    int contar()
    {
        ++contados;
        if (faltan > 0 && --faltan == 0)
            return codigo;
        return 0;
    }
};

Disparo g_sentencias;
Disparo g_escrituras;

// ---- The file layer: every call passes to the real file, writes may fail when armed ------------

sqlite3_vfs* g_real = nullptr;
// SQLite keeps the pointer it is given at registration, so this must outlive every connection.
sqlite3_vfs g_capa;

struct Archivo {
    // Must stay the first member: SQLite holds a pointer to it, which archivo() casts back to the
    // whole struct.
    sqlite3_file base;
    bool cuenta; // a database, journal or WAL file, whose writes are counted
    // The real file's own structure starts right behind this one, in the room szOsFile asks for.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

Archivo* archivo(sqlite3_file* f)
{
    return reinterpret_cast<Archivo*>(f);
}

const sqlite3_io_methods* metodos(sqlite3_file* f)
{
    return archivo(f)->real()->pMethods;
}

int cerrar(sqlite3_file* f)
{
    return metodos(f)->xClose(archivo(f)->real());
}
int leer(sqlite3_file* f, void* p, int n, sqlite3_int64 pos)
{
    return metodos(f)->xRead(archivo(f)->real(), p, n, pos);
}
int escribir(sqlite3_file* f, const void* p, int n, sqlite3_int64 pos)
{
    if (archivo(f)->cuenta) {
        // A fault returns before xWrite, so no byte of that write reaches the file.
        if (const int codigo = g_escrituras.contar())
            return codigo == SQLITE_IOERR ? SQLITE_IOERR_WRITE : codigo;
    }
    return metodos(f)->xWrite(archivo(f)->real(), p, n, pos);
}
int truncar(sqlite3_file* f, sqlite3_int64 n)
{
    return metodos(f)->xTruncate(archivo(f)->real(), n);
}
int sincronizar(sqlite3_file* f, int flags)
{
    return metodos(f)->xSync(archivo(f)->real(), flags);
}
int tamano(sqlite3_file* f, sqlite3_int64* n)
{
    return metodos(f)->xFileSize(archivo(f)->real(), n);
}
int bloquear(sqlite3_file* f, int nivel)
{
    return metodos(f)->xLock(archivo(f)->real(), nivel);
}
int desbloquear(sqlite3_file* f, int nivel)
{
    return metodos(f)->xUnlock(archivo(f)->real(), nivel);
}
int reservado(sqlite3_file* f, int* r)
{
    return metodos(f)->xCheckReservedLock(archivo(f)->real(), r);
}
int control(sqlite3_file* f, int op, void* arg)
{
    return metodos(f)->xFileControl(archivo(f)->real(), op, arg);
}
int sector(sqlite3_file* f)
{
    return metodos(f)->xSectorSize(archivo(f)->real());
}
int caracteristicas(sqlite3_file* f)
{
    return metodos(f)->xDeviceCharacteristics(archivo(f)->real());
}
int shmMap(sqlite3_file* f, int region, int tam, int extender, void volatile** p)
{
    return metodos(f)->xShmMap(archivo(f)->real(), region, tam, extender, p);
}
int shmLock(sqlite3_file* f, int desde, int n, int flags)
{
    return metodos(f)->xShmLock(archivo(f)->real(), desde, n, flags);
}
void shmBarrier(sqlite3_file* f)
{
    metodos(f)->xShmBarrier(archivo(f)->real());
}
int shmUnmap(sqlite3_file* f, int borrar)
{
    return metodos(f)->xShmUnmap(archivo(f)->real(), borrar);
}
int fetch(sqlite3_file* f, sqlite3_int64 pos, int n, void** p)
{
    return metodos(f)->xFetch(archivo(f)->real(), pos, n, p);
}
int unfetch(sqlite3_file* f, sqlite3_int64 pos, void* p)
{
    return metodos(f)->xUnfetch(archivo(f)->real(), pos, p);
}

// Version 1 for files whose real methods have no shared memory or memory map (temporary files
// of some layers); version 3 otherwise, as the real layer offers.
const sqlite3_io_methods kMetodosV1 = {1,           cerrar, leer,           escribir,    truncar,
                                       sincronizar, tamano, bloquear,       desbloquear, reservado,
                                       control,     sector, caracteristicas};
const sqlite3_io_methods kMetodosV3 = {
    3,        cerrar,      leer,      escribir, truncar, sincronizar,     tamano,
    bloquear, desbloquear, reservado, control,  sector,  caracteristicas, shmMap,
    shmLock,  shmBarrier,  shmUnmap,  fetch,    unfetch};

int abrir(sqlite3_vfs*, sqlite3_filename nombre, sqlite3_file* f, int flags, int* salida)
{
    Archivo* a = archivo(f);
    // SQLite closes a file whenever its methods are set, even after a failed open; null means
    // there is nothing to close.
    a->base.pMethods = nullptr;
    a->cuenta = flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL);
    // The real layer gets its own object, not the wrapper.
    const int rc = g_real->xOpen(g_real, nombre, a->real(), flags, salida);
    if (const sqlite3_io_methods* m = a->real()->pMethods)
        a->base.pMethods = m->iVersion >= 3 ? &kMetodosV3 : &kMetodosV1;
    return rc;
}

} // namespace

void fallarSentencia(int n, int codigo)
{
    g_sentencias.faltan = n;
    g_sentencias.codigo = codigo;
}

void fallarEscritura(int n, int codigo)
{
    g_escrituras.faltan = n;
    g_escrituras.codigo = codigo;
}

void desarmar()
{
    g_sentencias.faltan = 0;
    g_escrituras.faltan = 0;
}

// Only the totals go back to zero; an armed fault keeps its countdown.
void reiniciarCuentas()
{
    g_sentencias.contados = 0;
    g_escrituras.contados = 0;
}

int sentenciasContadas()
{
    return g_sentencias.contados;
}

int escriturasContadas()
{
    return g_escrituras.contados;
}

void instalarCapaDeFallos()
{
    // A second pass would find g_capa as the default layer, and abrir() would then call itself
    // without end.
    if (g_real)
        return;
    g_real = sqlite3_vfs_find(nullptr);
    // Copying keeps the real layer's other operations, such as deleting files, and its private
    // data.
    g_capa = *g_real;
    g_capa.iVersion = g_real->iVersion;
    // SQLite allocates this much per open file: a 16-byte Archivo over a 120-byte real file takes
    // 136.
    g_capa.szOsFile = int(sizeof(Archivo)) + g_real->szOsFile;
    g_capa.pNext = nullptr;
    g_capa.zName = "orbel_fallos";
    g_capa.xOpen = abrir;
    sqlite3_vfs_register(&g_capa, 1);
}

namespace detalle
{

int contarSentencia()
{
    return g_sentencias.contar();
}

} // namespace detalle

} // namespace db::pruebas
