/*
 * Shows the patients in a grid and keeps the selection and the buttons in step with the query
 * behind it. recargar does the reading: it opens the list under the typed filter, goes back to a
 * given patient and enables the buttons if there are rows. It runs when the window is activated,
 * when the filter changes and after a deletion. Opening and deleting act on the query's current
 * row, which elegido reads, with 0 standing for no patient.
 */
#include "patients/lista_pac.h"

#include "patients/ficha_pac.h"
#include "widgets/caja_numero.h"
#include "widgets/dialogos.h"
#include "widgets/errores.h"
#include "widgets/medidas.h"
#include "widgets/sesion.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

// Builds the window without reading patients; the rows come with recargar. The query is created
// before the count and the grid because both are tied to it.
Tf_plst::Tf_plst(QWidget* owner) : Ventana(owner), m_almacen(ui::conex())
{
    setWindowTitle(QStringLiteral("Pacientes"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    qlista = new db::Query(ui::conex(), this);

    xnom = new QLineEdit(this);
    xnom->setClearButtonEnabled(true);
    xnom->setToolTip(QStringLiteral("Cada palabra escrita debe estar en el nombre, en cualquier "
                                    "orden; acentos y mayúsculas no cuentan."));
    QLabel* lnom = rotular(xnom, QStringLiteral("Filtrar pacientes por nombre:"), this);

    Label1 = new QLabel(QStringLiteral("Pacientes Cargados:"), this);
    pcan = new EtiquetaValor(Label1->text(), QStringLiteral("0"), this);
    QFont negrita = pcan->font();
    negrita.setBold(true);
    pcan->setFont(negrita);
    // The count follows the rows the grid shows, also when a reading fails and leaves none.
    connect(qlista, &db::Query::reset, pcan,
            [this] { pcan->setText(QString::number(qlista->recordCount())); });

    lista = new Rejilla(qlista,
                        {{QStringLiteral("ID"), QStringLiteral("id_pac"), 55, Qt::AlignRight},
                         {QStringLiteral("NOMBRE"), QStringLiteral("pnom"), 330, Qt::AlignLeft},
                         {QStringLiteral("NACIMIENTO"), QStringLiteral("nac"), 110,
                          Qt::AlignHCenter, kFormatoFecha}},
                        this);
    lista->setFilaAlterna(QColor(0xE9, 0xF3, 0xE9));
    lista->horizontalHeader()->setFont(negrita);
    lista->horizontalHeader()->setStretchLastSection(true);
    lista->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lista->setToolTip(QStringLiteral("Doble clic o Intro en el paciente para abrir su ficha"));
    nombrar(lista, QStringLiteral("Pacientes"));

    b_new = new QPushButton(QStringLiteral("&Nuevo"), this);
    b_new->setToolTip(QStringLiteral("Abre la ficha de un paciente nuevo"));
    b_open = new QPushButton(QStringLiteral("&Abrir ficha"), this);
    b_del = new QPushButton(QStringLiteral("&Eliminar"), this);
    b_del->setToolTip(QStringLiteral("Elimina al paciente con sus mediciones y objetivos"));
    // In a dialog, Enter presses an auto-default button. Turning that off keeps Enter in the
    // filter or the grid from starting one of these actions.
    for (QPushButton* b : {b_new, b_open, b_del})
        b->setAutoDefault(false);

    auto* cuenta = new QHBoxLayout;
    cuenta->addWidget(Label1);
    cuenta->addWidget(pcan);
    cuenta->addStretch();
    auto* botones = new QHBoxLayout;
    botones->addWidget(b_new);
    botones->addWidget(b_open);
    botones->addStretch();
    botones->addWidget(b_del);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lnom);
    lay->addWidget(xnom);
    lay->addLayout(cuenta);
    lay->addWidget(lista, 1);
    lay->addLayout(botones);
    medidas::tamanoMinimo(this, QSize(560, 460), QSize(560, 460));

    const QList<QWidget*> orden = {xnom, lista, b_new, b_open, b_del};
    // setTabOrder links two widgets at a time, so the loop chains neighbours: filter to grid, grid
    // to New, and on to Delete.
    for (int i = 1; i < orden.size(); ++i)
        setTabOrder(orden.at(i - 1), orden.at(i));
    xnom->setFocus();

    ui::conectar(xnom, &QLineEdit::textChanged, this, &Tf_plst::xnomChange);
    ui::conectar(lista, &Rejilla::dobleClic, this, &Tf_plst::b_openClick);
    ui::conectar(b_new, &QPushButton::clicked, this, &Tf_plst::b_newClick);
    ui::conectar(b_open, &QPushButton::clicked, this, &Tf_plst::b_openClick);
    ui::conectar(b_del, &QPushButton::clicked, this, &Tf_plst::b_delClick);
}

qint32 Tf_plst::elegido() const
{
    // An empty query has no current row to read a field from, so that is tested first.
    return qlista->isEmpty() ? 0 : qlista->fieldByName(QStringLiteral("id_pac")).asInteger();
}

void Tf_plst::recargar(qint32 idElegido)
{
    // The list must be open before locate, which searches the rows just read.
    m_almacen.abrirLista(*qlista, xnom->text());
    if (idElegido != 0)
        qlista->locate(QStringLiteral("id_pac"), idElegido);
    // A filter that matches nobody leaves nothing to open or delete, so both buttons go off until
    // rows return. New stays available.
    b_open->setEnabled(!qlista->isEmpty());
    b_del->setEnabled(!qlista->isEmpty());
}

// elegido is evaluated before recargar reopens the query; afterwards the old current row would be
// gone.
void Tf_plst::FormActivate()
{
    // The patient selected before (the one just edited, say) stays selected after the reload.
    recargar(elegido());
    ui::setEstado(QStringLiteral("Gestionando Pacientes"));
}

void Tf_plst::FormClose()
{
    ui::setEstado(QStringLiteral("Pantalla Principal"));
}

void Tf_plst::xnomChange()
{
    // No id is passed, so the patient selected under the old filter is not looked for again.
    recargar();
}

void Tf_plst::abrirFicha(qint32 id)
{
    // The record is loaded or started before mostrarModal, so the window comes up already filled.
    // An id of 0 asks for a new patient.
    auto* ficha = new Tf_pac(this);
    if (id == 0)
        ficha->abrirNuevo();
    else
        ficha->abrirGuardado(id);
    mostrarModal(ficha);
}

void Tf_plst::b_newClick()
{
    abrirFicha(0);
}

void Tf_plst::b_openClick()
{
    // A double click can arrive with an empty list. The test matters because passing the resulting
    // 0 on would start a new patient instead of opening none.
    if (const qint32 id = elegido())
        abrirFicha(id);
}

void Tf_plst::b_delClick()
{
    // The id is taken once, before the question, so the patient deleted is the one whose name and
    // diets the question showed, even if the current row moves meanwhile.
    const qint32 id = elegido();
    if (id == 0)
        return;
    const QString nombre = qlista->fieldByName(QStringLiteral("pnom")).asString();
    QStringList dietas;
    // The diets are read before the deletion, so the user learns their names while it can still be
    // refused.
    for (const DietaDePaciente& d : m_almacen.dietas(id))
        dietas << QStringLiteral("- ") + d.nombre;
    QString texto = QStringLiteral("¿Está seguro que desea ELIMINAR al PACIENTE %1, con sus "
                                   "mediciones y objetivos?")
                        .arg(nombre);
    texto += dietas.isEmpty() ? QStringLiteral("\rNo tiene dietas.")
                              : QStringLiteral("\rSus dietas se conservan, sin paciente:\r") +
                                    dietas.join(QLatin1Char('\r'));
    if (!ui::preguntar(this, QStringLiteral("ATENCION!!"), texto))
        return;
    m_almacen.eliminar(id);
    // Called without an id, since the patient that was selected no longer exists.
    recargar();
}
