/*
 * Shows the brands in a grid with a live count and lets the user add or rename one through a
 * single text box. The constructor builds everything around one query, qlista, which the grid, the
 * count and the button handlers share, and activating the window fills it through the store.
 * Adding and renaming write through the store, reload qlista and then move its cursor back to the
 * brand concerned. Renaming takes its target from the current row of qlista, so the cursor decides
 * which brand changes.
 */
#include "foods/marcas.h"

#include "base/texto.h"
#include "widgets/caja_numero.h"
#include "widgets/dialogos.h"
#include "widgets/errores.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/medidas.h"
#include "widgets/sesion.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

// The store and qlista use the same connection, so the listing reads from the database the store
// writes to. The query and the widgets have this window as parent, and Qt deletes them with it.
Tf_marc::Tf_marc(QWidget* owner) : Ventana(owner), m_almacen(ui::conex())
{
    setWindowTitle(QStringLiteral("Gestión de Marcas para Alimentos"));
    qlista = new db::Query(ui::conex(), this);

    Label1 = new QLabel(QStringLiteral("Cantidad de Marcas cargadas:"), this);
    cm = new EtiquetaValor(Label1->text(), QStringLiteral("0"), this);
    QFont negrita = font();
    negrita.setBold(true);
    Label1->setFont(negrita);
    cm->setFont(negrita);
    // The count follows the rows the grid shows, also when a reading fails and leaves none.
    connect(qlista, &db::Query::reset, cm,
            [this] { cm->setText(QString::number(qlista->recordCount())); });

    mlista = new Rejilla(
        qlista,
        {{QStringLiteral("ID"), QStringLiteral("ID_MAR"), 55, Qt::AlignRight},
         {QStringLiteral("NOMBRE"), QStringLiteral("MNOM"), 320, Qt::AlignLeft, kFormatoNombre}},
        this);
    mlista->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mlista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    nombrar(mlista, QStringLiteral("Marcas"));

    mnom = new QLineEdit(this);
    mnom->setMaxLength(100);
    QLabel* lnom = rotular(mnom, QStringLiteral("Nombre de la Marca:"), this);

    b_new = new QPushButton(QStringLiteral("Nueva"), this);
    b_mod = new QPushButton(QStringLiteral("Editar"), this);
    b_del = new QPushButton(QStringLiteral("Eliminar"), this);
    for (QPushButton* b : {b_new, b_mod, b_del})
        b->setAutoDefault(false);

    auto* cuenta = new QHBoxLayout;
    cuenta->addWidget(Label1);
    cuenta->addWidget(cm);
    cuenta->addStretch();
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(b_new);
    botones->addWidget(b_mod);
    botones->addWidget(b_del);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(cuenta);
    lay->addWidget(mlista, 1);
    lay->addWidget(lnom);
    lay->addWidget(mnom);
    lay->addLayout(botones);
    medidas::fijarTamano(this, QSize(441, 385));

    setTabOrder(mnom, b_new);
    setTabOrder(b_new, b_mod);
    setTabOrder(b_mod, b_del);
    setTabOrder(b_del, mlista);
    mnom->setFocus();

    ui::conectar(b_new, &QPushButton::clicked, this, &Tf_marc::b_newClick);
    ui::conectar(b_mod, &QPushButton::clicked, this, &Tf_marc::b_modClick);
    ui::conectar(b_del, &QPushButton::clicked, this, &Tf_marc::b_delClick);
}

bool Tf_marc::hayCambios() const
{
    // Blanks alone are no work to lose.
    return !texto::recortar(mnom->text()).isEmpty();
}

// Runs the listing into the existing query object instead of a new one, which keeps the grid and
// the count connected to it.
void Tf_marc::refrescarLista()
{
    m_almacen.listarMarcas(*qlista);
}

void Tf_marc::FormActivate()
{
    refrescarLista();
    ui::setEstado(QStringLiteral("Gestionando Marcas"));
}

void Tf_marc::FormClose()
{
    ui::setEstado(QStringLiteral("Pantalla Principal"));
}

// A missing or taken name leaves the text in the box to be corrected; only a completed insert
// clears it. Focus returns to the box in every case.
void Tf_marc::b_newClick()
{
    if (mnom->text().isEmpty()) {
        ui::aviso(this, QStringLiteral("Indique el Nombre de la Marca!"));
    } else if (m_almacen.marcaExiste(mnom->text())) {
        ui::aviso(this, QStringLiteral("La marca que intenta cargar Ya se Encuentra en la Lista!"));
    } else {
        const qint32 id = m_almacen.agregarMarca(mnom->text());
        mnom->clear();
        refrescarLista();
        qlista->locate(QStringLiteral("id_mar"), id);
        // The food editor that opened this window offers the new brand at once.
        emit marcaAgregada();
    }
    mnom->setFocus();
}

void Tf_marc::b_modClick()
{
    if (mnom->text().isEmpty()) {
        ui::aviso(this, QStringLiteral("Indique el Nombre de la Marca!"));
    } else if (!qlista->isEmpty()) {
        // With no brand listed there is nothing to rename.
        const qint32 id = qlista->fieldByName(QStringLiteral("id_mar")).asInteger();
        // The id was read before this write because the refresh can bring the rows back in another
        // order, with a different brand under the cursor.
        m_almacen.renombrarMarca(id, mnom->text());
        mnom->clear();
        qlista->refresh();
        qlista->locate(QStringLiteral("id_mar"), id);
    }
    mnom->setFocus();
}

void Tf_marc::b_delClick()
{
    // Reading a field needs a current row, so an empty list gives the question an empty name.
    const QString nombre =
        qlista->isEmpty() ? QString() : qlista->fieldByName(QStringLiteral("mnom")).asString();
    if (ui::preguntar(this, QStringLiteral("ATENCION!!"),
                      QStringLiteral("Está seguro que desea ELIMINAR esta Marca?\r- ") + nombre)) {
        ui::info(this, QStringLiteral("No disponible en esta Versión"));
    }
}
