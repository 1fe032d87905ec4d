/*
 * Runs the program's real main window on a temporary folder, with scripted dialogs in place of a
 * user. Calls to the dialog seam reach DialogosGuion, which records what was asked and takes the
 * next queued answer, or a default when the queue is empty. Meanwhile an application-wide event
 * filter puts a tester on the models of views, and an SQLite trace can count the rows read. The
 * folder, pictures and dialogs must be ready before the main window is built, and the dialogs must
 * outlast it.
 */
#include "fixture.h"

#include "app/main.h"
#include "app/programa.h"
#include "database/fallos.h"
#include "database/query.h"
#include "photos/sin_foto.h"
#include "reports/informe.h"
#include "widgets/sesion.h"
#include "widgets/ventana.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QComboBox>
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

// Forgets what was recorded about messages, choices, errors and windows. Answers still queued, the
// file dialogs' records and the opened addresses stay.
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
    // With nothing queued, three buttons give index 2. A queued index is returned unchecked.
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
    // The three lists grow together, so one index describes one dialog. Open, picture and save
    // dialogs share the answer queue, which must follow the order they appear in.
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

// No event loop runs here: show() returns at once and alMostrar acts on the window before this
// call ends. The callback may close the window but not delete it, since its visibility is read
// afterwards. Closing through done() skips the question about unsaved changes that reject() asks.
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

VigilanciaDeModelos::VigilanciaDeModelos()
{
    // Only inside a test: a benchmark builds its windows on the same fixture, and must time them,
    // not the tester.
    if (QTest::currentTestFunction())
        qApp->installEventFilter(this);
}

VigilanciaDeModelos::~VigilanciaDeModelos()
{
    qApp->removeEventFilter(this);
}

bool VigilanciaDeModelos::eventFilter(QObject* objeto, QEvent* evento)
{
    // A widget is polished once, before it is first shown, so the model checked is the one set by
    // then. Returning false lets the event go on to the widget.
    if (evento->type() == QEvent::Polish) {
        if (auto* vista = qobject_cast<QAbstractItemView*>(objeto))
            vigilar(vista->model());
        else if (auto* caja = qobject_cast<QComboBox*>(objeto))
            vigilar(caja->model());
    }
    return false;
}

void VigilanciaDeModelos::vigilar(QAbstractItemModel* modelo)
{
    static const char* const kVigilado = "orbel_vigilado";
    if (!modelo || modelo->property(kVigilado).toBool())
        return;
    // The mark keeps views that share a model from adding a second tester. The tester is the
    // model's child and dies with it.
    modelo->setProperty(kVigilado, true);
    new QAbstractItemModelTester(modelo, QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 modelo);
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
    // Installed before the main window exists, so a dialog raised while it is built or activated
    // is answered by the script.
    ui::instalarDialogos(&dialogos);
    f_main = new Tf_main();
    f_main->activar();
}

Entorno::~Entorno()
{
    // The window goes first, while the scripted dialogs are still installed; the temporary folder
    // is a member, removed only after this body ends.
    delete f_main;
    ui::instalarDialogos(nullptr);
}

db::Conexion& Entorno::con()
{
    return *f_main->conex;
}

FilasLeidas::FilasLeidas(const QStringList& tablas) : m_tablas(tablas), m_cuentas(tablas.size())
{
    // Whole words only: "rec" does not match rec_pasos, as the underscore counts as a letter. A
    // join naming two listed tables adds each of its rows to both counts.
    for (const QString& t : tablas)
        m_patrones << QRegularExpression(
            QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(t)),
            QRegularExpression::CaseInsensitiveOption);
    // SQLite keeps this pointer until the destructor clears the trace, so the main window's
    // connection must outlive this object.
    sqlite3_trace_v2(ui::conex().handle(), SQLITE_TRACE_ROW, &FilasLeidas::alLeer, this);
}

FilasLeidas::~FilasLeidas()
{
    sqlite3_trace_v2(ui::conex().handle(), 0, nullptr, nullptr);
}

int FilasLeidas::cuenta(const QString& tabla) const
{
    // A table not given to the constructor yields -1, unlike a listed one with no rows read, which
    // yields 0.
    return m_cuentas.value(m_tablas.indexOf(tabla), -1);
}

int FilasLeidas::alLeer(unsigned, void* contexto, void* sentencia, void*)
{
    auto* self = static_cast<FilasLeidas*>(contexto);
    // This is the statement's text with its placeholders, so a table name inside a bound value is
    // not counted.
    const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(sentencia)));
    for (int i = 0; i < self->m_patrones.size(); ++i)
        if (sql.contains(self->m_patrones[i]))
            ++self->m_cuentas[i];
    return 0;
}
