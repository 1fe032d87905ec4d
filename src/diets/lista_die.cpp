/*
 * Lists the saved diets in a grid and hands the chosen one to the planner, the printed sheet, the
 * PDF export or the shopping list. One query, qlista, feeds the grid and the count, and the
 * buttons read the diet from its current row, so each handler first checks that it is not empty.
 * The patient filter decides what refrescarLista loads into that query. On activation the filter
 * is rebuilt first and the list read afterwards, because the rebuilding can change which patient
 * is chosen.
 */
#include "diets/lista_die.h"

#include "diets/compras.h"
#include "diets/dieta.h"
#include "diets/hoja.h"
#include "diets/informe_semana.h"
#include "widgets/caja_numero.h"
#include "widgets/dialogos.h"
#include "widgets/errores.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/medidas.h"
#include "widgets/sesion.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <set>

Tf_dlst::Tf_dlst(QWidget* owner) : Ventana(owner), m_almacen(ui::conex()), m_pacientes(ui::conex())
{
    setWindowTitle(QStringLiteral("Dietas"));
    // Created before the count's connection and the grid, since both are built on it.
    qlista = new db::Query(ui::conex(), this);

    Label1 = new QLabel(QStringLiteral("Dietas Creadas:"), this);
    dcan = new EtiquetaValor(Label1->text(), QStringLiteral("0"), this);
    QFont negrita = font();
    negrita.setBold(true);
    dcan->setFont(negrita);
    // The count follows the rows the grid shows, also when a reading fails and leaves none.
    connect(qlista, &db::Query::reset, dcan,
            [this] { dcan->setText(QString::number(qlista->recordCount())); });

    lista = new Rejilla(
        qlista,
        {{QStringLiteral("ID"), QStringLiteral("id_die"), 55, Qt::AlignRight},
         {QStringLiteral("NOMBRE"), QStringLiteral("dnom"), 300, Qt::AlignLeft, kFormatoNombre},
         {QStringLiteral("PACIENTE"), QStringLiteral("pnom"), 180, Qt::AlignLeft},
         {QStringLiteral("FECHA"), QStringLiteral("fec"), 90, Qt::AlignHCenter, kFormatoFecha}},
        this);
    lista->setFilaAlterna(QColor(0xE9, 0xE9, 0xF3));
    lista->horizontalHeader()->setFont(negrita);
    lista->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    nombrar(lista, QStringLiteral("Dietas"));
    lst_pac = new QComboBox(this);
    QLabel* lpac = rotular(lst_pac, QStringLiteral("Paciente:"), this);

    b_load = new QPushButton(QStringLiteral("Cargar"), this);
    b_desde = new QPushButton(QStringLiteral("&Nueva desde esta"), this);
    b_desde->setToolTip(QStringLiteral("Crea una dieta nueva con la semana y las notas de esta"));
    b_imp = new QPushButton(QStringLiteral("Imprimir"), this);
    b_expdf = new QPushButton(QStringLiteral("PDF"), this);
    b_expdf->setToolTip(QStringLiteral("Exporta y Crea un Archivo PDF"));
    b_compras = new QPushButton(QStringLiteral("Lista de &Compras"), this);
    b_compras->setToolTip(QStringLiteral("Lo que hay que comprar para la semana de la dieta"));
    b_del = new QPushButton(QStringLiteral("Eliminar"), this);
    b_del->setToolTip(QStringLiteral("Elimina una Dieta"));
    // In a dialog an auto-default button is pressed by Enter; without this, Enter in the grid or
    // the filter could set off one of these actions.
    for (QPushButton* b : {b_load, b_desde, b_imp, b_expdf, b_compras, b_del})
        b->setAutoDefault(false);

    auto* cuenta = new QHBoxLayout;
    cuenta->addWidget(Label1);
    cuenta->addWidget(dcan);
    cuenta->addStretch();
    cuenta->addWidget(lpac);
    cuenta->addWidget(lst_pac);
    auto* botones = new QHBoxLayout;
    botones->addWidget(b_load);
    botones->addWidget(b_desde);
    botones->addWidget(b_imp);
    botones->addWidget(b_expdf);
    botones->addWidget(b_compras);
    botones->addStretch();
    botones->addWidget(b_del);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(cuenta);
    lay->addWidget(lista, 1);
    lay->addLayout(botones);
    medidas::fijarTamano(this, QSize(680, 433));

    setTabOrder(lst_pac, lista);
    setTabOrder(lista, b_load);
    setTabOrder(b_load, b_desde);
    setTabOrder(b_desde, b_imp);
    setTabOrder(b_imp, b_expdf);
    setTabOrder(b_expdf, b_compras);
    setTabOrder(b_compras, b_del);
    // The tab order begins at the filter, but the window opens with the focus in the grid, ready
    // to choose a diet.
    lista->setFocus();

    // QComboBox emits activated when the user chooses, not when code changes the index, so
    // ofrecerPacientes can clear and refill the box without reading the list again at each step.
    ui::conectar(lst_pac, qOverload<int>(&QComboBox::activated), this, &Tf_dlst::refrescarLista);
    ui::conectar(b_load, &QPushButton::clicked, this, &Tf_dlst::b_loadClick);
    ui::conectar(b_desde, &QPushButton::clicked, this, &Tf_dlst::b_desdeClick);
    ui::conectar(b_del, &QPushButton::clicked, this, &Tf_dlst::b_delClick);
    ui::conectar(b_imp, &QPushButton::clicked, this, &Tf_dlst::b_impClick);
    ui::conectar(b_expdf, &QPushButton::clicked, this, &Tf_dlst::b_expdfClick);
    ui::conectar(b_compras, &QPushButton::clicked, this, &Tf_dlst::b_comprasClick);
}

std::optional<qint32> Tf_dlst::pacienteElegido() const
{
    // "Todas las dietas" is added without data, so its QVariant is invalid and becomes nullopt.
    // "Sin paciente" carries 0, a valid value, and must stay apart from it: nullopt lists every
    // diet, 0 those without patient.
    const QVariant dato = lst_pac->currentData();
    return dato.isValid() ? std::optional<qint32>(dato.toInt()) : std::nullopt;
}

void Tf_dlst::refrescarLista()
{
    m_pacientes.abrirDietas(*qlista, pacienteElegido());
}

void Tf_dlst::ofrecerPacientes()
{
    // Taken before the box is cleared, since clearing it loses the current data. On the first
    // activation the box is still empty, which gives nullopt and so ends at "Todas las dietas".
    const std::optional<qint32> elegido = pacienteElegido();
    db::Query todas(ui::conex());
    // A query of its own, with no patient given: reading the names from qlista would offer just
    // the patients of the list as filtered now, and the user could not go from one patient
    // straight to another.
    m_pacientes.abrirDietas(todas);
    // By name, and two patients of one name each once.
    std::set<std::pair<QString, qint32>> conDietas;
    const int colId = todas.fieldIndex(QStringLiteral("id_pac"));
    const int colNombre = todas.fieldIndex(QStringLiteral("pnom"));
    for (int fila = 0; fila < todas.recordCount(); ++fila) {
        // An id of 0 is a diet without patient, which the fixed "Sin paciente" entry stands for.
        // The set is keyed by name and id, so a patient with three diets is offered once.
        if (const qint32 id = todas.value(fila, colId).toInt())
            conDietas.emplace(todas.value(fila, colNombre).toString(), id);
    }
    lst_pac->clear();
    lst_pac->addItem(QStringLiteral("Todas las dietas"));
    lst_pac->addItem(QStringLiteral("Sin paciente"), 0);
    for (const auto& [nombre, id] : conDietas)
        lst_pac->addItem(nombre, id);
    // The choice is found again by id, not by position, because patients may have come or gone
    // since the last time. If the chosen one no longer has diets, findData gives -1 and max turns
    // it into 0, "Todas las dietas".
    const int posicion = elegido ? lst_pac->findData(*elegido) : 0;
    lst_pac->setCurrentIndex(std::max(0, posicion));
}

void Tf_dlst::FormActivate()
{
    // This order matters: refrescarLista asks the box for the patient, and ofrecerPacientes may
    // just have gone back to "Todas las dietas".
    ofrecerPacientes();
    refrescarLista();
    ui::setEstado(QStringLiteral("Lista de Dietas cargadas"));
}

void Tf_dlst::FormClose()
{
    ui::setEstado(QStringLiteral("Pantalla Principal"));
}

void Tf_dlst::b_loadClick()
{
    if (qlista->isEmpty())
        return;
    auto* planificador = new Tf_diet(this);
    // The diet is loaded before the planner is shown. The name comes from the list's row, the rest
    // is found by the id.
    planificador->abrirGuardada(qlista->fieldByName(QStringLiteral("id_die")).asInteger(),
                                qlista->fieldByName(QStringLiteral("dnom")).asString());
    mostrarModal(planificador);
}

void Tf_dlst::b_desdeClick()
{
    if (qlista->isEmpty())
        return;
    auto* planificador = new Tf_diet(this);
    // Just the id is passed: the planner takes the chosen diet as a starting point, and the row in
    // the list is not changed here.
    planificador->abrirDesde(qlista->fieldByName(QStringLiteral("id_die")).asInteger());
    mostrarModal(planificador);
    // The new diet, when it was saved, is listed.
    refrescarLista();
}

void Tf_dlst::b_delClick()
{
    if (qlista->isEmpty())
        return;
    // The question names the diet, so that the user sees which row is about to go; any answer but
    // yes leaves before the store is touched.
    const QString nombre = qlista->fieldByName(QStringLiteral("dnom")).asString();
    if (!ui::preguntar(this, QStringLiteral("ATENCION!!"),
                       QStringLiteral("Está seguro que desea ELIMINAR esta DIETA?\r- ") + nombre))
        return;
    m_almacen.eliminar(qlista->fieldByName(QStringLiteral("id_die")).asInteger());
    // Read again at once, so that the deleted diet cannot be chosen and its count is gone too.
    refrescarLista();
}

std::optional<informes::Informe> Tf_dlst::hojaElegida() const
{
    // Both an empty list and a diet that the store does not return give nullopt, and the print and
    // PDF buttons then do nothing.
    if (qlista->isEmpty())
        return std::nullopt;
    const qint32 id = qlista->fieldByName(QStringLiteral("id_die")).asInteger();
    const std::optional<Dieta> dieta = m_almacen.cargar(id);
    if (!dieta)
        return std::nullopt;
    // Printed from the list as from the planner: judged by the patient's targets when it has one.
    const qint32 idPaciente = qlista->fieldByName(QStringLiteral("id_pac")).asInteger();
    // Starts from the user's kept printing choices, which carry no patient, and adds the name when
    // the row has one; an id of 0 means that the diet is nobody's.
    semana_impresa::Opciones opciones = semana_impresa::guardadas(ui::conex());
    if (idPaciente != 0)
        opciones.paciente = qlista->fieldByName(QStringLiteral("pnom")).asString();
    // The patient's targets win, and the diet's own answer when objetivosDelPaciente gives none.
    // value_or evaluates its argument first, so objetivos(id) is read in both cases.
    return semana_impresa::preparar(
        *dieta, m_almacen.totalesDieta(id),
        objetivosDelPaciente(m_almacen, id, idPaciente).value_or(m_almacen.objetivos(id)),
        opciones);
}

void Tf_dlst::b_impClick()
{
    // The sheet is built anew at each press, from the stored diet, and belongs to this call, so it
    // can be moved into the viewer.
    if (std::optional<informes::Informe> hoja = hojaElegida())
        mostrarHoja(this, std::move(*hoja));
}

void Tf_dlst::b_expdfClick()
{
    if (std::optional<informes::Informe> hoja = hojaElegida())
        exportarHoja(this, std::move(*hoja));
}

void Tf_dlst::b_comprasClick()
{
    if (qlista->isEmpty())
        return;
    const qint32 id = qlista->fieldByName(QStringLiteral("id_die")).asInteger();
    auto* ventana = new Tf_compras(this);
    // The heading is made by the same function as the printed week's title, such as "Dieta 12 -
    // SEMANA DE INVIERNO".
    ventana->mostrar(
        semana_impresa::titulo(id, qlista->fieldByName(QStringLiteral("dnom")).asString()),
        m_almacen.comprasDieta(id));
    mostrarModal(ventana);
    // The list is the window's parent and would keep it until its own end, so one more would pile
    // up at each press. deleteLater waits for the event loop instead of destroying it inside this
    // handler.
    ventana->deleteLater();
}
