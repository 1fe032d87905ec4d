#include "diets/dieta.h"

#include "base/formato.h"
#include "base/texto.h"
#include "diets/compras.h"
#include "diets/hoja.h"
#include "diets/informe_semana.h"
#include "diets/objetivos.h"
#include "intercambio/exportar.h"
#include "intercambio/tablas.h"
#include "patients/almacen_pacientes.h"
#include "widgets/dialogos.h"
#include "widgets/errores.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/medidas.h"
#include "widgets/sesion.h"

#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

const QString Tf_diet::kTituloNueva = QStringLiteral("Creando Nueva Dieta");
const QString Tf_diet::kTituloGuardada = QStringLiteral("Viendo Dieta Guardada");
const QStringList Tf_diet::kDias = diasDeLaSemana();
const QStringList Tf_diet::kComidas = nombresDeComidas();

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

// Each daily target times the share of the day a meal should bring: what that meal is judged by.
Objetivos parteDelDia(Objetivos objetivos, double porcentaje)
{
    for (double& o : objetivos)
        o *= porcentaje / 100;
    return objetivos;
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
    // The nutrients of the whole day or of one meal, chosen above the panel.
    auto* paginaNutrientes = new QWidget(paginas);
    auto* enNutrientes = new QVBoxLayout(paginaNutrientes);
    enNutrientes->setContentsMargins(0, 0, 0, 0);
    enNutrientes->setSpacing(2);
    // Twenty more columns would not fit beside the main ones: the minerals and the vitamins are
    // each a panel of their own, chosen on the same page (a tab each would widen the window).
    grupos = new QStackedWidget(paginaNutrientes);
    nutrientes = new PanelNutrientes(grupos);
    minerales = new PanelNutrientes(grupos, nutrientes::minerales());
    nombrar(minerales, QStringLiteral("Minerales por día"));
    vitaminas = new PanelNutrientes(grupos, nutrientes::vitaminas());
    nombrar(vitaminas, QStringLiteral("Vitaminas por día"));
    for (QWidget* panel : {static_cast<QWidget*>(nutrientes), static_cast<QWidget*>(minerales),
                           static_cast<QWidget*>(vitaminas)})
        grupos->addWidget(panel);
    verGrupo = new QComboBox(paginaNutrientes);
    verGrupo->addItems(
        {QStringLiteral("Principales"), QStringLiteral("Minerales"), QStringLiteral("Vitaminas")});
    verGrupo->setToolTip(QStringLiteral("Los nutrientes principales, los minerales o las "
                                        "vitaminas"));
    connect(verGrupo, &QComboBox::currentIndexChanged, grupos, &QStackedWidget::setCurrentIndex);
    energia = new GraficoEnergia(paginas);
    porComida = new PanelComidas(paginas);
    verComida = new QComboBox(paginaNutrientes);
    verComida->addItem(QStringLiteral("Todo el día"));
    verComida->addItems(kComidas);
    verComida->setToolTip(QStringLiteral("Los nutrientes de todo el día o de una comida, "
                                         "comparados con su parte de los objetivos diarios"));
    auto* eleccion = new QHBoxLayout;
    eleccion->addWidget(rotular(verComida, QStringLiteral("Nutrientes de:"), paginaNutrientes));
    eleccion->addWidget(verComida);
    eleccion->addWidget(rotular(verGrupo, QStringLiteral("Ver:"), paginaNutrientes));
    eleccion->addWidget(verGrupo);
    eleccion->addStretch();
    enNutrientes->addLayout(eleccion);
    enNutrientes->addWidget(grupos, 1);
    vistas = new QTabBar(this);
    vistas->setShape(QTabBar::RoundedSouth);
    vistas->setDrawBase(false);
    // Every view's name stays whole: the window is as wide as the tabs need.
    vistas->setUsesScrollButtons(false);
    vistas->setElideMode(Qt::ElideNone);
    nombrar(vistas, QStringLiteral("Vista"));
    for (auto [pagina, titulo] :
         {std::pair<QWidget*, QString>{paginaSemana, QStringLiteral("&Semana")},
          {paginaNutrientes, QStringLiteral("&Nutrientes")},
          {energia, QStringLiteral("&Energía")},
          {porComida, QStringLiteral("C&omidas")},
          {paginaNotas(), QStringLiteral("No&tas")}}) {
        paginas->addWidget(pagina);
        vistas->addTab(titulo);
    }
    // The row of buttons has no room for the longer name; the page's own says it whole.
    vistas->setTabToolTip(vistas->count() - 3, QStringLiteral("Reparto de la energía"));
    b_obj = new QPushButton(QStringLiteral("Objetivos..."), this);
    b_obj->setToolTip(QStringLiteral("Objetivos diarios con los que se compara esta dieta"));
    paciente = new EtiquetaValor(QStringLiteral("Paciente"), QStringLiteral("sin paciente"), this);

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
    construirAcciones();
}

// The notes page: the week's directions over the seven days' notes.
QWidget* Tf_diet::paginaNotas()
{
    auto* pagina = new QWidget(paginas);
    auto* lay = new QGridLayout(pagina);
    lay->setContentsMargins(4, 4, 4, 4);
    indicaciones = new QPlainTextEdit(pagina);
    indicaciones->setTabChangesFocus(true);
    indicaciones->setToolTip(QStringLiteral("Indicaciones para toda la semana; se imprimen bajo "
                                            "la semana"));
    // The directions beside the days' notes, which take one line each.
    lay->addWidget(rotular(indicaciones, QStringLiteral("Indicaciones de la semana:"), pagina), 0,
                   0);
    lay->addWidget(indicaciones, 1, 0, 8, 1);
    lay->addWidget(new QLabel(QStringLiteral("Notas de cada día:"), pagina), 0, 1, 1, 2);
    for (int d = 0; d < 7; ++d) {
        notasDia[d] = new QLineEdit(pagina);
        notasDia[d]->setMaxLength(500);
        lay->addWidget(rotular(notasDia[d], kDias.at(d) + QLatin1Char(':'), pagina), d + 1, 1);
        lay->addWidget(notasDia[d], d + 1, 2);
    }
    lay->setColumnStretch(0, 1);
    lay->setColumnStretch(2, 1);
    // The room left goes below the days' notes, to the directions' box beside them.
    lay->setRowStretch(8, 1);
    return pagina;
}

// Copy, cut and paste act on the grid when it has the focus; undo and redo anywhere in the window
// but in a text box, which keeps its own.
void Tf_diet::construirAcciones()
{
    const auto accion = [this](const QString& texto, const QList<QKeySequence>& teclas,
                               Qt::ShortcutContext contexto, void (Tf_diet::*handler)()) {
        auto* a = new QAction(texto, this);
        a->setShortcuts(teclas);
        a->setShortcutContext(contexto);
        a->setShortcutVisibleInContextMenu(true);
        ui::conectar(a, &QAction::triggered, this, handler);
        return a;
    };
    a_copiar = accion(QStringLiteral("&Copiar"), {QKeySequence::Copy}, Qt::WidgetShortcut,
                      &Tf_diet::copiar);
    a_cortar = accion(QStringLiteral("Cor&tar"), {QKeySequence::Cut}, Qt::WidgetShortcut,
                      &Tf_diet::cortar);
    a_pegar = accion(QStringLiteral("&Pegar"), {QKeySequence::Paste}, Qt::WidgetShortcut,
                     &Tf_diet::pegar);
    a_elegirDia = accion(QStringLiteral("Elegir el &día entero"),
                         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)}, Qt::WidgetShortcut,
                         &Tf_diet::elegirDia);
    a_elegirComida = accion(QStringLiteral("Elegir la &comida en toda la semana"),
                            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)}, Qt::WidgetShortcut,
                            &Tf_diet::elegirComida);
    a_repetir =
        accion(QStringLiteral("&Repetir en todos los días"), {QKeySequence(Qt::CTRL | Qt::Key_R)},
               Qt::WidgetShortcut, &Tf_diet::repetirEnTodosLosDias);
    a_deshacer = accion(QStringLiteral("&Deshacer"), {QKeySequence(Qt::CTRL | Qt::Key_Z)},
                        Qt::WindowShortcut, &Tf_diet::deshacer);
    a_rehacer =
        accion(QStringLiteral("R&ehacer"),
               {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
               Qt::WindowShortcut, &Tf_diet::rehacer);
    const auto separador = [this] {
        auto* a = new QAction(this);
        a->setSeparator(true);
        return a;
    };
    dieta->addActions({a_copiar, a_cortar, a_pegar, separador(), a_elegirDia, a_elegirComida,
                       a_repetir, separador(), a_deshacer, a_rehacer});
    dieta->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Shift+F10 opens the menu as the menu key does, at the cell with the focus.
    auto* menu = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), dieta);
    menu->setContext(Qt::WidgetShortcut);
    connect(menu, &QShortcut::activated, this, [this] {
        const QRect celda = dieta->visualRect(dieta->currentIndex());
        const QPoint punto = celda.isValid() ? celda.center() : QPoint(0, 0);
        QContextMenuEvent e(QContextMenuEvent::Keyboard, punto,
                            dieta->viewport()->mapToGlobal(punto));
        QApplication::sendEvent(dieta->viewport(), &e);
    });
    addActions({a_deshacer, a_rehacer});
    // After an item is added the focus is in the recipe box, emptied: there Ctrl+Z undoes the
    // week, unless the box has typing of its own to undo.
    for (CajaBusqueda* caja : {lst_rec, lst_ali})
        caja->installEventFilter(this);
    habilitarAcciones();
}

bool Tf_diet::eventFilter(QObject* objeto, QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        // An editable box takes the keys for its text.
        auto* caja = qobject_cast<QComboBox*>(objeto);
        QLineEdit* texto = caja ? caja->lineEdit() : nullptr;
        auto* tecla = static_cast<QKeyEvent*>(e);
        const bool deshacer = tecla->matches(QKeySequence::Undo);
        const bool rehacer = tecla->matches(QKeySequence::Redo) ||
                             tecla->keyCombination() == QKeyCombination(Qt::CTRL | Qt::Key_Y);
        if (texto &&
            ((deshacer && !texto->isUndoAvailable()) || (rehacer && !texto->isRedoAvailable()))) {
            // Not taken by the box: the window's shortcut runs.
            e->ignore();
            return true;
        }
    }
    return Ventana::eventFilter(objeto, e);
}

void Tf_diet::disponer()
{
    // The margins leave the week grid 961 by 360 pixels in a window of the layout size.
    auto* arriba = new QGridLayout;
    ponerConRotulo(arriba, 0, 0, id, QStringLiteral("ID."));
    ponerConRotulo(arriba, 0, 1, dnom, QStringLiteral("Nombre / Descripción:"));
    arriba->itemAtPosition(0, 1)->widget()->setFont(dnom->font());
    // Who the diet is for sits beside its name, which gives it room: the row of buttons below
    // has none to spare.
    ponerConRotulo(arriba, 0, 2, paciente, paciente->rotulo() + QLatin1Char(':'));
    paciente->setMaximumWidth(medidas::largo(160));
    for (int d = 1; d <= 7; ++d)
        ponerConRotulo(arriba, 0, d + 2, totalDia(d), kDias.at(d - 1));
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

    QList<QWidget*> orden = {dnom,   semana,  comidas,   lst_rec,     lst_ali,   uni,
                             can,    b_add,   b_del,     dieta,       verComida, verGrupo,
                             grupos, energia, porComida, indicaciones};
    for (QLineEdit* nota : notasDia)
        orden.append(nota);
    orden += {vistas, b_obj, b_save, b_imp, b_pdf, b_compras, b_planilla};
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
    ui::conectar(verComida, &QComboBox::currentIndexChanged, this, &Tf_diet::verComidaChange);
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

void Tf_diet::abrirNuevaPara(qint32 idPaciente)
{
    abrirNueva();
    m_idPaciente = idPaciente;
    leerPaciente();
}

void Tf_diet::abrirGuardada(qint32 idDieta, const QString& nombre)
{
    m_modo = Modo::Guardada;
    setWindowTitle(kTituloGuardada);
    id->setValue(idDieta);
    // Names stored before every letter was capitalised show as they are stored now.
    dnom->setText(texto::mayusculas(nombre));
    m_idPaciente = AlmacenPacientes(ui::conex()).pacienteDeDieta(idDieta);
    leerPaciente();
}

void Tf_diet::leerPaciente()
{
    m_objetivosPaciente.reset();
    std::optional<Paciente> p;
    if (m_idPaciente != 0)
        p = AlmacenPacientes(ui::conex()).cargar(m_idPaciente);
    paciente->setText(p ? p->nombre : QStringLiteral("sin paciente"));
    if (p)
        m_objetivosPaciente = objetivosDelPaciente(m_almacen, id->asInteger(), m_idPaciente);
}

std::optional<Objetivos> objetivosDelPaciente(const AlmacenDietas& dietas, qint32 idDieta,
                                              qint32 idPaciente)
{
    // Targets set for this one diet are the more particular choice; else the patient's own.
    if (idPaciente == 0 || (idDieta != 0 && dietas.tieneObjetivosPropios(idDieta)))
        return std::nullopt;
    return AlmacenPacientes(ui::conex())
        .objetivos(idPaciente, ui::dialogos().ahora().date())
        .valores();
}

Objetivos Tf_diet::objetivosDe(const EstadoSemana& estado) const
{
    return m_objetivosNueva.value_or(m_objetivosPaciente.value_or(estado.objetivos));
}

void Tf_diet::abrirDesde(qint32 idPlantilla)
{
    abrirNueva();
    m_plantilla = idPlantilla;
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
    // A new diet's own targets live only in the window until the diet is saved, and so does the
    // week a new diet took from a saved one.
    return m_cambiado || dnom->text() != m_nombreGuardado || m_objetivosNueva.has_value() ||
           notas() != m_notasGuardadas || m_plantilla != 0;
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
    NotasDieta notasLeidas{};
    bool puestaAlDia = false;
    const qint32 origen = id->value() != 0 ? id->asInteger() : m_plantilla;
    if (origen != 0) {
        if (const std::optional<Dieta> guardada = m_almacen.cargar(origen)) {
            items = guardada->items;
            notasLeidas = guardada->notas;
            puestaAlDia = guardada->puestaAlDia;
        }
    }
    mostrarSemana(m_almacen.iniciarSemana(items, id->asInteger()));
    m_semanaLista = true;
    m_cambiado = false;
    m_puestaAlDia = puestaAlDia;
    m_cambios.clear();
    m_hechos = 0;
    habilitarAcciones();
    mostrarNotas(notasLeidas);
    // A new diet's notes taken from a saved one are not saved yet.
    if (m_plantilla == 0)
        m_notasGuardadas = notasLeidas;
}

NotasDieta Tf_diet::notas() const
{
    NotasDieta n{};
    n[kNotaSemana] = indicaciones->toPlainText();
    for (int d = 1; d <= 7; ++d)
        n[d] = notasDia[d - 1]->text();
    return n;
}

void Tf_diet::mostrarNotas(const NotasDieta& n)
{
    indicaciones->setPlainText(n[kNotaSemana]);
    for (int d = 1; d <= 7; ++d)
        notasDia[d - 1]->setText(n[d]);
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
    const QList<Celda> celda = {{item.comida, item.dia}};
    CambioSemana cambio{celda, itemsDe(celda), {}};
    const EstadoSemana estado = m_almacen.agregarItem(item, id->asInteger());

    mostrarTotales(estado);
    cambio.despues = itemsDe(celda);
    m_cambios.resize(m_hechos);
    m_cambios.append(cambio);
    ++m_hechos;
    m_cambiado = true;
    habilitarAcciones();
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
    cambiar({{comida, dia}}, {});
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
    m_estado = estado;
    for (int d = 0; d < 7; ++d)
        m_totales[d]->setValue(estado.totales[d][Nutriente::Kcal]);
    const Objetivos diarios = objetivosDe(estado);
    const int comida = verComida->currentIndex();
    for (PanelNutrientes* panel : {nutrientes, minerales, vitaminas}) {
        if (comida >= 1)
            panel->mostrar(estado.comidas[comida - 1],
                           parteDelDia(diarios, estado.reparto[comida - 1]));
        else
            panel->mostrar(estado.totales, diarios);
    }
    energia->mostrar(estado.totales);
    porComida->mostrar(estado.comidas, estado.totales, estado.reparto);
}

void Tf_diet::verComidaChange()
{
    mostrarTotales(m_estado);
}

// The targets and the meals' shares read again, beside the week's totals.
void Tf_diet::mostrarNutrientes()
{
    EstadoSemana estado = m_estado;
    estado.totales = m_almacen.totalesSemana();
    estado.objetivos = m_almacen.objetivos(id->asInteger());
    estado.reparto = m_almacen.reparto();
    mostrarTotales(estado);
}

QList<ItemDieta> Tf_diet::itemsDe(const QList<Celda>& celdas) const
{
    QList<ItemDieta> items;
    for (const ItemDieta& item : m_estado.items) {
        if (celdas.contains(Celda{item.comida, item.dia}))
            items.append(item);
    }
    return items;
}

// The selection when it is one block that holds the focused cell; else the focused cell alone.
QList<Celda> Tf_diet::celdasElegidas() const
{
    const int dia = dieta->diaActual();
    const int comida = dieta->comidaActual();
    if (dia < 1 || comida < 1)
        return {};
    const QList<QTableWidgetSelectionRange> rangos = dieta->selectedRanges();
    if (rangos.size() != 1 || rangos[0].leftColumn() > dia - 1 ||
        rangos[0].rightColumn() < dia - 1 || rangos[0].topRow() > comida - 1 ||
        rangos[0].bottomRow() < comida - 1)
        return {{comida, dia}};
    QList<Celda> celdas;
    for (int f = rangos[0].topRow(); f <= rangos[0].bottomRow(); ++f) {
        for (int c = rangos[0].leftColumn(); c <= rangos[0].rightColumn(); ++c)
            celdas.append({f + 1, c + 1});
    }
    return celdas;
}

// The change is kept only once the work table took it: a failure can be neither undone nor
// redone. A change that changes nothing is no step to undo.
void Tf_diet::cambiar(const QList<Celda>& celdas, const QList<ItemDieta>& items)
{
    asegurarSemana();
    CambioSemana cambio{celdas, itemsDe(celdas), {}};
    mostrarSemana(m_almacen.ponerCeldas(celdas, items, id->asInteger()));
    cambio.despues = itemsDe(celdas);
    if (cambio.despues == cambio.antes)
        return;
    m_cambios.resize(m_hechos);
    m_cambios.append(cambio);
    ++m_hechos;
    m_cambiado = true;
    habilitarAcciones();
}

void Tf_diet::deshacer()
{
    if (m_hechos == 0)
        return;
    asegurarSemana();
    const CambioSemana& cambio = m_cambios.at(m_hechos - 1);
    mostrarSemana(m_almacen.ponerCeldas(cambio.celdas, cambio.antes, id->asInteger()));
    --m_hechos;
    m_cambiado = m_hechos > 0;
    habilitarAcciones();
}

void Tf_diet::rehacer()
{
    if (m_hechos >= m_cambios.size())
        return;
    asegurarSemana();
    const CambioSemana& cambio = m_cambios.at(m_hechos);
    mostrarSemana(m_almacen.ponerCeldas(cambio.celdas, cambio.despues, id->asInteger()));
    ++m_hechos;
    m_cambiado = true;
    habilitarAcciones();
}

void Tf_diet::habilitarAcciones()
{
    a_pegar->setEnabled(m_copia.has_value());
    a_deshacer->setEnabled(m_hechos > 0);
    a_rehacer->setEnabled(m_hechos < m_cambios.size());
}

// The items are kept as the week holds them; other programs are given the cells' texts, one
// cell a line.
void Tf_diet::copiar()
{
    const QList<Celda> celdas = celdasElegidas();
    if (celdas.isEmpty())
        return;
    m_copia = Copia{celdas, itemsDe(celdas)};
    QStringList textos;
    for (const ItemDieta& item : m_copia->items)
        textos.append(item.texto);
    QGuiApplication::clipboard()->setText(textos.join(QLatin1Char('\n')));
    habilitarAcciones();
}

void Tf_diet::cortar()
{
    copiar();
    if (m_copia)
        cambiar(m_copia->celdas, {});
}

void Tf_diet::pegar()
{
    const int dia = dieta->diaActual();
    const int comida = dieta->comidaActual();
    if (!m_copia || dia < 1 || comida < 1)
        return;
    int primerDia = 7;
    int ultimoDia = 1;
    int primeraComida = 5;
    int ultimaComida = 1;
    for (const Celda& c : m_copia->celdas) {
        primerDia = std::min(primerDia, c.dia);
        ultimoDia = std::max(ultimoDia, c.dia);
        primeraComida = std::min(primeraComida, c.comida);
        ultimaComida = std::max(ultimaComida, c.comida);
    }
    // A whole day keeps its meals, a whole meal of the week its days.
    const int haciaDia = (primerDia == 1 && ultimoDia == 7 ? 1 : dia) - primerDia;
    const int haciaComida = (primeraComida == 1 && ultimaComida == 5 ? 1 : comida) - primeraComida;
    const auto dentro = [](int d, int m) { return d >= 1 && d <= 7 && m >= 1 && m <= 5; };
    QList<Celda> destino;
    for (const Celda& c : m_copia->celdas) {
        if (dentro(c.dia + haciaDia, c.comida + haciaComida))
            destino.append({c.comida + haciaComida, c.dia + haciaDia});
    }
    QList<ItemDieta> items;
    for (ItemDieta item : m_copia->items) {
        item.dia += haciaDia;
        item.comida += haciaComida;
        if (!dentro(item.dia, item.comida))
            continue;
        // The item counts in the day it is pasted in.
        item.nombreDia = kDias.at(item.dia - 1);
        items.append(item);
    }
    cambiar(destino, items);
}

void Tf_diet::repetirEnTodosLosDias()
{
    const int dia = dieta->diaActual();
    if (dia < 1)
        return;
    QList<Celda> origen;
    for (const Celda& c : celdasElegidas()) {
        if (c.dia == dia)
            origen.append(c);
    }
    const QList<ItemDieta> items = itemsDe(origen);
    QList<Celda> destino;
    QList<ItemDieta> copias;
    for (int d = 1; d <= 7; ++d) {
        if (d == dia)
            continue;
        for (const Celda& c : origen)
            destino.append({c.comida, d});
        for (ItemDieta item : items) {
            item.dia = d;
            item.nombreDia = kDias.at(d - 1);
            copias.append(item);
        }
    }
    cambiar(destino, copias);
}

void Tf_diet::elegirDia()
{
    const int dia = dieta->diaActual();
    if (dia < 1)
        return;
    dieta->clearSelection();
    dieta->setRangeSelected(QTableWidgetSelectionRange(0, dia - 1, 4, dia - 1), true);
}

void Tf_diet::elegirComida()
{
    const int comida = dieta->comidaActual();
    if (comida < 1)
        return;
    dieta->clearSelection();
    dieta->setRangeSelected(QTableWidgetSelectionRange(comida - 1, 0, comida - 1, 6), true);
}

Objetivos Tf_diet::objetivos() const
{
    return m_objetivosNueva.value_or(
        m_objetivosPaciente.value_or(m_almacen.objetivos(id->asInteger())));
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
    m_almacen.insertar(nombre, fecha, m_almacen.semana(), m_objetivosNueva, notas(), m_idPaciente);
    guardado();
    ui::info(this, QStringLiteral("Dieta Guardada Correctamente!"));
    close();
}

void Tf_diet::guardarExistente(const QString& nombre, const QDateTime& fecha)
{
    // Items brought up to date at the opening are written too: the saved diet says what it showed.
    const bool conItems = m_cambiado || m_puestaAlDia;
    m_almacen.actualizar(id->asInteger(), nombre, fecha,
                         conItems ? std::optional(m_almacen.semana()) : std::nullopt, notas());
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
    m_notasGuardadas = notas();
    m_plantilla = 0;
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
    ui::conectar(ventana, &Tf_obj::objetivosGuardados, this, &Tf_diet::leerPaciente);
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
    hoja.notas = notas();
    semana_impresa::Opciones opciones = semana_impresa::guardadas(ui::conex());
    if (m_idPaciente != 0)
        opciones.paciente = paciente->text();
    return semana_impresa::preparar(hoja, m_almacen.totalesSemana(), objetivos(), opciones);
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
