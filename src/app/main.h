#pragma once

#include "app/ventanas.h"
#include "database/conexion.h"
#include "widgets/sesion.h"
#include "widgets/ventana.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>

// The main window: the menu every command starts from, the status bar the other windows write
// into, the one database connection and the shared photo pair, which it offers to the other
// windows as their session.
class Tf_main : public QMainWindow, public ui::Sesion, public Activable
{
    Q_OBJECT
public:
    explicit Tf_main(QWidget* parent = nullptr);
    // Over a connection already given its file (and perhaps already opening it): the window takes
    // it as its own.
    explicit Tf_main(db::Conexion* conexion, QWidget* parent = nullptr);
    ~Tf_main() override;

    db::Conexion* conex;
    QStatusBar* estado;
    QMenuBar* topmenu;
    QLabel* icon_logo;
    QLabel* Label1;

    // Shared photo pair: the photo folder and the photo file name the open editor shows.
    ui::FotoCompartida fotoCompartida;

    QAction* m_nvoali;
    QAction* m_lstali;
    QAction* m_marcs;
    QAction* m_impali;
    QAction* m_imprec;
    QAction* m_nvarec;
    QAction* m_lstrec;
    QAction* m_nvadie;
    QAction* m_lstdie;
    QAction* m_sis;
    QAction* m_obj;
    QAction* m_pacs;
    QAction* m_quit;
    QAction* m_about;

    // The session the other windows use.
    db::Conexion& conexion() override { return *conex; }
    void setEstado(const QString& texto) override { estado->showMessage(texto); }
    ui::FotoCompartida& foto() override { return fotoCompartida; }
    QString carpetaFotos() const override;
    QString carpetaDb() const override;
    QString archivoBaseDatos() const override;
    void ventanaAbierta(QDialog* ventana) override;

    QString textoEstado() const { return estado->currentMessage(); }

    // Runs the activation handler, as on start-up and on every return from a window.
    void activar() override;

    void FormActivate();
    void m_nvoaliClick();
    void m_lstaliClick();
    void m_marcsClick();
    void m_impaliClick();
    void m_imprecClick();
    void m_nvarecClick();
    void m_lstrecClick();
    void m_nvadieClick();
    void m_lstdieClick();
    void m_sisClick();
    void m_objClick();
    void m_pacsClick();
    void m_quitClick();
    void m_aboutClick();

protected:
    // Ending the program asks first while a window holds unsaved changes.
    void closeEvent(QCloseEvent* e) override;

private:
    void crearMenu();
    // Runs the command when the action is triggered, after the trigger has returned.
    void abrirTrasResponder(QAction* accion, void (Tf_main::*comando)());
};
