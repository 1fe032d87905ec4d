#pragma once

#include "reports/informe.h"
#include "reports/lineas.h"
#include "reports/plantilla.h"

#include <QHash>
#include <memory>
#include <vector>

// Lays a template out over the rows of a query: the page header at the top of every page, one
// data band per row, the closing band once after the last row, the page footer at the bottom of
// every page, a new page whenever the next band does not fit.
//
// A growing cell takes the height its text needs. Cells that fill their band's height (a row of
// a grid) grow together, so the row keeps its frames in line. A band with growing cells starts
// on the current page when its fixed cells and the first lines of each growing text fit there;
// the text that does not fit goes on at the top of the next pages, line by whole line.
namespace informes
{

class Maquetador
{
public:
    Maquetador(const Plantilla& plantilla, const db::Query& datos, const Variables& variables);
    Informe maquetar(const Progreso& progreso);

    // Rows reported to the progress callback at a time.
    static constexpr int kFilasPorAviso = 200;
    // A growing text starts on a page only with this many of its lines (or all, when fewer).
    static constexpr int kLineasMinimas = 2;

private:
    // A cell of a band being placed: its text and, when it grows, its lines and the first line
    // not placed yet.
    struct Parte {
        const CeldaPlantilla* modelo;
        QString texto;
        bool llenaLaBanda;
        std::unique_ptr<Lineas> lineas;
        int siguiente = 0;
        bool pendiente() const { return lineas && siguiente < lineas->cuantas(); }
    };

    void comprobarCampos(const Banda& banda);
    QString valor(const Pieza& pieza, const QString& formato, double escala = 1) const;
    QString texto(const CeldaPlantilla& celda) const;
    double escalaDe(const CeldaPlantilla& celda) const;
    void sumarFila();

    void abrirPagina();
    void cerrarPagina();
    void saltarPagina();
    double cuerpoLibre() const { return m_fondo - m_y; }

    void colocarBanda(const Banda& banda);
    void colocarFija(const Banda& banda);
    std::vector<Parte> partesDe(const Banda& banda) const;
    double minimo(const std::vector<Parte>& partes) const;
    bool colocarTramo(const Banda& banda, std::vector<Parte>& partes, bool primero);
    void colocar(const CeldaPlantilla& c, const QString& texto, double y, double alto);

    const Plantilla& m_plantilla;
    const db::Query& m_datos;
    const Variables& m_variables;
    // The sum of a field over the rows laid out, of the rows that hold a value; sinDato
    // counts those that do not (a nutrient nobody measured).
    struct Suma {
        int columna = -1;
        double total = 0;
        int filas = 0;
        int sinDato = 0;
    };
    QHash<const Pieza*, int> m_columnas; // the column of each field printed
    QHash<QString, Suma> m_sumas;        // by field name, in small letters
    int m_fila = -1;                     // row of the data being laid out
    int m_impresas = 0;

    Informe m_informe;
    double m_arriba = 0; // top of the bands below the page header
    double m_fondo = 0;  // bottom of the room above the page footer
    double m_y = 0;
    bool m_soloResumen = false; // the page being opened only carries on the closing band
};

} // namespace informes
