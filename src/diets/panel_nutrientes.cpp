#include "diets/panel_nutrientes.h"

#include "base/formato.h"
#include "widgets/caja_numero.h"
#include "widgets/medidas.h"

#include <QHeaderView>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>

namespace
{
const QString kFormato = QStringLiteral("#,0.0");

QString formatoPorcentaje(double p)
{
    return fmt::formatFloat(QStringLiteral("#,0"), p) + QStringLiteral(" %");
}

QString encabezado(Nutriente n)
{
    const DatosNutriente& d = datosDe(n);
    return d.abreviaturaEnDietas + QStringLiteral("\n(") + d.unidad + QLatin1Char(')');
}
} // namespace

PanelNutrientes::PanelNutrientes(QWidget* parent, const QList<Nutriente>& columnas)
    : QTableWidget(kFilaObjetivo + 1, int(columnas.size()), parent), m_nutrientes(columnas)
{
    nombrar(this, QStringLiteral("Nutrientes por día"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(true);
    // A word of a band is never elided: a row grows to hold its cells' lines, and when the rows
    // grow past the panel's height it scrolls; only when a large font leaves a title no room do
    // the columns keep the width it needs and scroll sideways.
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QStringList titulos;
    for (Nutriente n : m_nutrientes)
        titulos << encabezado(n);
    setHorizontalHeaderLabels(titulos);
    for (int i = 0; i < columnCount(); ++i) {
        const DatosNutriente& d = datosDe(m_nutrientes[i]);
        const QString completo =
            d.nombreEnDietas + QStringLiteral(" (") + d.unidad + QLatin1Char(')');
        horizontalHeaderItem(i)->setToolTip(completo);
        horizontalHeaderItem(i)->setData(Qt::AccessibleTextRole, completo);
    }
    QStringList filas = diasDeLaSemana();
    filas << QStringLiteral("Promedio") << QStringLiteral("Objetivo");
    setVerticalHeaderLabels(filas);
    const QFont f = medidas::puntos(font(), 8);
    setFont(f);
    horizontalHeader()->setFont(f);
    verticalHeader()->setFont(f);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    mostrar(TotalesSemana{}, objetivosDeReferencia());
}

QColor PanelNutrientes::colorDe(Banda b)
{
    switch (b) {
    case Banda::Bajo:
        return QColor(0xCF, 0xE2, 0xF3);
    case Banda::Dentro:
        return QColor(0xD9, 0xEA, 0xD3);
    case Banda::Sobre:
        return QColor(0xF4, 0xCC, 0xCC);
    }
    // An invalid colour, which ponerCelda takes as no background.
    return {};
}

void PanelNutrientes::mostrar(const TotalesSemana& semana, const Objetivos& objetivos)
{
    for (int d = 0; d < 7; ++d)
        mostrarFila(d, diasDeLaSemana().at(d), diasDeLaSemana().at(d), semana[d], objetivos);
    // The average says over how many days it is taken: only the days that hold items count.
    const int dias = diasPlanificados(semana);
    const QString deDias =
        dias == 1 ? QStringLiteral("1 día") : QStringLiteral("%1 días").arg(dias);
    mostrarFila(kFilaPromedio, QStringLiteral("Promedio\n") + deDias,
                QStringLiteral("Promedio de ") + deDias, promedioDiario(semana), objetivos);
    for (int c = 0; c < columnCount(); ++c) {
        const DatosNutriente& n = datosDe(m_nutrientes[c]);
        const double objetivo = objetivos[indice(m_nutrientes[c])];
        const QString texto =
            objetivo > 0 ? fmt::formatFloat(kFormato, objetivo) : QStringLiteral("—");
        ponerCelda(kFilaObjetivo, c, texto,
                   QStringLiteral("Objetivo, %1 (%2): %3")
                       .arg(n.nombreEnDietas, n.unidad,
                            objetivo > 0 ? texto : QStringLiteral("sin objetivo")));
    }
    repartir();
}

void PanelNutrientes::mostrarFila(int fila, const QString& rotulo, const QString& nombreFila,
                                  const TotalDia& total, const Objetivos& objetivos)
{
    const bool parcial = total.sinValores > 0;
    // Only the kilocalories of unknown items are known (they were stored with the item).
    auto* cabecera = new QTableWidgetItem(
        parcial ? QStringLiteral("%1\n%2 sin valores").arg(rotulo).arg(total.sinValores) : rotulo);
    cabecera->setData(Qt::AccessibleTextRole,
                      parcial ? QStringLiteral("%1: valores no disponibles de %2 ítems")
                                    .arg(nombreFila)
                                    .arg(total.sinValores)
                              : nombreFila);
    setVerticalHeaderItem(fila, cabecera);
    for (int c = 0; c < columnCount(); ++c) {
        const Nutriente nut = m_nutrientes[c];
        const int i = indice(nut);
        const DatosNutriente& n = datosDe(nut);
        const bool parte = total.parcial(nut);
        const bool desconocido = total.desconocido(nut);
        QString texto = total.texto(nut, kFormato);
        QString accesible =
            QStringLiteral("%1, %2: %3 %4")
                .arg(nombreFila, n.nombreEnDietas, texto, desconocido ? QString() : n.unidad)
                .trimmed();
        if (parte && !desconocido)
            accesible += QStringLiteral(" (valores no disponibles de algunos ítems)");
        QColor fondo;
        // A day with nothing planned yet is not judged, as the average leaves it out; nor is a
        // total nobody knows.
        const std::optional<double> p = total.items > 0 && !desconocido
                                            ? porcentajeDe(total.valores[i], objetivos[i])
                                            : std::nullopt;
        if (p) {
            const Banda b = bandaDe(*p, n.tipo);
            const QString linea = textoBanda(*p, n.tipo);
            texto += QLatin1Char('\n') + (parte ? QStringLiteral("≥ ") + linea : linea);
            accesible += QStringLiteral(", %1 del objetivo, %2")
                             .arg(formatoPorcentaje(*p), palabraDe(b, n.tipo));
            fondo = colorDe(b);
        }
        // How many items do not know the value, as the row caption counts the unknown items.
        if (total.sinDatoDe(nut) > 0) {
            texto += QStringLiteral("\n%1 s/d").arg(total.sinDatoDe(nut));
            accesible += QStringLiteral(", ") +
                         nutrientes::textoSinDato(total.sinDatoDe(nut), n.nombreEnDietas);
        }
        ponerCelda(fila, c, texto, accesible, fondo);
    }
}

void PanelNutrientes::ponerCelda(int fila, int columna, const QString& texto,
                                 const QString& accesible, const QColor& fondo)
{
    // The cell is created on first use and reused afterwards. The table takes ownership in
    // setItem.
    QTableWidgetItem* celda = item(fila, columna);
    if (!celda) {
        celda = new QTableWidgetItem;
        celda->setTextAlignment(Qt::AlignCenter);
        setItem(fila, columna, celda);
    }
    celda->setText(texto);
    celda->setData(Qt::AccessibleTextRole, accesible);
    celda->setToolTip(accesible);
    // The background is set even when there is no colour, because a reused cell would otherwise
    // keep the one of its earlier band.
    celda->setBackground(fondo.isValid() ? QBrush(fondo) : QBrush());
}

int PanelNutrientes::anchoMinimo(int columna) const
{
    // A column holds its title and every word of its cells whole: a band's word is never cut.
    static const QRegularExpression espacios(QStringLiteral("\\s+"));
    constexpr int kMargenTitulo = 2;
    const QFontMetrics titulos = horizontalHeader()->fontMetrics();
    int ancho = 0;
    for (const QString& linea : horizontalHeaderItem(columna)->text().split(QLatin1Char('\n')))
        ancho = std::max(ancho, titulos.horizontalAdvance(linea) + kMargenTitulo);
    const QFontMetrics fm = fontMetrics();
    const int margen = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    for (int f = 0; f < rowCount(); ++f) {
        if (const QTableWidgetItem* i = item(f, columna)) {
            for (const QString& palabra : i->text().split(espacios, Qt::SkipEmptyParts))
                ancho = std::max(ancho, fm.horizontalAdvance(palabra) + margen);
        }
    }
    return ancho;
}

void PanelNutrientes::resizeEvent(QResizeEvent* e)
{
    QTableWidget::resizeEvent(e);
    repartir();
}

// Every nutrient shares the panel's width, and every row its height, unless its cells need more
// lines: then the rows take what their text needs and the panel scrolls.
void PanelNutrientes::showEvent(QShowEvent* e)
{
    QTableWidget::showEvent(e);
    repartir();
}

void PanelNutrientes::repartir()
{
    // Measuring every cell's lines is most of what showing a week costs: a panel behind another
    // tab does it when it is shown.
    if (!isVisible())
        return;
    const int columnas = columnCount();
    QList<int> minimo(columnas);
    for (int c = 0; c < columnas; ++c)
        minimo[c] = anchoMinimo(c);
    // The nutrients share the width; a column whose title or a word needs more takes what it
    // needs and the others share the rest. Only when that is more than the panel has (a large
    // font) does it scroll sideways.
    const auto repartirAncho = [this, &minimo, columnas](int ancho) {
        int fijo = 0;
        int libres = 0;
        for (int c = 0; c < columnas; ++c) {
            if (minimo[c] > ancho / columnas)
                fijo += minimo[c];
            else
                ++libres;
        }
        const int comun = libres > 0 ? std::max(0, (ancho - fijo) / libres) : 0;
        int usado = 0;
        for (int c = 0; c < columnas; ++c) {
            setColumnWidth(c, std::max(minimo[c], comun));
            usado += columnWidth(c);
        }
        // The last column takes what the division leaves, so no band is left blank at the right.
        if (usado < ancho)
            setColumnWidth(columnas - 1, columnWidth(columnas - 1) + ancho - usado);
    };
    const auto filas = [this](int alto) {
        int total = 0;
        for (int f = 0; f < rowCount(); ++f) {
            setRowHeight(f, std::max(alto / rowCount(), sizeHintForRow(f)));
            total += rowHeight(f);
        }
        return total;
    };
    // The room the rows have, with no scroll bar, beside the row titles as their texts now need.
    const int ancho = width() - 2 * frameWidth() - verticalHeader()->sizeHint().width();
    const int alto = height() - 2 * frameWidth() - horizontalHeader()->height();
    repartirAncho(ancho);
    if (filas(alto) > alto) {
        repartirAncho(ancho - verticalScrollBar()->sizeHint().width());
        filas(alto);
    }
}

PanelComidas::PanelComidas(QWidget* parent) : QTableWidget(5, kColumnaPromedio + 1, parent)
{
    nombrar(this, QStringLiteral("Calorías por comida"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(true);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalHeaderLabels(diasDeLaSemana() + QStringList{QStringLiteral("Promedio")});
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    mostrar(TotalesComidas{}, TotalesSemana{}, repartoPorDefecto());
}

void PanelComidas::mostrar(const TotalesComidas& comidas, const TotalesSemana& dias,
                           const RepartoComidas& reparto)
{
    const int planificados = diasPlanificados(dias);
    const double kcalPromedio = promedioDiario(dias)[Nutriente::Kcal];
    for (int m = 0; m < 5; ++m) {
        const QString nombre = nombresDeComidas().at(m);
        auto* cabecera = new QTableWidgetItem(
            QStringLiteral("%1\n%2").arg(nombre, formatoPorcentaje(reparto[m])));
        cabecera->setData(Qt::AccessibleTextRole,
                          QStringLiteral("%1, objetivo %2 de la energía del día")
                              .arg(nombre, formatoPorcentaje(reparto[m])));
        setVerticalHeaderItem(m, cabecera);
        double suma = 0;
        for (int d = 0; d < 7; ++d) {
            const double kcal = comidas[m][d][Nutriente::Kcal];
            suma += kcal;
            mostrarCelda(m, d, diasDeLaSemana().at(d), kcal, dias[d][Nutriente::Kcal], reparto[m]);
        }
        // The average is taken over the planned days, as the day's average is.
        mostrarCelda(m, kColumnaPromedio, QStringLiteral("Promedio"),
                     planificados > 0 ? suma / planificados : 0, kcalPromedio, reparto[m]);
    }
}

// A day without energy has no share to judge.
void PanelComidas::mostrarCelda(int comida, int columna, const QString& nombreColumna, double kcal,
                                double kcalDelDia, double objetivo)
{
    QString texto = fmt::formatFloat(kFormato, kcal) + QStringLiteral(" kcal");
    QString accesible =
        QStringLiteral("%1, %2: %3").arg(nombreColumna, nombresDeComidas().at(comida), texto);
    QColor fondo;
    if (kcalDelDia > 0) {
        const double parte = kcal * 100 / kcalDelDia;
        const Banda b = bandaDeComida(parte, objetivo);
        const QString linea =
            formatoPorcentaje(parte) + QLatin1Char(' ') + palabraDe(b, TipoObjetivo::Rango);
        texto += QLatin1Char('\n') + linea;
        accesible += QStringLiteral(", %1 del día, %2")
                         .arg(formatoPorcentaje(parte), palabraDe(b, TipoObjetivo::Rango));
        fondo = PanelNutrientes::colorDe(b);
    }
    QTableWidgetItem* celda = item(comida, columna);
    if (!celda) {
        celda = new QTableWidgetItem;
        celda->setTextAlignment(Qt::AlignCenter);
        setItem(comida, columna, celda);
    }
    celda->setText(texto);
    celda->setData(Qt::AccessibleTextRole, accesible);
    celda->setToolTip(accesible);
    celda->setBackground(fondo.isValid() ? QBrush(fondo) : QBrush());
}

GraficoEnergia::GraficoEnergia(QWidget* parent) : QWidget(parent)
{
    nombrar(this, QStringLiteral("Reparto de la energía"));
    // Taking focus by Tab lets keyboard and screen reader users reach the description that mostrar
    // writes.
    setFocusPolicy(Qt::StrongFocus);
}

std::array<double, GraficoEnergia::kOrigenes> GraficoEnergia::reparto(const TotalDia& dia)
{
    const std::array<double, kOrigenes> kcal = energiaPorOrigen(dia);
    double suma = 0;
    for (double k : kcal)
        suma += k;
    std::array<double, kOrigenes> partes{};
    if (suma <= 0)
        return partes;
    for (int i = 0; i < kOrigenes; ++i)
        partes[i] = kcal[i] * 100 / suma;
    return partes;
}

void GraficoEnergia::mostrar(const TotalesSemana& semana)
{
    std::copy(semana.begin(), semana.end(), m_barras.begin());
    m_barras[7] = promedioDiario(semana);
    QStringList partes;
    for (int d = 0; d < 8; ++d) {
        const auto r = reparto(m_barras[d]);
        partes << QStringLiteral("%1: hidratos disponibles %2, proteínas %3, grasas %4, fibra %5")
                      .arg(d < 7 ? diasDeLaSemana().at(d) : QStringLiteral("Promedio"),
                           formatoPorcentaje(r[0]), formatoPorcentaje(r[1]),
                           formatoPorcentaje(r[2]), formatoPorcentaje(r[3]));
    }
    setAccessibleDescription(partes.join(QStringLiteral("; ")));
    setToolTip(partes.join(QLatin1Char('\n')));
    update();
}

void GraficoEnergia::paintEvent(QPaintEvent*)
{
    static const std::array<QColor, kOrigenes> colores = {
        QColor(0xF1, 0xC2, 0x32), QColor(0xE0, 0x66, 0x66), QColor(0x6F, 0xA8, 0xDC),
        QColor(0x93, 0xC4, 0x7D)};
    static const QStringList nombres = {QStringLiteral("Hidratos disp."),
                                        QStringLiteral("Proteínas"), QStringLiteral("Grasas"),
                                        QStringLiteral("Fibra")};
    QPainter p(this);
    const QFont f = medidas::puntos(font(), 8);
    p.setFont(f);
    const QFontMetrics fm(f);
    const int alto = fm.height() + 4;
    const int rotulo = fm.horizontalAdvance(QStringLiteral("Miercoles ")) + 4;
    // The legend, then one bar per day and the average.
    int x = rotulo;
    for (int i = 0; i < kOrigenes; ++i) {
        p.fillRect(QRect(x, 2, alto - 4, alto - 4), colores[i]);
        p.drawText(x + alto, 0, 200, alto, Qt::AlignVCenter, nombres[i]);
        x += alto + fm.horizontalAdvance(nombres[i]) + 16;
    }
    p.drawText(x, 0, width() - x, alto, Qt::AlignVCenter,
               QStringLiteral("(de la energía de hidratos disponibles, proteínas, grasas y "
                              "fibra: 4, 4, 9 y 2 kcal/g)"));
    const int ancho = width() - rotulo - 4;
    const int paso = std::max(alto, (height() - alto) / 8);
    for (int d = 0; d < 8; ++d) {
        const int y = alto + d * paso;
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(0, y, rotulo, paso, Qt::AlignVCenter,
                   d < 7 ? diasDeLaSemana().at(d) : QStringLiteral("Promedio"));
        const auto r = reparto(m_barras[d]);
        double inicio = 0;
        for (int i = 0; i < kOrigenes; ++i) {
            const QRect parte(rotulo + int(ancho * inicio / 100), y + 2, int(ancho * r[i] / 100),
                              paso - 4);
            p.fillRect(parte, colores[i]);
            // A part too narrow for its figure (fibre's few percent) leaves it to the tooltip.
            const QString cifra = formatoPorcentaje(r[i]);
            if (r[i] > 0 && fm.horizontalAdvance(cifra) <= parte.width())
                p.drawText(parte, Qt::AlignCenter, cifra);
            inicio += r[i];
        }
    }
}
