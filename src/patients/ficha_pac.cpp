/*
 * Shows and edits one patient in five tabs: data, clinical notes, measurements, energy and diets.
 * `mostrar` puts a record into the controls and `formulario` reads one back; saving checks that
 * copy, writes it through the store and shows what was stored. Measurements and diets are written
 * at once by their own buttons, and their lists are then read again from the store. `m_id` and
 * `m_modo` say whether the record exists yet, and `habilitar` derives from them which controls
 * work. `m_inicial` and `m_cajasMostradas` hold what the controls contained when last filled, and
 * `hayCambios` compares against them.
 */
#include "patients/ficha_pac.h"

#include "reports/almacen_impresion.h"

#include "base/formato.h"
#include "diets/hoja.h"
#include "intercambio/exportar.h"
#include "intercambio/tablas.h"
#include "patients/energia.h"
#include "patients/objetivos_pac.h"
#include "patients/resumen_pac.h"
#include "reports/almacen_impresion.h"
#include "widgets/dialogos.h"
#include "widgets/errores.h"
#include "widgets/medidas.h"
#include "widgets/sesion.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

namespace
{

// The largest figure a box of the record takes; what the record accepts is narrower.
constexpr double kMaximoCaja = 10000;

QString uno(double v)
{
    return fmt::formatFloat(QStringLiteral("#,0.0"), v);
}

// Waist and body fat are optional, so a value not measured shows the placeholder text and not a
// number.
QString opcional(double v)
{
    return esSinDato(v) ? kTextoSinDato : uno(v);
}

// A read-only table of rows chosen whole. Given the widest text each column holds, its columns
// take the width of that or of their title, measured once: a table of hundreds of rows is not
// measured row by row to be shown. Without them, the columns fit their contents.
QTableWidget* tabla(const QStringList& titulos, const QString& nombre, QWidget* parent,
                    const QStringList& masAnchos = {})
{
    auto* t = new QTableWidget(0, int(titulos.size()), parent);
    t->setHorizontalHeaderLabels(titulos);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the next control, so the chain set in `ordenTeclado` isn't trapped
    // going from cell to cell.
    t->setTabKeyNavigation(false);
    t->verticalHeader()->hide();
    // The last column fills the remaining width, whatever width it is given below; `crearEnergia`
    // turns this off for its own table.
    t->horizontalHeader()->setStretchLastSection(true);
    if (masAnchos.isEmpty()) {
        t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    } else {
        const QFontMetrics letra(t->font());
        const QFontMetrics titulo(t->horizontalHeader()->font());
        const int margen = 2 * letra.averageCharWidth() + 8;
        // Stops at the shorter list, so columns without a sample keep their default width.
        for (int c = 0; c < titulos.size() && c < masAnchos.size(); ++c)
            t->setColumnWidth(c, std::max(letra.horizontalAdvance(masAnchos.at(c)),
                                          titulo.horizontalAdvance(titulos.at(c))) +
                                     margen);
    }
    nombrar(t, nombre);
    return t;
}

void celda(QTableWidget* t, int fila, int columna, const QString& texto, bool numero)
{
    auto* item = new QTableWidgetItem(texto);
    item->setTextAlignment((numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    // The table takes ownership of the item and deletes the one it held in that cell, so filling a
    // table again over old rows leaks nothing.
    t->setItem(fila, columna, item);
}

QDateEdit* cajaFecha(QWidget* parent)
{
    auto* f = new QDateEdit(parent);
    f->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    f->setCalendarPopup(true);
    return f;
}

// A number box for a value with its range, shown with one or two decimals.
CajaNumero* cajaDecimal(int decimales, double minimo, double maximo, QWidget* parent)
{
    auto* c = CajaNumero::decimal(
        decimales, decimales == 1 ? QStringLiteral("#,0.0") : QStringLiteral("#,0.00"), parent);
    c->setRango(minimo, maximo);
    return c;
}

} // namespace

// The order matters. The tabs and buttons are created first, because `ordenTeclado` and
// `conectarEventos` use their pointers. The signals are connected after the combo boxes get their
// first items, so no handler runs on a half-built window. `abrirNuevo` comes last, as it fills the
// controls and sets the first baseline for `hayCambios`.
Tf_pac::Tf_pac(QWidget* owner) : Ventana(owner), m_almacen(ui::conex())
{
    setWindowTitle(QStringLiteral("Ficha del Paciente"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    pinfo = new EtiquetaValor(QStringLiteral("Modo"), kModoExistente, this);
    pinfo->setStyleSheet(QStringLiteral("color: #1F5FAF; font-weight: bold;"));
    pestanas = new QTabWidget(this);
    pestanas->addTab(crearDatos(), QStringLiteral("&Datos"));
    pestanas->addTab(crearNotas(), QStringLiteral("Notas c&línicas"));
    pestanas->addTab(crearMediciones(), QStringLiteral("&Mediciones"));
    pestanas->addTab(crearEnergia(), QStringLiteral("&Energía"));
    pestanas->addTab(crearDietas(), QStringLiteral("D&ietas"));

    b_obj = new QPushButton(QStringLiteral("&Objetivos..."), this);
    b_obj->setToolTip(QStringLiteral("Los objetivos diarios propios del paciente"));
    b_imp = new QPushButton(QStringLiteral("Imprimir &resumen"), this);
    b_save = new QPushButton(QStringLiteral("&Guardar"), this);
    b_close = new QPushButton(QStringLiteral("&Cerrar"), this);
    // In a dialog, Enter would press an auto-default button; with this off, Enter in a box doesn't
    // trigger one of these actions.
    for (QPushButton* b : {b_obj, b_imp, b_save, b_close})
        b->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addWidget(b_obj);
    botones->addWidget(b_imp);
    botones->addStretch();
    botones->addWidget(b_save);
    botones->addWidget(b_close);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(pinfo);
    lay->addWidget(pestanas, 1);
    lay->addLayout(botones);
    medidas::tamanoMinimo(this, QSize(720, 560), QSize(760, 600));
    ordenTeclado();
    conectarEventos();
    abrirNuevo();
}

QWidget* Tf_pac::crearDatos()
{
    auto* w = new QWidget(this);
    nom = new QLineEdit(w);
    nom->setMaxLength(120);
    sexo = new QComboBox(w);
    // The enum value travels as item data: `mostrar` looks it up with `findData` and `formulario`
    // reads it with `currentData`, so neither depends on the order of the items.
    sexo->addItem(textoSexo(Sexo::Mujer), int(Sexo::Mujer));
    sexo->addItem(textoSexo(Sexo::Hombre), int(Sexo::Hombre));
    nac = cajaFecha(w);
    edad = new EtiquetaValor(QStringLiteral("Edad"), QString(), w);
    // The boxes take any figure a slip of the finger gives: the record's own checks say what
    // is wrong with it, in the same words whoever writes the record.
    talla = cajaDecimal(1, 0, kMaximoCaja, w);
    contacto = new QLineEdit(w);
    contacto->setToolTip(QStringLiteral("Teléfono, correo o dirección"));
    actividad = cajaDecimal(2, 0, kMaximoCaja, w);
    actividad->setToolTip(QStringLiteral("Gasto total sobre gasto en reposo: 1,40–1,69 "
                                         "sedentario o ligero, 1,70–1,99 activo, 2,00–2,40 "
                                         "vigoroso"));
    nivel = new EtiquetaValor(QStringLiteral("Nivel"), QString(), w);
    meta = new QComboBox(w);
    for (MetaPeso m : {MetaPeso::Mantener, MetaPeso::Bajar, MetaPeso::Subir})
        meta->addItem(textoMeta(m), int(m));
    ritmo = cajaDecimal(2, 0, kMaximoCaja, w);
    // Left empty here: `ofrecerEcuaciones` fills it once there is a birth date to take the age
    // from.
    ecuacion = new QComboBox(w);
    ecuacion->setToolTip(QStringLiteral("Sólo se ofrecen las ecuaciones válidas para la edad"));
    modoProteina = new QComboBox(w);
    modoProteina->addItem(QStringLiteral("en g por kg de peso"), int(ModoProteina::PorPeso));
    modoProteina->addItem(QStringLiteral("en % de la energía"), int(ModoProteina::PorEnergia));
    protGkg = cajaDecimal(2, 0, kMaximoCaja, w);
    pctCh = cajaDecimal(1, 0, 100, w);
    pctGrasas = cajaDecimal(1, 0, 100, w);
    pctProt = cajaDecimal(1, 0, 100, w);

    auto* g = new QGridLayout(w);
    int fila = 0;
    // A row of a caption and its control, with what the value means beside it; a wide control
    // takes the rest of the row.
    const auto par = [&](QWidget* control, const QString& rotulo, QWidget* extra,
                         bool ancho = false) {
        g->addWidget(rotular(control, rotulo, w), fila, 0);
        // A wide control spans columns 1 to 3, so `extra`, which goes into column 2, is only for a
        // narrow one.
        g->addWidget(control, fila, 1, 1, ancho ? 3 : 1);
        if (extra)
            g->addWidget(extra, fila, 2);
        ++fila;
    };
    par(nom, QStringLiteral("Nombre:"), nullptr, true);
    par(sexo, QStringLiteral("Sexo:"), nullptr);
    par(nac, QStringLiteral("Fecha de nacimiento:"), edad);
    par(talla, QStringLiteral("Talla (cm):"), nullptr);
    par(contacto, QStringLiteral("Contacto:"), nullptr, true);
    par(actividad, QStringLiteral("Nivel de actividad física:"), nivel);
    par(meta, QStringLiteral("Objetivo de peso:"), nullptr);
    par(ritmo, QStringLiteral("Ritmo (kg por semana):"), nullptr);
    par(ecuacion, QStringLiteral("Ecuación del gasto en reposo:"), nullptr);
    auto* reparto = new QGroupBox(QStringLiteral("Reparto de la energía"), w);
    auto* r = new QGridLayout(reparto);
    r->addWidget(rotular(modoProteina, QStringLiteral("Proteínas:"), reparto), 0, 0);
    r->addWidget(modoProteina, 0, 1);
    r->addWidget(rotular(protGkg, QStringLiteral("g por kg:"), reparto), 0, 2);
    r->addWidget(protGkg, 0, 3);
    r->addWidget(rotular(pctCh, QStringLiteral("Hidratos (%):"), reparto), 1, 0);
    r->addWidget(pctCh, 1, 1);
    r->addWidget(rotular(pctGrasas, QStringLiteral("Grasas (%):"), reparto), 1, 2);
    r->addWidget(pctGrasas, 1, 3);
    r->addWidget(rotular(pctProt, QStringLiteral("Proteínas (%):"), reparto), 2, 0);
    r->addWidget(pctProt, 2, 1);
    g->addWidget(reparto, fila, 0, 1, 4);
    g->setColumnStretch(3, 1);
    // The empty row below the group takes the spare height, which keeps the rows above together at
    // the top.
    g->setRowStretch(fila + 1, 1);
    return w;
}

QWidget* Tf_pac::crearNotas()
{
    auto* w = new QWidget(this);
    auto* g = new QGridLayout(w);
    // Takes the member pointer by reference because it creates the box and stores it there. Each
    // note uses two grid rows, caption and box, so the second pair starts at row 2.
    const auto nota = [&](QPlainTextEdit*& caja, const QString& rotulo, int fila, int columna) {
        caja = new QPlainTextEdit(w);
        // Tab moves on to the next control and isn't typed into the note.
        caja->setTabChangesFocus(true);
        g->addWidget(rotular(caja, rotulo, w), fila, columna);
        g->addWidget(caja, fila + 1, columna);
    };
    nota(patologias, QStringLiteral("Patologías:"), 0, 0);
    nota(alergias, QStringLiteral("Alergias:"), 0, 1);
    nota(intolerancias, QStringLiteral("Intolerancias:"), 2, 0);
    nota(preferencias, QStringLiteral("Preferencias:"), 2, 1);
    return w;
}

QWidget* Tf_pac::crearMediciones()
{
    auto* w = new QWidget(this);
    // The samples stand for the widest text expected in each column; a format or class text that
    // grows needs its sample changed here too.
    tablaMediciones = tabla(
        {QStringLiteral("Fecha"), QStringLiteral("Peso (kg)"), QStringLiteral("Cintura (cm)"),
         QStringLiteral("Grasa (%)"), QStringLiteral("IMC"), QStringLiteral("Clase")},
        QStringLiteral("Mediciones"), w,
        {QStringLiteral("00/00/0000"), QStringLiteral("000,0"), QStringLiteral("000,0"),
         QStringLiteral("00,0"), QStringLiteral("00,0"), textoClaseImc(ClaseImc::ObesidadIII)});
    grafico = new GraficoEvolucion(w);
    mfec = cajaFecha(w);
    mpeso = cajaDecimal(1, 0, kMaximoCaja, w);
    mcintura = cajaDecimal(1, 0, kMaximoCaja, w);
    // `medicionEscrita` turns that 0 into `kSinDato`, and `medicionElegida` turns it back for the
    // box.
    mcintura->setToolTip(QStringLiteral("0: no se midió"));
    mgrasa = cajaDecimal(1, 0, kMaximoCaja, w);
    mgrasa->setToolTip(QStringLiteral("0: no se midió"));
    b_madd = new QPushButton(QStringLiteral("&Agregar"), w);
    b_mcambiar = new QPushButton(QStringLiteral("Cam&biar"), w);
    b_mquitar = new QPushButton(QStringLiteral("&Quitar"), w);
    b_mexportar = new QPushButton(QStringLiteral("E&xportar…"), w);
    b_mexportar->setToolTip(QStringLiteral("Las mediciones en una planilla"));
    for (QPushButton* b : {b_madd, b_mcambiar, b_mquitar, b_mexportar})
        b->setAutoDefault(false);
    // `habilitar` shows this label only while the record has not been saved, when the entry boxes
    // are disabled.
    sinGuardar = new QLabel(QStringLiteral("Guarde el paciente para cargar sus mediciones."), w);
    sinGuardar->setStyleSheet(QStringLiteral("color: red;"));

    auto* entrada = new QGridLayout;
    ponerConRotulo(entrada, 0, 0, mfec, QStringLiteral("Fecha:"));
    ponerConRotulo(entrada, 0, 1, mpeso, QStringLiteral("Peso (kg):"));
    ponerConRotulo(entrada, 0, 2, mcintura, QStringLiteral("Cintura (cm):"));
    ponerConRotulo(entrada, 0, 3, mgrasa, QStringLiteral("Grasa corporal (%):"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(sinGuardar);
    botones->addStretch();
    botones->addWidget(b_madd);
    botones->addWidget(b_mcambiar);
    botones->addWidget(b_mquitar);
    botones->addWidget(b_mexportar);
    auto* partes = new QSplitter(Qt::Vertical, w);
    partes->addWidget(grafico);
    partes->addWidget(tablaMediciones);
    // Neither the chart nor the table can be dragged down to nothing.
    partes->setChildrenCollapsible(false);
    auto* lay = new QVBoxLayout(w);
    lay->addWidget(partes, 1);
    lay->addLayout(entrada);
    lay->addLayout(botones);
    return w;
}

QWidget* Tf_pac::crearEnergia()
{
    auto* w = new QWidget(this);
    ecuacionUsada = new EtiquetaValor(QStringLiteral("Ecuación"), QString(), w);
    ecuacionUsada->setWordWrap(true);
    pasos = tabla({QStringLiteral("Paso"), QStringLiteral("Cálculo"), QStringLiteral("kcal/día")},
                  QStringLiteral("Pasos del cálculo de la energía"), w);
    // The written-out calculation is the long text, so the middle column takes the spare width,
    // and the stretching of the last column that `tabla` sets is switched off.
    pasos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    pasos->horizontalHeader()->setStretchLastSection(false);
    avisoEnergia = new QLabel(w);
    avisoEnergia->setWordWrap(true);
    avisoEnergia->setStyleSheet(QStringLiteral("color: red;"));
    auto* lay = new QVBoxLayout(w);
    lay->addWidget(ecuacionUsada);
    lay->addWidget(pasos, 1);
    lay->addWidget(avisoEnergia);
    return w;
}

QWidget* Tf_pac::crearDietas()
{
    auto* w = new QWidget(this);
    // The name has an empty sample: as the last column it stretches anyway.
    tablaDietas =
        tabla({QStringLiteral("Fecha"), QStringLiteral("Dieta")},
              QStringLiteral("Dietas del paciente"), w, {QStringLiteral("00/00/0000"), QString()});
    b_dabrir = new QPushButton(QStringLiteral("&Abrir dieta"), w);
    b_dcopiar = new QPushButton(QStringLiteral("Nueva como co&pia"), w);
    b_dcopiar->setToolTip(QStringLiteral("Una dieta nueva del paciente, copia de la elegida"));
    b_dnueva = new QPushButton(QStringLiteral("&Nueva dieta"), w);
    for (QPushButton* b : {b_dabrir, b_dcopiar, b_dnueva})
        b->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addWidget(b_dabrir);
    botones->addWidget(b_dcopiar);
    botones->addStretch();
    botones->addWidget(b_dnueva);
    auto* lay = new QVBoxLayout(w);
    lay->addWidget(tablaDietas, 1);
    lay->addLayout(botones);
    return w;
}

// Chains each control to the one before it, across the tabs and down to the bottom buttons. The
// controls must exist by now, and a new one needs its place in this list to be reached in a
// sensible order.
void Tf_pac::ordenTeclado()
{
    const QList<QWidget*> orden = {
        pestanas,        nom,        sexo,          nac,          talla,
        contacto,        actividad,  meta,          ritmo,        ecuacion,
        modoProteina,    protGkg,    pctCh,         pctGrasas,    pctProt,
        patologias,      alergias,   intolerancias, preferencias, grafico,
        tablaMediciones, mfec,       mpeso,         mcintura,     mgrasa,
        b_madd,          b_mcambiar, b_mquitar,     b_mexportar,  pasos,
        tablaDietas,     b_dabrir,   b_dcopiar,     b_dnueva,     b_obj,
        b_imp,           b_save,     b_close};
    for (int i = 1; i < orden.size(); ++i)
        setTabOrder(orden.at(i - 1), orden.at(i));
}

// The handlers for birth date, height, activity, rate, sex, goal and equation end in
// `mostrarEnergia`. The protein mode and the percentages are not connected, since `DatosEnergia`
// takes nothing from them.
void Tf_pac::conectarEventos()
{
    ui::conectar(b_save, &QPushButton::clicked, this, &Tf_pac::b_saveClick);
    connect(b_close, &QPushButton::clicked, this, &QDialog::reject);
    ui::conectar(b_madd, &QPushButton::clicked, this, &Tf_pac::b_maddClick);
    ui::conectar(b_mexportar, &QPushButton::clicked, this, &Tf_pac::b_mexportarClick);
    ui::conectar(b_mcambiar, &QPushButton::clicked, this, &Tf_pac::b_mcambiarClick);
    ui::conectar(b_mquitar, &QPushButton::clicked, this, &Tf_pac::b_mquitarClick);
    ui::conectar(b_obj, &QPushButton::clicked, this, &Tf_pac::b_objClick);
    ui::conectar(b_imp, &QPushButton::clicked, this, &Tf_pac::b_impClick);
    ui::conectar(b_dabrir, &QPushButton::clicked, this, &Tf_pac::b_dabrirClick);
    ui::conectar(b_dcopiar, &QPushButton::clicked, this, &Tf_pac::b_dcopiarClick);
    ui::conectar(b_dnueva, &QPushButton::clicked, this, &Tf_pac::b_dnuevaClick);
    ui::conectar(tablaMediciones, &QTableWidget::itemSelectionChanged, this,
                 &Tf_pac::medicionElegida);
    ui::conectar(tablaDietas, &QTableWidget::itemDoubleClicked, this, &Tf_pac::b_dabrirClick);
    // What the energy needs depend on is shown again as it changes, saved or not.
    ui::conectar(nac, &QDateEdit::dateChanged, this, &Tf_pac::ofrecerEcuaciones);
    for (CajaNumero* c : {talla, actividad, ritmo})
        ui::conectar(c, &CajaNumero::textChanged, this, &Tf_pac::mostrarEnergia);
    for (QComboBox* c : {sexo, meta, ecuacion})
        ui::conectar(c, qOverload<int>(&QComboBox::currentIndexChanged), this,
                     &Tf_pac::mostrarEnergia);
}

// Ages, the default birth date and the starting date of a measurement come from the dialogs'
// clock, so they share one idea of today.
QDate Tf_pac::hoy() const
{
    return ui::dialogos().ahora().date();
}

// Call it once `m_id` has its value, because `habilitar` reads both.
void Tf_pac::ponerModo(Modo modo)
{
    m_modo = modo;
    pinfo->setText(modo == Modo::Nueva ? kModoNuevo : kModoExistente);
    habilitar();
}

void Tf_pac::empezarPorElNombre()
{
    // A record opens where it is read and written first: its name.
    pestanas->setCurrentIndex(0);
    nom->setFocus();
}

// Works in three levels: a saved record enables the entry boxes, targets, printing and new diets;
// a selected measurement adds changing and removing; a current diet adds opening and copying. It
// must run again whenever the mode, the identifier, the lists or the selected measurement change.
void Tf_pac::habilitar()
{
    // Both conditions are needed: the store's calls behind these buttons take `m_id`, and 0 is no
    // patient.
    const bool guardado = m_modo == Modo::Guardada && m_id != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{mfec, mpeso, mcintura, mgrasa, b_madd, b_obj,
                                                      b_imp, b_dnueva})
        w->setEnabled(guardado);
    sinGuardar->setVisible(!guardado);
    const bool fila = guardado && filaMedicion() >= 0;
    b_mcambiar->setEnabled(fila);
    b_mquitar->setEnabled(fila);
    const bool dieta = guardado && tablaDietas->currentRow() >= 0;
    b_dabrir->setEnabled(dieta);
    b_dcopiar->setEnabled(dieta);
}

// Empties the window for a record not yet in the database. The identifier is cleared first because
// `formulario` copies it into the record it returns.
void Tf_pac::abrirNuevo()
{
    m_id = 0;
    Paciente p;
    // A birth date nobody typed yet: thirty years before today, an adult's.
    p.nacimiento = hoy().addYears(-30);
    mostrar(p);
    // `mostrar` drew the energy with whatever list was held before; `cargarMediciones` draws it
    // again with the empty one, which leaves the notice that the weight is missing.
    m_mediciones.clear();
    m_dietas.clear();
    cargarMediciones();
    cargarDietas();
    mfec->setDate(hoy());
    ponerModo(Modo::Nueva);
    // Read back from the controls and not copied from `p`, so `hayCambios` later compares two
    // records obtained in the same way. It has to come after the last control is filled.
    m_inicial = formulario();
    m_cajasMostradas = cajasMedicion();
    empezarPorElNombre();
}

// Loads the record before touching anything, so an identifier that no longer exists gives a
// message and leaves the window with what it had.
void Tf_pac::abrirGuardado(qint32 id)
{
    const std::optional<Paciente> p = m_almacen.cargar(id);
    if (!p) {
        ui::aviso(this, QStringLiteral("El paciente ya no existe."));
        return;
    }
    m_id = id;
    mostrar(*p);
    // Read before the tables are filled: `cargarMediciones` and `cargarDietas` draw from these
    // lists and don't query the store.
    m_mediciones = m_almacen.mediciones(id);
    m_dietas = m_almacen.dietas(id);
    cargarMediciones();
    cargarDietas();
    mfec->setDate(hoy());
    ponerModo(Modo::Guardada);
    m_inicial = formulario();
    // Taken after the date is set to today; whatever the measurement boxes hold at this point
    // counts as untouched.
    m_cajasMostradas = cajasMedicion();
    empezarPorElNombre();
}

void Tf_pac::FormActivate()
{
    // Back from the planner: the diets listed are those the database now holds.
    if (m_modo == Modo::Guardada && m_id != 0) {
        m_dietas = m_almacen.dietas(m_id);
        // Filling the list again moves the selection back to the first diet.
        cargarDietas();
    }
    ui::setEstado(QStringLiteral("Ficha del Paciente"));
}

// Fills the controls from a record without marking anything as saved: the callers take the
// baseline afterwards. `m_mostrando` silences `mostrarEnergia` while the setters fire their
// signals.
void Tf_pac::mostrar(const Paciente& p)
{
    // The energy is shown once, for the whole record, not again for each box filled.
    m_mostrando = true;
    nom->setText(p.nombre);
    sexo->setCurrentIndex(sexo->findData(int(p.sexo)));
    {
        // The signal is held back because `ofrecerEcuaciones` is called outright below; that also
        // covers a date equal to the one on show, for which no signal would come.
        const QSignalBlocker bloqueo(nac);
        nac->setDate(p.nacimiento);
    }
    talla->setValue(p.tallaCm);
    contacto->setText(p.contacto);
    actividad->setValue(p.actividad);
    meta->setCurrentIndex(meta->findData(int(p.meta)));
    ritmo->setValue(p.kgPorSemana);
    modoProteina->setCurrentIndex(modoProteina->findData(int(p.modoProteina)));
    protGkg->setValue(p.proteinaGPorKg);
    pctCh->setValue(p.pctCarbohidratos);
    pctGrasas->setValue(p.pctGrasas);
    pctProt->setValue(p.pctProteinas);
    patologias->setPlainText(p.patologias);
    alergias->setPlainText(p.alergias);
    intolerancias->setPlainText(p.intolerancias);
    preferencias->setPlainText(p.preferencias);
    // Must come after the birth date and before the equation is chosen, since it rebuilds the
    // combo box for that age.
    ofrecerEcuaciones();
    // `findData` gives −1 for an equation not offered at this age; the first one offered is shown
    // in its place.
    ecuacion->setCurrentIndex(std::max(0, ecuacion->findData(int(p.ecuacion))));
    m_mostrando = false;
    mostrarEnergia();
}

// Reads the controls as they stand, with no checks: texts are not trimmed and figures may be out
// of range. `errorPaciente` and `errorReparto` judge the result. The combo boxes must already have
// items, or their data would read as 0.
Paciente Tf_pac::formulario() const
{
    Paciente p;
    p.id = m_id;
    p.nombre = nom->text();
    p.sexo = Sexo(sexo->currentData().toInt());
    p.nacimiento = nac->date();
    p.tallaCm = talla->valorExacto();
    p.contacto = contacto->text();
    p.patologias = patologias->toPlainText();
    p.alergias = alergias->toPlainText();
    p.intolerancias = intolerancias->toPlainText();
    p.preferencias = preferencias->toPlainText();
    p.actividad = actividad->valorExacto();
    p.meta = MetaPeso(meta->currentData().toInt());
    p.kgPorSemana = ritmo->valorExacto();
    p.ecuacion = Ecuacion(ecuacion->currentData().toInt());
    p.modoProteina = ModoProteina(modoProteina->currentData().toInt());
    p.proteinaGPorKg = protGkg->valorExacto();
    p.pctCarbohidratos = pctCh->valorExacto();
    p.pctGrasas = pctGrasas->valorExacto();
    p.pctProteinas = pctProt->valorExacto();
    return p;
}

bool Tf_pac::hayCambios() const
{
    // A measurement typed and not yet added (or a row changed and not yet written) is work too.
    return (m_inicial && formulario() != *m_inicial) || cajasMedicion() != m_cajasMostradas;
}

// A snapshot for comparison only; `medicionEscrita` builds the measurement that goes to the store.
Tf_pac::CajasMedicion Tf_pac::cajasMedicion() const
{
    return {mfec->date(), mpeso->currentValue(), mcintura->currentValue(), mgrasa->currentValue()};
}

// Rebuilds the list for the age that the birth date box gives. Going from 30 to 16 years leaves
// only FAO/OMS/UNU, so a chosen Mifflin-St Jeor is dropped. Going back to 30 offers the three
// again but keeps FAO/OMS/UNU, which still holds.
void Tf_pac::ofrecerEcuaciones()
{
    const int anios = edadEn(nac->date(), hoy());
    edad->setText(nac->date() > hoy() ? QStringLiteral("sin nacer")
                                      : QStringLiteral("%1 años").arg(anios));
    const QVariant antes = ecuacion->currentData();
    {
        // Clearing and refilling would signal index changes and recompute with a half-filled list;
        // the energy is drawn once at the end.
        const QSignalBlocker bloqueo(ecuacion);
        ecuacion->clear();
        for (Ecuacion e : ecuacionesPara(anios))
            ecuacion->addItem(nombreEcuacion(e), int(e));
        // An equation chosen before stays chosen while it still holds at the new age.
        const int posicion = antes.isValid() ? ecuacion->findData(antes) : -1;
        ecuacion->setCurrentIndex(std::max(0, posicion));
    }
    mostrarEnergia();
}

// Recomputes from what is typed, saved or not, with the weight of the latest stored measurement.
// The old steps and warning are cleared first, so leaving early for missing or wrong data shows no
// stale figures.
void Tf_pac::mostrarEnergia()
{
    if (m_mostrando)
        return;
    nivel->setText(nivelDeActividad(actividad->currentValue()));
    pasos->setRowCount(0);
    avisoEnergia->clear();
    const Paciente p = formulario();
    // The weight is asked for first. After this check the list has a last element to read and the
    // record has passed its own checks.
    const QString falta = m_mediciones.isEmpty()
                              ? QStringLiteral("Falta el peso: cargue una medición.")
                              : errorPaciente(p, hoy());
    if (!falta.isEmpty()) {
        ecuacionUsada->setText(QStringLiteral("sin calcular"));
        avisoEnergia->setText(falta);
        return;
    }
    const DatosEnergia datos = datosEnergia(p, m_mediciones.last().pesoKg, hoy());
    // Without this, an equation that doesn't hold at the age would make `calcularEnergia` throw.
    const Ecuacion e = ecuacionPara(p.ecuacion, datos.edad);
    const Energia energia = calcularEnergia(e, datos);
    ecuacionUsada->setText(
        QStringLiteral("%1, con el peso del %2 (%3 kg)")
            .arg(nombreEcuacion(energia.ecuacion),
                 m_mediciones.last().fecha.toString(QStringLiteral("dd/MM/yyyy")),
                 uno(m_mediciones.last().pesoKg)));
    pasos->setRowCount(int(energia.pasos.size()));
    for (int i = 0; i < energia.pasos.size(); ++i) {
        const PasoEnergia& paso = energia.pasos.at(i);
        celda(pasos, i, 0, paso.titulo, false);
        celda(pasos, i, 1, paso.calculo, false);
        celda(pasos, i, 2, fmt::formatFloat(QStringLiteral("#,0"), paso.kcal), true);
    }
    avisoEnergia->setText(energia.aviso);
}

// Row i shows element i of `m_mediciones`, and `filaMedicion` is used as an index into that list,
// so the table must not be sorted by itself. The index and its class use the height in the box,
// which therefore has to be filled before this runs.
void Tf_pac::cargarMediciones()
{
    const double tallaCm = talla->valorExacto();
    tablaMediciones->setRowCount(int(m_mediciones.size()));
    QList<PuntoEvolucion> puntos;
    for (int i = 0; i < m_mediciones.size(); ++i) {
        const Medicion& m = m_mediciones.at(i);
        const double indice = imc(m.pesoKg, tallaCm);
        celda(tablaMediciones, i, 0, m.fecha.toString(QStringLiteral("dd/MM/yyyy")), false);
        celda(tablaMediciones, i, 1, uno(m.pesoKg), true);
        celda(tablaMediciones, i, 2, opcional(m.cinturaCm), true);
        celda(tablaMediciones, i, 3, opcional(m.grasaPct), true);
        celda(tablaMediciones, i, 4, uno(indice), true);
        celda(tablaMediciones, i, 5, textoClaseImc(claseImc(indice)), false);
        puntos.append({m.fecha, m.pesoKg, indice});
    }
    grafico->setPuntos(std::move(puntos));
    // The latest measurements are those a consultation looks at first.
    tablaMediciones->scrollToBottom();
    // The last weight may have changed with the list, and the energy depends on it.
    mostrarEnergia();
    habilitar();
}

// As with the measurements, row i is element i of `m_dietas`. A diet whose stored date can't be
// read is still listed, marked as undated.
void Tf_pac::cargarDietas()
{
    tablaDietas->setRowCount(int(m_dietas.size()));
    for (int i = 0; i < m_dietas.size(); ++i) {
        const DietaDePaciente& d = m_dietas.at(i);
        celda(tablaDietas, i, 0,
              d.fecha.isValid() ? d.fecha.toString(QStringLiteral("dd/MM/yyyy"))
                                : QStringLiteral("sin fecha"),
              false);
        celda(tablaDietas, i, 1, d.nombre, false);
    }
    // The list comes newest first, so the latest diet is ready to open, and the diet buttons have
    // a current row whenever there are diets.
    if (!m_dietas.isEmpty())
        tablaDietas->selectRow(0);
    habilitar();
}

// Nothing is written until the boxes are confirmed and both checks pass; the split is checked only
// when the rest is right, so one message shows at a time. The store checks again and can refuse
// for reasons only it knows, such as a measurement before the new birth date.
void Tf_pac::b_saveClick()
{
    if (!cajasConfirmadas(this))
        return;
    const Paciente p = formulario();
    QString error = errorPaciente(p, hoy());
    if (error.isEmpty())
        error = errorReparto(p);
    if (!error.isEmpty()) {
        ui::aviso(this, error);
        return;
    }
    // A refusal leaves `m_id` and the mode as they were, so a new record corrected and saved again
    // is still inserted, not updated. Other errors are not caught here.
    try {
        if (m_modo == Modo::Nueva)
            m_id = m_almacen.insertar(p, hoy());
        else
            m_almacen.actualizar(p, hoy());
    } catch (const DatoInvalido& e) {
        ui::aviso(this, QString::fromStdString(e.what()));
        return;
    }
    // From here on saving updates this record; `m_id` is already set, as `habilitar` needs.
    ponerModo(Modo::Guardada);
    // The record as stored: the name trimmed as the store keeps it.
    if (const std::optional<Paciente> guardado = m_almacen.cargar(m_id))
        mostrar(*guardado);
    // Only the record's baseline is renewed. A measurement typed and not added stays pending for
    // `hayCambios`.
    m_inicial = formulario();
    // The height may have changed, and with it the index and class in each row.
    cargarMediciones();
    emit pacienteGuardado(m_id);
    ui::info(this, QStringLiteral("Paciente Guardado Correctamente!"));
}

// Rows are selected whole and one at a time, so the first selected item tells the row; −1 means
// none.
int Tf_pac::filaMedicion() const
{
    const QList<QTableWidgetItem*> elegidos = tablaMediciones->selectedItems();
    return elegidos.isEmpty() ? -1 : elegidos.first()->row();
}

// Copies the selected measurement into the entry boxes so it can be changed, replacing what they
// held. With no row selected they stay as they are.
void Tf_pac::medicionElegida()
{
    const int fila = filaMedicion();
    // The list is replaced before the table is filled again, so a signal in between could bring a
    // row the list no longer has.
    if (fila >= 0 && fila < m_mediciones.size()) {
        const Medicion& m = m_mediciones.at(fila);
        mfec->setDate(m.fecha);
        mpeso->setValue(m.pesoKg);
        mcintura->setValue(esSinDato(m.cinturaCm) ? 0 : m.cinturaCm);
        mgrasa->setValue(esSinDato(m.grasaPct) ? 0 : m.grasaPct);
        // Selecting a row is not an edit: the copied values become the new baseline.
        m_cajasMostradas = cajasMedicion();
    }
    habilitar();
}

// Builds a measurement from the entry boxes, or says what is wrong and returns none. It carries no
// identifier of a saved row; `b_mcambiarClick` adds it. The date is checked against the birth date
// in the box, even if that is not saved yet.
std::optional<Medicion> Tf_pac::medicionEscrita()
{
    // Confirms only the boxes of the measurements tab, which is index 2 by the order of `addTab`
    // in the constructor: moving the tabs means changing this number.
    if (!cajasConfirmadas(pestanas->widget(2)))
        return std::nullopt;
    Medicion m;
    m.fecha = mfec->date();
    m.pesoKg = mpeso->valorExacto();
    // A box left at 0 is a measurement not taken.
    m.cinturaCm = mcintura->valorExacto() > 0 ? mcintura->valorExacto() : kSinDato;
    m.grasaPct = mgrasa->valorExacto() > 0 ? mgrasa->valorExacto() : kSinDato;
    const QString error = errorMedicion(m, nac->date());
    if (!error.isEmpty()) {
        ui::aviso(this, error);
        return std::nullopt;
    }
    return m;
}

void Tf_pac::b_mexportarClick()
{
    // Exports the list held in memory, with the height and the name now in the boxes, saved or
    // not.
    intercambio::exportarPlanilla(this, QStringLiteral("Mediciones de ") + nom->text(), [this] {
        return tablas::mediciones(m_mediciones, talla->value());
    });
}

void Tf_pac::b_maddClick()
{
    const std::optional<Medicion> m = medicionEscrita();
    if (!m)
        return;
    // The button works only on a saved record, so `m_id` names an existing patient by the time
    // this runs.
    guardarMedicion([&] { m_almacen.agregarMedicion(m_id, *m); });
}

// Runs the store's step; a measurement it refuses is said and nothing changes, one it keeps is
// shown with the rest.
void Tf_pac::guardarMedicion(const std::function<void()>& paso)
{
    // Catches only the refusal of bad input; any other failure goes on to the caller, with the
    // list and the baseline unchanged.
    try {
        paso();
    } catch (const DatoInvalido& e) {
        ui::aviso(this, QString::fromStdString(e.what()));
        return;
    }
    // Read again instead of appended to: the store orders by date, so a measurement entered late
    // belongs among the earlier ones, and the energy uses the last.
    m_mediciones = m_almacen.mediciones(m_id);
    cargarMediciones();
    m_cajasMostradas = cajasMedicion();
}

void Tf_pac::b_mcambiarClick()
{
    const int fila = filaMedicion();
    if (fila < 0)
        return;
    std::optional<Medicion> m = medicionEscrita();
    if (!m)
        return;
    // The identifier comes from the selected row and decides which measurement is rewritten; the
    // boxes supply the rest.
    m->id = m_mediciones.at(fila).id;
    guardarMedicion([&] { m_almacen.actualizarMedicion(m_id, *m); });
}

void Tf_pac::b_mquitarClick()
{
    const int fila = filaMedicion();
    if (fila < 0)
        return;
    const Medicion& m = m_mediciones.at(fila);
    if (!ui::preguntar(this, QStringLiteral("ATENCION!!"),
                       QStringLiteral("¿Quitar la medición del %1?")
                           .arg(m.fecha.toString(QStringLiteral("dd/MM/yyyy")))))
        return;
    // `m` refers into `m_mediciones`, so its identifier has to be used before the next statement
    // replaces the list.
    m_almacen.eliminarMedicion(m.id);
    m_mediciones = m_almacen.mediciones(m_id);
    cargarMediciones();
    // The boxes may still show the removed values; this keeps them from counting as unsaved work.
    m_cajasMostradas = cajasMedicion();
}

// The editor gets only the identifier and the name, so edits still in this window don't reach it.
// The question warns of that; saying yes goes on without saving them.
void Tf_pac::b_objClick()
{
    if (hayCambios() && !ui::preguntar(this, QStringLiteral("Objetivos"),
                                       QStringLiteral("Los objetivos se derivan de la ficha "
                                                      "guardada: hay cambios sin guardar.\r"
                                                      "¿Ver los objetivos igualmente?")))
        return;
    auto* editor = new Tf_pobj(this);
    editor->cargar(m_id, nom->text());
    mostrarModal(editor);
}

void Tf_pac::b_impClick()
{
    // The sheet is made from the stored record, not from the boxes, so unsaved edits are left out.
    // If the patient is gone, nothing is shown.
    const std::optional<Paciente> p = m_almacen.cargar(m_id);
    if (!p)
        return;
    // Who signs the sheet is the professional kept under Sistema, as on every other sheet.
    const QString profesional = impresion::firma(impresion::leer(ui::conex()).profesional);
    mostrarHoja(this, resumen_paciente::preparar(*p, m_mediciones, m_almacen.objetivos(m_id, hoy()),
                                                 hoy(), profesional));
}

void Tf_pac::b_dabrirClick()
{
    const int fila = tablaDietas->currentRow();
    // A double click on the table also comes here without going through the button, so the row is
    // checked against the list.
    if (fila < 0 || fila >= m_dietas.size())
        return;
    emit abrirDieta(m_dietas.at(fila).id, m_dietas.at(fila).nombre);
}

// Copies the selected diet for this patient and opens the copy. One reading of the clock gives
// both the stored date and the date in the name, so they agree: "Dieta base" becomes "Dieta base
// dd/MM/yyyy" with today's figures.
void Tf_pac::b_dcopiarClick()
{
    const int fila = tablaDietas->currentRow();
    if (fila < 0 || fila >= m_dietas.size())
        return;
    const DietaDePaciente& origen = m_dietas.at(fila);
    const QDateTime ahora = ui::dialogos().ahora();
    const QString nombre =
        QStringLiteral("%1 %2").arg(origen.nombre, ahora.toString(QStringLiteral("dd/MM/yyyy")));
    // Last use of `origen`, which refers into `m_dietas`: the list is replaced right after.
    const qint32 id = m_almacen.copiarDieta(origen.id, nombre, ahora, m_id);
    m_dietas = m_almacen.dietas(m_id);
    cargarDietas();
    // The copy opens under its name as stored.
    const auto copia = std::find_if(m_dietas.cbegin(), m_dietas.cend(),
                                    [id](const DietaDePaciente& d) { return d.id == id; });
    emit abrirDieta(id, copia != m_dietas.cend() ? copia->nombre : nombre);
}

void Tf_pac::b_dnuevaClick()
{
    // This window creates nothing itself; it only tells whoever listens which patient the new diet
    // is for.
    emit nuevaDieta(m_id);
}
