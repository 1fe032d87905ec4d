#include "database/esquema.h"

#include "database/conexion.h"
#include "database/directo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <map>

#include <sqlite3.h>

// Resources compiled into a static library must be registered by hand before their first use.
static void registrarRecursos()
{
    Q_INIT_RESOURCE(database);
}

namespace db
{

namespace
{

const QString kCarpetaActualizaciones = QStringLiteral(":/sql/actualizaciones");

QByteArray recurso(const QString& nombre)
{
    registrarRecursos();
    QFile f(nombre);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Falta el recurso %1").arg(nombre).toStdString());
    return f.readAll();
}

QList<Actualizacion> leerActualizaciones()
{
    static const QRegularExpression kNombre(QStringLiteral("^(\\d+)_.*\\.sql$"));
    QList<Actualizacion> pasos;
    const QStringList archivos = QDir(kCarpetaActualizaciones).entryList(QDir::Files, QDir::Name);
    for (const QString& archivo : archivos) {
        const QRegularExpressionMatch m = kNombre.match(archivo);
        if (!m.hasMatch())
            continue;
        pasos.append({m.captured(1).toInt(), archivo,
                      recurso(kCarpetaActualizaciones + QLatin1Char('/') + archivo)});
    }
    // Versions follow one another from 2: a gap or a repeated number is a mistake of the build,
    // and would leave databases half upgraded.
    for (int i = 0; i < pasos.size(); ++i) {
        if (pasos[i].version != i + 2)
            throw Error(QStringLiteral("Actualización del esquema fuera de orden: %1")
                            .arg(pasos[i].nombre)
                            .toStdString());
    }
    return pasos;
}

void fijarVersion(sqlite3* h, int version)
{
    // The pragma takes no parameter; the number is the program's own, never a user's text.
    directo::ejecutar(h, "PRAGMA user_version = " + QByteArray::number(version));
}

QString textoMasNueva(int version)
{
    return QStringLiteral("La base de datos es de una versión más nueva (%1) que la de este "
                          "programa (%2): actualice ORBEL para abrirla.")
        .arg(version)
        .arg(versionDelPrograma());
}

// ---- The schema as a list of objects that can be compared -----------------------------------

struct Objeto {
    QString tipo; // table, index, view, trigger (as SQLite names them)
    QString nombre;
    QString tabla;
    QStringList columnas; // a table's column definitions, in order
    QString forma;        // what else defines it: a table's constraints, an index's definition
    QByteArray sql;       // the statement that created it
};
using Esquema = QList<Objeto>;

QString textoDe(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

QString definicionDeColumna(const QVariantList& c)
{
    // name, type, notnull, dflt_value, pk, hidden
    QString d = c[0].toString();
    if (const QString tipo = c[1].toString().toUpper(); !tipo.isEmpty())
        d += QLatin1Char(' ') + tipo;
    if (c[2].toInt())
        d += QStringLiteral(" NOT NULL");
    if (!c[3].isNull())
        d += QStringLiteral(" DEFAULT ") + c[3].toString();
    if (const int pk = c[4].toInt(); pk == 1)
        d += QStringLiteral(" PRIMARY KEY");
    else if (pk > 1)
        d += QStringLiteral(" PRIMARY KEY ") + QString::number(pk);
    if (const int oculta = c[5].toInt(); oculta == 1)
        d += QStringLiteral(" HIDDEN");
    else if (oculta > 1)
        d += QStringLiteral(" GENERATED");
    return d;
}

QString columnasDeIndice(sqlite3* h, const QString& indice)
{
    QStringList partes;
    const auto columnas = directo::filas(
        h,
        "SELECT name, \"desc\", coll FROM pragma_index_xinfo(?1, 'main') WHERE key ORDER BY seqno",
        {indice});
    for (const QVariantList& c : columnas) {
        QString p = c[0].isNull() ? QStringLiteral("<expresión>") : c[0].toString();
        if (c[1].toInt())
            p += QStringLiteral(" DESC");
        if (c[2].toString().compare(QLatin1String("BINARY"), Qt::CaseInsensitive) != 0)
            p += QStringLiteral(" COLLATE ") + c[2].toString();
        partes << p;
    }
    return partes.join(QStringLiteral(", "));
}

QString formaDeIndice(sqlite3* h, const QString& tabla, const QString& indice)
{
    const QVariantList lista = directo::filas(h,
                                              "SELECT \"unique\", partial FROM "
                                              "pragma_index_list(?1, 'main') WHERE name = ?2",
                                              {tabla, indice})
                                   .value(0);
    QString d = lista.value(0).toInt() ? QStringLiteral("UNIQUE INDEX ") : QStringLiteral("INDEX ");
    d += indice + QStringLiteral(" ON ") + tabla + QLatin1Char('(') + columnasDeIndice(h, indice) +
         QLatin1Char(')');
    if (lista.value(1).toInt())
        d += QStringLiteral(" WHERE ...");
    return d;
}

// Everything that shapes a table besides its columns: how its rows are stored, its key counter,
// the constraints SQLite keeps as indexes of its own, its references to other tables.
QString formaDeTabla(sqlite3* h, const QString& tabla, const QByteArray& sql)
{
    QStringList partes;
    const QVariantList opciones =
        directo::filas(h, "SELECT wr, strict FROM pragma_table_list(?1) WHERE schema = 'main'",
                       {tabla})
            .value(0);
    if (opciones.value(0).toInt())
        partes << QStringLiteral("WITHOUT ROWID");
    if (opciones.value(1).toInt())
        partes << QStringLiteral("STRICT");
    if (sql.toUpper().contains("AUTOINCREMENT"))
        partes << QStringLiteral("AUTOINCREMENT");
    const auto propios = directo::filas(
        h, "SELECT name, origin FROM pragma_index_list(?1, 'main') WHERE origin <> 'c'", {tabla});
    for (const QVariantList& i : propios) {
        partes << (i[1].toString() == QLatin1String("pk") ? QStringLiteral("PRIMARY KEY(")
                                                          : QStringLiteral("UNIQUE(")) +
                      columnasDeIndice(h, i[0].toString()) + QLatin1Char(')');
    }
    const auto referencias =
        directo::filas(h,
                       "SELECT \"from\", \"table\", \"to\", on_update, on_delete FROM "
                       "pragma_foreign_key_list(?1, 'main') ORDER BY id, seq",
                       {tabla});
    for (const QVariantList& r : referencias) {
        partes << QStringLiteral("FOREIGN KEY(%1) REFERENCES %2(%3) ON UPDATE %4 ON DELETE %5")
                      .arg(textoDe(r[0]), textoDe(r[1]), textoDe(r[2]), textoDe(r[3]),
                           textoDe(r[4]));
    }
    return partes.join(QStringLiteral(", "));
}

// The objects of the "main" schema, in the order they were created. SQLite's own objects
// (sqlite_sequence, statistics, the indexes behind constraints) are left out: they come with the
// tables, whose description already covers them.
Esquema describir(sqlite3* h)
{
    Esquema esquema;
    const auto objetos =
        directo::filas(h, "SELECT type, name, tbl_name, sql FROM main.sqlite_master "
                          "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                          "ORDER BY rowid");
    for (const QVariantList& o : objetos) {
        Objeto obj{o[0].toString(),         o[1].toString(), o[2].toString(), {}, {},
                   o[3].toString().toUtf8()};
        if (obj.tipo == QLatin1String("table")) {
            const auto columnas = directo::filas(h,
                                                 "SELECT name, type, \"notnull\", dflt_value, pk, "
                                                 "hidden FROM pragma_table_xinfo(?1, 'main')",
                                                 {obj.nombre});
            for (const QVariantList& c : columnas)
                obj.columnas << definicionDeColumna(c);
            obj.forma = formaDeTabla(h, obj.nombre, obj.sql);
        } else if (obj.tipo == QLatin1String("index")) {
            obj.forma = formaDeIndice(h, obj.tabla, obj.nombre);
        }
        esquema << obj;
    }
    return esquema;
}

const Objeto* buscar(const Esquema& e, const QString& tipo, const QString& nombre)
{
    for (const Objeto& o : e)
        if (o.tipo == tipo && o.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return &o;
    return nullptr;
}

QString nombreDeColumna(const QString& definicion)
{
    return definicion.section(QLatin1Char(' '), 0, 0);
}

bool tieneColumna(const QStringList& columnas, const QString& nombre)
{
    for (const QString& c : columnas)
        if (nombreDeColumna(c).compare(nombre, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString diferenciaDeTabla(const Objeto& esperada, const Objeto& hallada)
{
    const QString& t = esperada.nombre;
    const QStringList& a = esperada.columnas;
    const QStringList& b = hallada.columnas;
    for (int i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i >= b.size() || (i < a.size() && !tieneColumna(b, nombreDeColumna(a[i]))))
            return QStringLiteral("a la tabla %1 le falta la columna %2")
                .arg(t, nombreDeColumna(a[i]));
        if (i >= a.size() || !tieneColumna(a, nombreDeColumna(b[i])))
            return QStringLiteral("la tabla %1 tiene la columna %2, que no es del programa")
                .arg(t, nombreDeColumna(b[i]));
        if (nombreDeColumna(a[i]).compare(nombreDeColumna(b[i]), Qt::CaseInsensitive) != 0)
            return QStringLiteral("las columnas de la tabla %1 están en otro orden").arg(t);
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0)
            return QStringLiteral("la columna %1.%2 es «%3» y debe ser «%4»")
                .arg(t, nombreDeColumna(a[i]), b[i], a[i]);
    }
    if (esperada.forma != hallada.forma)
        return QStringLiteral("la tabla %1 está definida como «%2» y debe ser «%3»")
            .arg(t, hallada.forma, esperada.forma);
    return {};
}

QString articulo(const QString& tipo)
{
    if (tipo == QLatin1String("table"))
        return QStringLiteral("la tabla");
    if (tipo == QLatin1String("index"))
        return QStringLiteral("el índice");
    if (tipo == QLatin1String("view"))
        return QStringLiteral("la vista");
    if (tipo == QLatin1String("trigger"))
        return QStringLiteral("el disparador");
    return tipo;
}

// The first difference between the program's schema and the file's, in the user's words.
QString compararEsquemas(const Esquema& esperado, const Esquema& hallado)
{
    QStringList faltan;
    for (const Objeto& o : esperado)
        if (o.tipo == QLatin1String("table") && !buscar(hallado, o.tipo, o.nombre))
            faltan << o.nombre;
    if (faltan.size() == 1)
        return QStringLiteral("le falta la tabla ") + faltan.first();
    if (!faltan.isEmpty())
        return QStringLiteral("le faltan las tablas: ") + faltan.join(QStringLiteral(", "));

    for (const Objeto& o : esperado) {
        if (o.tipo != QLatin1String("table"))
            continue;
        if (const QString d = diferenciaDeTabla(o, *buscar(hallado, o.tipo, o.nombre));
            !d.isEmpty())
            return d;
    }
    for (const Objeto& o : hallado)
        if (!buscar(esperado, o.tipo, o.nombre))
            return QStringLiteral("contiene %1 %2, que no es del programa")
                .arg(articulo(o.tipo), o.nombre);
    for (const Objeto& o : esperado) {
        const Objeto* h = buscar(hallado, o.tipo, o.nombre);
        if (!h)
            return QStringLiteral("le falta %1 %2").arg(articulo(o.tipo), o.nombre);
        if (h->forma != o.forma)
            return QStringLiteral("%1 %2 es «%3» y debe ser «%4»")
                .arg(articulo(o.tipo), o.nombre, h->forma, o.forma);
    }
    return {};
}

// One word of a statement, and what it means for comparing: a name or keyword in capitals without
// its quotes; a text in quotes, a number or a sign as it stands. [desde, hasta) is where it is
// written.
struct Pieza {
    QString clave;
    qsizetype desde;
    qsizetype hasta;
};

bool esDeNombre(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
           c.unicode() >= 0x80;
}

// Where the quoted word starting at `i` ends: past its closing quote, a doubled one standing for
// itself inside.
qsizetype finDeCita(const QString& sql, qsizetype i)
{
    const QChar cierre = sql[i] == QLatin1Char('[') ? QLatin1Char(']') : sql[i];
    qsizetype fin = i + 1;
    while (fin < sql.size()) {
        if (sql[fin] != cierre)
            ++fin;
        else if (cierre != QLatin1Char(']') && fin + 1 < sql.size() && sql[fin + 1] == cierre)
            fin += 2;
        else
            return fin + 1;
    }
    return fin;
}

// The words of a statement, without the spaces, line breaks and comments between them: two
// definitions with the same words mean the same, however they are laid out, whichever case their
// keywords and names are written in and however a name is quoted.
QList<Pieza> piezasDe(const QString& sql)
{
    QList<Pieza> piezas;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        qsizetype fin = i + 1;
        QString clave;
        if (c.isSpace()) {
            i = fin;
            continue;
        }
        if (sql.mid(i, 2) == QLatin1String("--")) {
            fin = sql.indexOf(QLatin1Char('\n'), i);
            i = fin < 0 ? n : fin;
            continue;
        }
        if (sql.mid(i, 2) == QLatin1String("/*")) {
            fin = sql.indexOf(QLatin1String("*/"), i + 2);
            i = fin < 0 ? n : fin + 2;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            fin = finDeCita(sql, i);
            clave = sql.mid(i, fin - i);
        } else if (c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
            fin = finDeCita(sql, i);
            clave = sql.mid(i + 1, fin - i - 2).toUpper();
        } else if (esDeNombre(c)) {
            while (fin < n && esDeNombre(sql[fin]))
                ++fin;
            clave = sql.mid(i, fin - i).toUpper();
        } else {
            clave = QString(c);
        }
        piezas.append({clave, i, fin});
        i = fin;
    }
    return piezas;
}

// The words from `desde` up to (not including) `hasta` as the statement writes them, on one line,
// without a comma that only joins them to what is around.
QString textoDePiezas(const QString& sql, const QList<Pieza>& piezas, qsizetype desde,
                      qsizetype hasta)
{
    const auto esComa = [&](qsizetype k) { return piezas[k].clave == QLatin1String(","); };
    while (desde < hasta && esComa(desde))
        ++desde;
    while (hasta > desde && esComa(hasta - 1))
        --hasta;
    if (desde >= hasta)
        return {};
    return sql.mid(piezas[desde].desde, piezas[hasta - 1].hasta - piezas[desde].desde).simplified();
}

QString deArticulo(const QString& tipo)
{
    const QString a = articulo(tipo);
    return a.startsWith(QLatin1String("el ")) ? QStringLiteral("del ") + a.mid(3)
                                              : QStringLiteral("de ") + a;
}

// How one object's statement differs from the program's, word for word, or empty when it says
// the same: a clause the columns and indexes do not show (a CHECK, a COLLATE, a conflict rule)
// still changes what the file accepts.
QString diferenciaDeDefinicion(const QString& tipo, const QString& nombre, const QString& esperada,
                               const QString& hallada)
{
    const QList<Pieza> a = piezasDe(esperada);
    const QList<Pieza> b = piezasDe(hallada);
    qsizetype inicio = 0;
    while (inicio < a.size() && inicio < b.size() && a[inicio].clave == b[inicio].clave)
        ++inicio;
    if (inicio == a.size() && inicio == b.size())
        return {};
    qsizetype fin = 0;
    while (fin < a.size() - inicio && fin < b.size() - inicio &&
           a[a.size() - 1 - fin].clave == b[b.size() - 1 - fin].clave)
        ++fin;
    const QString deMas = textoDePiezas(hallada, b, inicio, b.size() - fin);
    const QString falta = textoDePiezas(esperada, a, inicio, a.size() - fin);
    const QString de =
        QStringLiteral("la definición ") + deArticulo(tipo) + QLatin1Char(' ') + nombre;
    if (falta.isEmpty())
        return QStringLiteral("%1 tiene «%2», que no es del programa").arg(de, deMas);
    if (deMas.isEmpty())
        return QStringLiteral("%1 no tiene «%2», que tiene la del programa").arg(de, falta);
    return QStringLiteral("%1 tiene «%2» donde la del programa tiene «%3»").arg(de, deMas, falta);
}

// The first object whose statement says something else than the program's own. Objects only the
// file has, or only the program, are told by the comparison of the schemas; SQLite's own ones
// (the counters' table, the indexes behind constraints) are compared too where the program has
// them.
QString compararDefiniciones(const QList<QVariantList>& esperadas,
                             const QList<QVariantList>& halladas)
{
    QHash<QString, QString> delPrograma;
    const auto clave = [](const QVariantList& d) {
        return d[0].toString() + QLatin1Char(' ') + d[1].toString().toLower();
    };
    for (const QVariantList& d : esperadas)
        delPrograma.insert(clave(d), textoDe(d[3]));
    for (const QVariantList& d : halladas) {
        const auto propia = delPrograma.constFind(clave(d));
        if (propia == delPrograma.cend())
            continue;
        if (const QString diferencia =
                diferenciaDeDefinicion(d[0].toString(), d[1].toString(), *propia, textoDe(d[3]));
            !diferencia.isEmpty())
            return diferencia;
    }
    return {};
}

// Every schema object's definition as SQLite keeps it, in a fixed order. Two databases with the
// same definitions have the same tables, columns, keys and indexes.
QList<QVariantList> definiciones(sqlite3* h)
{
    return directo::filas(h, "SELECT type, name, tbl_name, sql FROM main.sqlite_master "
                             "ORDER BY type, name");
}

// Reads what `leer` takes from the program's schema at a version, built in memory from the
// schema and its upgrades: only to describe a file that differs, so it can say how.
template <class Leer> auto delPrograma(int version, Leer leer)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(":memory:", &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    struct Cierre {
        sqlite3* h;
        ~Cierre() { sqlite3_close(h); }
    } cierre{h};
    directo::ejecutar(h, recurso(QStringLiteral(":/sql/schema.sql")));
    for (const Actualizacion& paso : actualizaciones())
        if (paso.version <= version)
            directo::ejecutar(h, paso.sql);
    return leer(h);
}

// One object's definition as the build wrote it from the program's scripts; sql is null for the
// indexes SQLite makes for a table's own constraints.
struct DefinicionCompilada {
    int version;
    const char* tipo;
    const char* nombre;
    const char* tabla;
    const char* sql;
};

constexpr DefinicionCompilada kDefinicionesCompiladas[] = {
#include "database/definiciones.inc"
};

QVariant textoCompilado(const char* texto)
{
    return texto ? QVariant(QString::fromUtf8(texto)) : QVariant();
}

// The definitions the program's scripts leave at a version, as the build recorded them.
QList<QVariantList> definicionesCompiladas(int version)
{
    QList<QVariantList> filas;
    for (const DefinicionCompilada& d : kDefinicionesCompiladas)
        if (d.version == version)
            filas.append({textoCompilado(d.tipo), textoCompilado(d.nombre), textoCompilado(d.tabla),
                          textoCompilado(d.sql)});
    return filas;
}

// Built once per version and kept. A database may be opened on another thread while the main
// thread works (at start-up), so the kept schemas are guarded, and held in a map whose entries
// never move: a schema handed out stays where it is while another version is added.
const Esquema& esquemaDelPrograma(int version)
{
    static QMutex guarda;
    static std::map<int, Esquema> hechos;
    const QMutexLocker bloqueo(&guarda);
    auto it = hechos.find(version);
    if (it == hechos.end())
        it = hechos.emplace(version, delPrograma(version, describir)).first;
    return it->second;
}

} // namespace

const QList<Actualizacion>& actualizaciones()
{
    static const QList<Actualizacion> pasos = leerActualizaciones();
    return pasos;
}

int versionDelPrograma()
{
    return actualizaciones().isEmpty() ? 1 : actualizaciones().last().version;
}

int versionDe(sqlite3* h)
{
    return std::max(1, directo::valor(h, "PRAGMA user_version").toInt());
}

int actualizar(sqlite3* h, const QList<Actualizacion>& pasos)
{
    const int ultima = pasos.isEmpty() ? 1 : pasos.last().version;
    if (versionDe(h) >= ultima) {
        if (versionDe(h) > ultima)
            throw Error(textoMasNueva(versionDe(h)).toStdString());
        return 0;
    }
    directo::Transaccion t(h, directo::Transaccion::Escritura);
    // Read again inside the transaction: another program may have upgraded it meanwhile.
    const int actual = versionDe(h);
    int hechos = 0;
    for (const Actualizacion& paso : pasos) {
        if (paso.version <= actual)
            continue;
        directo::ejecutar(h, paso.sql);
        fijarVersion(h, paso.version);
        ++hechos;
    }
    t.confirmar();
    return hechos;
}

void crearBaseDeDatos(const QString& path, Contenido contenido, int version)
{
    if (QFileInfo::exists(path))
        throw Error(QStringLiteral("Ya existe %1").arg(path).toStdString());
    sqlite3* h = nullptr;
    if (const int rc = sqlite3_open_v2(path.toUtf8().constData(), &h,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        rc != SQLITE_OK) {
        const Error e = Error::deSqlite(h, rc);
        sqlite3_close(h);
        throw e;
    }
    try {
        directo::ejecutar(h, recurso(QStringLiteral(":/sql/schema.sql")));
        QList<Actualizacion> pasos;
        for (const Actualizacion& paso : actualizaciones())
            if (version <= 0 || paso.version <= version)
                pasos << paso;
        actualizar(h, pasos);
        if (contenido == Contenido::ConCatalogo)
            directo::ejecutar(h, recurso(QStringLiteral(":/sql/catalogo.sql")));
    } catch (...) {
        sqlite3_close(h);
        QFile::remove(path);
        throw;
    }
    sqlite3_close(h);
}

QString motivoRechazoEsquema(sqlite3* h)
{
    const int version = versionDe(h);
    if (version > versionDelPrograma())
        return textoMasNueva(version);
    // The usual case is settled by one statement; only a file that differs is described in full
    // to say how.
    const QList<QVariantList> halladas = definiciones(h);
    const QList<QVariantList> esperadas = definicionesCompiladas(version);
    if (halladas == esperadas)
        return {};
    QString diferencia = compararEsquemas(esquemaDelPrograma(version), describir(h));
    if (diferencia.isEmpty())
        diferencia = compararDefiniciones(esperadas, halladas);
    if (diferencia.isEmpty())
        return {};
    return QStringLiteral("No es una Base de Datos de ORBEL: ") + diferencia + QLatin1Char('.');
}

bool tieneLasDefinicionesDelPrograma(sqlite3* h)
{
    return definiciones(h) == definicionesCompiladas(versionDe(h));
}

QByteArray sqlDeTabla(const QString& tabla)
{
    const Objeto* o =
        buscar(esquemaDelPrograma(versionDelPrograma()), QStringLiteral("table"), tabla);
    if (!o)
        throw Error(QStringLiteral("Tabla desconocida: %1").arg(tabla).toStdString());
    return o->sql;
}

} // namespace db
