/*
 * Builds a paged report from rows and pictures: each row is measured, moved to the current height
 * and added to the last page. The height m_y is the shared state; every placement pushes it down
 * and a page break sets it back to the margin. Rows must be added in reading order, and terminar
 * comes last because it hands the report away. The two free functions take a finished report to
 * the preview or to a PDF.
 */
#include "diets/hoja.h"

#include "reports/lineas.h"
#include "reports/vista_previa.h"

Hoja::Hoja(const QString& titulo, QPageLayout::Orientation orientacion, double puntos,
           QPageSize::PageSizeId tamano)
    : m_puntos(puntos)
{
    informes::registrarFuentes();
    m_informe.titulo = titulo;
    m_informe.orientacion = orientacion;
    m_informe.tamano = tamano;
    m_informe.papel = informes::papelDe(tamano, orientacion);
    // The first page exists from the start, since rows and pictures go to paginas.last().
    m_informe.paginas.append(informes::Pagina{});
}

QPageSize::PageSizeId tamanoDe(impresion::Papel papel)
{
    return papel == impresion::Papel::A4 ? QPageSize::A4 : QPageSize::Legal;
}

double Hoja::alturaDe(const QList<Columna>& columnas, QList<informes::Celda>& celdas) const
{
    double alto = 0;
    for (const Columna& c : columnas) {
        informes::Celda celda;
        celda.rect = QRectF(c.x, 0, c.ancho, 0);
        celda.texto = c.texto;
        celda.fuente = QStringLiteral("Tahoma");
        celda.puntos = c.puntos > 0 ? c.puntos : m_puntos;
        celda.negrita = c.negrita;
        celda.alineacion = c.alineacion;
        celda.marcos = c.marcos;
        celda.relleno = kRelleno;
        celda.sangria = c.sangria;
        const informes::Lineas lineas(celda, c.texto);
        // The tallest text decides the row: one 20 units high gives 20 + 2 * 4 + 1 = 29. The cells
        // leave here with top and height 0, which colocar fills in.
        alto = std::max(alto, lineas.alto(0, lineas.cuantas()) + 2 * kRelleno + 1);
        celdas.append(celda);
    }
    return alto;
}

void Hoja::colocar(QList<informes::Celda> celdas, double alto)
{
    for (informes::Celda& c : celdas) {
        c.rect.moveTop(m_y);
        c.rect.setHeight(alto);
        m_informe.paginas.last().celdas.append(c);
    }
    m_y += alto;
}

void Hoja::fila(const QList<Columna>& columnas, double minimo)
{
    QList<informes::Celda> celdas;
    const double alto = std::max(minimo, alturaDe(columnas, celdas));
    // The foot of the page keeps its number's room.
    const double fondo = m_informe.papel.height() - std::max(kMargen, informes::kAltoMargen);
    // An empty page takes the row whatever its height, so no blank page is left before it.
    if (m_y + alto > fondo && !m_informe.paginas.last().celdas.isEmpty())
        nuevaPagina();
    // A row taller than a whole page is still placed whole: its cells end in "…" where the
    // paper ends rather than losing the rows after it.
    colocar(celdas, std::min(alto, fondo - m_y));
}

void Hoja::figura(double alto, std::function<void(QPainter&, const QRectF&)> dibujar)
{
    if (m_y + alto > m_informe.papel.height() - kMargen &&
        !m_informe.paginas.last().celdas.isEmpty())
        nuevaPagina();
    m_informe.paginas.last().figuras.append(
        {QRectF(izquierda(), m_y, ancho(), alto), std::move(dibujar)});
    m_y += alto;
}

void Hoja::saltarPagina()
{
    m_informe.paginas.append(informes::Pagina{});
    m_y = kMargen;
}

void Hoja::nuevaPagina()
{
    saltarPagina();
    if (m_repetida.isEmpty())
        return;
    // The heading goes through colocar, not fila, so placing it cannot start another page.
    QList<informes::Celda> celdas;
    const double alto = alturaDe(m_repetida, celdas);
    colocar(celdas, alto);
}

informes::Informe Hoja::terminar()
{
    informes::numerarPaginas(m_informe);
    // The pages are moved out, so the sheet must not be used after this.
    return std::move(m_informe);
}

void mostrarHoja(QWidget* parent, informes::Informe informe)
{
    auto* vista = new Tf_preview(std::move(informe), parent);
    f_preview = vista;
    mostrarModal(vista);
    // The prepared pages live until the preview is closed.
    vista->deleteLater();
}

void exportarHoja(QWidget* parent, informes::Informe informe)
{
    Tf_preview vista(std::move(informe), parent);
    vista.b_guardarClick();
}
