#include "recipes/receta.h"

#include "base/formato.h"
#include "base/texto.h"
#include "photos/almacen_fotos.h"
#include "photos/caja_foto.h"
#include "photos/fpreview.h"
#include "photos/sin_foto.h"
#include "recipes/pasos.h"
#include "reports/informe.h"
#include "widgets/dialogos.h"
#include "widgets/errores.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/medidas.h"
#include "widgets/sesion.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <stdexcept>

namespace
{
// The window title doubles as state: recetaNueva() compares it with this text. Changing the title
// anywhere else therefore changes how saving steps, opening the photo and the first activation
// behave. The title set in the constructor matches neither constant, and a window activated with
// it is handled as a saved recipe.
const QString kNueva = QStringLiteral("Cargando nueva Receta");
const QString kVista = QStringLiteral("Viendo Receta Seleccionada");
// These captions are state too: b_saveClick() inserts when the button reads kGuardar and updates
// otherwise, so the text must change together with the window title.
const QString kGuardar = QStringLiteral("Guardar");
const QString kEditar = QStringLiteral("Editar");

QFont conTamano(QFont f, double factor, bool negrita = false)
{
    // The factor multiplies the point size, so the font must be sized in points; Qt reports -1 for
    // a font sized in pixels. The bold flag is written in both cases, so leaving it out also
    // removes bold from the font passed in.
    f.setPointSizeF(f.pointSizeF() * factor);
    f.setBold(negrita);
    return f;
}

// The panel's value boxes are many and only show values: a slightly smaller type lets their five
// columns stand beside the photo with room for values in the tens of thousands.
constexpr double kFuenteValores = 0.9;

// The width a box needs to show a sample text whole: the text, the box's inner margins and, when
// it has one, its frame.
int anchoPara(const QLineEdit* caja, const QString& muestra)
{
    // The frame and the font are read as they are at this moment. Callers must settle both before
    // asking for the width, as cajaValor() does by removing the frame and shrinking the font
    // first.
    const int marco =
        caja->hasFrame()
            ? 2 * caja->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, caja)
            : 0;
    return caja->fontMetrics().horizontalAdvance(muestra) + 6 + marco;
}

// A box that only shows a value: no frame, no typing.
void soloLectura(CajaNumero* caja)
{
    caja->setReadOnly(true);
    caja->setFrame(false);
}

// A value box with its caption above it, in a row of the panel's first line.
QVBoxLayout* conRotuloArriba(QWidget* control, const QString& rotulo)
{
    auto* col = new QVBoxLayout;
    col->addWidget(rotular(control, rotulo));
    col->addWidget(control);
    return col;
}
} // namespace

Tf_rec::Tf_rec(QWidget* owner)
    : Ventana(owner), qings(new db::Query(ui::conex(), this)),
      qlista(new db::Query(ui::conex(), this)), m_almacen(ui::conex()), m_alimentos(ui::conex())
{
    setWindowTitle(QStringLiteral("ORBEL - Receta"));
    auto* izquierda = new QVBoxLayout;
    izquierda->setSpacing(4);
    izquierda->addLayout(crearCabecera());
    izquierda->addWidget(crearPanel());
    auto* arriba = new QHBoxLayout;
    arriba->addLayout(izquierda, 1);
    arriba->addWidget(crearFoto(), 0, Qt::AlignTop);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->setSpacing(4);
    lay->addLayout(arriba);
    lay->addLayout(crearLista(), 1);
    lay->addLayout(crearTotales());
    medidas::fijarTamano(this, QSize(kAncho, kAlto));
    ordenDeTeclado();
    conectarEventos();
    rnom->setFocus();
}

QLayout* Tf_rec::crearCabecera()
{
    id = CajaNumero::entero(this);
    soloLectura(id);
    id->setFrame(true);
    id->setFocusPolicy(Qt::ClickFocus);
    id->setFont(conTamano(font(), 1.4));
    id->setFixedWidth(70);

    rnom = new QLineEdit(this);
    rnom->setFont(conTamano(font(), 1.4));
    rnom->setPlaceholderText(QStringLiteral("ej. cuarto de pollo sin piel a la parrilla"));
    QLabel* lnom = rotular(rnom, QStringLiteral("Nombre de la receta:"));
    lnom->setFont(conTamano(font(), 1.0, true));

    auto* nombre = new QVBoxLayout;
    nombre->setSpacing(2);
    nombre->addWidget(lnom);
    nombre->addWidget(rnom);
    // Every recipe yields one serving until its user says otherwise: recipes stored before
    // servings were kept go on meaning the whole recipe in every diet.
    rinde = CajaNumero::entero(this);
    rinde->setRango(1, kMaxRinde);
    rinde->setValue(1);
    rinde->setFont(conTamano(font(), 1.4));
    rinde->setFixedWidth(anchoPara(rinde, QStringLiteral("9999")));
    rinde->setToolTip(QStringLiteral("Cuántas porciones rinde la receta: una porción planificada "
                                     "en una dieta es una de ellas"));
    auto* porciones = new QHBoxLayout;
    porciones->addWidget(rinde);
    porciones->addWidget(new QLabel(QStringLiteral("porciones"), this));
    auto* columnaRinde = new QVBoxLayout;
    columnaRinde->addWidget(rotular(rinde, QStringLiteral("Rinde")));
    columnaRinde->addLayout(porciones);

    auto* cabecera = new QHBoxLayout;
    cabecera->addLayout(conRotuloArriba(id, QStringLiteral("ID")));
    cabecera->addLayout(nombre, 1);
    cabecera->addLayout(columnaRinde);
    return cabecera;
}

QWidget* Tf_rec::crearFoto()
{
    auto* marco = new QFrame(this);
    marco->setFrameShape(QFrame::StyledPanel);
    // The link stays hidden while the recipe is new; mostrarGuardada() and pasarAGuardada() show
    // it. The href has to be there for Qt to emit linkActivated, but its value is not looked at by
    // the handler.
    cfoto =
        new QLabel(QStringLiteral("<a href=\"cargar\" style=\"color: blue;\">CARGAR</a>"), marco);
    cfoto->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    cfoto->setCursor(Qt::PointingHandCursor);
    cfoto->setFocusPolicy(Qt::StrongFocus);
    nombrar(cfoto, QStringLiteral("Cargar foto"));
    cfoto->hide();
    timg = new CajaFoto(marco);
    timg->setFixedSize(158, 172);
    timg->setToolTip(QStringLiteral("Doble clic para agregar o cambiar la foto"));
    timg->setImagen(fotos::imagenSinFoto(QSize(158, 172)));
    nombrar(timg, QStringLiteral("Foto"));

    auto* titulo = new QHBoxLayout;
    titulo->addWidget(new QLabel(QStringLiteral("Foto:"), marco));
    titulo->addStretch();
    titulo->addWidget(cfoto);
    auto* lay = new QVBoxLayout(marco);
    lay->setContentsMargins(3, 2, 3, 3);
    lay->setSpacing(2);
    lay->addLayout(titulo);
    lay->addWidget(timg);
    return marco;
}

CajaNumero* Tf_rec::cajaValor(QGridLayout* grilla, int fila, int columna, const QString& rotulo,
                              int decimales)
{
    // crearPanel() calls this before its grid belongs to a layout, so the parent is null here and
    // the boxes start without one. Qt gives them the panel as parent when the grid is added to the
    // panel's layout; a grid never added would leave them as separate windows.
    QWidget* padre = grilla->parentWidget();
    CajaNumero* caja = decimales == 0 ? CajaNumero::entero(padre)
                                      : CajaNumero::decimal(decimales, "#,0.00", padre);
    soloLectura(caja);
    QLabel* etiqueta = rotular(caja, rotulo);
    for (QWidget* w : {static_cast<QWidget*>(etiqueta), static_cast<QWidget*>(caja)})
        w->setFont(conTamano(font(), kFuenteValores));
    // One ingredient's values reach tens of thousands (kcal of kilograms of oil); the last
    // column only holds places for values this version does not compute, always 0.
    caja->setFixedWidth(
        anchoPara(caja, columna < 4 ? QStringLiteral("99.999,99") : QStringLiteral("000")));
    // A value column takes two grid columns, caption then box: value column 3 puts its captions in
    // grid column 6 and its boxes in 7.
    grilla->addWidget(etiqueta, fila, columna * 2, Qt::AlignRight);
    grilla->addWidget(caja, fila, columna * 2 + 1);
    return caja;
}

QWidget* Tf_rec::crearPanel()
{
    auto* panel = new QFrame(this);
    panel->setAutoFillBackground(true);
    QPalette gris = panel->palette();
    gris.setColor(QPalette::Window, QColor(207, 207, 207));
    panel->setPalette(gris);

    ida = CajaNumero::entero(panel);
    soloLectura(ida);
    ida->setFrame(true);
    ida->setFocusPolicy(Qt::ClickFocus);
    ida->setFixedWidth(anchoPara(ida, QStringLiteral("000000")));
    lst_ing = new CajaBusqueda(CajaBusqueda::Editable, panel);
    lst_ing->setOrigen(qings, QStringLiteral("id_al"), QStringLiteral("anom"));
    // The box shows every decimal it keeps: the amount the panel scales to, the one the row
    // stores and the one the user reads are the same.
    can = CajaNumero::decimal(3, QStringLiteral("#,0.00#"), panel);
    can->setMaxLength(10);
    can->setRango(0, ingredientes::kMaxCantidad);
    can->setFixedWidth(anchoPara(can, QStringLiteral("10.000,00")));
    uni = new QComboBox(panel);
    // The box stays narrow; its list opens as wide as the longest measure.
    uni->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    uni->setMinimumContentsLength(9);
    uni->view()->setTextElideMode(Qt::ElideNone);
    uni->setToolTip(QStringLiteral("Unidad de la Cantidad"));
    mu = CajaNumero::entero(panel);
    mu->setMaxLength(4);
    mu->setRango(0, ingredientes::kMaxMultiplicador);
    mu->setFixedWidth(anchoPara(mu, QStringLiteral("0000")));
    mu->setToolTip(QStringLiteral("Multiplica la porción"));
    b_add = new QPushButton(QStringLiteral("Agregar"), panel);
    b_add->setAutoDefault(false);
    tap = new QLineEdit(panel);
    tap->setReadOnly(true);
    tap->setFocusPolicy(Qt::ClickFocus);
    QFont cursiva = tap->font();
    cursiva.setItalic(true);
    tap->setFont(cursiva);
    tap->setStyleSheet(QStringLiteral("color: gray;"));
    nombrar(tap, QStringLiteral("Porción"));

    auto* linea = new QHBoxLayout;
    linea->setSpacing(4);
    linea->addLayout(conRotuloArriba(ida, QStringLiteral("ID.")));
    linea->addLayout(conRotuloArriba(lst_ing, QStringLiteral("Localiza un Ingrediente:")), 1);
    linea->addLayout(conRotuloArriba(can, QStringLiteral("CANTIDAD")));
    linea->addLayout(conRotuloArriba(uni, QStringLiteral("Unidad")));
    linea->addLayout(conRotuloArriba(mu, QStringLiteral("Multi.")));
    linea->addWidget(b_add, 0, Qt::AlignBottom);

    auto* grilla = new QGridLayout;
    grilla->setHorizontalSpacing(4);
    grilla->setVerticalSpacing(1);
    en = cajaValor(grilla, 0, 0, QStringLiteral("Ener. KJ:"), 0);
    ca = cajaValor(grilla, 1, 0, QStringLiteral("Calorias Kc:"), 2);
    ch = cajaValor(grilla, 2, 0, QStringLiteral("Carbohid.:"), 2);
    az = cajaValor(grilla, 3, 0, QStringLiteral("Azucares:"), 2);
    pr = cajaValor(grilla, 0, 1, QStringLiteral("Proteínas:"), 2);
    co = cajaValor(grilla, 1, 1, QStringLiteral("Colesterol mg:"), 2);
    // Read in mg, cholesterol takes a digit more than the other values: ten kilograms of the
    // richest food in it, brains, hold 301.000 mg.
    co->setFixedWidth(anchoPara(co, QStringLiteral("999.999,99")));
    fi = cajaValor(grilla, 2, 1, QStringLiteral("Fibra:"), 2);
    so = cajaValor(grilla, 3, 1, QStringLiteral("Sodio:"), 0);
    gt = cajaValor(grilla, 0, 2, QStringLiteral("Grasas Totales:"), 2);
    gs = cajaValor(grilla, 1, 2, QStringLiteral("Saturadas:"), 2);
    gm = cajaValor(grilla, 2, 2, QStringLiteral("Monosaturadas:"), 2);
    gp = cajaValor(grilla, 3, 2, QStringLiteral("Polisaturadas:"), 2);
    po = cajaValor(grilla, 0, 3, QStringLiteral("Potasio:"), 0);
    cl = cajaValor(grilla, 1, 3, QStringLiteral("Calcio:"), 0);
    o3 = cajaValor(grilla, 2, 3, QStringLiteral("Omega 3:"), 0);
    o9 = cajaValor(grilla, 3, 3, QStringLiteral("Omega 9:"), 0);
    o11 = cajaValor(grilla, 0, 4, QStringLiteral("Vit. A:"), 0);
    o12 = cajaValor(grilla, 1, 4, QStringLiteral("Vit. B:"), 0);
    o10 = cajaValor(grilla, 2, 4, QStringLiteral("Vit. C:"), 0);
    o13 = cajaValor(grilla, 3, 4, QStringLiteral("Vit. D:"), 0);
    // Room for values the panel does not show: they always show 0. The vitamins and minerals
    // are too many for it; their totals have a page of their own.
    for (CajaNumero* c : {cl, o3, o9, o11, o12, o10, o13})
        c->setEnabled(false);
    {
        using namespace ingredientes;
        const std::pair<CajaNumero*, int> nombradas[] = {
            {ca, Cal}, {en, Ene}, {ch, Ch},  {az, Azu}, {pr, Pro}, {gt, Gto}, {gs, Gsa},
            {gm, Gmo}, {gp, Gpo}, {co, Col}, {fi, Fib}, {so, Sod}, {po, Pot}};
        for (const auto& [caja, n] : nombradas)
            m_cajasPanel[n] = caja;
    }
    // A nutrient the panel does not place yet takes a place below the others; the vitamins and
    // minerals show in their totals only.
    for (int i = 0; i < ingredientes::kNutrientes; ++i) {
        if (m_cajasPanel[i] || esMicronutriente(ingredientes::deLaTabla(i)))
            continue;
        const DatosNutriente& d = datosDe(ingredientes::deLaTabla(i));
        const int lugar = static_cast<int>(m_panelAgregadas.size());
        m_cajasPanel[i] = cajaValor(grilla, 4 + lugar / 5, lugar % 5,
                                    d.nombre + QStringLiteral(":"), d.decimales());
        m_panelAgregadas << m_cajasPanel[i];
    }

    auto* lay = new QVBoxLayout(panel);
    lay->setContentsMargins(5, 3, 5, 4);
    lay->setSpacing(3);
    lay->addLayout(linea);
    lay->addWidget(tap);
    lay->addLayout(grilla);
    return panel;
}

QLayout* Tf_rec::crearLista()
{
    auto* titulo = new QLabel(QStringLiteral("Lista de Ingredientes y Cantidades:"), this);
    cin = new EtiquetaValor(titulo->text(), QStringLiteral("0"), this);
    const QString d2 = QStringLiteral("#,0.00");
    const auto der = Qt::AlignRight;
    Columna colesterol{"Col. mg", "col", 50, der, d2, {}, false, Qt::AlignRight};
    colesterol.escala = ingredientes::escalaVista(ingredientes::Col);
    QVector<Columna> columnas = {{"Nro.", "nro", 35, der, {}},
                                 {"Ingrediente", "anom", 285, Qt::AlignLeft, {}},
                                 {"Cantidad", "cant", 110, der, {}},
                                 {"KCal", "cal", 50, der, d2, QColor(255, 255, 196)},
                                 {"Azucar", "azu", 50, der, d2},
                                 {" Carbos.", "ch", 50, der, d2},
                                 colesterol,
                                 {"G.Total", "gto", 50, der, d2},
                                 {"Fibra", "fib", 50, der, d2},
                                 {"Sodio", "sod", 50, der, {}},
                                 {"Protein.", "pro", 50, der, d2}};
    // An ingredient's value its food does not know reads as such.
    for (Columna& c : columnas) {
        if (std::find(ingredientes::columnas().begin(), ingredientes::columnas().end(), c.campo) !=
            ingredientes::columnas().end())
            c.textoNulo = kTextoSinDato;
    }
    ilista = new Rejilla(qlista, columnas, this);
    ilista->setAltoFila(20);
    ilista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The numbers show whole up to 9.999,99; the name takes the width that is left, so every
    // column stays in sight without a horizontal scroll bar.
    const int anchoNumero =
        std::max(50, ilista->fontMetrics().horizontalAdvance(QStringLiteral("9.999,99")) + 8);
    for (int c = 3; c < ilista->modelo()->columnCount(); ++c)
        ilista->setColumnWidth(c, anchoNumero);
    // The amount in the unit it was entered in: a household measure in a word or two beside its
    // weight shows whole.
    ilista->setColumnWidth(
        2, ilista->fontMetrics().horizontalAdvance(QStringLiteral("3 cucharaditas (14,1 g)")) + 8);
    ilista->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The name takes what the other columns leave, but never less than a name of a few words:
    // at a large desktop font the window grows instead.
    const int anchoNombre =
        std::max(ilista->anchoTitulo(1),
                 ilista->fontMetrics().horizontalAdvance(QStringLiteral("HARINA DE TRIGO")));
    int anchoFijo = 0;
    for (int c = 0; c < ilista->modelo()->columnCount(); ++c)
        anchoFijo += c == 1 ? anchoNombre : ilista->columnWidth(c);
    ilista->setMinimumWidth(anchoFijo + ilista->verticalHeader()->width() +
                            ilista->verticalScrollBar()->sizeHint().width() +
                            2 * ilista->frameWidth());
    ilista->installEventFilter(this);
    nombrar(ilista, QStringLiteral("Lista de Ingredientes"));

    b_up = new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QString(), this);
    b_up->setToolTip(QStringLiteral("Sube el Orden"));
    nombrar(b_up, b_up->toolTip());
    b_down = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QString(), this);
    b_down->setToolTip(QStringLiteral("Baja el Orden"));
    nombrar(b_down, b_down->toolTip());
    b_del = new QPushButton(QStringLiteral("Quitar"), this);
    for (QPushButton* b : {b_up, b_down, b_del}) {
        b->setAutoDefault(false);
        b->setEnabled(false);
    }
    rnota = new QLineEdit(this);
    rnota->setMaxLength(100);
    QLabel* lnota = rotular(rnota, QStringLiteral("NOTA ADICIONAL:"));
    lnota->setFont(conTamano(font(), 1.0, true));

    auto* cabeza = new QHBoxLayout;
    cabeza->addWidget(titulo);
    cabeza->addWidget(cin);
    cabeza->addStretch();
    auto* nota = new QVBoxLayout;
    nota->setSpacing(1);
    nota->addWidget(lnota);
    nota->addWidget(rnota);
    auto* pie = new QHBoxLayout;
    pie->addLayout(nota, 1);
    pie->addWidget(b_up, 0, Qt::AlignBottom);
    pie->addWidget(b_down, 0, Qt::AlignBottom);
    pie->addWidget(b_del, 0, Qt::AlignBottom);
    auto* lay = new QVBoxLayout;
    lay->setSpacing(2);
    lay->addLayout(cabeza);
    // The totals of the ingredients' vitamins and minerals take the grid's place on a page of
    // their own: the window keeps its size.
    tmicro = crearTotalesMicro();
    paginasLista = new QStackedWidget(this);
    paginasLista->addWidget(ilista);
    paginasLista->addWidget(tmicro);
    vistaLista = new QTabBar(this);
    vistaLista->setDrawBase(false);
    vistaLista->setExpanding(false);
    vistaLista->addTab(QStringLiteral("&Ingredientes"));
    vistaLista->addTab(QStringLiteral("Totales de &Vitaminas y Minerales"));
    nombrar(vistaLista, QStringLiteral("Vista de la lista"));
    connect(vistaLista, &QTabBar::currentChanged, paginasLista, &QStackedWidget::setCurrentIndex);
    cabeza->insertWidget(cabeza->count() - 1, vistaLista);
    lay->addWidget(paginasLista, 1);
    lay->addLayout(pie);
    return lay;
}

QLayout* Tf_rec::crearTotales()
{
    auto marco = [this](QGridLayout*& grilla) {
        auto* f = new QFrame(this);
        f->setFrameShape(QFrame::StyledPanel);
        grilla = new QGridLayout(f);
        grilla->setContentsMargins(4, 3, 4, 3);
        grilla->setVerticalSpacing(1);
        return f;
    };
    auto total = [](QGridLayout* g, int fila, const QString& rotulo, int decimales,
                    const QString& color) {
        CajaNumero* caja = decimales == 0
                               ? CajaNumero::entero(g->parentWidget())
                               : CajaNumero::decimal(decimales, "#,0.00", g->parentWidget());
        soloLectura(caja);
        // The sums of up to 255 ingredients.
        caja->setFixedWidth(anchoPara(caja, QStringLiteral("999.999,99")));
        caja->setStyleSheet(QStringLiteral("color: %1;").arg(color));
        g->addWidget(rotular(caja, rotulo, g->parentWidget()), fila, 0, Qt::AlignRight);
        g->addWidget(caja, fila, 1);
        return caja;
    };
    QGridLayout *g1, *g2, *g3;
    QFrame* m1 = marco(g1);
    QFrame* m2 = marco(g2);
    QFrame* m3 = marco(g3);
    tca = total(g1, 0, QStringLiteral("Calorias Kc:"), 2, "red");
    tch = total(g1, 1, QStringLiteral("Carbohidratos:"), 2, "blue");
    taz = total(g1, 2, QStringLiteral("Azucares:"), 2, "blue");
    tpr = total(g1, 3, QStringLiteral("Proteínas:"), 2, "black");
    tgt = total(g2, 0, QStringLiteral("Grasas Totales:"), 2, "green");
    tgs = total(g2, 1, QStringLiteral("Grasas Sat.:"), 2, "green");
    tgm = total(g2, 2, QStringLiteral("Grasas Mono:"), 2, "green");
    tgp = total(g2, 3, QStringLiteral("Grasas Poli:"), 2, "green");
    tco = total(g3, 0, QStringLiteral("Colesterol mg:"), 2, "black");
    tso = total(g3, 1, QStringLiteral("Sodio:"), 0, "maroon");
    tfi = total(g3, 2, QStringLiteral("Fibra:"), 0, "black");
    tpo = total(g3, 3, QStringLiteral("Potasio:"), 0, "black");
    {
        using namespace ingredientes;
        const std::pair<CajaNumero*, int> nombradas[] = {
            {tca, Cal}, {tch, Ch},  {taz, Azu}, {tpr, Pro}, {tgt, Gto}, {tgs, Gsa},
            {tgm, Gmo}, {tgp, Gpo}, {tco, Col}, {tso, Sod}, {tfi, Fib}, {tpo, Pot}};
        for (const auto& [caja, n] : nombradas)
            m_cajasTotales[n] = caja;
    }
    // The energy in kJ has no total; a nutrient the totals do not place yet follows the others.
    for (int i = 0; i < ingredientes::kNutrientes; ++i) {
        if (m_cajasTotales[i] || i == ingredientes::Ene ||
            esMicronutriente(ingredientes::deLaTabla(i)))
            continue;
        const DatosNutriente& d = datosDe(ingredientes::deLaTabla(i));
        const int fila = 4 + static_cast<int>(m_totalesAgregadas.size());
        m_cajasTotales[i] = total(g3, fila, d.nombre + QStringLiteral(":"),
                                  ingredientes::totalEntero(i) ? 0 : 2, "black");
        m_totalesAgregadas << m_cajasTotales[i];
    }

    b_pasos = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                              QStringLiteral("Paso a Paso"), this);
    b_save = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), kGuardar, this);
    b_imp = new QPushButton(style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("Imprimir"),
                            this);
    for (QPushButton* b : {b_pasos, b_save, b_imp})
        b->setAutoDefault(false);

    auto* botones = new QVBoxLayout;
    botones->addStretch();
    botones->addWidget(b_pasos);
    botones->addWidget(b_save);
    botones->addWidget(b_imp);
    auto* lay = new QHBoxLayout;
    auto* titulo = new QLabel(QStringLiteral("TOTALES:"), this);
    titulo->setFont(conTamano(font(), 1.0, true));
    lay->addWidget(titulo, 0, Qt::AlignTop);
    lay->addWidget(m1);
    lay->addWidget(m2);
    lay->addWidget(m3);
    lay->addStretch();
    lay->addLayout(botones);
    return lay;
}

// The totals of the vitamins and minerals, one row each.
QTableWidget* Tf_rec::crearTotalesMicro()
{
    const QList<Nutriente>& micro = nutrientes::micronutrientes();
    auto* t = new QTableWidget(int(micro.size()), 2, this);
    nombrar(t, QStringLiteral("Vitaminas y minerales"));
    t->setHorizontalHeaderLabels(
        {QStringLiteral("Vitaminas y minerales"), QStringLiteral("Total")});
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setFont(conTamano(font(), kFuenteValores));
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 2);
    for (int f = 0; f < micro.size(); ++f) {
        const DatosNutriente& d = datosDe(micro[f]);
        auto* nombre = new QTableWidgetItem(QStringLiteral("%1 (%2)").arg(d.nombre, d.unidad));
        const QString completo = QStringLiteral("%1 (%2)").arg(d.nombre, d.unidad);
        nombre->setToolTip(completo);
        nombre->setData(Qt::AccessibleTextRole, completo);
        t->setItem(f, 0, nombre);
        auto* total = new QTableWidgetItem;
        total->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setItem(f, 1, total);
    }
    t->resizeColumnToContents(0);
    t->setColumnWidth(1, t->fontMetrics().horizontalAdvance(QStringLiteral("999.999,99")) + 12);
    return t;
}

void Tf_rec::mostrarTotalesMicro(const ingredientes::Totales& t)
{
    const QList<Nutriente>& micro = nutrientes::micronutrientes();
    for (int f = 0; f < micro.size(); ++f) {
        // As the main totals: a sum some ingredients do not know is a lower bound ("≥"), one none
        // of them knows is "s/d".
        const int i = posicionEnRecetas(micro[f]);
        const QString texto =
            nutrientes::textoTotal(t[i], t.partes, t.sinDato[i], QStringLiteral("#,0.00"));
        QTableWidgetItem* celda = tmicro->item(f, 1);
        celda->setText(texto);
        celda->setData(Qt::AccessibleTextRole,
                       QStringLiteral("%1: %2").arg(
                           tmicro->item(f, 0)->data(Qt::AccessibleTextRole).toString(), texto));
    }
}

void Tf_rec::ordenDeTeclado()
{
    QList<QWidget*> orden = {rnom, rinde, lst_ing, can, uni, mu, b_add};
    orden << en << ca << ch << az << pr << co << gt << gs << gm << gp << fi << so << po;
    for (CajaNumero* c : m_panelAgregadas)
        orden << c;
    orden << ilista << tmicro << rnota << b_up << b_down << b_del << tca << tch << taz << tpr << tgt
          << tgs << tgm << tgp << tco << tso << tfi << tpo;
    for (CajaNumero* c : m_totalesAgregadas)
        orden << c;
    orden << b_pasos << cfoto << timg << b_save << b_imp;
    for (int i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);
}

void Tf_rec::conectarEventos()
{
    ui::conectar(lst_ing, &QComboBox::editTextChanged, this, &Tf_rec::lst_ingChange);
    ui::conectar(lst_ing, &CajaBusqueda::edicionTerminada, this, &Tf_rec::lst_ingEditingDone);
    // textChanged also fires when code changes the quantity, so a setValue() that alters the text
    // recalculates the panel through canChange(). The unit uses `activated` instead, which Qt
    // emits for the user's choices and not for setCurrentIndex().
    ui::conectar(can, &QLineEdit::textChanged, this, &Tf_rec::canChange);
    ui::conectar(uni, &QComboBox::activated, this, &Tf_rec::uniChange);
    ui::conectar(mu, &CajaNumero::editingDone, this, &Tf_rec::muEditingDone);
    ui::conectar(b_add, &QPushButton::clicked, this, &Tf_rec::b_addClick);
    ui::conectar(b_del, &QPushButton::clicked, this, &Tf_rec::b_delClick);
    ui::conectar(b_up, &QPushButton::clicked, this, &Tf_rec::b_upClick);
    ui::conectar(b_down, &QPushButton::clicked, this, &Tf_rec::b_downClick);
    ui::conectar(b_save, &QPushButton::clicked, this, &Tf_rec::b_saveClick);
    ui::conectar(b_pasos, &QPushButton::clicked, this, &Tf_rec::b_pasosClick);
    ui::conectar(b_imp, &QPushButton::clicked, this, &Tf_rec::b_impClick);
    ui::conectar(cfoto, &QLabel::linkActivated, this, &Tf_rec::cfotoClick);
    ui::conectar(timg, &CajaFoto::clic, this, &Tf_rec::timgClick);
    can->installEventFilter(this);
    mu->installEventFilter(this);
}

bool Tf_rec::eventFilter(QObject* objeto, QEvent* evento)
{
    // This call comes straight from an event filter and not through ui::conectar, and Qt does not
    // support exceptions leaving an event handler, hence the wrapper. The two boxes react to the
    // release because the press has by then placed the cursor and dropped any selection. The event
    // is still passed on, so the widgets keep their normal behaviour.
    if (objeto == ilista && evento->type() == QEvent::FocusIn)
        ui::protegido(this, [this] { ilistaEnter(); });
    else if (objeto == can && evento->type() == QEvent::MouseButtonRelease)
        canClick();
    else if (objeto == mu && evento->type() == QEvent::MouseButtonRelease)
        muClick();
    return Ventana::eventFilter(objeto, evento);
}

void Tf_rec::guardarPasosConLaReceta(const QString& texto)
{
    // The text is kept twice for different uses: `pasos` is what the steps window shows and the
    // report prints, while the pending copy is what guardarNueva() stores. The pending copy also
    // counts as an unsaved change until marcarSinCambios() drops it.
    pasos = texto;
    m_pasosPendientes = texto;
}

Receta Tf_rec::recetaEnPantalla() const
{
    // A recipe none of whose ingredients knows its energy keeps 0 as its stored kilocalories.
    return {id->asInteger(),      rnom->text(),
            rnota->text(),        tca->sinDato() ? 0 : tca->value(),
            ui::foto().arch_foto, rinde->asInteger()};
}

void Tf_rec::marcarSinCambios()
{
    // Takes the snapshot that hayCambios() compares with. It must run after the fields are filled
    // or stored: earlier, loaded values would look like the user's edits.
    m_guardada = recetaEnPantalla();
    m_cambios = false;
    m_pasosPendientes.reset();
}

bool Tf_rec::hayCambios() const
{
    if (!m_abierta)
        return false;
    const Receta ahora = recetaEnPantalla();
    return m_cambios || m_pasosPendientes || ahora.nombre != m_guardada.nombre ||
           ahora.nota != m_guardada.nota || ahora.foto != m_guardada.foto ||
           ahora.rinde != m_guardada.rinde;
}

void Tf_rec::ponerModo(Modo modo)
{
    m_modo = modo;
    setWindowTitle(modo == Modo::Nueva ? kNueva : kVista);
    b_save->setText(modo == Modo::Nueva ? kGuardar : kEditar);
}

void Tf_rec::abrirNueva()
{
    ponerModo(Modo::Nueva);
    ui::foto() = {ui::sesion().carpetaFotos(), QStringLiteral("sin_foto_rec.jpg")};
}

void Tf_rec::abrirGuardada(const RecetaCargada& carga)
{
    ponerModo(Modo::Guardada);
    ui::foto() = {ui::sesion().carpetaFotos(), carga.receta.foto};
    id->setValue(carga.receta.id);
    // Names stored before every letter was capitalised show as they are stored now.
    rnom->setText(texto::mayusculas(carga.receta.nombre));
    rnota->setText(carga.receta.nota);
    rinde->setValue(carga.receta.rinde);
    // A photo file that is gone, empty, not a picture or too large to decode shows the default
    // picture, as foods do; the recipe keeps its stored name.
    try {
        timg->cargar(ui::foto().ruta());
    } catch (const std::runtime_error&) {
        timg->setImagen(fotos::imagenSinFoto(timg->size()));
    }
    pasos = carga.pasos;
    refrescarTabla();
    cfoto->show();
}

// Once the recipe is in the database the editor shows it as saved, whatever happens after:
// a second save then updates it instead of inserting a copy.
void Tf_rec::pasarAGuardada(qint32 idRec)
{
    id->setValue(idRec);
    ponerModo(Modo::Guardada);
    cfoto->show();
}

void Tf_rec::FormActivate()
{
    // Only the first activation opens the window; returning from a child changes nothing.
    if (m_abierta)
        return;
    m_abierta = true;
    marcarSinCambios();
    if (recetaNueva()) {
        m_siguiente = 1;
        id->setValue(m_almacen.siguienteId());
        vaciarTabla();
        refrescarTabla();
    }
    // The ingredient lookup reads the catalogue when it is first used, not to open the window.
    lst_ing->abrirAlNecesitar([this] { m_almacen.listarAlimentos(*qings); });
    ui::setEstado(QStringLiteral("Nueva Receta"));
}

void Tf_rec::FormClose()
{
    ui::setEstado(QStringLiteral("Pantalla Principal"));
}

// ---- Ingredient area ----

std::array<CajaNumero*, ingredientes::kNutrientes> Tf_rec::cajasPanel() const
{
    return m_cajasPanel;
}

void Tf_rec::mostrarValores(const ingredientes::Valores& v)
{
    const auto cajas = cajasPanel();
    for (int i = 0; i < ingredientes::kNutrientes; ++i) {
        if (cajas[i])
            cajas[i]->setValue(v[i] * ingredientes::escalaVista(i));
    }
}

// Puts qings on the food the lookup shows; false when its text names no food.
bool Tf_rec::alimentoElegido()
{
    const int fila = lst_ing->filaActual();
    if (fila < 0)
        return false;
    // The lookup's row is used directly as the record number in `qings`, so both must keep the
    // same order. Methods that read food fields call this first, as it is what moves the query to
    // the chosen food.
    qings->setRecNo(fila);
    return true;
}

void Tf_rec::vaciarTabla()
{
    m_almacen.vaciarTabla();
}

void Tf_rec::refrescarTabla()
{
    m_almacen.listarTabla(*qlista);
    // The list is loaded first because mostrarTabla() takes the count and the next position from
    // `qlista`.
    mostrarTabla(m_almacen.sumar());
}

// The count, the next position and the totals of the rows the grid holds.
void Tf_rec::mostrarTabla(const ingredientes::Totales& t)
{
    cin->setText(QString::number(qlista->recordCount()));
    m_siguiente = qlista->recordCount() + 1;
    for (int i = 0; i < ingredientes::kNutrientes; ++i) {
        CajaNumero* caja = m_cajasTotales[i];
        if (!caja)
            continue;
        // A sum some ingredients do not know is a lower bound; one none of them knows is unknown.
        const bool ninguno = t.partes > 0 && t.sinDato[i] >= t.partes;
        caja->setCota(t.sinDato[i] > 0 && !ninguno);
        caja->setValue(ninguno ? kSinDato : t[i] * ingredientes::escalaVista(i));
        caja->setToolTip(
            t.sinDato[i] > 0
                ? nutrientes::textoSinDato(t.sinDato[i], datosDe(ingredientes::deLaTabla(i)).nombre)
                : QString());
    }
    mostrarTotalesMicro(t);
}

void Tf_rec::resetPanel()
{
    if (m_reseteando)
        return;
    m_reseteando = true;
    can->setValue(0);
    mostrarValores(ingredientes::Valores{});
    ida->setValue(0);
    tap->clear();
    mu->setValue(0);
    m_unidades.clear();
    m_unidad = -1;
    uni->clear();
    can->setRango(0, ingredientes::kMaxCantidad);
    m_reseteando = false;
}

void Tf_rec::lst_ingChange()
{
    // Any change in the lookup's text clears the panel, so the values of one food never stay
    // beside the name of another while the user types. lst_ingEditingDone() fills it again once
    // the text names a food.
    resetPanel();
}

void Tf_rec::lst_ingEditingDone()
{
    if (lst_ing->currentText().isEmpty() || !alimentoElegido()) {
        resetPanel();
        return;
    }
    const double g = qings->fieldByName(QStringLiteral("grs")).asFloat();
    // The quantity starts as the reference quantity counted in grams (or ml), the last unit.
    ponerUnidades();
    can->setValue(g);
    ida->setValue(qings->fieldByName(QStringLiteral("id_al")).asInteger());
    tap->setText(qings->fieldByName(QStringLiteral("porc")).asString());
    mostrarValores(g == 0 ? ingredientes::Valores{} : ingredientes::valoresDe(*qings));
}

// Runs on every keystroke in the quantity box: it shows the values for what the box reads and
// touches nothing else, so a quantity that starts with 0 ("0,5") can be typed whole.
void Tf_rec::canChange()
{
    if (m_reseteando)
        return;
    if (!alimentoElegido()) {
        mostrarValores(ingredientes::Valores{});
        return;
    }
    // Adding an ingredient cleared the panel with its units; the food still named in the lookup
    // counts in grams again.
    if (m_unidades.isEmpty())
        ponerUnidades();
    mostrarValores(valoresPara(can->currentValue() * pesoUnidad()));
}

ingredientes::Valores Tf_rec::valoresPara(double cantidad) const
{
    const double g = qings->fieldByName(QStringLiteral("grs")).asFloat();
    return ingredientes::escalar(ingredientes::valoresDe(*qings), cantidad, g);
}

void Tf_rec::ponerUnidades()
{
    const qint32 idAl = qings->fieldByName(QStringLiteral("id_al")).asInteger();
    m_unidades = unidades::unidadesDe(qings->fieldByName(QStringLiteral("grs")).asFloat(),
                                      qings->fieldByName(QStringLiteral("porc")).asString(),
                                      m_alimentos.medidas(idAl));
    const QSignalBlocker bloqueo(uni);
    uni->clear();
    for (const unidades::Unidad& u : m_unidades)
        uni->addItem(u.texto);
    // The last unit is grams (or ml). An empty list gives index -1, which pesoUnidad() treats as
    // grams as well.
    elegirUnidad(int(m_unidades.size()) - 1);
}

// Shows the unit and bounds the quantity so that it never weighs more than an ingredient may.
void Tf_rec::elegirUnidad(int indice)
{
    const QSignalBlocker bloqueo(uni);
    uni->setCurrentIndex(indice);
    m_unidad = indice;
    can->setRango(0, ingredientes::kMaxCantidad / pesoUnidad());
}

// The unit the quantity box counts in: until the new choice of the unit box is taken in, the one
// chosen before.
double Tf_rec::pesoUnidad() const
{
    return m_unidad >= 0 && m_unidad < m_unidades.size() ? m_unidades[m_unidad].grs : 1.0;
}

double Tf_rec::gramos() const
{
    return can->value() * pesoUnidad();
}

// Another unit counts the same amount: 2 tazas of 125 g become 250 g, and 250 g become 2 tazas.
void Tf_rec::uniChange()
{
    if (m_unidades.isEmpty())
        return;
    const double peso = gramos();
    elegirUnidad(uni->currentIndex());
    can->setValue(peso / pesoUnidad());
    canChange();
}

void Tf_rec::canClick()
{
    can->selectAll();
}

void Tf_rec::muClick()
{
    mu->selectAll();
}

void Tf_rec::muEditingDone()
{
    const double n = mu->currentValue();
    if (n == 0 || !alimentoElegido())
        return;
    // A food described per 150 g with a multiplier of 3 gives 450. The unit is switched to grams
    // before the comparison below because can->maximo() depends on the unit: a limit set for a
    // heavy measure would reject quantities that are allowed in grams.
    const double cantidad = qings->fieldByName(QStringLiteral("grs")).asFloat() * n;
    // The multiplier counts reference quantities, shown in grams (or ml).
    elegirUnidad(uni->count() - 1);
    if (cantidad > can->maximo()) {
        // The quantity box would bring it down to its maximum and show a quantity the user did
        // not ask for.
        ui::aviso(this, QStringLiteral("La Cantidad resultante (%1) está fuera de lo permitido: "
                                       "no puede pasar de %2.")
                            .arg(fmt::formatFloat(QStringLiteral("#,0.00"), cantidad),
                                 fmt::formatFloat(QStringLiteral("#,0.00"), can->maximo())));
        mu->setFocus(Qt::OtherFocusReason);
        mu->selectAll();
        return;
    }
    // This fires canChange(), which recalculates the nutrients for the new weight.
    can->setValue(cantidad);
}

std::optional<QString> Tf_rec::motivoParaNoAgregar()
{
    // This check has to stay first: it also moves `qings` to the chosen food, and the checks below
    // read that record. An empty result means the food may be added.
    if (!alimentoElegido())
        return QStringLiteral("Seleccione un Alimento de la lista para Agregar.");
    if (qings->fieldByName(QStringLiteral("grs")).asFloat() == 0)
        return QStringLiteral("El Alimento tiene su Cantidad (grs/ml) en CERO y no se puede "
                              "calcular.\rCorríjalo en Sistema con \"Chequerar Cantidad"
                              "(unid./grs/ml) en CERO\".");
    if (can->value() == 0)
        return QStringLiteral("Indique la Cantidad del Alimento a Agregar.");
    // A food may appear once per recipe, because removing and moving rows identify them by the
    // food's number and not by their position.
    if (m_almacen.contiene(qings->fieldByName(QStringLiteral("id_al")).asInteger()))
        return QStringLiteral("El Alimento que desea Agregar ya se encuentra cargado.");
    // The next position is one above the number of rows, so it passes the limit exactly when
    // kMaxOrden ingredients are already in.
    if (m_siguiente > ingredientes::kMaxOrden)
        return QStringLiteral("La Receta ya tiene %1 Ingredientes: no se pueden agregar más.")
            .arg(ingredientes::kMaxOrden);
    return std::nullopt;
}

void Tf_rec::marcarCambio()
{
    m_cambios = true;
}

void Tf_rec::b_addClick()
{
    if (!cajasConfirmadas(this))
        return;
    if (const auto motivo = motivoParaNoAgregar()) {
        ui::aviso(this, *motivo);
        return;
    }
    ingredientes::Fila fila;
    fila.nro = m_siguiente;
    fila.idAl = qings->fieldByName(QStringLiteral("id_al")).asInteger();
    fila.anom = lst_ing->currentText();
    fila.grs = gramos();
    if (m_unidad >= 0 && m_unidad < m_unidades.size()) {
        const unidades::Unidad& u = m_unidades[m_unidad];
        fila.unidad = u.tipo;
        fila.idMedida = u.idMedida;
        fila.nombreUnidad = u.nombre;
        fila.grsUnidad = u.grs;
        // The last unit is the food's reference unit itself.
        fila.base = m_unidades.last().nombre;
    }
    // The row holds the values of the amount it stores, as the panel shows them, in the units
    // they are kept in.
    const ingredientes::Valores valores = valoresPara(fila.grs);
    mostrarValores(valores);
    // What the panel shows it stores as shown; what it does not show, as computed.
    const auto cajas = cajasPanel();
    for (int i = 0; i < ingredientes::kNutrientes; ++i)
        fila.valores[i] = cajas[i] ? cajas[i]->value() / ingredientes::escalaVista(i) : valores[i];
    try {
        mostrarTabla(m_almacen.agregarYListar(fila, *qlista));
    } catch (...) {
        // The row was not kept: the grid, the count and the totals show again what the table
        // holds, and the food stays chosen to add it again.
        refrescarTabla();
        throw;
    }
    resetPanel();
    lst_ing->setFocus();
    marcarCambio();
}

void Tf_rec::b_delClick()
{
    if (qlista->isEmpty())
        return;
    // The name and number are copied before the question, so the row removed is the one the user
    // was asked about.
    const QString anom = qlista->fieldByName(QStringLiteral("anom")).asString();
    const qint32 idAl = qlista->fieldByName(QStringLiteral("id_al")).asInteger();
    if (!ui::preguntar(
            this, QStringLiteral("ATENCION!!"),
            QStringLiteral("Está seguro que desea QUITAR este Alimento de la Receta:\r- ") + anom +
                QStringLiteral("\rEste proceso es Irreversible.")))
        return;
    m_almacen.quitar(idAl);
    refrescarTabla();
    marcarCambio();
}

void Tf_rec::moverFila(int paso)
{
    if (qlista->isEmpty())
        return;
    const qint32 idAl = qlista->fieldByName(QStringLiteral("id_al")).asInteger();
    // mover() answers with the row's new position, which is then looked up in the reloaded list.
    // Without an answer the list is not reloaded and the recipe is not marked as changed.
    const std::optional<int> ahora = m_almacen.mover(idAl, paso);
    if (!ahora)
        return;
    // The count and the totals do not change on a move; the moved ingredient stays selected.
    m_almacen.listarTabla(*qlista);
    qlista->locate(QStringLiteral("nro"), *ahora);
    marcarCambio();
}

void Tf_rec::b_upClick()
{
    moverFila(-1);
}

void Tf_rec::b_downClick()
{
    moverFila(+1);
}

void Tf_rec::ilistaEnter()
{
    // The state is set when the grid gains the focus and is not renewed after a removal. The
    // buttons can therefore stay enabled over an empty list, which is why b_delClick() and
    // moverFila() test for that themselves.
    const bool hay = !qlista->isEmpty();
    for (QPushButton* b : {b_del, b_up, b_down})
        b->setEnabled(hay);
}

// ---- Saving, steps, photo, printing ----

void Tf_rec::b_saveClick()
{
    if (!cajasConfirmadas(this))
        return;
    const Receta receta = recetaEnPantalla();
    QString hecho;
    if (recetaNueva()) {
        // The row, its ingredients and the steps typed while it was new go in as one: a failure
        // leaves nothing behind and the editor keeps the user's work.
        pasarAGuardada(m_almacen.guardarNueva(receta, m_pasosPendientes));
        hecho = QStringLiteral("Guardada correctamente!");
    } else {
        m_almacen.actualizar(receta, m_cambios);
        hecho = QStringLiteral("Modificada correctamente!");
    }
    marcarSinCambios();
    ui::info(this, QStringLiteral("Receta:\r\"") + texto::mayusculas(rnom->text()) +
                       QStringLiteral("\"\r\r") + hecho);
    emit recetaGuardada(id->asInteger());
    close();
}

void Tf_rec::b_pasosClick()
{
    // The editor must be the parent: Tf_pasos finds the recipe it works on by casting its parent
    // widget, and throws when that is not a Tf_rec.
    auto* ventanaPasos = new Tf_pasos(this);
    ventanaPasos->nrec->setText(texto::recortar(texto::mayusculas(rnom->text())));
    // A new recipe has no stored text yet: whatever a deleted recipe left under the predicted
    // identifier is not its text.
    if (!recetaNueva()) {
        // For a saved recipe the stored text takes precedence over the one held here; with none
        // stored, the editor's own copy is shown.
        if (const auto guardado = m_almacen.pasos(id->asInteger()))
            pasos = *guardado;
    }
    // The text goes in before the window is shown, because Tf_pasos takes its starting text on the
    // first activation and measures changes from there.
    ventanaPasos->tpasos->setPlainText(pasos);
    mostrarModal(ventanaPasos);
}

void Tf_rec::cfotoClick()
{
    fotos::guardarFotoElegida(
        this, timg, fotos::kDialogoReceta,
        [this](const QString& elegido) { return fotos::nombreReceta(rnom->text(), elegido); },
        QStringLiteral("Foto guardada en:\r\r"));
}

void Tf_rec::timgClick()
{
    // A new recipe cannot load a photo yet, as the link is hidden, so there is nothing of its own
    // to open.
    if (recetaNueva())
        return;
    fotos::abrirVisor(this, ui::foto().dir_fotos + ui::foto().arch_foto);
}

void Tf_rec::b_impClick()
{
    // Prints what is on screen: the rows come from `qlista` as the grid has them, so changes not
    // yet saved appear on paper too.
    informes::imprimir(this, QStringLiteral("irece"),
                       informes::tituloReceta(id->asInteger(), rnom->text()), *qlista,
                       [this](const QString& nombre) { return repoGetValue(nombre); });
}

QVariant Tf_rec::repoGetValue(const QString& name) const
{
    return informes::variablesReceta(id->asInteger(), rnom->text(), tca->value(), pasos,
                                     rinde->asInteger(), rnota->text())(name);
}
