#pragma once

#include <QDialog>

// Base of every window other than the main one. A window runs FormActivate when it is shown and
// again when a window it opened closes, and FormClose when it closes, however it is closed.
class Ventana : public QDialog
{
    Q_OBJECT
public:
    explicit Ventana(QWidget* owner = nullptr);

    // Runs the activation handler through the general error report.
    void activar();

protected:
    virtual void FormActivate() {}
    virtual void FormClose() {}

    void done(int r) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void cerrando();
    bool m_cerrado = false;
};

// Shows a window modally through the dialog seam and then reactivates its owner (a window or
// the main window), as the return to a window reactivates it.
void mostrarModal(QDialog* ventana);
