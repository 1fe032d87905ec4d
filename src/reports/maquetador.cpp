#include "reports/maquetador.h"

#include "database/query.h"
#include "widgets/formato.h"
#include "widgets/producto.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QTextLayout>

namespace informes
{

namespace
{

constexpr double kMmPorPulgada = 25.4;
// Texts are measured at a fine resolution so that rounding of glyph sizes does not count.
constexpr double kPuntosDeMedida = 1200;

double unidades(double mm)
{
    return mm * kUnidadesPorPulgada / kMmPorPulgada;
}

double aUnidades(double puntos)
{
    return puntos * kUnidadesPorPulgada / kPuntosDeMedida;
}

double aPuntos(double u)
{
    return u * kPuntosDeMedida / kUnidadesPorPulgada;
}

const QImage& superficieDeMedida()
{
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int porMetro = qRound(kPuntosDeMedida / 0.0254);
        i.setDotsPerMeterX(porMetro);
        i.setDotsPerMeterY(porMetro);
        return i;
    }();
    return img;
}

QSizeF papel(QPageLayout::Orientation orientacion)
{
    QSizeF s = QPageSize(QPageSize::Legal).size(QPageSize::Inch) * kUnidadesPorPulgada;
    return orientacion == QPageLayout::Landscape ? s.transposed() : s;
}

double anchoDeTexto(const Celda& c)
{
    return aPuntos(c.rect.width() - 2 * kRelleno);
}

// Breaks the text into the lines it takes in the cell: for each, where it starts in the text
// and its height in layout units.
QList<QPair<qsizetype, double>> lineas(const Celda& celda, const QString& texto)
{
    const QFont f = fuenteDe(celda);
    QTextOption opcion(celda.alineacion);
    opcion.setWrapMode(QTextOption::WordWrap);
    QList<QPair<qsizetype, double>> out;
    qsizetype inicio = 0;
    for (const QString& parrafo : texto.split('\n')) {
        QTextLayout capa(parrafo, f, const_cast<QImage*>(&superficieDeMedida()));
        capa.setTextOption(opcion);
        capa.beginLayout();
        for (QTextLine l = capa.createLine(); l.isValid(); l = capa.createLine()) {
            l.setLineWidth(anchoDeTexto(celda));
            out.append({inicio + l.textStart(), aUnidades(l.height())});
        }
        capa.endLayout();
        inicio += parrafo.size() + 1;
    }
    return out;
}

} // namespace

QFont fuenteDe(const Celda& celda, double escala)
{
    QFont f(celda.fuente);
    f.setPointSizeF(celda.puntos * escala);
    f.setBold(celda.negrita);
    f.setItalic(celda.cursiva);
    return f;
}

double altoDelTexto(const Celda& celda, const QString& texto)
{
    double alto = 2 * kRelleno;
    for (const auto& l : lineas(celda, texto))
        alto += l.second;
    return alto;
}

QPair<QString, QString> partirTexto(const Celda& celda, const QString& texto, double alto)
{
    double usado = 2 * kRelleno;
    for (const auto& l : lineas(celda, texto)) {
        usado += l.second;
        if (usado > alto) {
            QString cabe = texto.left(l.first);
            if (cabe.endsWith('\n'))
                cabe.chop(1);
            return {cabe, texto.mid(l.first)};
        }
    }
    return {texto, {}};
}

Maquetador::Maquetador(const Plantilla& plantilla, const db::Query& datos,
                       const Variables& variables)
    : m_plantilla(plantilla), m_datos(datos), m_variables(variables)
{
    m_informe.plantilla = plantilla.nombre;
    m_informe.orientacion = plantilla.orientacion;
    m_informe.papel = papel(plantilla.orientacion);
    m_fondo =
        m_informe.papel.height() - unidades(plantilla.margenesMm.bottom()) - plantilla.pie.alto;
    for (const Banda* b :
         {&plantilla.cabecera, &plantilla.datos, &plantilla.resumen, &plantilla.pie})
        comprobarCampos(*b);
}

void Maquetador::comprobarCampos(const Banda& banda)
{
    for (const CeldaPlantilla& c : banda.celdas) {
        for (const Pieza& p : c.piezas) {
            if (p.tipo != Pieza::Campo && p.tipo != Pieza::Suma)
                continue;
            const int columna = m_datos.fieldIndex(p.texto);
            if (columna < 0)
                throw Error(QStringLiteral("El informe \"%1\" imprime el campo \"%2\", que sus "
                                           "datos no tienen.")
                                .arg(m_plantilla.nombre, p.texto));
            m_columnas.insert(p.texto.toLower(), columna);
            if (p.tipo == Pieza::Suma)
                m_sumas.insert(p.texto.toLower(), 0.0);
        }
    }
}

QString Maquetador::valor(const Pieza& pieza, const QString& formato) const
{
    QVariant v;
    switch (pieza.tipo) {
    case Pieza::Literal:
        return pieza.texto;
    case Pieza::Fila:
        return QString::number(m_impresas);
    case Pieza::Sitio:
        return producto::kDominio;
    case Pieza::Campo:
        if (m_fila >= 0)
            v = m_datos.value(m_fila, m_columnas.value(pieza.texto.toLower()));
        break;
    case Pieza::Suma:
        v = m_sumas.value(pieza.texto.toLower());
        break;
    case Pieza::Variable:
        if (m_variables)
            v = m_variables(pieza.texto);
        break;
    }
    if (v.isNull())
        return {};
    bool esNumero = false;
    const double n = v.toDouble(&esNumero);
    if (formato.isEmpty() || !esNumero)
        return v.toString();
    return fmt::formatFloat(formato, n);
}

QString Maquetador::texto(const CeldaPlantilla& celda) const
{
    QString t;
    for (const Pieza& p : celda.piezas)
        t += valor(p, celda.formato);
    // Texts typed on Windows keep their carriage returns; a line break is one '\n' here.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace('\r', '\n');
    return t;
}

void Maquetador::sumarFila()
{
    for (auto it = m_sumas.begin(); it != m_sumas.end(); ++it)
        it.value() += m_datos.value(m_fila, m_columnas.value(it.key())).toDouble();
}

void Maquetador::colocar(const CeldaPlantilla& c, const QString& texto, double y, double alto)
{
    Celda celda = c.modelo;
    celda.rect = QRectF(c.modelo.rect.x(), y, c.modelo.rect.width(), alto);
    celda.texto = texto;
    celda.recortar = !c.crece;
    m_informe.paginas.last().celdas.append(std::move(celda));
}

void Maquetador::abrirPagina()
{
    m_informe.paginas.append(Pagina());
    m_y = unidades(m_plantilla.margenesMm.top());
    colocarBanda(m_plantilla.cabecera);
    m_arriba = m_y;
}

void Maquetador::cerrarPagina()
{
    m_y = m_fondo;
    colocarBanda(m_plantilla.pie);
}

void Maquetador::colocarBanda(const Banda& banda)
{
    for (const CeldaPlantilla& c : banda.celdas)
        colocar(c, texto(c), m_y + c.modelo.rect.y(), c.modelo.rect.height());
    m_y += banda.alto;
}

void Maquetador::colocarResumen()
{
    const Banda& banda = m_plantilla.resumen;
    QList<QString> textos;
    double alto = banda.alto; // grown when a growing cell needs to reach below it
    for (const CeldaPlantilla& c : banda.celdas) {
        textos.append(texto(c));
        if (c.crece)
            alto = qMax(alto, c.modelo.rect.y() + altoDelTexto(c.modelo, textos.last()));
    }
    if (alto > cuerpoLibre() && m_y > m_arriba) {
        cerrarPagina();
        abrirPagina();
    }
    const double y = m_y;
    for (int i = 0; i < banda.celdas.size(); ++i) {
        const CeldaPlantilla& c = banda.celdas[i];
        double arriba = y + c.modelo.rect.y();
        if (!c.crece) {
            colocar(c, textos[i], arriba, c.modelo.rect.height());
            continue;
        }
        // A text taller than the room left goes on over the next pages, its box continued at
        // the top of each.
        QString resto = textos[i];
        for (;;) {
            const double necesita = qMax(c.modelo.rect.height(), altoDelTexto(c.modelo, resto));
            const double cabe = m_fondo - arriba;
            if (necesita <= cabe) {
                colocar(c, resto, arriba, necesita);
                m_y = qMax(m_y, arriba + necesita);
                break;
            }
            const auto partes = partirTexto(c.modelo, resto, cabe);
            if (partes.first.isEmpty() && arriba <= m_arriba) {
                // Not one line fits a whole page: what does not fit is clipped.
                colocar(c, resto, arriba, cabe);
                break;
            }
            colocar(c, partes.first, arriba, cabe);
            resto = partes.second;
            cerrarPagina();
            abrirPagina();
            arriba = m_y;
        }
    }
    m_y = qMax(m_y, y + alto);
}

Informe Maquetador::maquetar(const Progreso& progreso)
{
    abrirPagina();
    const int filas = m_datos.recordCount();
    for (m_fila = 0; m_fila < filas; ++m_fila) {
        if (m_plantilla.datos.alto > cuerpoLibre() && m_y > m_arriba) {
            cerrarPagina();
            abrirPagina();
        }
        m_impresas = m_fila + 1;
        sumarFila();
        colocarBanda(m_plantilla.datos);
        if (progreso && (m_impresas % kFilasPorAviso == 0 || m_impresas == filas) &&
            !progreso(m_impresas, filas))
            throw Cancelado();
    }
    m_fila = filas - 1;
    if (m_plantilla.resumen.presente())
        colocarResumen();
    cerrarPagina();
    return std::move(m_informe);
}

} // namespace informes
