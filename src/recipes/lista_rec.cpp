/*
 * Lists the saved recipes in a grid and starts the work on them: opening or creating one in a
 * Tf_rec editor, printing the list, deleting and exporting. The query qlista is the state the
 * methods share: m_almacen fills it, the grid shows it, its reset signal refreshes the count, and
 * its current row is the selected recipe. Methods that read that row therefore check first that
 * the query is not empty. The constructor only builds and connects the widgets; the rows arrive
 * when the window is activated.
 */
#include "recipes/lista_rec.h"

#include "intercambio/almacen_intercambio.h"
#include "intercambio/exportar.h"
#include "recipes/receta.h"
#include "reports/informe.h"
#include "widgets/caja_numero.h"
#include "widgets/dialogos.h"
#include "widgets/errores.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/medidas.h"
#include "widgets/sesion.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

Tf_rlst::Tf_rlst(QWidget* owner) : Ventana(owner), m_almacen(ui::conex())
{
    setWindowTitle(QStringLiteral("Receta"));
    qlista = new db::Query(ui::conex(), this);

    QFont negrita = font();
    negrita.setBold(true);
    xnom = new QLineEdit(this);
    xnom->setFont(negrita);
    QLabel* lfiltro = rotular(xnom, QStringLiteral("Filtra Recetas por nombre:"));
    Label1 = new QLabel(QStringLiteral("Recetas Cargadas:"), this);
    rcan = new EtiquetaValor(Label1->text(), QStringLiteral("0"), this);
    Label1->setFont(negrita);
    rcan->setFont(negrita);
    // The count follows the rows the grid shows, also when a reading fails and leaves none.
    connect(qlista, &db::Query::reset, this, &Tf_rlst::contar);

    // A recipe's kilocalories run to tens of millions (255 ingredients of kilograms each): the
    // total column shows them whole and the name gives up the width it takes, so the three still
    // fit the window as designed.
    const int anchoKcal =
        std::max(64, fontMetrics().horizontalAdvance(QStringLiteral("99.999.999,99")) + 8);
    // Whatever the total column gains over 64 the name column loses, so the three widths add up to
    // 584: with anchoKcal at 100 the name gets 480 - 36 = 444, and 40 + 444 + 100 = 584.
    lista = new Rejilla(qlista,
                        {{"ID", "id_rec", 40, Qt::AlignRight, {}},
                         {"NOMBRE", "rnom", 480 - (anchoKcal - 64), Qt::AlignLeft, kFormatoNombre},
                         {"T. Kcal.", "tcals", anchoKcal, Qt::AlignRight, "#,0.00"}},
                        this);
    lista->setFilaAlterna(QColor(239, 239, 239));
    lista->setAltoFila(20);
    lista->horizontalHeader()->setFont(negrita);
    lista->setToolTip(QStringLiteral("Doble clic en la Receta para poder modificarlo"));
    nombrar(lista, QStringLiteral("Recetas"));

    b_open = new QPushButton(QStringLiteral("Abrir"), this);
    b_open->setToolTip(QStringLiteral("Abre la Receta Seleccionada"));
    b_new = new QPushButton(QStringLiteral("Nueva"), this);
    b_new->setToolTip(QStringLiteral("Agrega una Nueva Receta a la Base de Datos"));
    b_imp = new QPushButton(QStringLiteral("Imprimir"), this);
    b_del = new QPushButton(QStringLiteral("Eliminar"), this);
    b_del->setToolTip(QStringLiteral("Elimina una Receta"));
    b_exportar = new QPushButton(QStringLiteral("Exportar…"), this);
    auto* menu = new QMenu(b_exportar);
    const QList<std::pair<const char*, Exportacion>> exportaciones = {
        {"Lista en planilla…", Exportacion::ListaEnPlanilla},
        {"Receta elegida en planilla…", Exportacion::RecetaEnPlanilla},
        {"Receta elegida en MealMaster…", Exportacion::RecetaEnMealMaster},
        {"Receta elegida en JSON-LD…", Exportacion::RecetaEnJsonLd},
        {"Todas las recetas en MealMaster…", Exportacion::TodasEnMealMaster},
        {"Todas las recetas en JSON-LD…", Exportacion::TodasEnJsonLd}};
    for (const auto& [texto, que] : exportaciones) {
        // The captions are narrow literals holding a multi-byte "…", so they are decoded
        // explicitly as UTF-8.
        QAction* a = menu->addAction(QString::fromUtf8(texto));
        // The init-capture copies que into the lambda: the action fires long after the loop
        // variable is gone. As this is a plain connect, the handler wraps itself in ui::protegido.
        connect(a, &QAction::triggered, this,
                [this, que = que] { ui::protegido(this, [&] { exportar(que); }); });
    }
    b_exportar->setMenu(menu);
    // In a dialog, an auto-default button would be pressed by Enter while the user types in the
    // name filter.
    for (QPushButton* b : {b_open, b_new, b_imp, b_del, b_exportar})
        b->setAutoDefault(false);

    auto* cuenta = new QHBoxLayout;
    cuenta->addWidget(Label1);
    cuenta->addWidget(rcan);
    cuenta->addStretch();
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    for (QPushButton* b : {b_open, b_new, b_imp, b_del, b_exportar})
        botones->addWidget(b);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lfiltro);
    lay->addWidget(xnom);
    lay->addLayout(cuenta);
    lay->addWidget(lista, 1);
    lay->addLayout(botones);
    medidas::tamanoMinimo(this, QSize(649, 474), QSize(649, 487));

    setTabOrder(xnom, lista);
    setTabOrder(lista, b_open);
    setTabOrder(b_open, b_new);
    setTabOrder(b_new, b_imp);
    setTabOrder(b_imp, b_del);
    setTabOrder(b_del, b_exportar);

    ui::conectar(xnom, &QLineEdit::textChanged, this, &Tf_rlst::xnomChange);
    ui::conectar(lista, &Rejilla::dobleClic, this, &Tf_rlst::listaDblClick);
    ui::conectar(b_open, &QPushButton::clicked, this, &Tf_rlst::b_openClick);
    ui::conectar(b_new, &QPushButton::clicked, this, &Tf_rlst::b_newClick);
    ui::conectar(b_imp, &QPushButton::clicked, this, &Tf_rlst::b_impClick);
    ui::conectar(b_del, &QPushButton::clicked, this, &Tf_rlst::b_delClick);
}

// Runs from the query's reset signal, so methods that refill qlista need not update the count
// themselves.
void Tf_rlst::contar()
{
    rcan->setText(QString::number(qlista->recordCount()));
}

void Tf_rlst::recargarLista()
{
    m_almacen.listar(*qlista);
}

void Tf_rlst::mostrarReceta(qint32 idRec)
{
    recargarLista();
    // Locating comes after the reload, because the refill replaces the rows and the position
    // within them.
    qlista->locate(QStringLiteral("id_rec"), idRec);
}

void Tf_rlst::FormActivate()
{
    // Back from an editor the list shows what it saved, and the recipe selected stays selected.
    const QVariant elegida =
        qlista->isEmpty() ? QVariant() : qlista->fieldByName(QStringLiteral("id_rec")).value();
    recargarLista();
    // An invalid variant means the list had no rows before the reload, so there is no selection to
    // restore.
    if (elegida.isValid())
        qlista->locate(QStringLiteral("id_rec"), elegida);
    ui::setEstado(QStringLiteral("Lista de Recetas cargadas"));
}

void Tf_rlst::FormClose()
{
    ui::setEstado(QStringLiteral("Pantalla Principal"));
}

// Runs on each change of the text and queries again through the store; an emptied box goes back to
// the full listing instead of filtering by an empty name.
void Tf_rlst::xnomChange()
{
    if (xnom->text().isEmpty()) {
        recargarLista();
        return;
    }
    m_almacen.filtrar(*qlista, xnom->text());
}

void Tf_rlst::listaDblClick()
{
    abrirReceta();
}

void Tf_rlst::b_openClick()
{
    abrirReceta();
}

void Tf_rlst::abrirReceta()
{
    if (qlista->isEmpty())
        return;
    // This has to come before abrirGuardada, which takes the name, note, photo and steps from
    // carga but reads the ingredient rows from the work table.
    const RecetaCargada carga =
        m_almacen.cargar(qlista->fieldByName(QStringLiteral("id_rec")).asInteger());
    auto* editor = new Tf_rec(this);
    editor->abrirGuardada(carga);
    if (carga.ingredientes == 0)
        ui::info(this, QStringLiteral("Esta Receta no tiene Ingredientes cargados!"));
    mostrarModal(editor);
}

void Tf_rlst::b_newClick()
{
    auto* editor = new Tf_rec(this);
    // The mode must be set before the window is shown: on its first activation the editor checks
    // recetaNueva() to decide whether to empty the work table and propose an identifier.
    editor->abrirNueva();
    mostrarModal(editor);
}

void Tf_rlst::b_impClick()
{
    if (qlista->isEmpty())
        return;
    informes::imprimir(this, QStringLiteral("lreces"), QStringLiteral("Lista de Recetas"), *qlista);
}

void Tf_rlst::b_delClick()
{
    if (qlista->isEmpty())
        return;
    // Both values are copied out of the current row now, so the question, the deletion and the
    // warnings all speak of the same recipe.
    const qint32 idRec = qlista->fieldByName(QStringLiteral("id_rec")).asInteger();
    const QString nombre = qlista->fieldByName(QStringLiteral("rnom")).asString();
    // A recipe a saved diet plans stays: deleting it would change that diet's figures.
    auto enUso = [this, &nombre](const QStringList& dietas) {
        if (dietas.isEmpty())
            return false;
        // The two-argument arg replaces both markers in one pass, so a recipe name that itself
        // contains "%2" is shown as it is.
        ui::aviso(this, QStringLiteral("No se puede ELIMINAR la RECETA \"%1\": la usan estas "
                                       "Dietas:\r- %2\rQuítela de esas Dietas para poder "
                                       "eliminarla.")
                            .arg(nombre, dietas.join(QStringLiteral("\r- "))));
        return true;
    };
    // Checked before asking, so the user does not confirm a deletion that would be refused.
    if (enUso(m_almacen.dietasQueLaUsan(idRec)))
        return;
    if (!ui::preguntar(this, QStringLiteral("ATENCION!!"),
                       QStringLiteral("Está seguro que desea ELIMINAR esta RECETA?\r- ") + nombre))
        return;
    // eliminar also returns the diets that use the recipe; this covers one that began using it
    // while the question was open. A non-empty answer ends here, without reloading the list.
    if (enUso(m_almacen.eliminar(idRec)))
        return;
    recargarLista();
}

void Tf_rlst::exportar(Exportacion que)
{
    // The lambdas below capture this local and the other variables by reference, so they have to
    // run before exportar returns.
    AlmacenIntercambio almacen(ui::conex());
    if (que == Exportacion::ListaEnPlanilla) {
        // The table is built from the grid's own query and needs no selected recipe, so this case
        // returns before the check for an empty list.
        intercambio::exportarPlanilla(this, windowTitle(),
                                      [&] { return almacen.tablaRecetas(*qlista); });
        return;
    }
    const bool todas = que == Exportacion::TodasEnMealMaster || que == Exportacion::TodasEnJsonLd;
    // Exporting all the recipes goes on even with an empty grid, since its identifiers come from
    // almacen.recetas() and not from the rows shown.
    if (!todas && qlista->isEmpty()) {
        ui::aviso(this, QStringLiteral("Elija en la lista la receta a exportar."));
        return;
    }
    // The 0 only fills the variable when all are exported; no branch then uses it as an
    // identifier.
    const qint32 idRec = todas ? 0 : qlista->fieldByName(QStringLiteral("id_rec")).asInteger();
    const QString nombre =
        todas ? QStringLiteral("Recetas") : qlista->fieldByName(QStringLiteral("rnom")).asString();
    if (que == Exportacion::RecetaEnPlanilla) {
        intercambio::exportarPlanilla(this, nombre, [&] { return almacen.tablaReceta(idRec); });
        return;
    }
    // Both spreadsheet cases have returned by now, so what is not MealMaster here is one of the
    // two JSON-LD choices.
    const auto formato =
        que == Exportacion::RecetaEnMealMaster || que == Exportacion::TodasEnMealMaster
            ? intercambio::FormatoReceta::MealMaster
            : intercambio::FormatoReceta::JsonLd;
    intercambio::exportarRecetas(this, nombre, formato, [&] {
        QList<recetario::Receta> recetas;
        // One loop serves both scopes: with recipe 7 selected it runs over the single-element list
        // {7}, otherwise over every identifier the store gives.
        for (qint32 id : todas ? almacen.recetas() : QList<qint32>{idRec})
            recetas << almacen.receta(id);
        return recetas;
    });
}
