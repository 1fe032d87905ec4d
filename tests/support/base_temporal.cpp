/*
 * Gives tests a throwaway SQLite database, rows to work on, and files in states that make access
 * fail. BaseTemporal creates the schema in its temporary folder and opens the connection; the row
 * helpers reach the database only through con(), so they serve whatever class overrides it. The
 * bulk catalogue is generated by SQL itself inside one transaction, while the archivos functions
 * work on paths alone.
 */
#include "base_temporal.h"

#include "database/fallos.h"
#include "database/query.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <sqlite3.h>
#include <sys/fsuid.h>
#include <unistd.h>

BaseTemporal::BaseTemporal(db::Contenido contenido)
{
    // The failure layer is in place before the database is created and opened; a connection that
    // does not open aborts the test program.
    db::pruebas::instalarCapaDeFallos();
    db::crearBaseDeDatos(ruta(), contenido);
    m_con.setDatabase(ruta());
    if (!m_con.conectar())
        qFatal("%s", qPrintable(m_con.lastError()));
}

void DatosDePrueba::ejecutar(const QString& sql)
{
    db::Query q(con());
    q.setSQL(sql);
    q.execSQL();
}

QVariant DatosDePrueba::valor(const QString& sql)
{
    db::Query q(con());
    q.setSQL(sql);
    q.open();
    // No rows gives an invalid QVariant, which toInt() in the callers turns into 0.
    return q.isEmpty() ? QVariant() : q.value(0, 0);
}

QList<QVariantList> DatosDePrueba::filas(const QString& sql)
{
    db::Query q(con());
    q.setSQL(sql);
    q.open();
    QList<QVariantList> out;
    for (int r = 0; r < q.recordCount(); ++r) {
        QVariantList fila;
        for (int c = 0; c < q.fieldCount(); ++c)
            fila << q.value(r, c);
        out << fila;
    }
    return out;
}

int DatosDePrueba::contar(const QString& tabla)
{
    return valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt();
}

int DatosDePrueba::marca(const QString& nombre)
{
    db::Query q(con());
    q.setSQL(QStringLiteral("INSERT INTO marcas(mnom) VALUES(:NO)"));
    q.paramString(QStringLiteral("NO"), nombre);
    q.execSQL();
    // Takes the largest key as the new one, which holds while each insert gets a key above the
    // existing ones.
    return valor(QStringLiteral("SELECT MAX(id_mar) FROM marcas")).toInt();
}

int DatosDePrueba::alimento(const QString& nombre, double grs, double cal, int idMarca,
                            const QString& porc, double ene)
{
    db::Query q(con());
    q.setSQL(QStringLiteral("INSERT INTO alimentos(id_mar,anom,porc,grs,ene,cal) "
                            "VALUES(:IM,:NO,:POR,:GRS,:EN,:CA)"));
    q.paramInteger(QStringLiteral("IM"), idMarca);
    q.paramString(QStringLiteral("NO"), nombre);
    q.paramString(QStringLiteral("POR"), porc);
    q.paramFloat(QStringLiteral("GRS"), grs);
    q.paramFloat(QStringLiteral("EN"), ene);
    q.paramFloat(QStringLiteral("CA"), cal);
    q.execSQL();
    return valor(QStringLiteral("SELECT MAX(id_al) FROM alimentos")).toInt();
}

void DatosDePrueba::recetasYDieta()
{
    const int al = alimento(QStringLiteral("ARROZ"), 100, 350);
    for (const QString& nombre : {QStringLiteral("GUISO"), QStringLiteral("SOPA")}) {
        ejecutar(QStringLiteral("INSERT INTO recetas(rnom, tcals) VALUES('%1', 100)").arg(nombre));
        ejecutar(QStringLiteral("INSERT INTO rec_detalle(id_rec, id_al, ord, can) "
                                "SELECT MAX(id_rec), %1, 1, 50 FROM recetas")
                     .arg(al));
        ejecutar(QStringLiteral("INSERT INTO rec_pasos(id_rec, pasos) "
                                "SELECT MAX(id_rec), 'hervir' FROM recetas"));
    }
    ejecutar(QStringLiteral("INSERT INTO dietas(dnom, fec) VALUES('SEMANA', '2024-03-05')"));
    // The cells name diet 1 outright, so they belong to SEMANA only when it is the database's
    // first diet.
    ejecutar(QStringLiteral("INSERT INTO die_detalle(id_die, fil, col, dia, comida, can, kcal) "
                            "VALUES(1, 1, 1, 'Lunes', 'Desayuno', 1, 200), "
                            "(1, 2, 3, 'Martes', 'Almuerzo', 2, 700)"));
}

void DatosDePrueba::catalogoGrande(int alimentos, int marcas)
{
    llenarCatalogo(con(), alimentos, marcas);
}

void llenarCatalogo(db::Conexion& conexion, int alimentos, int marcas)
{
    db::Transaccion t(conexion);
    db::Query q(conexion);
    // The recursion emits its first row before testing the limit, so both counts must be at least
    // 1.
    q.setSQL(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE "
                            "i<:M) INSERT INTO marcas(mnom) SELECT 'MARCA ' || i FROM n"));
    q.paramInteger(QStringLiteral("M"), marcas);
    q.execSQL();
    q.setSQL(QStringLiteral("SELECT MAX(id_mar) FROM marcas"));
    q.open();
    // Works back to the first brand just added, given consecutive keys: 3 brands added after key 5
    // leave MAX at 8, and 8 - 3 + 1 = 6.
    const qint32 primera = q.value(0, 0).toInt() - marcas + 1;
    // Every value is computed from i, with no randomness. For i = 1 and N = 100 the name is
    // ALIMENTO 19 LIMON, x is 919 / 10 = 91.9 and ene is 384. As 7919 is prime, names stay
    // distinct unless N is a multiple of it.
    q.setSQL(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<:N-1), "
        "v(i, x) AS (SELECT i, ((i*7919) % 1000) / 10.0 FROM n) "
        "INSERT INTO alimentos(id_mar,anom,porc,grs,ene,cal,ch,azu,pro,gto,gsa,gpo,gmo,gtr,col,"
        "fib,sod,pot,foto) SELECT :P + i % :M, 'ALIMENTO ' || ((i*7919) % :N) || ' LIMON', "
        "'1 taza', 100, CAST(x*4.184 AS INTEGER), x, x, x, x, x, x, x, x, x, x, x, i % 900, "
        "i % 700, 'sin_foto.jpg' FROM v"));
    q.paramInteger(QStringLiteral("N"), alimentos);
    q.paramInteger(QStringLiteral("M"), marcas);
    q.paramInteger(QStringLiteral("P"), primera);
    q.execSQL();
    t.commit();
}

namespace archivos
{

QByteArray poppler(const QString& nombre, const QStringList& argumentos)
{
    const QString programa = QStandardPaths::findExecutable(nombre);
    if (programa.isEmpty())
        return "<" + nombre.toUtf8() + " (poppler-utils) no está instalado>";
    QProcess p;
    p.start(programa, argumentos);
    // Waits at most a minute. Only standard output is returned, so a program that just reports an
    // error gives an empty array.
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

QByteArray contenido(const QString& archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool soloLectura(const QString& carpeta, const QString& archivo)
{
    const auto lectura = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    // On a folder the execute bits allow passing through it; without them another user could not
    // reach the file, however readable it is.
    const auto paso = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    return QFile::setPermissions(carpeta, lectura | paso | QFile::WriteOwner) &&
           QFile::setPermissions(archivo, lectura);
}

void danarPagina(const QString& archivo, int pagina)
{
    QFile f(archivo);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const QByteArray cabecera = f.read(18);
    QCOMPARE(cabecera.size(), 18);
    // SQLite keeps the page size big-endian in header bytes 16 and 17, with 1 standing for 65536,
    // which does not fit there. Bytes 0x10 0x00 give 4096, so page 3 starts at 8192.
    const qint64 tamano = (uchar(cabecera[16]) << 8 | uchar(cabecera[17])) == 1
                              ? 65536
                              : (uchar(cabecera[16]) << 8 | uchar(cabecera[17]));
    QVERIFY(f.size() >= pagina * tamano);
    QVERIFY(f.seek((pagina - 1) * tamano));
    QByteArray basura(tamano, '\x5a');
    basura[0] = '\x0d'; // a leaf page's type, so the damage is found in its cells
    f.write(basura);
}

QStringList listado(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                   QDir::Name);
}

ComoOtroUsuario::ComoOtroUsuario()
{
    // Only the identity used for file access changes, and only for this thread and those it starts
    // later. The effective user stays root, which is what lets the destructor switch back. Run by
    // an ordinary user, nothing needs changing.
    if (geteuid() == 0) {
        const uid_t nadie = 65534;
        setfsgid(nadie);
        setfsuid(nadie);
        m_cambiado = true;
    }
}

ComoOtroUsuario::~ComoOtroUsuario()
{
    if (m_cambiado) {
        setfsuid(0);
        setfsgid(0);
    }
}

} // namespace archivos
