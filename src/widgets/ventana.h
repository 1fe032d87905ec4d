#pragma once

#include <QDialog>

// What an editor holds: a record not stored yet, or one the database holds. The editor is opened
// in its mode by one function per mode, which also sets the caption that tells the user; the
// editor branches on the mode, never on what a caption or a button reads.
enum class Modo { Nueva, Guardada };

// A window that runs its activation handler again when a window it opened closes: every Ventana,
// and the main window.
class Activable
{
public:
    // Runs the activation handler through the general error report.
    virtual void activar() = 0;

protected:
    ~Activable() = default;
};

// Base of every window other than the main one. A window runs FormActivate when it is shown and
// again when a window it opened closes, and FormClose when it closes, however it is closed.
//
// A window that holds changes the user has not saved (hayCambios) never loses them by accident:
// closing it by Esc or by its close box asks first, No by default, so a stray Esc keeps the
// work. A save that stores the changes clears them before the window closes itself.
class Ventana : public QDialog, public Activable
{
    Q_OBJECT
public:
    explicit Ventana(QWidget* owner = nullptr);
    ~Ventana() override;

    void activar() override;

    // True while the window holds changes that closing it would lose.
    virtual bool hayCambios() const { return false; }
    // The shown windows under `raiz` (itself included) that hold unsaved changes.
    static QList<Ventana*> conCambios(QWidget* raiz);
    // "Discard the changes?", asked when there are some; true when the window may close.
    static bool descartarCambios(QWidget* parent);

    // Closing by the close box, close() or Esc: asks before losing unsaved changes.
    void reject() override;

protected:
    virtual void FormActivate() {}
    virtual void FormClose() {}

    void done(int r) override;
    void closeEvent(QCloseEvent* e) override;
    // The program learns of every window as it is shown.
    void showEvent(QShowEvent* e) override;

private:
    void cerrando();
    bool m_cerrado = false;
};

// Shows a window modally through the dialog seam and then reactivates its owner (a window or
// the main window), as the return to a window reactivates it. The closed window is then deleted
// (once the event loop is back).
void mostrarModal(QDialog* ventana);
