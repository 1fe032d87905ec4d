#include "diets/dieta.h"

#include "base/formato.h"
#include "base/texto.h"
#include "diets/compras.h"
#include "diets/hoja.h"
#include "diets/informe_semana.h"
#include "diets/objetivos.h"
#include "intercambio/exportar.h"
#include "intercambio/tablas.h"
#include "widgets/dialogos.h"
#include "widgets/errores.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/medidas.h"
#include "widgets/sesion.h"

#include <QCompleter>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

const QString Tf_diet::kTituloNueva = QStringLiteral("Creando Nueva Dieta");
const QString Tf_diet::kTituloGuardada = QStringLiteral("Viendo Dieta Guardada");
const QStringList Tf_diet::kDias = diasDeLaSemana();
const QStringList Tf_diet::kComidas = {QStringLiteral("Desayuno"), QStringLiteral("Colación"),
                                       QStringLiteral("Almuerzo"), QStringLiteral("Merienda"),
                                       QStringLiteral("Cena")};

namespace
{
const QString kFinDeLinea = QStringLiteral("\r\n");
const QString kSinInfo = QStringLiteral("...");
const QStringList kEtiquetasComidas = {QStringLiteral("  DESAYUNO"), QStringLiteral("  COLACION"),
                                       QStringLiteral("  ALMUERZO"), QStringLiteral("  MERIENDA"),
                                       QStringLiteral("  CENA")};
const QColor kFondoCampos(0xF3, 0xF3, 0xE9);
const QColor kMarron(0x80, 0x00, 0x00);
const QColor kAzulMarino(0x00, 0x00, 0x80);

void colorear(QWidget* w, const QColor& color, bool negrita)
{
    QPalette p = w->palette();
    for (QPalette::ColorRole rol : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        p.setColor(rol, color);
    w->setPalette(p);
    QFont f = w->font();
    f.setBold(negrita);
    w->setFont(f);
}

void fondo(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color);
    w->setPalette(p);
}

// A caption above its control, in one column of a grid layout.
void ponerConRotulo(QGridLayout* lay, int fila, int columna, QWidget* control,
                    const QString& rotulo, int ancho = 1)
{
    lay->addWidget(rotular(control, rotulo), fila, columna, 1, ancho);
    lay->addWidget(control, fila + 1, columna, 1, ancho);
}
} // namespace

Tf_diet::Tf_diet(QWidget* owner) : Ventana(owner), m_almacen(ui::conex())
{
    setWindowTitle(QStringLiteral("Dieta"));
    // The grid shares exactly the window's fixed area: the window is never resized by dragging.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    qrecs = new db::Query(ui::conex(), this);
    qalims = new db::Query(ui::conex(), this);
    construirControles();
    disponer();
    medidas::fijarTamano(this, QSize(996, 600));
    conectarEventos();
}

void Tf_diet::construirControles()
{
    id = CajaNumero::entero(this);
    id->setReadOnly(true);
    id->setEnabled(false);
    id->setFocusPolicy(Qt::NoFocus);
    fondo(id, kFondoCampos);

    dnom = new QLineEdit(this);
    dnom->setMaxLength(150);
    fondo(dnom, kFondoCampos);
    colorear(dnom, Qt::black, true);

    plu = CajaNumero::decimal(1, QStringLiteral("#,0.0"), this);
    pma = CajaNumero::decimal(1, QStringLiteral("#,0.0"), this);
    pmi = CajaNumero::decimal(1, QStringLiteral("#,0.0"), this);
    pju = CajaNumero::decimal(1, QStringLiteral("#,0.0"), this);
    pvi = CajaNumero::decimal(1, QStringLiteral("#,0.0"), this);
    psa = CajaNumero::decimal(1, QStringLiteral("#,0.0"), this);
    pdo = CajaNumero::decimal(1, QStringLiteral("#,0.0"), this);
    m_totales = {plu, pma, pmi, pju, pvi, psa, pdo};
    for (CajaNumero* t : m_totales) {
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::ClickFocus);
        colorear(t, kAzulMarino, false);
    }

    Shape1 = new QFrame(this);
    Shape1->setFrameShape(QFrame::Box);

    semana = new QComboBox(Shape1);
    semana->addItems(kDias);
    colorear(semana, kMarron, true);
    comidas = new QComboBox(Shape1);
    comidas->addItems(kComidas);
    colorear(comidas, Qt::blue, true);

    ainfo =
        new EtiquetaValor(QStringLiteral("Información Adicional del Alimento"), kSinInfo, Shape1);
    ainfo->setWordWrap(true);
    ainfo->setFixedHeight(medidas::largo(40));
    colorear(ainfo, kMarron, false);

    lst_rec = new CajaBusqueda(CajaBusqueda::Editable, Shape1);
    lst_rec->setOrigen(qrecs, QStringLiteral("id_rec"), QStringLiteral("rnom"));
    lst_ali = new CajaBusqueda(CajaBusqueda::Editable, Shape1);
    lst_ali->setOrigen(qalims, QStringLiteral("id_al"), QStringLiteral("anom"));
    for (CajaBusqueda* caja : {lst_rec, lst_ali}) {
        caja->setMaxVisibleItems(5);
        caja->completer()->setMaxVisibleItems(5);
        // The least width leaves the window its drawn size at the drawn font.
        caja->setMinimumWidth(230);
    }

    // The quantity is kept as typed: a teaspoon is a few grams, and 0,05 of 100 g rounded to one
    // decimal would count nothing.
    can = CajaNumero::decimal(6, QStringLiteral("#,0.00####"), Shape1);
    can->setRango(0, kMaxPorciones);
    can->setFixedWidth(medidas::largo(70));
    can->setToolTip(QStringLiteral("Cantidad, en la unidad elegida."));
    colorear(can, kAzulMarino, true);
    uni = new QComboBox(Shape1);
    uni->setToolTip(QStringLiteral("Unidad de la cantidad: la porción de referencia del alimento, "
                                   "una de sus medidas caseras, gramos (o ml), o porciones de la "
                                   "receta."));
    uni->setMinimumWidth(medidas::largo(120));
    kcal = CajaNumero::decimal(1, QStringLiteral("#,0.0"), Shape1);
    kcal->setReadOnly(true);
    kcal->setFixedWidth(medidas::largo(70));
    kcal->setFocusPolicy(Qt::ClickFocus);
    colorear(kcal, Qt::gray, true);

    b_add = new QPushButton(QStringLiteral("Agregar"), Shape1);
    b_del = new QPushButton(QStringLiteral("Quitar"), Shape1);
    b_del->setEnabled(false);

    // The week, its nutrients and its energy split share the grid's area, one at a time: the
    // window keeps the size that fits small screens, and the tabs sit below, by the buttons.
    paginas = new QStackedWidget(this);
    // The week has a page of its own, which holds the grid's corner title beside it.
    auto* paginaSemana = new QWidget(paginas);
    auto* enPagina = new QVBoxLayout(paginaSemana);
    enPagina->setContentsMargins(0, 0, 0, 0);
    dieta = new RejillaSemana(paginaSemana);
    enPagina->addWidget(dieta);
    nombrar(dieta, QStringLiteral("Semana"));
    nutrientes = new PanelNutrientes(paginas);
    energia = new GraficoEnergia(paginas);
    vistas = new QTabBar(this);
    vistas->setShape(QTabBar::RoundedSouth);
    vistas->setDrawBase(false);
    // Every view's name stays whole: the window is as wide as the tabs need.
    vistas->setUsesScrollButtons(false);
    vistas->setElideMode(Qt::ElideNone);
    nombrar(vistas, QStringLiteral("Vista"));
    for (auto [pagina, titulo] :
         {std::pair<QWidget*, QString>{paginaSemana, QStringLiteral("&Semana")},
          {nutrientes, QStringLiteral("&Nutrientes")},
          {energia, QStringLiteral("&Reparto de la energía")}}) {
        paginas->addWidget(pagina);
        vistas->addTab(titulo);
    }
    b_obj = new QPushButton(QStringLiteral("Objetivos..."), this);
    b_obj->setToolTip(QStringLiteral("Objetivos diarios con los que se compara esta dieta"));

    b_save = new QPushButton(QStringLiteral("Guardar"), this);
    b_imp = new QPushButton(QStringLiteral("Imprimir"), this);
    b_pdf = new QPushButton(QStringLiteral("Exp. PDF"), this);
    b_pdf->setToolTip(QStringLiteral("Exporta la Dieta a una planilla en PDF"));
    b_compras = new QPushButton(QStringLiteral("Lista de &Compras"), this);
    b_compras->setToolTip(QStringLiteral("Lo que hay que comprar para la semana"));
    b_planilla = new QPushButton(QStringLiteral("Exp. Planilla"), this);
    auto* menu = new QMenu(b_planilla);
    QAction* semanaEnPlanilla = menu->addAction(QStringLiteral("Semana en planilla…"));
    QAction* nutrientesEnPlanilla = menu->addAction(QStringLiteral("Nutrientes por día…"));
    ui::conectar(semanaEnPlanilla, &QAction::triggered, this, &Tf_diet::exportarSemana);
    ui::conectar(nutrientesEnPlanilla, &QAction::triggered, this, &Tf_diet::exportarNutrientes);
    b_planilla->setMenu(menu);
    for (QPushButton* b : {b_add, b_del, b_obj, b_save, b_imp, b_pdf, b_compras, b_planilla})
        b->setAutoDefault(false);
}

void Tf_diet::disponer()
{
    // The margins leave the week grid 961 by 360 pixels in a window of the layout size.
    auto* arriba = new QGridLayout;
    ponerConRotulo(arriba, 0, 0, id, QStringLiteral("ID."));
    ponerConRotulo(arriba, 0, 1, dnom, QStringLiteral("Nombre / Descripción:"));
    arriba->itemAtPosition(0, 1)->widget()->setFont(dnom->font());
    for (int d = 1; d <= 7; ++d)
        ponerConRotulo(arriba, 0, d + 1, totalDia(d), kDias.at(d - 1));
    arriba->setColumnStretch(1, 1);
    id->setFixedWidth(medidas::largo(60));
    for (CajaNumero* t : m_totales)
        t->setFixedWidth(medidas::largo(70));

    auto* panel = new QGridLayout(Shape1);
    ponerConRotulo(panel, 0, 0, semana, QStringLiteral("Días de la Semana:"));
    ponerConRotulo(panel, 0, 1, comidas, QStringLiteral("5 Comidas x Día:"));
    ponerConRotulo(panel, 0, 2, ainfo, QStringLiteral("Información Adicional del Alimento:"), 5);
    ponerConRotulo(panel, 2, 0, lst_rec, QStringLiteral("Seleccione una Receta:"));
    ponerConRotulo(panel, 2, 1, lst_ali, QStringLiteral("Seleccione un Alimento:"));
    // The unit comes first: the quantity a box accepts depends on it (grams go far beyond
    // portions).
    ponerConRotulo(panel, 2, 2, uni, QStringLiteral("Unidad"));
    ponerConRotulo(panel, 2, 3, can, QStringLiteral("Cant./Porc."));
    ponerConRotulo(panel, 2, 4, kcal, QStringLiteral("Calorías"));
    panel->addWidget(b_add, 3, 5);
    panel->addWidget(b_del, 3, 6);
    panel->setColumnStretch(0, 1);
    panel->setColumnStretch(1, 1);

    auto* cabecera = new QWidget(this);
    auto* capas = new QVBoxLayout(cabecera);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->addLayout(arriba);
    capas->addWidget(Shape1);
    capas->addStretch();
    // At the drawn font the header leaves the grid its drawn height; a larger font takes more.
    cabecera->setMinimumHeight(180);

    auto* botones = new QHBoxLayout;
    botones->addWidget(vistas);
    botones->addWidget(b_obj);
    botones->addStretch();
    botones->addWidget(b_save);
    botones->addWidget(b_imp);
    botones->addWidget(b_pdf);
    botones->addWidget(b_compras);
    botones->addWidget(b_planilla);
    auto* pie = new QWidget(this);
    pie->setLayout(botones);
    botones->setContentsMargins(0, 0, 0, 0);
    pie->setMinimumHeight(32);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(17, 8, 18, 8);
    lay->setSpacing(6);
    lay->addWidget(cabecera);
    lay->addWidget(paginas, 1);
    lay->addWidget(pie);

    const QList<QWidget*> orden = {dnom,   semana, comidas, lst_rec,    lst_ali,   uni,    can,
                                   b_add,  b_del,  dieta,   nutrientes, energia,   vistas, b_obj,
                                   b_save, b_imp,  b_pdf,   b_compras,  b_planilla};
    for (int i = 1; i < orden.size(); ++i)
        setTabOrder(orden.at(i - 1), orden.at(i));
}

void Tf_diet::conectarEventos()
{
    ui::conectar(dieta, &QTableWidget::cellClicked, this, &Tf_diet::dietaClick);
    // Moving through the cells by keyboard selects them as a click does.
    ui::conectar(dieta, &QTableWidget::currentCellChanged, this, &Tf_diet::dietaClick);
    ui::conectar(lst_rec, &CajaBusqueda::seleccion, this, &Tf_diet::lst_recSelect);
    ui::conectar(lst_rec, &CajaBusqueda::edicionTerminada, this, &Tf_diet::lst_recEditingDone);
    ui::conectar(lst_ali, &QComboBox::editTextChanged, this, &Tf_diet::lst_aliChange);
    ui::conectar(lst_ali, &CajaBusqueda::seleccion, this, &Tf_diet::lst_aliSelect);
    ui::conectar(lst_ali, &CajaBusqueda::edicionTerminada, this, &Tf_diet::lst_aliEditingDone);
    ui::conectar(can, &CajaNumero::editingDone, this, &Tf_diet::canEditingDone);
    ui::conectar(uni, &QComboBox::currentIndexChanged, this, &Tf_diet::uniChange);
    ui::conectar(b_obj, &QPushButton::clicked, this, &Tf_diet::b_objClick);
    connect(vistas, &QTabBar::currentChanged, paginas, &QStackedWidget::setCurrentIndex);
    ui::conectar(b_add, &QPushButton::clicked, this, &Tf_diet::b_addClick);
    ui::conectar(b_del, &QPushButton::clicked, this, &Tf_diet::b_delClick);
    ui::conectar(b_save, &QPushButton::clicked, this, &Tf_diet::b_saveClick);
    ui::conectar(b_imp, &QPushButton::clicked, this, &Tf_diet::b_impClick);
    ui::conectar(b_pdf, &QPushButton::clicked, this, &Tf_diet::b_pdfClick);
    ui::conectar(b_compras, &QPushButton::clicked, this, &Tf_diet::b_comprasClick);
}

QString Tf_diet::textoItem(const QString& nombre, double kilocalorias)
{
    return nombre + QStringLiteral(" (") + fmt::formatFloat(QStringLiteral("#,0.0"), kilocalorias) +
           QLatin1Char(')');
}

QString Tf_diet::textoItem(const QString& nombre, double cantidad, const QString& unidad,
                           double kilocalorias)
{
    return textoItem(nombre + QLatin1Char(' ') +
                         fmt::formatFloat(QStringLiteral("#,0.###"), cantidad) + QLatin1Char(' ') +
                         unidad,
                     kilocalorias);
}

QString Tf_diet::nombreGuardado(const QString& texto)
{
    return AlmacenDietas::nombreDieta(texto);
}

void Tf_diet::abrirNueva()
{
    m_modo = Modo::Nueva;
    setWindowTitle(kTituloNueva);
    id->setValue(0);
}

void Tf_diet::abrirGuardada(qint32 idDieta, const QString& nombre)
{
    m_modo = Modo::Guardada;
    setWindowTitle(kTituloGuardada);
    id->setValue(idDieta);
    // Names stored before every letter was capitalised show as they are stored now.
    dnom->setText(texto::mayusculas(nombre));
}

void Tf_diet::FormActivate()
{
    // Returning from a message or a window opened over the planner must not reset the week.
    if (m_abierta)
        return;
    escribirTitulos();
    dieta->ajustarMedidas();
    // The lookups read the recipes and the catalogue when first used, not to open the window.
    lst_rec->abrirAlNecesitar([this] { m_almacen.abrirRecetas(*qrecs); });
    lst_ali->abrirAlNecesitar([this] { m_almacen.abrirAlimentos(*qalims); });
    // A lookup box picks its first entry when its list is loaded; the planner starts with none.
    lst_rec->setTexto(QString());
    lst_ali->setTexto(QString());
    m_nombreGuardado = dnom->text();
    prepararSemana();
    m_abierta = true;
    if (m_modo == Modo::Guardada)
        dnom->setFocus();
    ui::setEstado(QStringLiteral("Dieta Cargada"));
}

void Tf_diet::FormClose()
{
    ui::setEstado(QStringLiteral("Pantalla Principal"));
}

bool Tf_diet::hayCambios() const
{
    // A new diet's own targets live only in the window until the diet is saved.
    return m_cambiado || dnom->text() != m_nombreGuardado || m_objetivosNueva.has_value();
}

void Tf_diet::changeEvent(QEvent* e)
{
    Ventana::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange)
        ui::protegido(this, [this] { FormWindowStateChange(); });
}

void Tf_diet::FormWindowStateChange()
{
    dieta->ajustarMedidas();
}

void Tf_diet::escribirTitulos()
{
    dieta->setCelda(0, 0, QStringLiteral("  Comidas"));
    for (int d = 1; d <= 7; ++d)
        dieta->setCelda(d, 0, texto::mayusculas(kDias.at(d - 1)));
    for (int m = 1; m <= 5; ++m)
        dieta->setCelda(0, m, kEtiquetasComidas.at(m - 1));
}

// The work table is emptied and, for a saved diet, filled with its items, in one step: when that
// fails the table and the grid stay as they were and the week is not ready.
void Tf_diet::prepararSemana()
{
    QList<ItemDieta> items;
    bool puestaAlDia = false;
    if (id->value() != 0) {
        if (const std::optional<Dieta> guardada = m_almacen.cargar(id->asInteger())) {
            items = guardada->items;
            puestaAlDia = guardada->puestaAlDia;
        }
    }
    mostrarSemana(m_almacen.iniciarSemana(items, id->asInteger()));
    m_semanaLista = true;
    m_cambiado = false;
    m_puestaAlDia = puestaAlDia;
}

// A week that could not be prepared at the opening is prepared before the first change or save.
void Tf_diet::asegurarSemana()
{
    if (!m_semanaLista)
        prepararSemana();
}

void Tf_diet::mostrarInfo(const QString& texto)
{
    ainfo->setText(texto);
    // The largest letter, from 10 points at the drawn font down to 6, with which the whole text
    // fits the label.
    const QRect caja = ainfo->contentsRect();
    QFont f = ainfo->font();
    for (int puntos = qRound(10 * medidas::escala()); puntos >= 6; --puntos) {
        f.setPointSize(puntos);
        const QRect necesario =
            QFontMetrics(f).boundingRect(QRect(0, 0, caja.width(), 10000), Qt::TextWordWrap, texto);
        if (caja.width() <= 0 || necesario.height() <= caja.height())
            break;
    }
    ainfo->setFont(f);
}

void Tf_diet::lst_recSelect()
{
    const int fila = lst_rec->filaActual();
    if (fila >= 0)
        qrecs->setRecNo(fila);
    kcal->setValue(qrecs->fieldByName(QStringLiteral("tcals")).asFloat());
}

void Tf_diet::lst_recEditingDone()
{
    if (lst_rec->currentText().isEmpty())
        return;
    lst_ali->setTexto(QString());
    mostrarInfo(kSinInfo);
    // A typed name that is no recipe has no kilocalories of its own.
    const QVariant clave = lst_rec->clave();
    const bool hallada = !clave.isNull() && qrecs->locate(QStringLiteral("id_rec"), clave);
    can->setValue(1);
    m_baseKcal = hallada ? qrecs->fieldByName(QStringLiteral("tcals")).asFloat() : 0.0;
    m_alimento.reset();
    if (hallada)
        elegirUnidades({{Unidad::PorcionReceta, 0, QStringLiteral("porciones"),
                         QStringLiteral("porción"), 1}});
    else
        elegirUnidades({});
    kcal->setValue(m_baseKcal);
}

void Tf_diet::lst_aliChange()
{
    if (lst_ali->currentText().isEmpty())
        mostrarInfo(kSinInfo);
    olvidarEleccion();
    can->setValue(0);
    kcal->setValue(0);
}

void Tf_diet::lst_aliSelect()
{
    const int fila = lst_ali->filaActual();
    if (fila >= 0)
        qalims->setRecNo(fila);
    mostrarInfo(qalims->fieldByName(QStringLiteral("porc")).asString());
    kcal->setValue(qalims->fieldByName(QStringLiteral("cal")).asFloat());
}

void Tf_diet::lst_aliEditingDone()
{
    if (lst_ali->currentText().isEmpty())
        return;
    lst_rec->setTexto(QString());
    const QVariant clave = lst_ali->clave();
    const bool hallado = !clave.isNull() && qalims->locate(QStringLiteral("id_al"), clave);
    mostrarInfo(hallado ? qalims->fieldByName(QStringLiteral("porc")).asString() : kSinInfo);
    can->setValue(1);
    m_alimento.reset();
    m_baseKcal = 0;
    if (hallado) {
        m_alimento = AlimentoPlan{qalims->fieldByName(QStringLiteral("id_al")).asInteger(),
                                  qalims->fieldByName(QStringLiteral("anom")).asString(),
                                  qalims->fieldByName(QStringLiteral("porc")).asString(),
                                  qalims->fieldByName(QStringLiteral("grs")).asFloat(),
                                  qalims->fieldByName(QStringLiteral("cal")).asFloat()};
        // The reference quantity comes first: one of it is what the food's values are for.
        m_baseKcal = m_alimento->kcal;
    }
    elegirUnidades(m_alimento ? m_almacen.unidadesDe(*m_alimento) : QList<UnidadAlimento>{});
    kcal->setValue(m_baseKcal);
}

void Tf_diet::canEditingDone()
{
    kcal->setValue(can->currentValue() * m_baseKcal);
}

// The unit box lists the given units, the first chosen; a recipe's or food's kilocalories per
// unit follow the choice.
void Tf_diet::elegirUnidades(const QList<UnidadAlimento>& unidades)
{
    m_unidades = unidades;
    {
        const QSignalBlocker bloqueo(uni);
        uni->clear();
        for (const UnidadAlimento& u : unidades)
            uni->addItem(u.rotulo);
        uni->setCurrentIndex(unidades.isEmpty() ? -1 : 0);
    }
    uniChange();
}

void Tf_diet::olvidarEleccion()
{
    m_alimento.reset();
    elegirUnidades({});
}

void Tf_diet::uniChange()
{
    const int i = uni->currentIndex();
    if (i < 0 || i >= m_unidades.size())
        return;
    const UnidadAlimento& u = m_unidades.at(i);
    can->setRango(0, u.unidad == Unidad::Gramos ? kMaxGramos : kMaxPorciones);
    // A food without a reference weight has values for nothing that can be weighed.
    if (m_alimento)
        m_baseKcal = m_alimento->gramos > 0 ? u.gramos * m_alimento->kcal / m_alimento->gramos : 0;
    kcal->setValue(can->value() * m_baseKcal);
}

std::optional<QString> Tf_diet::motivoParaNoAgregar() const
{
    const QString receta = lst_rec->currentText();
    const QString alimento = lst_ali->currentText();
    if (receta.isEmpty() && alimento.isEmpty())
        return QStringLiteral("Seleccione una Receta o un Alimento para Agregar\r"
                              "O deje en blanco y seleccione otra comida para saltear.");
    // A typed name that is no recipe or food of the lists has no kilocalories to count.
    if (!receta.isEmpty() && lst_rec->clave().isNull())
        return QStringLiteral("La Receta \"%1\" no existe.\r"
                              "Seleccione una Receta de la lista para Agregar.")
            .arg(receta);
    if (receta.isEmpty() && lst_ali->clave().isNull())
        return QStringLiteral("El Alimento \"%1\" no existe.\r"
                              "Seleccione un Alimento de la lista para Agregar.")
            .arg(alimento);
    // Nothing of a food or recipe is nothing to plan.
    if (can->value() <= 0)
        return receta.isEmpty()
                   ? QStringLiteral("Indique la Cantidad del Alimento a Agregar.")
                   : QStringLiteral("Indique la Cantidad de Porciones de la Receta a Agregar.");
    return std::nullopt;
}

void Tf_diet::b_addClick()
{
    if (!cajasConfirmadas(this))
        return;
    if (const std::optional<QString> motivo = motivoParaNoAgregar()) {
        // An empty choice is the planner's way to skip a meal, not a mistake.
        if (lst_rec->currentText().isEmpty() && lst_ali->currentText().isEmpty())
            ui::info(this, *motivo);
        else
            ui::aviso(this, *motivo);
        return;
    }
    asegurarSemana();
    const QString receta = lst_rec->currentText();
    ItemDieta item;
    item.dia = semana->currentIndex() + 1;
    item.comida = comidas->currentIndex() + 1;
    item.nombreDia = semana->currentText();
    item.porciones = can->value();
    // Counted from the quantity, not from the box, which shows one decimal.
    item.kcal = item.porciones * m_baseKcal;
    const int i = uni->currentIndex();
    const UnidadAlimento unidad =
        i >= 0 && i < m_unidades.size() ? m_unidades.at(i) : UnidadAlimento{};
    QString enTexto = unidad.enTexto;
    if (!receta.isEmpty()) {
        item.unidad = Unidad::PorcionReceta;
        item.idReceta = lst_rec->clave().toInt();
        item.gramosUnidad = 1;
        if (item.porciones != 1)
            enTexto = QStringLiteral("porciones");
    } else {
        item.unidad = unidad.unidad;
        item.idAlimento = lst_ali->clave().toInt();
        item.idMedida = unidad.idMedida;
        item.gramosUnidad = unidad.gramos;
    }
    item.texto = textoItem(receta.isEmpty() ? lst_ali->currentText() : receta, item.porciones,
                           enTexto, item.kcal);
    const EstadoSemana estado = m_almacen.agregarItem(item, id->asInteger());

    m_cambiado = true;
    mostrarTotales(estado);
    const QString previo = dieta->celda(item.dia, item.comida);
    dieta->setCelda(item.dia, item.comida,
                    previo.isEmpty() ? item.texto
                                     : previo + kFinDeLinea + texto::recortar(item.texto));

    lst_rec->setTexto(QString());
    lst_ali->setTexto(QString());
    mostrarInfo(kSinInfo);
    olvidarEleccion();
    can->setValue(0);
    kcal->setValue(0);
    semana->setFocus();
    pasarASiguienteComida(item.dia, item.comida);
    lst_rec->setFocus();
}

void Tf_diet::pasarASiguienteComida(int dia, int comida)
{
    if (comida == 5) {
        comidas->setCurrentIndex(0);
        semana->setCurrentIndex(dia == 7 ? 0 : dia);
    } else {
        comidas->setCurrentIndex(comida);
    }
}

void Tf_diet::dietaClick()
{
    const int dia = dieta->diaActual();
    const int comida = dieta->comidaActual();
    if (dia >= 1)
        semana->setCurrentIndex(dia - 1);
    if (comida >= 1)
        comidas->setCurrentIndex(comida - 1);
    b_del->setEnabled(dia >= 1 && comida >= 1 && !dieta->celda(dia, comida).isEmpty());
}

void Tf_diet::b_delClick()
{
    const int dia = dieta->diaActual();
    const int comida = dieta->comidaActual();
    asegurarSemana();
    mostrarSemana(m_almacen.quitarCelda(comida, dia, id->asInteger()));
    m_cambiado = true;
    ui::info(this,
             QStringLiteral("OK, comida eliminada de la dieta.\rRecuerde Guardar los Cambios."));
}

// The week redisplay: every day cell and day total rebuilt from the work table's rows. Each item
// is added below what the cell holds, so a rebuilt cell begins with an empty line.
void Tf_diet::mostrarSemana(const EstadoSemana& estado)
{
    for (int m = 1; m <= 5; ++m) {
        for (int d = 1; d <= 7; ++d)
            dieta->setCelda(d, m, QString());
    }
    for (const ItemDieta& item : estado.items) {
        // A row outside the week has no cell of its own.
        if (item.dia >= 1 && item.dia <= 7 && item.comida >= 1 && item.comida <= 5) {
            dieta->setCelda(item.dia, item.comida,
                            dieta->celda(item.dia, item.comida) + kFinDeLinea + item.texto);
        }
    }
    mostrarTotales(estado);
}

// The day totals of kilocalories, summed at full precision and rounded once, and every nutrient
// of the week against the diet's targets. A day's box is its kilocalories in the panel: the day
// name, not the column, decides the day, and a name of no day adds to none.
void Tf_diet::mostrarTotales(const EstadoSemana& estado)
{
    for (int d = 0; d < 7; ++d)
        m_totales[d]->setValue(estado.totales[d][Nutriente::Kcal]);
    nutrientes->mostrar(estado.totales, m_objetivosNueva.value_or(estado.objetivos));
    energia->mostrar(estado.totales);
}

void Tf_diet::mostrarNutrientes()
{
    const TotalesSemana totales = m_almacen.totalesSemana();
    nutrientes->mostrar(totales, objetivos());
    energia->mostrar(totales);
}

Objetivos Tf_diet::objetivos() const
{
    return m_objetivosNueva.value_or(m_almacen.objetivos(id->asInteger()));
}

void Tf_diet::b_saveClick()
{
    // A name of blanks alone would be stored empty.
    if (nombreGuardado(dnom->text()).isEmpty()) {
        ui::info(this, QStringLiteral("Debe indicar un NOMBRE para la Dieta!"));
        dnom->setFocus();
        return;
    }
    asegurarSemana();
    const QString nombre = nombreGuardado(dnom->text());
    const QDateTime fecha(ui::dialogos().ahora().date(), QTime(0, 0));
    if (m_modo == Modo::Nueva)
        guardarNueva(nombre, fecha);
    else
        guardarExistente(nombre, fecha);
}

// A diet is written whole or not at all: a failure leaves its row and its items as they were, and
// the window open with the week unchanged.
void Tf_diet::guardarNueva(const QString& nombre, const QDateTime& fecha)
{
    m_almacen.insertar(nombre, fecha, m_almacen.semana(), m_objetivosNueva);
    guardado();
    ui::info(this, QStringLiteral("Dieta Guardada Correctamente!"));
    close();
}

void Tf_diet::guardarExistente(const QString& nombre, const QDateTime& fecha)
{
    // Items brought up to date at the opening are written too: the saved diet says what it showed.
    const bool conItems = m_cambiado || m_puestaAlDia;
    m_almacen.actualizar(id->asInteger(), nombre, fecha,
                         conItems ? std::optional(m_almacen.semana()) : std::nullopt);
    guardado();
    if (!conItems)
        ui::info(this, QStringLiteral("No se modificó el contenido/detalle de la dieta."));
    ui::info(this, QStringLiteral("Dieta Modificada Correctamente!"));
    emit dietaModificada();
    close();
}

// What the window shows is now what the database holds: nothing is left to lose.
void Tf_diet::guardado()
{
    m_cambiado = false;
    m_puestaAlDia = false;
    m_objetivosNueva.reset();
    m_nombreGuardado = dnom->text();
}

// A saved diet may carry its own targets; a new one may be given its own, saved with it.
void Tf_diet::b_objClick()
{
    auto* ventana = new Tf_obj(this);
    if (m_modo == Modo::Nueva) {
        ventana->cargarNueva(m_objetivosNueva, dnom->text());
        connect(ventana, &Tf_obj::objetivosElegidos, this, [this, ventana] {
            ui::protegido(this, [&] {
                m_objetivosNueva = ventana->elegidos();
                mostrarNutrientes();
            });
        });
    } else {
        ventana->cargar(id->asInteger(), dnom->text());
    }
    ui::conectar(ventana, &Tf_obj::objetivosGuardados, this, &Tf_diet::mostrarNutrientes);
    mostrarModal(ventana);
    ventana->deleteLater();
}

// The week printed is the week shown (the work table), under the name typed; a saved diet keeps
// its number and date, a new one is dated today.
informes::Informe Tf_diet::hojaSemana()
{
    asegurarSemana();
    Dieta hoja;
    if (id->asInteger() > 0) {
        if (std::optional<Dieta> guardada = m_almacen.cargar(id->asInteger()))
            hoja = std::move(*guardada);
    }
    if (hoja.id == 0)
        hoja.fecha = ui::dialogos().ahora();
    hoja.nombre = dnom->text();
    hoja.items = m_almacen.semana();
    return semana_impresa::preparar(hoja, m_almacen.totalesSemana(), objetivos());
}

void Tf_diet::b_impClick()
{
    mostrarHoja(this, hojaSemana());
}

void Tf_diet::b_pdfClick()
{
    exportarHoja(this, hojaSemana());
}

void Tf_diet::exportarSemana()
{
    asegurarSemana();
    intercambio::exportarPlanilla(this, semana_impresa::titulo(id->asInteger(), dnom->text()), [&] {
        return tablas::semana(m_almacen.semana(), m_almacen.totalesSemana(), kComidas);
    });
}

void Tf_diet::exportarNutrientes()
{
    asegurarSemana();
    intercambio::exportarPlanilla(
        this, semana_impresa::titulo(id->asInteger(), dnom->text()) + QStringLiteral(" nutrientes"),
        [&] { return tablas::nutrientesPorDia(m_almacen.totalesSemana(), objetivos()); });
}

void Tf_diet::b_comprasClick()
{
    asegurarSemana();
    auto* ventana = new Tf_compras(this);
    ventana->mostrar(semana_impresa::titulo(id->asInteger(), dnom->text()),
                     m_almacen.comprasSemana());
    mostrarModal(ventana);
    ventana->deleteLater();
}
