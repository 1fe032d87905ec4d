#include "reports/maquetador.h"

#include "base/formato.h"
#include "database/nutrientes.h"
#include "database/query.h"
#include "widgets/producto.h"

#include <QPageSize>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

namespace informes
{

namespace
{

constexpr double kMmPorPulgada = 25.4;

double unidades(double mm)
{
    return mm * kUnidadesPorPulgada / kMmPorPulgada;
}

} // namespace

Maquetador::Maquetador(const Plantilla& plantilla, const db::Query& datos,
                       const Variables& variables)
    : m_plantilla(plantilla), m_datos(datos), m_variables(variables)
{
    m_informe.plantilla = plantilla.nombre;
    m_informe.orientacion = plantilla.orientacion;
    m_informe.papel = papelDe(QPageSize::Legal, plantilla.orientacion);
    // A narrow bottom margin still leaves the page's number its room.
    m_fondo = m_informe.papel.height() -
              qMax(unidades(plantilla.margenesMm.bottom()), kAltoMargen) - plantilla.pie.alto;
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
            if (p.tipo == Pieza::Campo)
                m_columnas.insert(&p, columna);
            else
                m_sumas.insert(p.texto.toLower(), {columna, 0.0});
        }
    }
}

QString Maquetador::valor(const Pieza& pieza, const QString& formato, double escala) const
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
            v = m_datos.value(m_fila, m_columnas.value(&pieza));
        break;
    case Pieza::Suma: {
        // A sum some rows do not know is a lower bound, "≥ 1.234,50"; one no row knows, "s/d".
        const Suma suma = m_sumas.value(pieza.texto.toLower());
        if (suma.sinDato > 0 && !formato.isEmpty())
            return nutrientes::textoTotal(suma.total * escala, suma.filas, suma.sinDato, formato);
        v = suma.total;
        break;
    }
    case Pieza::Variable:
        if (m_variables)
            v = m_variables(pieza.texto);
        break;
    }
    // A number nobody measured prints as such; an empty text field prints nothing.
    if (v.isNull())
        return formato.isEmpty() ? QString() : kTextoSinDato;
    // Only a formatted cell asks whether its value reads as a number: reading a text as one
    // is dear, and a list prints thousands of names.
    if (formato.isEmpty())
        return v.toString();
    bool esNumero = false;
    const double n = v.toDouble(&esNumero);
    if (!esNumero)
        return v.toString();
    return fmt::formatFloat(formato, n * escala);
}

double Maquetador::escalaDe(const CeldaPlantilla& celda) const
{
    if (celda.entre.isEmpty() || !m_variables)
        return celda.escala;
    const double divisor = m_variables(celda.entre).toDouble();
    return divisor > 0 ? celda.escala / divisor : celda.escala;
}

QString Maquetador::texto(const CeldaPlantilla& celda) const
{
    const double escala = escalaDe(celda);
    // Most cells are one piece, taken as it is; the pieces of the others are joined into one
    // string of their whole length, allocated once.
    QVarLengthArray<QString, 4> piezas;
    qsizetype largo = 0;
    for (const Pieza& p : celda.piezas) {
        piezas.append(valor(p, celda.formato, escala));
        largo += piezas.back().size();
    }
    QString t;
    if (piezas.size() == 1) {
        t = std::move(piezas.front());
    } else if (largo > 0) {
        t = QString(largo, Qt::Uninitialized);
        QChar* destino = t.data();
        for (const QString& pieza : piezas)
            destino = std::copy(pieza.cbegin(), pieza.cend(), destino);
    }
    // Texts typed on Windows keep their carriage returns; a line break is one '\n' here.
    if (t.contains('\r')) {
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        t.replace('\r', '\n');
    }
    return t;
}

void Maquetador::sumarFila()
{
    for (Suma& s : m_sumas) {
        const QVariant v = m_datos.value(m_fila, s.columna);
        ++s.filas;
        if (v.isNull())
            ++s.sinDato;
        else
            s.total += v.toDouble();
    }
}

void Maquetador::colocar(const CeldaPlantilla& c, const QString& texto, double y, double alto)
{
    Celda celda = c.modelo;
    celda.rect = QRectF(c.modelo.rect.x(), y, c.modelo.rect.width(), alto);
    celda.texto = texto;
    m_informe.paginas.last().celdas.append(std::move(celda));
}

void Maquetador::abrirPagina()
{
    // Pages of a list hold about as many cells as the one before: room for them at once.
    const qsizetype anterior =
        m_informe.paginas.isEmpty() ? 0 : m_informe.paginas.last().celdas.size();
    m_informe.paginas.append(Pagina());
    m_informe.paginas.last().celdas.reserve(anterior);
    m_y = unidades(m_plantilla.margenesMm.top());
    colocarFija(m_plantilla.cabecera);
    m_arriba = m_y;
}

void Maquetador::cerrarPagina()
{
    m_y = m_fondo;
    colocarFija(m_plantilla.pie);
}

void Maquetador::saltarPagina()
{
    cerrarPagina();
    abrirPagina();
}

// A growing cell of a band placed whole (a long name in a page header) takes the height its text
// needs, and what lies below it moves down as far.
void Maquetador::colocarFija(const Banda& banda)
{
    const bool sinFilas = m_soloResumen && &banda == &m_plantilla.cabecera;
    QVarLengthArray<QString, 16> textos;
    QVarLengthArray<double, 16> altos;
    struct Crecida {
        double fondo; // the cell's bottom in the template
        double mas;   // how much taller it is
    };
    QVarLengthArray<Crecida, 2> crecidas;
    for (const CeldaPlantilla& c : banda.celdas) {
        textos.append(texto(c));
        altos.append(c.modelo.rect.height());
        if (!c.crece)
            continue;
        const Lineas lineas(c.modelo, textos.back());
        const double necesita = lineas.alto(0, lineas.cuantas()) + 2 * kRelleno;
        if (necesita > altos.back()) {
            crecidas.append({c.modelo.rect.bottom(), necesita - altos.back()});
            altos.back() = necesita;
        }
    }
    const auto bajada = [&](double y) {
        double d = 0;
        for (const Crecida& c : crecidas)
            if (y >= c.fondo - 1e-6)
                d += c.mas;
        return d;
    };
    double alto = 0;
    for (qsizetype i = 0; i < banda.celdas.size(); ++i) {
        const CeldaPlantilla& c = banda.celdas[i];
        if (sinFilas && c.soloConFilas)
            continue;
        const double y = c.modelo.rect.y() + bajada(c.modelo.rect.y());
        colocar(c, textos[i], m_y + y, altos[i]);
        alto = qMax(alto, y + altos[i]);
    }
    m_y += sinFilas ? alto : banda.alto + bajada(banda.alto);
}

void Maquetador::colocarBanda(const Banda& banda)
{
    if (!banda.crece()) {
        if (banda.alto > cuerpoLibre() && m_y > m_arriba)
            saltarPagina();
        colocarFija(banda);
        return;
    }
    std::vector<Parte> partes = partesDe(banda);
    if (m_y > m_arriba && minimo(partes) > cuerpoLibre())
        saltarPagina();
    for (bool primero = true; colocarTramo(banda, partes, primero); primero = false) {
        // The pages that carry on the closing band's text have no rows to head.
        m_soloResumen = &banda == &m_plantilla.resumen;
        saltarPagina();
    }
    m_soloResumen = false;
}

std::vector<Maquetador::Parte> Maquetador::partesDe(const Banda& banda) const
{
    std::vector<Parte> partes;
    partes.reserve(banda.celdas.size());
    for (const CeldaPlantilla& c : banda.celdas) {
        Parte p{&c, texto(c), std::abs(c.modelo.rect.bottom() - banda.alto) < 1e-6, nullptr};
        if (c.crece)
            p.lineas = std::make_unique<Lineas>(c.modelo, p.texto);
        partes.push_back(std::move(p));
    }
    return partes;
}

double Maquetador::minimo(const std::vector<Parte>& partes) const
{
    double m = 0;
    for (const Parte& p : partes) {
        const QRectF& r = p.modelo->modelo.rect;
        const double alto =
            p.lineas ? p.lineas->alto(0, qMin(kLineasMinimas, p.lineas->cuantas())) + 2 * kRelleno
                     : r.height();
        m = qMax(m, r.y() + alto);
    }
    return m;
}

// Places on the current page what it holds of a band: on the band's first page every cell, at
// its place; on the next ones the rest of each growing text, from the top, and the empty cells
// of the row it belongs to. Returns whether some text goes on over the next page.
bool Maquetador::colocarTramo(const Banda& banda, std::vector<Parte>& partes, bool primero)
{
    const double arriba = m_y;
    const auto desplazamiento = [primero](const Parte& p) {
        return primero ? p.modelo->modelo.rect.y() : 0.0;
    };

    // How far each growing text goes on this page, and how tall its cell is there.
    std::vector<int> hasta(partes.size(), 0);
    std::vector<double> altos(partes.size(), 0.0);
    double fila = primero ? banda.alto : 0; // bottom of the cells that fill the band
    bool filaSigue = false;
    for (size_t i = 0; i < partes.size(); ++i) {
        const Parte& p = partes[i];
        if (!p.pendiente())
            continue;
        const double libre = m_fondo - arriba - desplazamiento(p);
        hasta[i] = p.siguiente + p.lineas->caben(p.siguiente, libre - 2 * kRelleno);
        const bool sigue = hasta[i] < p.lineas->cuantas();
        const double alto = p.lineas->alto(p.siguiente, hasta[i]) + 2 * kRelleno;
        // A text that goes on fills the page; one that ends here takes at least the cell's
        // own height, as far as the page allows.
        altos[i] = sigue ? libre : qMax(alto, qMin(p.modelo->modelo.rect.height(), libre));
        if (p.llenaLaBanda) {
            fila = qMax(fila, desplazamiento(p) + altos[i]);
            filaSigue = filaSigue || sigue;
        }
    }
    if (filaSigue)
        fila = m_fondo - arriba;

    double abajo = primero ? banda.alto : 0;
    bool quedaTexto = false;
    for (size_t i = 0; i < partes.size(); ++i) {
        Parte& p = partes[i];
        const bool conTexto = primero || p.pendiente();
        if (!conTexto && !p.llenaLaBanda)
            continue;
        QString texto;
        if (!p.lineas) {
            texto = primero ? p.texto : QString();
        } else if (p.pendiente()) {
            const qsizetype desde = p.lineas->inicio(p.siguiente);
            texto = p.texto.mid(desde, p.lineas->inicio(hasta[i]) - desde);
            // The break that ends a page's part belongs to neither part.
            if (hasta[i] < p.lineas->cuantas() && texto.endsWith('\n'))
                texto.chop(1);
            p.siguiente = hasta[i];
            quedaTexto = quedaTexto || p.pendiente();
        }
        const double y = desplazamiento(p);
        const double alto = p.llenaLaBanda ? fila - y
                            : p.lineas     ? altos[i]
                                           : p.modelo->modelo.rect.height();
        colocar(*p.modelo, texto, arriba + y, alto);
        abajo = qMax(abajo, y + alto);
    }
    m_y = arriba + abajo;
    return quedaTexto;
}

Informe Maquetador::maquetar(const Progreso& progreso)
{
    abrirPagina();
    const int filas = m_datos.recordCount();
    for (m_fila = 0; m_fila < filas; ++m_fila) {
        m_impresas = m_fila + 1;
        sumarFila();
        colocarBanda(m_plantilla.datos);
        if (progreso && (m_impresas % kFilasPorAviso == 0 || m_impresas == filas) &&
            !progreso(m_impresas, filas))
            throw Cancelado();
    }
    m_fila = filas - 1;
    if (m_plantilla.resumen.presente())
        colocarBanda(m_plantilla.resumen);
    cerrarPagina();
    numerarPaginas(m_informe);
    return std::move(m_informe);
}

} // namespace informes
