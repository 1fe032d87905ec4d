/*
 * Turns a week's planned foods into a shopping list that can be shown in a window, printed,
 * exported or copied. mostrar takes the planned list, passes it through enCrudo to swap cooked
 * foods for raw ones, and keeps the result in m_lista. The window's list, the paper sheet and the
 * plain text are then built from that list through agrupar and cantidad, so they agree on groups
 * and amounts. Sections and raw equivalents come from tables embedded as resources, read on first
 * use and kept for the rest of the run.
 */
#include "diets/compras.h"

#include "base/formato.h"
#include "base/texto.h"
#include "diets/hoja.h"
#include "intercambio/exportar.h"
#include "intercambio/tablas.h"
#include "recipes/ingredientes.h"
#include "widgets/caja_numero.h"
#include "widgets/dialogos.h"
#include "widgets/errores.h"
#include "widgets/sesion.h"

#include <QApplication>
#include <QClipboard>
#include <QCollator>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <cmath>

// Resources compiled into a static library must be registered by hand before their first use.
static void registrarTablas()
{
    // This macro cannot be used inside a namespace, which is why the function stands outside
    // compras.
    Q_INIT_RESOURCE(compras);
}

namespace compras
{

namespace
{

const QString kSinMarca = QStringLiteral("Sin marca");
const QString kOtros = QStringLiteral("Otros");

// Whether a household measure is a unit one buys whole (an egg, a can, a breast) rather than a
// volume, a spoonful, a slice or a piece of something.
bool seCuenta(const QString& medida)
{
    // Only the first word is compared, so "taza cocida" is caught by "taza". A measure whose first
    // word is not listed counts as a whole unit.
    static const QStringList partes = {
        "taza",     "cucharada", "cucharadita", "vaso", "copa",     "porción", "ración", "rodaja",
        "rebanada", "loncha",    "lámina",      "hoja", "tira",     "tajada",  "trozo",  "mitad",
        "gajo",     "dado",      "bolita",      "aro",  "ramita",   "pizca",   "punta",  "terrón",
        "tallo",    "cubito",    "bastón",      "zumo", "chorrito", "puñado"};
    return !partes.contains(medida.section(QLatin1Char(' '), 0, 0).toLower());
}

// "354 g", "1,25 kg"; "650 ml", "1,5 l".
QString peso(double v, const QString& base)
{
    // Whole grams, rounded up: what is bought is never short of what is planned.
    const double enteros = std::ceil(v - 1e-9);
    // The rounded figure picks the unit: 999,4 g rounds up to 1000 and prints as "1 kg", not as a
    // thousand grams.
    if (enteros >= 1000)
        return fmt::formatFloat(QStringLiteral("#,0.##"), v / 1000) + QLatin1Char(' ') +
               (base == QLatin1String("ml") ? QStringLiteral("l") : QStringLiteral("kg"));
    return fmt::formatFloat(QStringLiteral("#,0"), enteros) + QLatin1Char(' ') + base;
}

// The form in which names are compared. Table entries and looked-up foods must both go through it,
// or differences of case or spacing would make a lookup miss.
QString clave(const QString& nombre)
{
    return texto::quitarAcentos(nombre.simplified().toUpper());
}

// The catalogue's foods by name (each of its names) and by first word, with their section.
struct Secciones {
    QList<Seccion> grupos; // by the catalogue's group
    // Both hashes hold indexes into grupos, so its entries must not be reordered or removed once
    // these are filled.
    QHash<QString, int> porNombre;
    QHash<QString, int> porPalabra;
    Seccion otros;
};

QStringList lineasDe(const QString& recurso)
{
    registrarTablas();
    QFile f(recurso);
    // Throwing here leaves the static table being filled uninitialised, so the next call tries to
    // read it again.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(
            QStringLiteral("No se pudo leer la tabla interna %1.").arg(recurso).toStdString());
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

Secciones leerSecciones()
{
    Secciones s;
    QHash<QString, int> grupos;
    QStringList orden;
    for (const QString& l : lineasDe(QStringLiteral(":/catalogo/secciones.tsv"))) {
        const QStringList c = l.split(QLatin1Char('\t'));
        // Comments and incomplete rows are skipped; so is the empty string that split leaves after
        // a final line break, having one column only.
        if (l.startsWith(QLatin1Char('#')) || c.size() < 3)
            continue;
        // Several catalogue groups may share a section, whose place is that of its first row: rows
        // with sections A, B, A get the orders 0, 1, 0.
        if (!orden.contains(c[1]))
            orden << c[1];
        // Taken before the append below, the size is the index the new entry will have.
        grupos.insert(c[0], static_cast<int>(s.grupos.size()));
        s.grupos.append(
            {c[1], static_cast<int>(orden.indexOf(c[1])), c[2].trimmed() == QLatin1String("peso")});
    }
    // One past the last section's order, so foods of no known section sort after the others.
    s.otros = {kOtros, static_cast<int>(orden.size()), false};
    // The first word's section is that of most of the foods it starts.
    QHash<QString, QHash<int, int>> palabras;
    // Stays negative until a heading names a known group; the foods before that are skipped.
    int grupo = -1;
    for (const QString& l : lineasDe(QStringLiteral(":/catalogo/alimentos.tsv"))) {
        // Headings also begin with "#", so they must be handled before the test that drops
        // comments. A heading that names no known group leaves the current one in force.
        if (l.startsWith(QStringLiteral("# "))) {
            grupo = grupos.value(l.mid(2).trimmed(), grupo);
            continue;
        }
        const QStringList c = l.split(QLatin1Char('\t'));
        if (l.startsWith(QLatin1Char('#')) || c.size() < 2 || grupo < 0)
            continue;
        QStringList nombres{c[1]};
        // The optional fourth column holds other names for the same food, separated by "|". Each
        // gets its own entry and its own vote for the first word's section.
        if (c.size() > 3)
            nombres += c[3].split(QLatin1Char('|'), Qt::SkipEmptyParts);
        for (const QString& n : nombres) {
            s.porNombre.insert(clave(n), grupo);
            ++palabras[clave(n).section(QLatin1Char(' '), 0, 0)][grupo];
        }
    }
    for (auto p = palabras.cbegin(); p != palabras.cend(); ++p) {
        // Iterating a QHash yields its values, so this compares the counts, and key() then gives
        // the group. The inner hash is never empty, as it is created by the increment that counts
        // its first name.
        const auto mas = std::max_element(p->cbegin(), p->cend());
        s.porPalabra.insert(p.key(), mas.key());
    }
    return s;
}

} // namespace

QString veces(int n)
{
    return n == 1 ? QStringLiteral("1 vez") : QStringLiteral("%1 veces").arg(n);
}

ListaCompras enCrudo(const ListaCompras& lista, const BuscarAlimento& buscar)
{
    // Maps a cooked food's key to the raw food's name as the table writes it, since that name is
    // what buscar is given.
    static const QHash<QString, QString> crudos = [] {
        QHash<QString, QString> t;
        for (const QString& l : lineasDe(QStringLiteral(":/catalogo/crudos.tsv"))) {
            const QStringList c = l.split(QLatin1Char('\t'));
            if (!l.startsWith(QLatin1Char('#')) && c.size() >= 2)
                t.insert(clave(c[0]), c[1].trimmed());
        }
        return t;
    }();
    ListaCompras out{{}, lista.desconocidas};
    // Keeps one row per food identifier. The first row to arrive supplies the name, brand and
    // measure, and later ones add only their quantity, so planned and converted rows merge
    // whichever comes first.
    const auto sumar = [&out](const Compra& c) {
        auto igual = std::find_if(out.compras.begin(), out.compras.end(),
                                  [&](const Compra& x) { return x.idAlimento == c.idAlimento; });
        if (igual == out.compras.end())
            out.compras.append(c);
        else
            igual->cantidad += c.cantidad;
    };
    for (const Compra& c : lista.compras) {
        const QString crudo = crudos.value(clave(c.nombre));
        // The cooked food is looked up by its identifier, and only when the table has a raw name
        // for it; the raw one is looked up by name, with id 0.
        const std::optional<AlimentoCompra> cocido =
            crudo.isEmpty() ? std::nullopt : buscar(c.idAlimento, c.nombre);
        const std::optional<AlimentoCompra> comprado = cocido ? buscar(0, crudo) : std::nullopt;
        // Whatever cannot be converted stays on the list as planned. A raw food is found only if
        // the cooked one was, so testing comprado first makes reading cocido valid; the protein
        // tests prevent a division by zero and a quantity of nothing.
        if (!comprado || comprado->proteina <= 0 || cocido->proteina <= 0) {
            sumar(c);
            continue;
        }
        // Identity, base and measure come from the raw food; only the quantity is worked out from
        // the plan.
        Compra c2 = comprado->compra;
        // Both protein figures must be for the same amount of food. With 30 for the cooked food
        // and 20 for the raw one, 300 g planned become 300 * 30 / 20 = 450 g to buy.
        c2.cantidad = c.cantidad * cocido->proteina / comprado->proteina;
        sumar(c2);
    }
    return out;
}

Seccion seccionDe(const QString& alimento)
{
    static const Secciones secciones = leerSecciones();
    const QString nombre = clave(alimento);
    // The full name decides when the catalogue has it; the first word is only a fallback, and -1
    // marks a miss since 0 is a valid index.
    int grupo = secciones.porNombre.value(nombre, -1);
    if (grupo < 0)
        grupo = secciones.porPalabra.value(nombre.section(QLatin1Char(' '), 0, 0), -1);
    return grupo < 0 ? secciones.otros : secciones.grupos[grupo];
}

QList<Grupo> agrupar(const QList<Compra>& compras, Agrupar como)
{
    // Spanish collation places accented letters and ñ where a reader expects them, which comparing
    // character codes would not.
    QCollator orden{QLocale(QLocale::Spanish)};
    orden.setCaseSensitivity(Qt::CaseInsensitive);
    const auto antes = [&](const QString& a, const QString& b) { return orden.compare(a, b) < 0; };
    QList<Grupo> grupos;
    QHash<QString, int> ordenSeccion;
    for (const Compra& c : compras) {
        QString nombre;
        if (como == Agrupar::Seccion) {
            const Seccion s = seccionDe(c.nombre);
            nombre = s.nombre;
            // Remembers each section's place for the sort below, as a Grupo carries only its name.
            ordenSeccion.insert(nombre, s.orden);
        } else if (como == Agrupar::Marca) {
            nombre = c.marca.trimmed().isEmpty() ? kSinMarca : c.marca.trimmed();
        } else {
            nombre = c.nombre.simplified().section(QLatin1Char(' '), 0, 0);
        }
        auto g = std::find_if(grupos.begin(), grupos.end(),
                              [&](const Grupo& x) { return x.nombre == nombre; });
        if (g == grupos.end())
            grupos.append({nombre, {c}});
        else
            g->compras.append(c);
    }
    // Sections in the order a shopper walks them; other groups by name.
    std::sort(grupos.begin(), grupos.end(), [&](const Grupo& a, const Grupo& b) {
        if (como == Agrupar::Seccion)
            return ordenSeccion.value(a.nombre) < ordenSeccion.value(b.nombre);
        return antes(a.nombre, b.nombre);
    });
    for (Grupo& g : grupos)
        std::stable_sort(g.compras.begin(), g.compras.end(), [&](const Compra& a, const Compra& b) {
            return antes(a.nombre, b.nombre);
        });
    return grupos;
}

QString cantidad(const Compra& c)
{
    const QString total = peso(c.cantidad, c.base);
    // Falls back to plain weight or volume. The test on gramosMedida also protects the division
    // below, and the section, the costliest test, is looked up last.
    if (c.medida.isEmpty() || c.gramosMedida <= 0 || !seCuenta(c.medida) ||
        seccionDe(c.nombre).porPeso)
        return total;
    // Nobody buys part of an egg: the units round up, and a whole number needs no tolerance
    // for the sums' last digits.
    const double cuantas = std::max(1.0, std::ceil(c.cantidad / c.gramosMedida - 1e-6));
    const QString medida = cuantas == 1 ? c.medida : ingredientes::plural(c.medida);
    // One arg call with all the strings replaces the places in a single pass, so a "%" sequence
    // inside the measure's name is left alone.
    return QStringLiteral("%1 %2 (%3)")
        .arg(fmt::formatFloat(QStringLiteral("#,0"), cuantas), medida, total);
}

QString texto(const QString& titulo, const QList<Grupo>& grupos,
              const QList<CompraDesconocida>& desconocidas)
{
    QStringList lineas{QStringLiteral("Lista de Compras - ") + titulo};
    for (const Grupo& g : grupos) {
        // The empty string makes a blank line before each group.
        lineas << QString() << g.nombre;
        for (const Compra& c : g.compras)
            lineas << QStringLiteral("  %1: %2").arg(c.nombre, cantidad(c));
    }
    if (!desconocidas.isEmpty()) {
        lineas << QString() << kSinAlimento;
        for (const CompraDesconocida& d : desconocidas)
            lineas << QStringLiteral("  %1: %2").arg(d.texto, veces(d.veces));
    }
    // join puts breaks only between lines, so the last one is added here.
    return lineas.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

informes::Informe hoja(const QString& titulo, const QList<Grupo>& grupos,
                       const QList<CompraDesconocida>& desconocidas, QPageSize::PageSizeId tamano)
{
    Hoja h(QStringLiteral("Lista de Compras - ") + titulo, QPageLayout::Portrait, 9, tamano);
    const double x = h.izquierda();
    const double anchoNombre = h.ancho() * 0.6;
    // The remainder rather than a second fraction, so the two columns fill the width exactly: 500
    // splits into 300 and 200.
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
    // Used for the groups and for the items without known food, so both headings look alike.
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
    // In the order of Agrupar.
    agrupar->addItems({QStringLiteral("Sección de la tienda"),
                       QStringLiteral("Primera palabra del nombre"), QStringLiteral("Marca")});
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
    // In a dialog, Enter presses an auto-default button; without this it could start a print or an
    // export while the user is in the list.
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

    // Connected only after the box is filled: adding the first entries moves its index from -1 to
    // 0, and that signal would have run agruparChange before lista existed.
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
    // enCrudo calls the lambda only while it runs and does not keep it, so a local store captured
    // by reference lives long enough.
    const AlmacenDietas almacen(ui::conex());
    // The converted list is what is kept; regrouping starts from it and never converts twice.
    m_lista = compras::enCrudo(lista, [&almacen](qint32 id, const QString& nombre) {
        return almacen.alimentoCompra(id, nombre);
    });
    setWindowTitle(QStringLiteral("Lista de Compras - ") + titulo);
    // Called directly because a new list does not change the box's index. It must come after
    // m_lista is set, which grupos() reads.
    agruparChange();
}

QList<compras::Grupo> Tf_compras::grupos() const
{
    // The box's index is the enum's value, so its entries and Agrupar must change together. An
    // index of -1, no choice, is taken as the first grouping.
    return compras::agrupar(m_lista.compras,
                            static_cast<compras::Agrupar>(std::max(0, agrupar->currentIndex())));
}

void Tf_compras::agruparChange()
{
    // Deletes the old rows too; the tree owns them, and the items created below with it as parent.
    lista->clear();
    QFont negrita = lista->font();
    negrita.setBold(true);
    const auto grupo = [&](const QString& nombre) {
        auto* g = new QTreeWidgetItem(lista, {nombre});
        g->setFont(0, negrita);
        // Takes effect only on an item already in a tree, which the constructor's parent argument
        // ensures.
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

// Groups afresh and reads the paper setting at each call, so a print or PDF follows the current
// grouping and paper choice.
informes::Informe Tf_compras::hojaImpresa() const
{
    return compras::hoja(m_titulo, grupos(), m_lista.desconocidas,
                         tamanoDe(impresion::leer(ui::conex()).papel));
}

void Tf_compras::b_impClick()
{
    mostrarHoja(this, hojaImpresa());
}

void Tf_compras::b_pdfClick()
{
    exportarHoja(this, hojaImpresa());
}

void Tf_compras::b_copiarClick()
{
    QApplication::clipboard()->setText(compras::texto(m_titulo, grupos(), m_lista.desconocidas));
    ui::info(this, QStringLiteral("Lista de Compras copiada al portapapeles."));
}

void Tf_compras::b_planillaClick()
{
    // Passes m_lista itself and not grupos(), so the grouping chosen in the window is not handed
    // to the spreadsheet.
    intercambio::exportarPlanilla(this, m_titulo, [this] { return tablas::compras(m_lista); });
}
