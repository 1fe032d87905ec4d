#pragma once

#include "base_temporal.h"
#include "database/conexion.h"
#include "database/esquema.h"
#include "widgets/dialogos.h"

#include <QAbstractItemModel>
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

// Runs Qt's model tester on every model a view of the test's windows shows (grids, lists, the
// week, a lookup's list), from the moment its view is polished: a model that breaks the rules of
// its kind (rows counted wrong, a change or reset not announced, an index out of place) fails
// the test that used it. Outside a test function (a benchmark's fixture) it watches nothing.
class VigilanciaDeModelos : public QObject
{
public:
    VigilanciaDeModelos();
    ~VigilanciaDeModelos() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void vigilar(QAbstractItemModel* modelo);
};

// A temporary program folder (db/dbase.sqlite, pics/ with the default pictures), a main window
// connected to it, and scripted dialogs, for the life of one test.
class Entorno : public DatosDePrueba
{
public:
    explicit Entorno(db::Contenido contenido = db::Contenido::SoloTablas);
    ~Entorno();

    QString carpeta() const { return m_dir.path() + '/'; }
    DialogosGuion dialogos;

    db::Conexion& con() override;

private:
    QTemporaryDir m_dir;
    VigilanciaDeModelos m_modelos;
};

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
