#pragma once

#include "reports/informe.h"
#include "reports/plantilla.h"

#include <QFont>
#include <QHash>
#include <QPair>

// Lays a template out over the rows of a query: the page header at the top of every page, one
// data band per row, the closing band once after the last row, the page footer at the bottom of
// every page, a new page whenever the next band does not fit.
namespace informes
{

class Maquetador
{
public:
    Maquetador(const Plantilla& plantilla, const db::Query& datos, const Variables& variables);
    Informe maquetar(const Progreso& progreso);

    // Rows reported to the progress callback at a time.
    static constexpr int kFilasPorAviso = 200;

private:
    struct Colocada {
        const CeldaPlantilla* modelo;
        QString texto;
    };

    void comprobarCampos(const Banda& banda);
    QString valor(const Pieza& pieza, const QString& formato) const;
    QString texto(const CeldaPlantilla& celda) const;
    void sumarFila();

    void abrirPagina();
    void cerrarPagina();
    double cuerpoLibre() const { return m_fondo - m_y; }
    void colocarBanda(const Banda& banda);
    void colocarResumen();
    void colocar(const CeldaPlantilla& c, const QString& texto, double y, double alto);

    const Plantilla& m_plantilla;
    const db::Query& m_datos;
    const Variables& m_variables;
    QHash<QString, int> m_columnas;
    QHash<QString, double> m_sumas;
    int m_fila = -1; // row of the data being laid out
    int m_impresas = 0;

    Informe m_informe;
    double m_arriba = 0; // top of the bands below the page header
    double m_fondo = 0;  // bottom of the room above the page footer
    double m_y = 0;
};

// Height in layout units of a text wrapped in a cell's width, and the text split into the
// part that fits a height and the rest.
double altoDelTexto(const Celda& celda, const QString& texto);
QPair<QString, QString> partirTexto(const Celda& celda, const QString& texto, double alto);

// The cell's font, its size multiplied by `escala` (for devices whose coordinates are not the
// pixels their point sizes are measured in).
QFont fuenteDe(const Celda& celda, double escala = 1);

// The inner room a cell leaves beside its frame lines, in layout units.
inline constexpr double kRelleno = 1.5;

} // namespace informes
