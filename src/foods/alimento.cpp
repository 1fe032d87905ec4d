#include "foods/alimento.h"

#include "base/formato.h"
#include "base/texto.h"
#include "foods/marcas.h"
#include "foods/unidades.h"
#include "photos/almacen_fotos.h"
#include "photos/fpreview.h"
#include "photos/sin_foto.h"
#include "widgets/dialogos.h"
#include "widgets/errores.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/medidas.h"
#include "widgets/sesion.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

namespace
{
constexpr int kAncho = 649;
constexpr int kAlto = 617;

// What the boxes accept. Every range starts at zero: no quantity or value of a food is negative.
// The reference quantity: more than 100 kg or 100 l of one food is a slip of the keyboard.
constexpr double kMaxCantidad = 100'000;
// Grams of a nutrient: no part of a food weighs more than the largest reference quantity.
constexpr double kMaxGramos = kMaxCantidad;
// kcal: more than pure fat (9 kcal a gram) gives at the largest reference quantity.
constexpr double kMaxKcal = 1'000'000;
// kJ: what the kcal rule gives for the most kcal (1.000.000 x 4,184).
constexpr double kMaxKj = 4'184'000;
// Sodium and potassium in mg: the largest reference quantity of the pure mineral; a tenth of
// what a 32-bit integer holds.
constexpr double kMaxMg = kMaxCantidad * 1000;

constexpr double kMgPorGramo = 1000;

const QString kNoDisponible = QStringLiteral("NO Disponible en esta Versión");

CajaNumero* cajaDecimal(QWidget* parent)
{
    return CajaNumero::decimal(2, QStringLiteral("#,0.00"), parent);
}

QLabel* negrita(const QString& texto, QWidget* parent)
{
    auto* l = new QLabel(texto, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}
} // namespace

Tf_alim::Tf_alim(QWidget* owner) : Ventana(owner), m_almacen(ui::conex())
{
    setWindowTitle(QStringLiteral("Datos del Alimento y Tabla Nutricional"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    qmarcas = new db::Query(ui::conex(), this);

    // The controls sit on a panel of the design size (or of the size a large desktop font makes
    // them need): growing the window leaves them in place.
    auto* panel = new QWidget(this);
    auto* lay = new QVBoxLayout(panel);
    lay->addWidget(crearCabecera());
    lay->addWidget(crearDatos());
    lay->addWidget(crearTablaNutricional());
    lay->addWidget(crearMedidas(), 1);

    b_save = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                             QStringLiteral("Guardar"), panel);
    b_imp = new QPushButton(QStringLiteral("Imprimir"), panel);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(b_save);
    botones->addWidget(b_imp);
    lay->addLayout(botones);
    for (QPushButton* b : {b_save, b_imp, b_madd, cfoto, b_madd_med, b_mcambiar, b_mquitar})
        b->setAutoDefault(false);
    medidas::fijarTamano(panel, QSize(kAncho, kAlto));
    setMinimumSize(panel->size());
    resize(panel->size());

    ordenTeclado();
    conectarEventos();
}

QWidget* Tf_alim::crearCabecera()
{
    auto* cabecera = new QWidget(this);
    ainfo = new QLabel(QStringLiteral("Alimento"), cabecera);
    QFont f = ainfo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.5);
    ainfo->setFont(f);
    ainfo->setStyleSheet(QStringLiteral("color: blue;"));

    auto* marco = new QFrame(cabecera);
    marco->setFrameShape(QFrame::StyledPanel);
    auto* lfoto = new QLabel(QStringLiteral("Foto:"), marco);
    cfoto = new QPushButton(QStringLiteral("CARGAR"), marco);
    cfoto->setFlat(true);
    cfoto->setCursor(Qt::PointingHandCursor);
    cfoto->setStyleSheet(
        QStringLiteral("QPushButton { color: blue; text-decoration: underline; border: none; }"
                       "QPushButton:focus { outline: 1px dotted blue; }"));
    nombrar(cfoto, QStringLiteral("Cargar foto"));
    timg = new CajaFoto(marco);
    timg->setFixedSize(102, 98);
    timg->setImagen(fotos::imagenSinFoto());
    timg->setToolTip(QStringLiteral("Doble clic para agregar o cambiar la foto"));
    nombrar(timg, QStringLiteral("Foto"));
    auto* enlace = new QVBoxLayout;
    enlace->addWidget(lfoto);
    enlace->addWidget(cfoto);
    enlace->addStretch();
    auto* lm = new QHBoxLayout(marco);
    lm->addLayout(enlace);
    lm->addWidget(timg);

    auto* l = new QHBoxLayout(cabecera);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(ainfo, 1, Qt::AlignLeft | Qt::AlignTop);
    l->addWidget(marco);
    return cabecera;
}

QWidget* Tf_alim::crearDatos()
{
    auto* datos = new QWidget(this);
    id = CajaNumero::entero(datos);
    id->setReadOnly(true);
    nom = new QLineEdit(datos);
    nom->setMaxLength(100);
    idm = CajaNumero::entero(datos);
    idm->setReadOnly(true);
    lst_marcas = new CajaBusqueda(CajaBusqueda::Editable, datos);
    lst_marcas->setOrigen(qmarcas, QStringLiteral("id_mar"), QStringLiteral("mnom"));
    b_madd = new QPushButton(QStringLiteral("Agregar"), datos);
    porc = new QLineEdit(datos);
    porc->setMaxLength(80);
    can = cajaDecimal(datos);
    can->setRango(0, kMaxCantidad);
    for (CajaNumero* c : {id, idm}) {
        c->setFocusPolicy(Qt::ClickFocus);
        c->setFixedWidth(medidas::largo(60));
    }
    can->setFixedWidth(medidas::largo(90));

    auto* g = new QGridLayout(datos);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(rotular(id, QStringLiteral("ID"), datos), 0, 0);
    g->addWidget(id, 0, 1);
    g->addWidget(rotular(nom, QStringLiteral("Nombre:"), datos), 0, 2);
    g->addWidget(nom, 0, 3, 1, 3);
    g->addWidget(rotular(idm, QStringLiteral("ID"), datos), 1, 0);
    g->addWidget(idm, 1, 1);
    g->addWidget(rotular(lst_marcas, QStringLiteral("Marcas"), datos), 1, 2);
    g->addWidget(lst_marcas, 1, 3, 1, 2);
    g->addWidget(b_madd, 1, 5);
    g->addWidget(rotular(porc, QStringLiteral("Porción"), datos), 2, 2);
    g->addWidget(porc, 2, 3);
    g->addWidget(can, 2, 4);
    g->addWidget(rotular(can, QStringLiteral("grs/ml"), datos), 2, 5);
    g->setColumnStretch(3, 1);
    return datos;
}

QWidget* Tf_alim::crearTablaNutricional()
{
    auto* caja = new QWidget(this);
    auto* titulo = negrita(QStringLiteral("Valores Tabla Nutricional"), caja);
    // The boxes go into this frame and grid; the vitamins and minerals move both to a page of
    // their own.
    auto* marco = new QFrame(caja);
    auto* g = new QGridLayout(marco);

    struct Fila {
        CajaNumero*& caja;
        Nutriente nutriente;
        double maximo;
        QString rotulo;
        QString unidad;
        bool sangria;
    };
    const QString grs = QStringLiteral("grs");
    const QString mg = QStringLiteral("mg");
    // Left column, then right column, each top to bottom.
    const Fila izquierda[] = {
        {ene, Nutriente::KJ, kMaxKj, QStringLiteral("Energía"), QStringLiteral("Kjul"), false},
        {cal, Nutriente::Kcal, kMaxKcal, QStringLiteral("Calorías"), QStringLiteral("kcal"), false},
        {ch, Nutriente::Carbohidratos, kMaxGramos, QStringLiteral("Carbohidratos"), grs, false},
        {az, Nutriente::Azucares, kMaxGramos, QStringLiteral("Azucares"), grs, true},
        {pro, Nutriente::Proteinas, kMaxGramos, QStringLiteral("Proteinas"), grs, false},
        {fi, Nutriente::Fibra, kMaxGramos, QStringLiteral("Fibras"), grs, false},
        {so, Nutriente::Sodio, kMaxMg, QStringLiteral("Sodio"), mg, false},
    };
    const Fila derecha[] = {
        {gt, Nutriente::Grasas, kMaxGramos, QStringLiteral("Grasas Totales"), grs, false},
        {gs, Nutriente::Saturadas, kMaxGramos, QStringLiteral("Saturadas"), grs, true},
        {gm, Nutriente::Monoinsaturadas, kMaxGramos, QStringLiteral("Monosaturadas"), grs, true},
        {gp, Nutriente::Poliinsaturadas, kMaxGramos, QStringLiteral("Polisaturadas"), grs, true},
        {gr, Nutriente::Trans, kMaxGramos, QStringLiteral("Grasas Trans"), grs, false},
        {co, Nutriente::Colesterol, kMaxMg, QStringLiteral("Colesterol"), mg, false},
        {po, Nutriente::Potasio, kMaxMg, QStringLiteral("Potasio"), mg, false},
    };
    auto poner = [&](CajaNumero*& caja, Nutriente n, double maximo, const QString& texto,
                     const QString& unidad, bool sangria, int fila, int columna) {
        caja = datosDe(n).entero ? CajaNumero::entero(marco) : cajaDecimal(marco);
        caja->setRango(0, maximo);
        // An emptied box says nobody measured the value; it is not a 0.
        caja->setAdmiteSinDato(true);
        caja->setFixedWidth(medidas::largo(90));
        m_cajas[indice(n)] = caja;
        QLabel* rotulo = rotular(caja, texto, marco);
        QFont fuente = rotulo->font();
        fuente.setBold(true);
        rotulo->setFont(fuente);
        if (sangria)
            rotulo->setIndent(20);
        g->addWidget(rotulo, fila, columna);
        g->addWidget(caja, fila, columna + 1);
        g->addWidget(new QLabel(unidad, marco), fila, columna + 2);
    };
    QList<Nutriente> ubicados;
    const auto ponerFila = [&](const Fila& f, int fila, int columna) {
        poner(f.caja, f.nutriente, f.maximo, f.rotulo, f.unidad, f.sangria, fila, columna);
        ubicados << f.nutriente;
    };
    for (int i = 0; i < 7; ++i) {
        ponerFila(izquierda[i], i, 0);
        ponerFila(derecha[i], i, 4);
    }
    QFrame* principales = marco;
    marco = new QFrame(caja);
    g = new QGridLayout(marco);
    // Three to a row under their short names, so the page is no taller than the first; the box
    // says the whole name to a reader and in its hint.
    constexpr int kPorFila = 3;
    const QList<Nutriente>& micro = nutrientes::micronutrientes();
    for (int i = 0; i < micro.size(); ++i) {
        const DatosNutriente& d = datosDe(micro[i]);
        CajaNumero* puesta = nullptr;
        poner(puesta, micro[i], kMaxMg, d.abreviatura, d.unidad, false, i / kPorFila,
              (i % kPorFila) * 4);
        const QString nombre = QStringLiteral("%1 (%2)").arg(d.nombre, d.unidad);
        nombrar(puesta, nombre);
        puesta->setToolTip(nombre);
        m_cajasMicro << puesta;
        ubicados << micro[i];
    }
    // A nutrient the form does not place yet takes the next free place, with the table's name.
    const QList<Nutriente> todos = nutrientes::conLosDemas(ubicados);
    for (qsizetype i = ubicados.size(); i < todos.size(); ++i) {
        const DatosNutriente& d = datosDe(todos[i]);
        const int lugar = static_cast<int>(i - ubicados.size());
        CajaNumero* agregada = nullptr;
        poner(agregada, todos[i], d.unidad == mg ? kMaxMg : kMaxGramos, d.nombre, d.unidad, false,
              7 + lugar / 2, lugar % 2 == 0 ? 0 : 4);
        m_cajasAgregadas << agregada;
    }
    for (QGridLayout* rejilla : {static_cast<QGridLayout*>(principales->layout()), g}) {
        rejilla->setColumnMinimumWidth(3, 30);
        rejilla->setColumnMinimumWidth(7, 30);
        rejilla->setRowStretch(7, 1);
    }
    // The energy follows the kcal box; it may be typed into but the keyboard passes it by.
    ene->setFocusPolicy(Qt::ClickFocus);

    // The stored carbohydrate counts the fibre in; what a diet's targets judge is the rest.
    auto* rotuloDisponibles =
        new QLabel(QStringLiteral("Hidratos disponibles (carbohidratos sin la fibra):"), caja);
    disponibles = new EtiquetaValor(rotuloDisponibles->text(), kTextoSinDato, caja);
    QFont negrita = disponibles->font();
    negrita.setBold(true);
    disponibles->setFont(negrita);
    // Room for the largest figure, so the row does not shift as the boxes are typed into.
    disponibles->setMinimumWidth(
        QFontMetrics(negrita).horizontalAdvance(QStringLiteral("100.000,00 grs")));
    auto* filaDisponibles = new QHBoxLayout;
    filaDisponibles->addWidget(rotuloDisponibles);
    filaDisponibles->addWidget(disponibles);
    filaDisponibles->addStretch();
    paginas = new QTabWidget(caja);
    paginas->addTab(principales, QStringLiteral("&Tabla Nutricional"));
    paginas->addTab(marco, QStringLiteral("&Vitaminas y Minerales"));
    nombrar(paginas, QStringLiteral("Valores Tabla Nutricional"));

    auto* l = new QVBoxLayout(caja);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(titulo);
    l->addWidget(paginas);
    l->addLayout(filaDisponibles);
    l->addStretch();
    return caja;
}

void Tf_alim::mostrarDisponibles()
{
    const double valor = hidratosDisponibles(ch->currentValue(), fi->currentValue());
    disponibles->setText(esSinDato(valor) ? kTextoSinDato
                                          : fmt::formatFloat(QStringLiteral("#,0.00"), valor) +
                                                QStringLiteral(" grs"));
}

QWidget* Tf_alim::crearMedidas()
{
    auto* caja = new QWidget(this);
    auto* titulo = negrita(QStringLiteral("Medidas caseras"), caja);
    lmed = new QListWidget(caja);
    nombrar(lmed, QStringLiteral("Medidas caseras"));
    lmed->setFixedWidth(medidas::largo(300));
    mnom = new QLineEdit(caja);
    mnom->setMaxLength(80);
    mnom->setPlaceholderText(QStringLiteral("ej. cucharadita"));
    // One unit of a measure weighs at most what the largest reference quantity does.
    mgrs = cajaDecimal(caja);
    mgrs->setRango(0, kMaxCantidad);
    mgrs->setFixedWidth(medidas::largo(90));
    b_madd_med = new QPushButton(QStringLiteral("Agregar Medida"), caja);
    b_mcambiar = new QPushButton(QStringLiteral("Cambiar"), caja);
    b_mquitar = new QPushButton(QStringLiteral("Quitar"), caja);
    nombrar(b_mquitar, QStringLiteral("Quitar Medida"));
    nombrar(b_mcambiar, QStringLiteral("Cambiar Medida"));

    auto* datos = new QGridLayout;
    datos->addWidget(rotular(mnom, QStringLiteral("Medida:"), caja), 0, 0);
    datos->addWidget(mnom, 0, 1, 1, 2);
    datos->addWidget(rotular(mgrs, QStringLiteral("Peso (grs/ml):"), caja), 1, 0);
    datos->addWidget(mgrs, 1, 1);
    auto* botones = new QHBoxLayout;
    botones->addWidget(b_madd_med);
    botones->addWidget(b_mcambiar);
    botones->addWidget(b_mquitar);
    datos->addLayout(botones, 2, 0, 1, 3);
    datos->setRowStretch(3, 1);

    auto* fila = new QHBoxLayout;
    fila->addWidget(lmed);
    fila->addLayout(datos, 1);
    auto* l = new QVBoxLayout(caja);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(titulo);
    l->addLayout(fila, 1);
    mostrarMedidas(-1);
    m_cajaMedidas = caja;
    return caja;
}

void Tf_alim::ordenTeclado()
{
    QList<QWidget*> orden = {nom, lst_marcas, b_madd, porc, can, cal, ch, az, pro,
                             fi,  so,         gt,     gs,   gm,  gp,  gr, co, po};
    for (CajaNumero* c : m_cajasMicro + m_cajasAgregadas)
        orden << c;
    orden << lmed << mnom << mgrs << b_madd_med << b_mcambiar << b_mquitar << b_save << b_imp
          << cfoto << timg;
    for (int i = 1; i < orden.size(); ++i)
        setTabOrder(orden.at(i - 1), orden.at(i));
    nom->setFocus();
}

void Tf_alim::conectarEventos()
{
    ui::conectar(cal, &QLineEdit::textChanged, this, &Tf_alim::calChange);
    for (CajaNumero* c : {ch, fi})
        ui::conectar(c, &QLineEdit::textChanged, this, &Tf_alim::mostrarDisponibles);
    ui::conectar(b_save, &QPushButton::clicked, this, &Tf_alim::b_saveClick);
    ui::conectar(b_madd, &QPushButton::clicked, this, &Tf_alim::b_maddClick);
    ui::conectar(lst_marcas, &CajaBusqueda::seleccion, this, &Tf_alim::lst_marcasSelect);
    ui::conectar(lst_marcas, &CajaBusqueda::edicionTerminada, this,
                 &Tf_alim::lst_marcasEditingDone);
    ui::conectar(cfoto, &QPushButton::clicked, this, &Tf_alim::cfotoClick);
    ui::conectar(timg, &CajaFoto::clic, this, &Tf_alim::timgClick);
    ui::conectar(b_imp, &QPushButton::clicked, this, &Tf_alim::b_impClick);
    ui::conectar(lmed, &QListWidget::currentRowChanged, this, &Tf_alim::lmedChange);
    ui::conectar(b_madd_med, &QPushButton::clicked, this, &Tf_alim::b_madd_medClick);
    ui::conectar(b_mcambiar, &QPushButton::clicked, this, &Tf_alim::b_mcambiarClick);
    ui::conectar(b_mquitar, &QPushButton::clicked, this, &Tf_alim::b_mquitarClick);
}

// Shows the measures and selects the given row (-1: none, the boxes then start empty).
void Tf_alim::mostrarMedidas(int fila)
{
    const QSignalBlocker bloqueo(lmed);
    lmed->clear();
    const QString base = unidades::unidadBase(porc->text());
    for (const Medida& m : m_medidas)
        lmed->addItem(unidades::textoMedida(m, base));
    lmed->setCurrentRow(fila);
    const bool elegida = fila >= 0;
    b_mcambiar->setEnabled(elegida);
    b_mquitar->setEnabled(elegida);
    mnom->setText(elegida ? m_medidas[fila].nombre : QString());
    mgrs->setValue(elegida ? m_medidas[fila].grs : 0);
}

void Tf_alim::lmedChange()
{
    mostrarMedidas(lmed->currentRow());
}

std::optional<Medida> Tf_alim::medidaEscrita()
{
    // A weight typed and not yet committed is checked as leaving the box would.
    if (!cajasConfirmadas(m_cajaMedidas))
        return std::nullopt;
    Medida m;
    m.nombre = AlmacenAlimentos::porcion(mnom->text());
    m.grs = mgrs->valorExacto();
    if (m.nombre.isEmpty()) {
        ui::info(this, QStringLiteral("Indique el Nombre de la Medida (ej. cucharadita)."));
        mnom->setFocus();
        return std::nullopt;
    }
    if (m.grs <= 0) {
        ui::info(this, QStringLiteral("Indique el Peso de la Medida en grs/ml: debe ser mayor "
                                      "que 0."));
        mgrs->setFocus();
        mgrs->selectAll();
        return std::nullopt;
    }
    return m;
}

void Tf_alim::b_madd_medClick()
{
    const std::optional<Medida> m = medidaEscrita();
    if (!m)
        return;
    m_medidas.append(*m);
    mostrarMedidas(-1);
    mnom->setFocus();
}

void Tf_alim::b_mcambiarClick()
{
    const int fila = lmed->currentRow();
    if (fila < 0)
        return;
    std::optional<Medida> m = medidaEscrita();
    if (!m)
        return;
    // The stored measure keeps its key: it is renamed, not replaced.
    m->id = m_medidas[fila].id;
    m_medidas[fila] = *m;
    mostrarMedidas(fila);
}

void Tf_alim::b_mquitarClick()
{
    const int fila = lmed->currentRow();
    if (fila < 0)
        return;
    m_medidas.removeAt(fila);
    mostrarMedidas(-1);
}

void Tf_alim::FormActivate()
{
    if (modoNuevo()) {
        // A new food starts without a photo; a return from the brands window keeps the one
        // chosen meanwhile.
        if (!m_inicial) {
            ui::foto().dir_fotos = ui::sesion().carpetaFotos();
            ui::foto().arch_foto = QStringLiteral("sin_foto.jpg");
        }
        predecirId();
    }
    recargarMarcas();
    // A new food starts as SIN MARCA, the brand of key 0, and the box says so.
    if (modoNuevo() && !m_inicial)
        lst_marcas->setTexto(nombreMarca(idm->asInteger()));
    // A database too old to hold measures, opened read-only, shows none and takes none.
    m_cajaMedidas->setEnabled(m_almacen.guardaMedidas());
    // A new food starts from what the first activation shows; a saved one from what it loaded.
    if (!m_inicial)
        m_inicial = formulario();
    ui::setEstado(QStringLiteral("Nuevo Alimento"));
}

void Tf_alim::FormClose()
{
    ui::setEstado(QStringLiteral("Pantalla Principal"));
}

void Tf_alim::predecirId()
{
    // Only shown and used to name a photo: the database assigns the key at the insert.
    id->setValue(m_almacen.siguienteId());
}

void Tf_alim::recargarMarcas()
{
    m_almacen.listarMarcas(*qmarcas);
}

std::array<CajaNumero*, kNutrientes> Tf_alim::cajasNutrientes() const
{
    return m_cajas;
}

Alimento Tf_alim::formulario() const
{
    Alimento a;
    a.id = id->asInteger();
    a.idMarca = idm->asInteger();
    a.marca = lst_marcas->currentText();
    a.nombre = nom->text();
    a.porcion = porc->text();
    a.grs = can->valorExacto();
    const auto cajas = cajasNutrientes();
    for (Nutriente n : nutrientes::todos()) {
        const DatosNutriente& d = datosDe(n);
        CajaNumero* caja = cajas[indice(n)];
        if (caja->sinDato())
            a[n] = kSinDato;
        else
            a[n] = d.entero ? caja->asInteger() : caja->valorExacto() / d.porUnidad;
    }
    // Cholesterol is kept in grams, as every value of a food, and shown and typed in mg: a value
    // left as it was shown goes back as it was stored.
    a[Nutriente::Colesterol] =
        mismoValor(co->value(), m_colesterol.mg) ? m_colesterol.gramos : co->value() / kMgPorGramo;
    a.foto = ui::foto().arch_foto;
    return a;
}

void Tf_alim::mostrar(const Alimento& a)
{
    id->setValue(a.id);
    // A name stored before accented letters took capitals shows, and is saved again, in capitals.
    nom->setText(texto::mayusculas(a.nombre));
    idm->setValue(a.idMarca);
    lst_marcas->setTexto(a.marca);
    porc->setText(a.porcion);
    // The whole numbers first, the energy in kJ among them: setting the kcal then derives it
    // from them, as typing them would.
    const auto cajas = cajasNutrientes();
    for (Nutriente n : nutrientes::todos()) {
        if (datosDe(n).entero)
            cajas[indice(n)]->setValue(a[n]);
    }
    can->setValue(a.grs);
    for (Nutriente n : nutrientes::todos()) {
        const DatosNutriente& d = datosDe(n);
        if (!d.entero)
            cajas[indice(n)]->setValue(a[n] * d.porUnidad);
    }
    m_colesterol = {a[Nutriente::Colesterol], co->value()};
}

void Tf_alim::ponerModo(Modo modo)
{
    m_modo = modo;
    ainfo->setText(modo == Modo::Nueva ? kModoNuevo : kModoExistente);
    b_save->setText(modo == Modo::Nueva ? QStringLiteral("Guardar") : QStringLiteral("Editar"));
}

void Tf_alim::abrirNuevo()
{
    ponerModo(Modo::Nueva);
}

void Tf_alim::abrirGuardado(qint32 idAl)
{
    ponerModo(Modo::Guardada);
    cargarAlimento(idAl);
}

void Tf_alim::cargarAlimento(qint32 idAl)
{
    const Alimento a = m_almacen.alimento(idAl);
    mostrar(a);
    m_medidas = m_almacen.medidas(idAl);
    m_medidasIniciales = m_medidas;
    mostrarMedidas(-1);
    ui::foto().dir_fotos = ui::sesion().carpetaFotos();
    ui::foto().arch_foto = a.foto;
    mostrarFoto(ui::foto().ruta());
    m_inicial = formulario();
}

bool Tf_alim::hayCambios() const
{
    if (!m_inicial)
        return false;
    Alimento actual = formulario();
    // The id of a new food is a prediction made again at every activation, not the user's.
    actual.id = m_inicial->id;
    if (actual != *m_inicial || m_medidas != m_medidasIniciales)
        return true;
    // A figure typed into a box and not yet committed is work too.
    for (const CajaNumero* caja : findChildren<CajaNumero*>()) {
        if (!mismoValor(fmt::roundHalfEven(caja->currentValue(), caja->decimales()), caja->value()))
            return true;
    }
    return false;
}

void Tf_alim::mostrarFoto(const QString& ruta)
{
    try {
        timg->cargar(ruta);
    } catch (const std::runtime_error&) {
        timg->setImagen(fotos::imagenSinFoto());
    }
}

qint32 Tf_alim::kilojulios(double kcal)
{
    const double acotadas = std::clamp(kcal, 0.0, kMaxKcal);
    // The product is first cleared of binary noise so that an exact decimal half (62,5 kcal
    // give 261,5 kJ) rounds to the even neighbour as written.
    return static_cast<qint32>(fmt::roundToInt(fmt::roundHalfEven(acotadas * 4.184, 6)));
}

void Tf_alim::calChange()
{
    // Energy nobody measured in kcal is not known in kJ either.
    if (esSinDato(cal->currentValue())) {
        ene->setValue(kSinDato);
        return;
    }
    if (cal->value() == 0) {
        ene->setValue(0);
        return;
    }
    // The typed figure counts as it is typed; a text that is no number or lies outside the
    // box's range leaves the committed value in force.
    ene->setValue(kilojulios(cal->currentValue()));
}

void Tf_alim::b_saveClick()
{
    if (!cajasConfirmadas(this))
        return;
    // A name of blanks alone would be stored empty.
    if (AlmacenAlimentos::nombreAlimento(nom->text()).isEmpty()) {
        ui::info(this, QStringLiteral("Debe indicar, al menos, el Nombre del Alimento!"));
        nom->setFocus();
        return;
    }
    // A brand typed and not yet taken (the box may still hold the focus) is taken now.
    if (!tomarMarcaEscrita()) {
        lst_marcas->setFocus();
        return;
    }
    const bool insertar = modoNuevo();
    const Alimento datos = formulario();
    qint32 clave = datos.id;
    if (insertar)
        clave = m_almacen.insertar(datos, m_medidas);
    else
        m_almacen.actualizar(datos, m_medidas);
    // All of it is stored: closing loses nothing now.
    m_inicial = datos;
    m_medidasIniciales = m_medidas;
    ui::info(this, insertar ? QStringLiteral("Nuevo Alimento guardado correctamente!")
                            : QStringLiteral("El Alimento fue Modificado correctamente!"));
    emit alimentoGuardado(clave, insertar);
    accept();
}

void Tf_alim::lst_marcasSelect()
{
    const QVariant clave = lst_marcas->clave();
    if (clave.isValid())
        idm->setValue(clave.toInt());
}

QString Tf_alim::nombreMarca(int idMarca)
{
    const int colId = qmarcas->fieldIndex(QStringLiteral("id_mar"));
    const int colNombre = qmarcas->fieldIndex(QStringLiteral("mnom"));
    for (int r = 0; r < qmarcas->recordCount(); ++r) {
        if (qmarcas->value(r, colId).toInt() == idMarca)
            return qmarcas->value(r, colNombre).toString();
    }
    return {};
}

std::optional<qint32> Tf_alim::marcaEscrita()
{
    const QString texto = texto::recortar(lst_marcas->currentText());
    const qint32 actual = idm->asInteger();
    // An emptied box keeps the brand chosen; two brands may share a name, and the one already
    // chosen stays chosen.
    if (texto.isEmpty() || texto == nombreMarca(actual))
        return actual;
    const QVariant clave = lst_marcas->clave();
    if (clave.isValid())
        return clave.toInt();
    // Part of a name, accents and case aside, names a brand when it names only one.
    const QString buscado = texto::plegado(texto);
    const int colId = qmarcas->fieldIndex(QStringLiteral("id_mar"));
    const int colNombre = qmarcas->fieldIndex(QStringLiteral("mnom"));
    QList<qint32> halladas;
    for (int r = 0; r < qmarcas->recordCount(); ++r) {
        if (texto::plegado(qmarcas->value(r, colNombre).toString()).contains(buscado))
            halladas << qmarcas->value(r, colId).toInt();
    }
    if (halladas.size() == 1)
        return halladas.first();
    ui::info(this,
             halladas.isEmpty()
                 ? QStringLiteral("No hay ninguna Marca que contenga \"%1\".\rElija una de la "
                                  "lista, o agréguela con \"Agregar\".")
                       .arg(texto)
                 : QStringLiteral("Hay %1 Marcas que contienen \"%2\": elija una de la lista.")
                       .arg(halladas.size())
                       .arg(texto));
    return std::nullopt;
}

bool Tf_alim::tomarMarcaEscrita()
{
    const std::optional<qint32> marca = marcaEscrita();
    if (marca)
        idm->setValue(*marca);
    // The box shows the brand that will be saved.
    const QString nombre = nombreMarca(idm->asInteger());
    if (lst_marcas->currentText() != nombre)
        lst_marcas->setTexto(nombre);
    return marca.has_value();
}

void Tf_alim::lst_marcasEditingDone()
{
    tomarMarcaEscrita();
}

void Tf_alim::b_maddClick()
{
    mostrarModal(new Tf_marc(this));
}

void Tf_alim::cfotoClick()
{
    fotos::guardarFotoElegida(
        this, timg, fotos::kDialogoAlimento,
        [this](const QString&) { return fotos::nombreAlimento(nom->text(), id->asInteger()); },
        QStringLiteral("Se graba en: "));
}

void Tf_alim::timgClick()
{
    if (modoNuevo())
        return;
    fotos::abrirVisor(this, ui::foto().dir_fotos + ui::foto().arch_foto);
}

void Tf_alim::b_impClick()
{
    ui::info(this, kNoDisponible);
}
