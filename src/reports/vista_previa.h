#pragma once

#include "reports/informe.h"
#include "widgets/ventana.h"

#include <QPointer>

#include <memory>

class QLabel;
class QProgressDialog;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;

// The print preview of a prepared report: one page at a time with page navigation, zoom, save
// as PDF, print through the printer dialog, and find a text (each search moves on to the next
// match and shows it highlighted).
class Tf_preview : public Ventana
{
    Q_OBJECT
public:
    explicit Tf_preview(informes::Informe informe, QWidget* owner = nullptr);

    QPushButton* b_primera;
    QPushButton* b_anterior;
    QPushButton* b_siguiente;
    QPushButton* b_ultima;
    QSpinBox* pagina; // shown from 1
    QLabel* total;
    QPushButton* b_acercar;
    QPushButton* b_alejar;
    QPushButton* b_ajustar;
    QLineEdit* buscar;
    QPushButton* b_buscar;
    QPushButton* b_guardar;
    QPushButton* b_imprimir;
    QPushButton* b_cerrar;
    QScrollArea* area;
    QLabel* hoja;

    void b_primeraClick();
    void b_anteriorClick();
    void b_siguienteClick();
    void b_ultimaClick();
    void b_acercarClick();
    void b_alejarClick();
    void b_ajustarClick();
    void b_buscarClick();
    void b_guardarClick();
    void b_imprimirClick();

    const informes::Informe& informe() const { return m_informe; }
    int paginaActual() const { return m_pagina; } // from 0
    double zoom() const { return m_zoom; }
    // The cell of the last match on the shown page, or -1.
    int celdaHallada() const { return m_hallazgo.pagina == m_pagina ? m_hallazgo.celda : -1; }

    static constexpr double kZoomInicial = 1.0;

private:
    struct Posicion {
        int pagina = -1;
        int celda = -1;
    };

    void irAPagina(int indice);
    void setZoom(double zoom);
    void mostrarPagina();
    void mostrarHallazgo();
    // A progress window for saving or printing a long report; none for a short one.
    informes::Progreso progresoLargo(std::unique_ptr<QProgressDialog>& avance,
                                     const QString& texto);

    informes::Informe m_informe;
    int m_pagina = 0;
    double m_zoom = kZoomInicial;
    Posicion m_hallazgo;
};

extern QPointer<Tf_preview> f_preview;
