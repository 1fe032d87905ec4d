#include "diets/lista_die.h"

#include "diets/dieta.h"
#include "widgets/caja_numero.h"
#include "widgets/dialogos.h"
#include "widgets/errores.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/sesion.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

Tf_dlst::Tf_dlst(QWidget* owner) : Ventana(owner), m_almacen(ui::conex())
{
    setWindowTitle(QStringLiteral("Dietas"));
    setFixedSize(537, 433);
    qlista = new db::Query(ui::conex(), this);

    Label1 = new QLabel(QStringLiteral("Dietas Creadas:"), this);
    dcan = new EtiquetaValor(Label1->text(), QStringLiteral("0"), this);
    QFont negrita = font();
    negrita.setBold(true);
    dcan->setFont(negrita);
    // The count follows the rows the grid shows, also when a reading fails and leaves none.
    connect(qlista, &db::Query::reset, dcan,
            [this] { dcan->setText(QString::number(qlista->recordCount())); });

    lista = new Rejilla(qlista,
                        {{QStringLiteral("ID"), QStringLiteral("id_die"), 55, Qt::AlignRight},
                         {QStringLiteral("NOMBRE"), QStringLiteral("dnom"), 410, Qt::AlignLeft}},
                        this);
    lista->setFilaAlterna(QColor(0xE9, 0xE9, 0xF3));
    lista->horizontalHeader()->setFont(negrita);
    lista->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    nombrar(lista, QStringLiteral("Dietas"));

    b_load = new QPushButton(QStringLiteral("Cargar"), this);
    b_imp = new QPushButton(QStringLiteral("Imprimir"), this);
    b_expdf = new QPushButton(QStringLiteral("PDF"), this);
    b_expdf->setToolTip(QStringLiteral("Exporta y Crea un Archivo PDF"));
    b_del = new QPushButton(QStringLiteral("Eliminar"), this);
    b_del->setToolTip(QStringLiteral("Elimina una Dieta"));
    for (QPushButton* b : {b_load, b_imp, b_expdf, b_del})
        b->setAutoDefault(false);

    auto* cuenta = new QHBoxLayout;
    cuenta->addWidget(Label1);
    cuenta->addWidget(dcan);
    cuenta->addStretch();
    auto* botones = new QHBoxLayout;
    botones->addWidget(b_load);
    botones->addWidget(b_imp);
    botones->addWidget(b_expdf);
    botones->addStretch();
    botones->addWidget(b_del);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(cuenta);
    lay->addWidget(lista, 1);
    lay->addLayout(botones);

    setTabOrder(lista, b_load);
    setTabOrder(b_load, b_imp);
    setTabOrder(b_imp, b_expdf);
    setTabOrder(b_expdf, b_del);
    lista->setFocus();

    ui::conectar(b_load, &QPushButton::clicked, this, &Tf_dlst::b_loadClick);
    ui::conectar(b_del, &QPushButton::clicked, this, &Tf_dlst::b_delClick);
    ui::conectar(b_imp, &QPushButton::clicked, this, &Tf_dlst::b_impClick);
    ui::conectar(b_expdf, &QPushButton::clicked, this, &Tf_dlst::b_expdfClick);
}

void Tf_dlst::refrescarLista()
{
    m_almacen.abrirLista(*qlista);
}

void Tf_dlst::FormActivate()
{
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
    planificador->setWindowTitle(Tf_diet::kTituloGuardada);
    planificador->dnom->setText(qlista->fieldByName(QStringLiteral("dnom")).asString());
    planificador->id->setValue(qlista->fieldByName(QStringLiteral("id_die")).asInteger());
    mostrarModal(planificador);
}

void Tf_dlst::b_delClick()
{
    if (qlista->isEmpty())
        return;
    const QString nombre = qlista->fieldByName(QStringLiteral("dnom")).asString();
    if (!ui::preguntar(this, QStringLiteral("ATENCION!!"),
                       QStringLiteral("Está seguro que desea ELIMINAR esta DIETA?\r- ") + nombre))
        return;
    m_almacen.eliminar(qlista->fieldByName(QStringLiteral("id_die")).asInteger());
    refrescarLista();
}

void Tf_dlst::b_impClick()
{
    ui::info(this, QStringLiteral("No disponible en esta Versión!"));
}

void Tf_dlst::b_expdfClick()
{
    ui::info(this, QStringLiteral("No disponible en esta Versión!"));
}
