#include "fixture.h"

#include "app/main.h"
#include "app/programa.h"
#include "database/fallos.h"
#include "database/query.h"
#include "photos/sin_foto.h"
#include "reports/informe.h"
#include "widgets/sesion.h"
#include "widgets/ventana.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <sqlite3.h>
#include <sys/fsuid.h>
#include <unistd.h>

QStringList DialogosGuion::textos() const
{
    QStringList t;
    for (const Mensaje& m : mensajes)
        t << m.texto;
    return t;
}

void DialogosGuion::limpiar()
{
    mensajes.clear();
    preguntas.clear();
    elecciones.clear();
    errores.clear();
    detalles.clear();
    ventanas.clear();
}

void DialogosGuion::mensaje(QWidget*, ui::Icono icono, const QString& titulo, const QString& texto)
{
    mensajes.append({icono, titulo, texto});
}

void DialogosGuion::mensajeConDetalle(QWidget*, ui::Icono icono, const QString& titulo,
                                      const QString& texto, const QString& detalle)
{
    mensajes.append({icono, titulo, texto, detalle});
}

int DialogosGuion::elegir(QWidget*, ui::Icono icono, const QString& titulo, const QString& texto,
                          const QStringList& botones, const QString& detalle)
{
    elecciones.append({{icono, titulo, texto, detalle}, botones});
    return elegidos.isEmpty() ? int(botones.size()) - 1 : elegidos.takeFirst();
}

bool DialogosGuion::confirmar(QWidget*, ui::Icono icono, const QString& titulo,
                              const QString& texto)
{
    preguntas.append({icono, titulo, texto});
    return respuestas.isEmpty() ? false : respuestas.takeFirst();
}

QString DialogosGuion::abrirArchivo(QWidget*, const QString& titulo, const QString& carpeta,
                                    const QString& filtro)
{
    dialogosArchivo << titulo;
    propuestas << carpeta;
    filtrosArchivo << filtro;
    return archivos.isEmpty() ? QString() : archivos.takeFirst();
}

QString DialogosGuion::abrirImagen(QWidget* w, const QString& titulo, const QString& carpeta,
                                   const QString& filtro)
{
    return abrirArchivo(w, titulo, carpeta, filtro);
}

QString DialogosGuion::guardarArchivo(QWidget* w, const QString& titulo, const QString& carpeta,
                                      const QString& filtro)
{
    return abrirArchivo(w, titulo, carpeta, filtro);
}

void DialogosGuion::mostrarModal(QDialog* ventana)
{
    ventanas << ventana;
    ventana->show();
    if (auto* v = qobject_cast<Ventana*>(ventana))
        v->activar();
    if (alMostrar)
        alMostrar(ventana);
    // Whatever the test left open closes as if the user had discarded it.
    if (ventana->isVisible())
        ventana->done(QDialog::Rejected);
}

bool DialogosGuion::reporteError(QWidget*, const QString& texto, const QString& detalle)
{
    errores << texto;
    detalles << detalle;
    return terminar;
}

bool DialogosGuion::abrirUrl(const QUrl& url)
{
    urls << url;
    return urlAbre;
}

Entorno::Entorno(db::Contenido contenido)
{
    // Every connection of a test can have a write fail on demand (db::pruebas).
    db::pruebas::instalarCapaDeFallos();
    QDir d(m_dir.path());
    d.mkpath(QStringLiteral("db"));
    d.mkpath(QStringLiteral("pics"));
    db::crearBaseDeDatos(d.filePath(QStringLiteral("db/dbase.sqlite")), contenido);
    fotos::imagenSinFoto().save(d.filePath(QStringLiteral("pics/sin_foto.jpg")), "JPG");
    fotos::imagenSinFoto().save(d.filePath(QStringLiteral("pics/sin_foto_rec.jpg")), "JPG");
    app::setCarpetaPrograma(m_dir.path());
    informes::registrarFuentes(); // as the program does at start-up
    ui::instalarDialogos(&dialogos);
    f_main = new Tf_main();
    f_main->activar();
}

Entorno::~Entorno()
{
    delete f_main;
    ui::instalarDialogos(nullptr);
}

void Entorno::ejecutar(const QString& sql)
{
    db::Query q(*f_main->conex);
    q.setSQL(sql);
    q.execSQL();
}

QVariant Entorno::valor(const QString& sql)
{
    db::Query q(*f_main->conex);
    q.setSQL(sql);
    q.open();
    return q.isEmpty() ? QVariant() : q.value(0, 0);
}

QList<QVariantList> Entorno::filas(const QString& sql)
{
    db::Query q(*f_main->conex);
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

int Entorno::contar(const QString& tabla)
{
    return valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt();
}

int Entorno::marca(const QString& nombre)
{
    db::Query q(*f_main->conex);
    q.setSQL(QStringLiteral("INSERT INTO marcas(mnom) VALUES(:NO)"));
    q.paramString(QStringLiteral("NO"), nombre);
    q.execSQL();
    return valor(QStringLiteral("SELECT MAX(id_mar) FROM marcas")).toInt();
}

int Entorno::alimento(const QString& nombre, double grs, double cal, int idMarca,
                      const QString& porc, double ene)
{
    db::Query q(*f_main->conex);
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

void Entorno::recetasYDieta()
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
    ejecutar(QStringLiteral("INSERT INTO die_detalle(id_die, fil, col, dia, comida, can, kcal) "
                            "VALUES(1, 1, 1, 'Lunes', 'Desayuno', 1, 200), "
                            "(1, 2, 3, 'Martes', 'Almuerzo', 2, 700)"));
}

void Entorno::catalogoGrande(int alimentos, int marcas)
{
    llenarCatalogo(*f_main->conex, alimentos, marcas);
}

void llenarCatalogo(db::Conexion& conexion, int alimentos, int marcas)
{
    db::Transaccion t(conexion);
    db::Query q(conexion);
    q.setSQL(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE "
                            "i<:M) INSERT INTO marcas(mnom) SELECT 'MARCA ' || i FROM n"));
    q.paramInteger(QStringLiteral("M"), marcas);
    q.execSQL();
    q.setSQL(QStringLiteral("SELECT MAX(id_mar) FROM marcas"));
    q.open();
    const qint32 primera = q.value(0, 0).toInt() - marcas + 1;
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

FilasLeidas::FilasLeidas(const QStringList& tablas) : m_tablas(tablas), m_cuentas(tablas.size())
{
    for (const QString& t : tablas)
        m_patrones << QRegularExpression(
            QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(t)),
            QRegularExpression::CaseInsensitiveOption);
    sqlite3_trace_v2(ui::conex().handle(), SQLITE_TRACE_ROW, &FilasLeidas::alLeer, this);
}

FilasLeidas::~FilasLeidas()
{
    sqlite3_trace_v2(ui::conex().handle(), 0, nullptr, nullptr);
}

int FilasLeidas::cuenta(const QString& tabla) const
{
    return m_cuentas.value(m_tablas.indexOf(tabla), -1);
}

int FilasLeidas::alLeer(unsigned, void* contexto, void* sentencia, void*)
{
    auto* self = static_cast<FilasLeidas*>(contexto);
    const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(sentencia)));
    for (int i = 0; i < self->m_patrones.size(); ++i)
        if (sql.contains(self->m_patrones[i]))
            ++self->m_cuentas[i];
    return 0;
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
