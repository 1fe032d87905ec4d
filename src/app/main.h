#pragma once

#include "database/conexion.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>

// The main window: the menu every command starts from, the status bar the other windows write
// into, the one database connection and the shared photo pair.
class Tf_main : public QMainWindow
{
    Q_OBJECT
public:
    explicit Tf_main(QWidget* parent = nullptr);

    db::Conexion* conex;
    QStatusBar* estado;
    QMenuBar* topmenu;
    QLabel* icon_logo;
    QLabel* Label1;

    // Shared photo pair: the photo folder and the photo file name the open editor shows.
    QString dir_fotos;
    QString arch_foto;

    QAction* m_nvoali;
    QAction* m_lstali;
    QAction* m_marcs;
    QAction* m_nvarec;
    QAction* m_lstrec;
    QAction* m_nvadie;
    QAction* m_lstdie;
    QAction* m_sis;
    QAction* m_quit;
    QAction* m_about;

    // Folds the acute accents of the five vowels; every other character passes unchanged.
    static QString quitar_acentos(const QString& texto);

    void setEstado(const QString& texto) { estado->showMessage(texto); }
    QString textoEstado() const { return estado->currentMessage(); }

    // Runs the activation handler, as on start-up and on every return from a window.
    Q_INVOKABLE void activar();

    void FormActivate();
    void m_nvoaliClick();
    void m_lstaliClick();
    void m_marcsClick();
    void m_nvarecClick();
    void m_lstrecClick();
    void m_nvadieClick();
    void m_lstdieClick();
    void m_sisClick();
    void m_quitClick();
    void m_aboutClick();

private:
    void crearMenu();
};

extern QPointer<Tf_main> f_main;

namespace app
{
// The connection and status bar every window uses, through the main window.
db::Conexion& conex();
void setEstado(const QString& texto);
// Creates the main window and the other eleven windows in their fixed order.
void crearVentanas();
} // namespace app
