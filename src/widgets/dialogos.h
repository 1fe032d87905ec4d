#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;
class QDialog;

// Every exchange with the user that waits for an answer, every modal showing of a window and the
// clock go through this one place, so tests can script the answers and record what was shown.
namespace ui
{

enum class Icono { Ninguno, Informacion, Aviso, Error, Pregunta };

class Dialogos
{
public:
    virtual ~Dialogos() = default;

    // A message with an OK button. Line breaks in the text are carriage returns.
    virtual void mensaje(QWidget* parent, Icono icono, const QString& titulo, const QString& texto);
    // A question with Yes and No buttons; true for Yes.
    virtual bool confirmar(QWidget* parent, Icono icono, const QString& titulo,
                           const QString& texto);
    // A message with an OK button that keeps what only support can act on (SQLite's or the
    // system's own words, a long check report) behind a button that unfolds it, so the message
    // itself says in a few lines what happened and what to do.
    virtual void mensajeConDetalle(QWidget* parent, Icono icono, const QString& titulo,
                                   const QString& texto, const QString& detalle);
    // A message with a choice of buttons, the first one the default, and the detail as above
    // (none when empty). The index of the button chosen; closing the message chooses the last.
    virtual int elegir(QWidget* parent, Icono icono, const QString& titulo, const QString& texto,
                       const QStringList& botones, const QString& detalle = {});
    // An open-file dialog; the chosen existing file, or empty when cancelled.
    virtual QString abrirArchivo(QWidget* parent, const QString& titulo, const QString& carpeta,
                                 const QString& filtro);
    // An open-picture dialog with a preview of the selected file; empty when cancelled.
    virtual QString abrirImagen(QWidget* parent, const QString& titulo, const QString& carpeta,
                                const QString& filtro);
    // A save-file dialog; the chosen file name, or empty when cancelled.
    virtual QString guardarArchivo(QWidget* parent, const QString& titulo, const QString& carpeta,
                                   const QString& filtro);
    // Shows the window and waits until it closes.
    virtual void mostrarModal(QDialog* ventana);
    // The general error report: the message, and the original text behind it (SQLite's own
    // words) as a detail the user can unfold. True when the user chooses to end the program.
    virtual bool reporteError(QWidget* parent, const QString& texto, const QString& detalle = {});
    // Asks the system to open a web address; false when nothing opened it.
    virtual bool abrirUrl(const QUrl& url);
    virtual QDateTime ahora();
};

Dialogos& dialogos();
// Replaces the dialogs (tests); the caller keeps ownership. nullptr restores the real ones.
void instalarDialogos(Dialogos* d);

// Short forms used by the windows.
void info(QWidget* parent, const QString& texto, const QString& titulo = {});
void aviso(QWidget* parent, const QString& texto, const QString& titulo = {});
void error(QWidget* parent, const QString& texto, const QString& titulo = {});
// An error message with its detail behind a button; a plain error message without one.
void errorConDetalle(QWidget* parent, const QString& texto, const QString& detalle,
                     const QString& titulo = {});
bool preguntar(QWidget* parent, const QString& titulo, const QString& texto);

} // namespace ui
