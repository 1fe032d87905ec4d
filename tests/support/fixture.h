#pragma once

#include "database/conexion.h"
#include "database/esquema.h"
#include "widgets/dialogos.h"

#include <QDialog>
#include <QList>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>

// Scripted dialogs: every message, question, file choice and modal window is recorded, and the
// answers come from queues the test fills. An unexpected question answers No.
class DialogosGuion : public ui::Dialogos
{
public:
    struct Mensaje {
        ui::Icono icono;
        QString titulo;
        QString texto;
        QString detalle = {}; // what the message keeps behind its details button
    };
    struct Eleccion {
        Mensaje mensaje;
        QStringList botones;
    };

    QList<Mensaje> mensajes;     // messages with an OK button
    QList<Mensaje> preguntas;    // Yes/No questions
    QList<bool> respuestas;      // answers to the next questions
    QList<Eleccion> elecciones;  // messages with a choice of buttons
    QList<int> elegidos;         // the buttons chosen in the next ones; the last one when none
    QStringList archivos;        // answers to the next file, picture or save dialogs ("" cancels)
    QStringList dialogosArchivo; // titles of the file dialogs shown
    QStringList propuestas;      // the folder or file each file dialog proposed
    QStringList filtrosArchivo;
    QStringList errores;      // texts of the general error report
    QStringList detalles;     // their details (SQLite's original text), one per report
    QList<QDialog*> ventanas; // windows shown modally, in order
    QList<QUrl> urls;
    bool urlAbre = true;
    bool terminar = false; // the error report's answer: end the program
    QDateTime reloj = QDateTime(QDate(2024, 3, 5), QTime(9, 7));
    // Acts on a window while it is shown modally; the window is closed afterwards if still open,
    // its unsaved changes discarded.
    std::function<void(QDialog*)> alMostrar;

    QStringList textos() const;
    QString ultimo() const { return mensajes.isEmpty() ? QString() : mensajes.last().texto; }
    void limpiar();

    void mensaje(QWidget*, ui::Icono icono, const QString& titulo, const QString& texto) override;
    bool confirmar(QWidget*, ui::Icono icono, const QString& titulo, const QString& texto) override;
    void mensajeConDetalle(QWidget*, ui::Icono icono, const QString& titulo, const QString& texto,
                           const QString& detalle) override;
    int elegir(QWidget*, ui::Icono icono, const QString& titulo, const QString& texto,
               const QStringList& botones, const QString& detalle) override;
    QString abrirArchivo(QWidget*, const QString& titulo, const QString& carpeta,
                         const QString& filtro) override;
    QString abrirImagen(QWidget*, const QString& titulo, const QString& carpeta,
                        const QString& filtro) override;
    QString guardarArchivo(QWidget*, const QString& titulo, const QString& carpeta,
                           const QString& filtro) override;
    void mostrarModal(QDialog* ventana) override;
    bool reporteError(QWidget*, const QString& texto, const QString& detalle) override;
    bool abrirUrl(const QUrl& url) override;
    QDateTime ahora() override { return reloj; }
};

// A temporary program folder (db/dbase.sqlite, pics/ with the default pictures), a main window
// connected to it, and scripted dialogs, for the life of one test.
class Entorno
{
public:
    explicit Entorno(db::Contenido contenido = db::Contenido::SoloTablas);
    ~Entorno();

    QString carpeta() const { return m_dir.path() + '/'; }
    DialogosGuion dialogos;

    // Direct access to the test database, for arranging and checking rows.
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

private:
    QTemporaryDir m_dir;
};

// What Entorno::catalogoGrande() adds, on any connection.
void llenarCatalogo(db::Conexion& conexion, int alimentos, int marcas = 1);

// Counts, while it lives, the rows the program's connection steps from statements that read each
// of the tables: what a window reads of them, whatever query or store does the reading. One at
// a time: the connection has one tracer.
class FilasLeidas
{
public:
    explicit FilasLeidas(const QStringList& tablas);
    ~FilasLeidas();
    FilasLeidas(const FilasLeidas&) = delete;
    FilasLeidas& operator=(const FilasLeidas&) = delete;
    int cuenta(const QString& tabla) const;

private:
    static int alLeer(unsigned tipo, void* contexto, void* sentencia, void*);
    QStringList m_tablas;
    QList<QRegularExpression> m_patrones;
    QList<int> m_cuentas;
};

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
