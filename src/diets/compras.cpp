#include "diets/compras.h"

#include "base/formato.h"
#include "diets/hoja.h"
#include "intercambio/exportar.h"
#include "intercambio/tablas.h"
#include "widgets/caja_numero.h"
#include "widgets/dialogos.h"
#include "widgets/errores.h"

#include <QApplication>
#include <QClipboard>
#include <QCollator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace compras
{

namespace
{

const QString kSinMarca = QStringLiteral("Sin marca");

QString clave(const Compra& c, Agrupar como)
{
    if (como == Agrupar::Marca)
        return c.marca.trimmed().isEmpty() ? kSinMarca : c.marca.trimmed();
    return c.nombre.simplified().section(QLatin1Char(' '), 0, 0);
}

QString pluralDe(const QString& palabra)
{
    if (palabra.isEmpty())
        return palabra;
    const QChar ultima = palabra.back().toLower();
    if (ultima == QLatin1Char('s'))
        return palabra;
    if (ultima == QLatin1Char('z'))
        return palabra.chopped(1) + QStringLiteral("ces");
    if (QStringLiteral("aeiouáéó").contains(ultima))
        return palabra + QLatin1Char('s');
    return palabra + QStringLiteral("es");
}

QString gramos(double v, const QString& base)
{
    return fmt::formatFloat(QStringLiteral("#,0.#"), v) + QLatin1Char(' ') + base;
}

} // namespace

QString veces(int n)
{
    return n == 1 ? QStringLiteral("1 vez") : QStringLiteral("%1 veces").arg(n);
}

QList<Grupo> agrupar(const QList<Compra>& compras, Agrupar como)
{
    QCollator orden{QLocale(QLocale::Spanish)};
    orden.setCaseSensitivity(Qt::CaseInsensitive);
    const auto antes = [&](const QString& a, const QString& b) { return orden.compare(a, b) < 0; };
    QList<Grupo> grupos;
    for (const Compra& c : compras) {
        const QString nombre = clave(c, como);
        auto g = std::find_if(grupos.begin(), grupos.end(),
                              [&](const Grupo& x) { return x.nombre == nombre; });
        if (g == grupos.end())
            grupos.append({nombre, {c}});
        else
            g->compras.append(c);
    }
    std::sort(grupos.begin(), grupos.end(),
              [&](const Grupo& a, const Grupo& b) { return antes(a.nombre, b.nombre); });
    for (Grupo& g : grupos)
        std::stable_sort(g.compras.begin(), g.compras.end(), [&](const Compra& a, const Compra& b) {
            return antes(a.nombre, b.nombre);
        });
    return grupos;
}

QString plural(const QString& medida)
{
    QStringList palabras = medida.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& p : palabras) {
        if (p == QLatin1String("de") || p == QLatin1String("con") || p.startsWith(QLatin1Char('(')))
            break;
        p = pluralDe(p);
    }
    return palabras.join(QLatin1Char(' '));
}

QString cantidad(const Compra& c)
{
    const QString peso = gramos(c.cantidad, c.base);
    if (c.medida.isEmpty() || c.gramosMedida <= 0)
        return peso;
    const QString cuantas = fmt::formatFloat(QStringLiteral("#,0.#"), c.cantidad / c.gramosMedida);
    const QString medida = cuantas == QLatin1String("1") ? c.medida : plural(c.medida);
    return QStringLiteral("%1 %2 (%3)").arg(cuantas, medida, peso);
}

QString texto(const QString& titulo, const QList<Grupo>& grupos,
              const QList<CompraDesconocida>& desconocidas)
{
    QStringList lineas{QStringLiteral("Lista de Compras - ") + titulo};
    for (const Grupo& g : grupos) {
        lineas << QString() << g.nombre;
        for (const Compra& c : g.compras)
            lineas << QStringLiteral("  %1: %2").arg(c.nombre, cantidad(c));
    }
    if (!desconocidas.isEmpty()) {
        lineas << QString() << kSinAlimento;
        for (const CompraDesconocida& d : desconocidas)
            lineas << QStringLiteral("  %1: %2").arg(d.texto, veces(d.veces));
    }
    return lineas.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

informes::Informe hoja(const QString& titulo, const QList<Grupo>& grupos,
                       const QList<CompraDesconocida>& desconocidas)
{
    Hoja h(QStringLiteral("Lista de Compras - ") + titulo, QPageLayout::Portrait, 9);
    const double x = h.izquierda();
    const double anchoNombre = h.ancho() * 0.6;
    const double anchoCantidad = h.ancho() - anchoNombre;
    const int todo = informes::Izquierda | informes::Arriba | informes::Derecha | informes::Abajo;
    h.fila(
        {{x, h.ancho(), QStringLiteral("ORBEL - Lista de Compras"), true, Qt::AlignLeft, 0, 11}});
    h.fila({{x, h.ancho(), titulo, true, Qt::AlignLeft, informes::Abajo, 14}});
    h.espacio(8);
    const QList<Hoja::Columna> titulos{
        {x, anchoNombre, QStringLiteral("Alimento"), true, Qt::AlignCenter, todo},
        {x + anchoNombre, anchoCantidad, QStringLiteral("Cantidad"), true, Qt::AlignCenter, todo}};
    h.fila(titulos, 18);
    h.repetir(titulos);
    const auto grupo = [&](const QString& nombre) {
        h.fila({{x, h.ancho(), nombre, true, Qt::AlignLeft | Qt::AlignVCenter, todo}}, 18);
    };
    for (const Grupo& g : grupos) {
        grupo(g.nombre);
        for (const Compra& c : g.compras)
            h.fila({{x, anchoNombre, c.nombre},
                    {x + anchoNombre, anchoCantidad, cantidad(c), false,
                     Qt::AlignRight | Qt::AlignTop}},
                   16);
    }
    if (!desconocidas.isEmpty()) {
        grupo(kSinAlimento);
        for (const CompraDesconocida& d : desconocidas)
            h.fila({{x, anchoNombre, d.texto},
                    {x + anchoNombre, anchoCantidad, veces(d.veces), false,
                     Qt::AlignRight | Qt::AlignTop}},
                   16);
    }
    informes::Informe informe = h.terminar();
    informe.plantilla = QStringLiteral("compras");
    return informe;
}

} // namespace compras

Tf_compras::Tf_compras(QWidget* owner) : Ventana(owner)
{
    setWindowTitle(QStringLiteral("Lista de Compras"));
    resize(560, 520);
    auto* rotulo = new QLabel(QStringLiteral("Agrupar por:"), this);
    agrupar = new QComboBox(this);
    agrupar->addItems({QStringLiteral("Primera palabra del nombre"), QStringLiteral("Marca")});
    nombrar(agrupar, QStringLiteral("Agrupar por"));

    lista = new QTreeWidget(this);
    lista->setColumnCount(2);
    lista->setHeaderLabels({QStringLiteral("Alimento"), QStringLiteral("Cantidad")});
    lista->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lista->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    lista->setRootIsDecorated(false);
    nombrar(lista, QStringLiteral("Lista de Compras"));

    b_imp = new QPushButton(QStringLiteral("&Imprimir"), this);
    b_pdf = new QPushButton(QStringLiteral("&PDF"), this);
    b_pdf->setToolTip(QStringLiteral("Exporta la lista a un archivo PDF"));
    b_copiar = new QPushButton(QStringLiteral("C&opiar"), this);
    b_copiar->setToolTip(QStringLiteral("Copia la lista como texto al portapapeles"));
    b_planilla = new QPushButton(QStringLiteral("Exportar…"), this);
    b_planilla->setToolTip(QStringLiteral("Guarda la lista en una planilla"));
    b_cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    for (QPushButton* b : {b_imp, b_pdf, b_copiar, b_planilla, b_cerrar})
        b->setAutoDefault(false);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(rotulo);
    arriba->addWidget(agrupar);
    arriba->addStretch();
    auto* botones = new QHBoxLayout;
    botones->addWidget(b_imp);
    botones->addWidget(b_pdf);
    botones->addWidget(b_copiar);
    botones->addWidget(b_planilla);
    botones->addStretch();
    botones->addWidget(b_cerrar);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(arriba);
    lay->addWidget(lista, 1);
    lay->addLayout(botones);
    setTabOrder(agrupar, lista);
    setTabOrder(lista, b_imp);
    setTabOrder(b_imp, b_pdf);
    setTabOrder(b_pdf, b_copiar);
    setTabOrder(b_copiar, b_planilla);
    setTabOrder(b_planilla, b_cerrar);

    ui::conectar(agrupar, &QComboBox::currentIndexChanged, this, &Tf_compras::agruparChange);
    ui::conectar(b_imp, &QPushButton::clicked, this, &Tf_compras::b_impClick);
    ui::conectar(b_pdf, &QPushButton::clicked, this, &Tf_compras::b_pdfClick);
    ui::conectar(b_planilla, &QPushButton::clicked, this, &Tf_compras::b_planillaClick);
    ui::conectar(b_copiar, &QPushButton::clicked, this, &Tf_compras::b_copiarClick);
    connect(b_cerrar, &QPushButton::clicked, this, &QDialog::close);
}

void Tf_compras::mostrar(const QString& titulo, const ListaCompras& lista)
{
    m_titulo = titulo;
    m_lista = lista;
    setWindowTitle(QStringLiteral("Lista de Compras - ") + titulo);
    agruparChange();
}

QList<compras::Grupo> Tf_compras::grupos() const
{
    return compras::agrupar(m_lista.compras, agrupar->currentIndex() == 1
                                                 ? compras::Agrupar::Marca
                                                 : compras::Agrupar::PrimeraPalabra);
}

void Tf_compras::agruparChange()
{
    lista->clear();
    QFont negrita = lista->font();
    negrita.setBold(true);
    const auto grupo = [&](const QString& nombre) {
        auto* g = new QTreeWidgetItem(lista, {nombre});
        g->setFont(0, negrita);
        g->setFirstColumnSpanned(true);
    };
    for (const compras::Grupo& g : grupos()) {
        grupo(g.nombre);
        for (const Compra& c : g.compras) {
            auto* fila = new QTreeWidgetItem(lista, {c.nombre, compras::cantidad(c)});
            fila->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    if (!m_lista.desconocidas.isEmpty()) {
        grupo(compras::kSinAlimento);
        for (const CompraDesconocida& d : m_lista.desconocidas)
            new QTreeWidgetItem(lista, {d.texto, compras::veces(d.veces)});
    }
}

void Tf_compras::b_impClick()
{
    mostrarHoja(this, compras::hoja(m_titulo, grupos(), m_lista.desconocidas));
}

void Tf_compras::b_pdfClick()
{
    exportarHoja(this, compras::hoja(m_titulo, grupos(), m_lista.desconocidas));
}

void Tf_compras::b_copiarClick()
{
    QApplication::clipboard()->setText(compras::texto(m_titulo, grupos(), m_lista.desconocidas));
    ui::info(this, QStringLiteral("Lista de Compras copiada al portapapeles."));
}

void Tf_compras::b_planillaClick()
{
    intercambio::exportarPlanilla(this, m_titulo, [this] { return tablas::compras(m_lista); });
}
