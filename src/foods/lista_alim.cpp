/*
 * Shows the food catalogue in a grid and lets the user filter, sort, print and export it, or open
 * a food in its editor. The grid, the count, the report and the export all work from one query,
 * qlista. A change in a filter or sort control calls a slot, which has AlmacenAlimentos put a new
 * statement in qlista and open it; the query's reset signal then updates the count. Each of these
 * statements replaces the last, so a name filter, a brand filter and a nutrient sort do not add
 * up. The constructor loads no rows: they arrive with FormActivate or mostrarAlimento.
 */
#include "foods/lista_alim.h"

#include "database/nutrientes.h"
#include "foods/alimento.h"
#include "intercambio/almacen_intercambio.h"
#include "intercambio/exportar.h"
#include "reports/informe.h"
#include "widgets/caja_numero.h"
#include "widgets/dialogos.h"
#include "widgets/errores.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/medidas.h"
#include "widgets/sesion.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace
{

// Title and field go through fromLatin1, which turns each byte into one character, so both must be
// plain ASCII: an accented letter in a UTF-8 source would come out as two characters. The heading
// is centred whatever the alignment of the cells.
Columna columna(const char* titulo, const char* campo, int ancho, Qt::Alignment alineacion,
                const QString& formato = {}, QColor fondo = {}, bool negrita = false)
{
    return Columna{QString::fromLatin1(titulo),
                   QString::fromLatin1(campo),
                   ancho,
                   alineacion,
                   formato,
                   fondo,
                   negrita,
                   Qt::AlignHCenter};
}

// Where the list places a nutrient's column, and how it stands out.
struct Lugar {
    Nutriente nutriente;
    QColor fondo = {};
    bool negrita = false;
    int ancho = 55;
};

// A nutrient's column as the table names it: its heading and column, whole numbers as they are
// kept and the rest with two decimals, cholesterol read in mg.
Columna columnaDe(const Lugar& lugar)
{
    const DatosNutriente& d = datosDe(lugar.nutriente);
    Columna c{d.encabezado,
              d.columnaAlimento,
              lugar.ancho,
              Qt::AlignRight,
              d.entero ? QString() : QStringLiteral("#,0.00"),
              lugar.fondo,
              lugar.negrita,
              Qt::AlignHCenter};
    // The stored value stays as it is and only its display is scaled: the table keeps cholesterol
    // in grams.
    c.escala = d.porUnidad;
    // A NULL means nobody measured the value, so the cell gets a text of its own and cannot be
    // taken for a zero.
    c.textoNulo = kTextoSinDato;
    return c;
}

// The fixed columns come first, then one for each nutrient that conLosDemas returns for the placed
// ones. The field names must match columns of the list statements, such as anom, the name shown to
// the user.
QVector<Columna> columnasLista()
{
    const auto der = Qt::AlignRight;
    const auto izq = Qt::AlignLeft;
    QVector<Columna> columnas = {
        columna("ID", "id_al", 40, der),
        columna("NOMBRE", "anom", 150, izq, kFormatoNombre),
        columna("PORCION", "porc", 150, izq),
        columna("Marca", "mnom", 100, izq, kFormatoNombre),
        columna("GRS", "grs", 55, der, QStringLiteral("#,0.00")),
    };
    const QList<Lugar> lugares = {
        {Nutriente::KJ},
        {Nutriente::Kcal, QColor(0xFF, 0xD8, 0xB0), true},
        {Nutriente::Carbohidratos, QColor(0xFF, 0xFF, 0xAA)},
        {Nutriente::Azucares},
        {Nutriente::Proteinas},
        {Nutriente::Colesterol},
        {Nutriente::Grasas, QColor(0xCA, 0xE4, 0xFF)},
        {Nutriente::Saturadas},
        {Nutriente::Poliinsaturadas},
        {Nutriente::Monoinsaturadas},
        {Nutriente::Trans, {}, false, 0},
        {Nutriente::Fibra},
        {Nutriente::Sodio, QColor(0xDD, 0xDD, 0xEE)},
        {Nutriente::Potasio},
    };
    QList<Nutriente> ubicados;
    for (const Lugar& l : lugares)
        ubicados << l.nutriente;
    for (Nutriente n : nutrientes::conLosDemas(ubicados)) {
        // A nutrient without an entry in lugares still gets a column, with the defaults of Lugar:
        // width 55, no background and no bold. One added to the nutrient table therefore needs an
        // entry here only to stand out or to take a set place.
        const auto lugar = std::find_if(lugares.begin(), lugares.end(),
                                        [n](const Lugar& l) { return l.nutriente == n; });
        columnas << columnaDe(lugar != lugares.end() ? *lugar : Lugar{n});
    }
    return columnas;
}
} // namespace

// The order matters: both queries exist before crearControles hands them to the grid and the brand
// box, and the signals are connected last, once the controls they name have been created.
Tf_lst::Tf_lst(QWidget* owner) : Ventana(owner), m_almacen(ui::conex())
{
    setWindowTitle(QStringLiteral("Lista de Alimentos"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    qlista = new db::Query(ui::conex(), this);
    qmarcas = new db::Query(ui::conex(), this);
    crearControles();
    medidas::tamanoMinimo(this, QSize(840, 500), QSize(840, 500));
    // The count follows the rows the grid shows, also when a reading fails and leaves none.
    connect(qlista, &db::Query::reset, this, &Tf_lst::actualizarCuenta);

    // textChanged also fires when code changes the text, which is why mostrarAlimento blocks it.
    // The combo's activated, below, fires only on a choice by the user, even of the entry already
    // chosen.
    ui::conectar(xnom, &QLineEdit::textChanged, this, &Tf_lst::xnomChange);
    ui::conectar(lst_marcas, &CajaBusqueda::seleccion, this, &Tf_lst::lst_marcasSelect);
    ui::conectar(lst_valor, qOverload<int>(&QComboBox::activated), this, &Tf_lst::lst_valorSelect);
    ui::conectar(lista, &Rejilla::dobleClic, this, &Tf_lst::listaDblClick);
    ui::conectar(b_new, &QPushButton::clicked, this, &Tf_lst::b_newClick);
    ui::conectar(b_del, &QPushButton::clicked, this, &Tf_lst::b_delClick);
    ui::conectar(b_imp, &QPushButton::clicked, this, &Tf_lst::b_impClick);
    ui::conectar(b_exportar, &QPushButton::clicked, this, &Tf_lst::b_exportarClick);
}

void Tf_lst::crearControles()
{
    xnom = new QLineEdit(this);
    QLabel* lnom = rotular(xnom, QStringLiteral("Filtra alimentos por nombre:"), this);
    lst_marcas = new CajaBusqueda(CajaBusqueda::SoloLista, this);
    lst_marcas->setOrigen(qmarcas, QStringLiteral("id_mar"), QStringLiteral("mnom"));
    QLabel* lmarcas = rotular(lst_marcas, QStringLiteral("Filtrar por Marcas"), this);
    lst_valor = new QComboBox(this);
    // An entry's index in the combo is its position in the store's sort table, and lst_valorSelect
    // passes it on unchanged. Sorting the combo or inserting an entry here would make the choices
    // order by the wrong nutrient.
    lst_valor->addItems(AlmacenAlimentos::entradasOrden());
    lst_valor->setCurrentIndex(-1);
    // As many as the sort table has entries, so the list opens without scrolling.
    lst_valor->setMaxVisibleItems(21);
    QLabel* lvalor =
        rotular(lst_valor, QStringLiteral("Ordenar por Valor Nutricional (Descendente)"), this);

    Label1 = new QLabel(QStringLiteral("Alimentos Cargados:"), this);
    acan = new EtiquetaValor(Label1->text(), QStringLiteral("0"), this);
    QFont negrita = acan->font();
    negrita.setBold(true);
    acan->setFont(negrita);
    vinfo = new EtiquetaValor(QStringLiteral("Orden"), QStringLiteral("..."), this);
    vinfo->setStyleSheet(QStringLiteral("color: red;"));

    lista = new Rejilla(qlista, columnasLista(), this);
    lista->setFilaAlterna(QColor(0xEF, 0xEF, 0xEF));
    lista->setAltoFila(20);
    lista->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lista->setToolTip(QStringLiteral("Doble clic en el Alimento para poder modificarlo"));
    nombrar(lista, QStringLiteral("Alimentos"));
    Label2 = new QLabel(QStringLiteral("* NOTA: Doble clic en el Alimento para poder modificarlo."),
                        this);

    b_new = new QPushButton(QStringLiteral("Nuevo"), this);
    b_new->setToolTip(QStringLiteral("Agrega un Nuevo Alimento a la Base de Datos"));
    b_del = new QPushButton(QStringLiteral("Eliminar"), this);
    b_del->setToolTip(QStringLiteral("Borra un Alimento a la Base de Datos"));
    b_imp = new QPushButton(QStringLiteral("Imprimir"), this);
    b_exportar = new QPushButton(QStringLiteral("Exportar…"), this);
    b_exportar->setToolTip(QStringLiteral("Guarda los alimentos de la lista en una planilla"));
    // In a dialog Qt makes push buttons auto-default, and Enter typed in the name filter could
    // then press one of them.
    for (QPushButton* b : {b_new, b_del, b_imp, b_exportar})
        b->setAutoDefault(false);

    auto* filtros = new QGridLayout;
    filtros->addWidget(lnom, 0, 0);
    filtros->addWidget(xnom, 1, 0);
    filtros->addWidget(lmarcas, 0, 1);
    filtros->addWidget(lst_marcas, 1, 1);
    filtros->addWidget(lvalor, 0, 2);
    filtros->addWidget(lst_valor, 1, 2);
    auto* cuenta = new QHBoxLayout;
    cuenta->addWidget(Label1);
    cuenta->addWidget(acan);
    cuenta->addStretch();
    filtros->addLayout(cuenta, 2, 0, 1, 2);
    filtros->addWidget(vinfo, 2, 2);
    auto* pie = new QHBoxLayout;
    pie->addWidget(Label2);
    pie->addStretch();
    pie->addWidget(b_new);
    pie->addWidget(b_del);
    pie->addWidget(b_imp);
    pie->addWidget(b_exportar);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(filtros);
    lay->addWidget(lista, 1);
    lay->addLayout(pie);

    const QList<QWidget*> orden = {xnom,  lst_marcas, lst_valor, lista,
                                   b_new, b_del,      b_imp,     b_exportar};
    // setTabOrder links two widgets at a time, so the chain is built from the first pair on: xnom
    // to lst_marcas, then lst_marcas to lst_valor.
    for (int i = 1; i < orden.size(); ++i)
        setTabOrder(orden.at(i - 1), orden.at(i));
    xnom->setFocus();
}

// Counts the rows of the current list, not of the catalogue: a brand with 12 foods shows 12.
void Tf_lst::actualizarCuenta()
{
    acan->setText(QString::number(qlista->recordCount()));
}

void Tf_lst::recargarLista()
{
    m_almacen.listarTodos(*qlista);
    b_del->setEnabled(!qlista->isEmpty());
}

// The filter is emptied and the whole catalogue loaded before the search, since a filter could
// hide the food. idAl matters only when seleccionar is true.
void Tf_lst::mostrarAlimento(qint32 idAl, bool seleccionar)
{
    {
        // The full reload below replaces what the emptied filter would load.
        const QSignalBlocker bloqueo(xnom);
        xnom->clear();
    }
    recargarLista();
    if (seleccionar)
        qlista->locate(QStringLiteral("id_al"), idAl);
}

void Tf_lst::FormActivate()
{
    // The food selected before (the one just edited, say) stays selected after the reload.
    const QVariant elegido =
        qlista->recNo() >= 0 ? qlista->fieldByName(QStringLiteral("id_al")).value() : QVariant();
    // The reload replaces the rows, so the selected key has to be read before it. With no current
    // row the key stays an invalid QVariant and nothing is looked for.
    recargarLista();
    if (elegido.isValid())
        qlista->locate(QStringLiteral("id_al"), elegido);
    // Read again at each activation, so brands added or renamed meanwhile appear in the filter.
    m_almacen.listarMarcas(*qmarcas);
    ui::setEstado(QStringLiteral("Gestionando Alimentos"));
}

void Tf_lst::FormClose()
{
    ui::setEstado(QStringLiteral("Pantalla Principal"));
    // Every opening makes a new list and nothing reads a closed one, so it goes, rows and all,
    // instead of holding a whole catalogue for nobody.
    deleteLater();
}

void Tf_lst::xnomChange()
{
    // An empty text goes back to the full list in name order instead of running a search; any
    // other text gives a list ranked by how well the names match.
    if (xnom->text().isEmpty()) {
        recargarLista();
        return;
    }
    m_almacen.listarPorNombre(*qlista, xnom->text());
}

void Tf_lst::lst_marcasSelect()
{
    const QVariant clave = lst_marcas->clave();
    // Only an invalid key means that no brand is chosen. Key 0 is a real one, SIN MARCA, so a test
    // against zero would leave its foods out of reach.
    if (!clave.isValid())
        return;
    m_almacen.listarPorMarca(*qlista, clave.toInt());
}

void Tf_lst::lst_valorSelect()
{
    const int posicion = lst_valor->currentIndex();
    if (posicion < 0)
        return;
    // The sort covers the whole catalogue. Position 15, VITAMINA B, orders by thiamin and the
    // notice says so; position 18, VITAMINA D, has no column, so the list falls back to name order
    // and the notice says the nutrient is not available. The notice comes second, so a reading
    // that throws leaves the previous one in place.
    m_almacen.listarPorNutriente(*qlista, posicion);
    vinfo->setText(AlmacenAlimentos::avisoOrden(posicion));
}

void Tf_lst::listaDblClick()
{
    // The key is read from the current row, and an empty list has none.
    if (qlista->isEmpty())
        return;
    auto* editor = new Tf_alim(this);
    editor->abrirGuardado(qlista->fieldByName(QStringLiteral("id_al")).asInteger());
    mostrarModal(editor);
}

void Tf_lst::b_newClick()
{
    auto* editor = new Tf_alim(this);
    editor->abrirNuevo();
    mostrarModal(editor);
}

void Tf_lst::b_delClick()
{
    ui::info(this, QStringLiteral("NO Disponible en esta Versión"));
}

void Tf_lst::b_impClick()
{
    if (qlista->isEmpty())
        return;
    // The report reads every row: the list's rows read whole, not one by one by key.
    db::Query entera(ui::conex());
    // Uses the whole-row statement that the store set beside the one that steps keys, with the
    // same condition and order, so the report follows the filter or sort on screen.
    qlista->abrirEntera(entera);
    informes::imprimir(this, QStringLiteral("lalims"), QStringLiteral("Lista de Alimentos"),
                       entera);
}

void Tf_lst::b_exportarClick()
{
    // The table is handed over as a function and built from the rows qlista holds when
    // exportarPlanilla calls it. It captures this, so the window must still exist at that moment.
    intercambio::exportarPlanilla(this, windowTitle(), [this] {
        return AlmacenIntercambio(ui::conex()).tablaAlimentos(*qlista);
    });
}
