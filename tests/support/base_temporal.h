#pragma once

#include "database/conexion.h"
#include "database/esquema.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

// Rows arranged and checked on a test's database, through the connection the test works on.
class DatosDePrueba
{
public:
    virtual ~DatosDePrueba() = default;
    virtual db::Conexion& con() = 0;

    // Direct access to the test database.
    void ejecutar(const QString& sql);
    QVariant valor(const QString& sql);
    QList<QVariantList> filas(const QString& sql);
    int contar(const QString& tabla);

    // Inserts a brand or a food and returns its key.
    int marca(const QString& nombre);
    int alimento(const QString& nombre, double grs, double cal, int idMarca = 1,
                 const QString& porc = {}, double ene = 0);
    // A large catalogue, in one statement: `marcas` brands "MARCA k" and `alimentos` foods named
    // "ALIMENTO n LIMON" (n a scrambled number), every nutrient filled, spread over the brands.
    void catalogoGrande(int alimentos, int marcas = 1);
    // Two recipes (GUISO, SOPA) of ARROZ with their steps, and one diet (SEMANA) with two cells:
    // something for emptying, backups and restores to touch.
    void recetasYDieta();
};

// A database of the program's own schema in a temporary folder, on a connection of its own, with
// writes that can be made to fail on demand (db::pruebas): what a store's test needs, without
// a window.
class BaseTemporal : public DatosDePrueba
{
public:
    explicit BaseTemporal(db::Contenido contenido = db::Contenido::SoloTablas);
    db::Conexion& con() override { return m_con; }
    QString carpeta() const { return m_dir.path() + '/'; }
    QString ruta() const { return m_dir.filePath(QStringLiteral("dbase.sqlite")); }

private:
    QTemporaryDir m_dir;
    db::Conexion m_con;
};

// What catalogoGrande() adds, on any connection.
void llenarCatalogo(db::Conexion& conexion, int alimentos, int marcas = 1);

// Files as a user meets them: damaged, unwritable.
namespace archivos
{

// What one of poppler-utils' programs (pdftotext, pdfinfo...) writes, or a text saying it is
// not installed, which no assertion on a PDF's contents will accept.
QByteArray poppler(const QString& nombre, const QStringList& argumentos);

// The file's bytes, or an empty array when it does not exist.
QByteArray contenido(const QString& archivo);
// Overwrites one page of a database file (pages counted from 1) with bytes that are no page.
void danarPagina(const QString& archivo, int pagina);
// The names in a folder, to see that nothing was created or left behind.
QStringList listado(const QString& carpeta);
// Leaves `archivo` readable by everybody and writable by nobody, in a folder only its owner may
// write to: with ComoOtroUsuario, a database that can only be read.
bool soloLectura(const QString& carpeta, const QString& archivo);

// File permissions hold for the code run while it lives, also when the tests run as root (for
// whom no file is read-only): file access is checked as an unprivileged user. Files the test
// needs must be readable by others.
class ComoOtroUsuario
{
public:
    ComoOtroUsuario();
    ~ComoOtroUsuario();
    ComoOtroUsuario(const ComoOtroUsuario&) = delete;
    ComoOtroUsuario& operator=(const ComoOtroUsuario&) = delete;

private:
    bool m_cambiado = false;
};

} // namespace archivos
