#include "recipes/lista_rec.h"

#include "photos/caja_foto.h"
#include "photos/sin_foto.h"
#include "recipes/ingredientes.h"
#include "recipes/pasos.h"
#include "recipes/receta.h"
#include "reports/informe.h"
#include "widgets/caja_numero.h"
#include "widgets/dialogos.h"
#include "widgets/errores.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/sesion.h"
#include "widgets/texto.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace
{
const QString kSqlLista = QStringLiteral("SELECT * FROM recetas ORDER BY rnom ASC");
}

Tf_rlst::Tf_rlst(QWidget* owner) : Ventana(owner)
{
    setWindowTitle(QStringLiteral("Receta"));
    resize(649, 487);
    setMinimumSize(649, 474);
    qlista = new db::Query(ui::conex(), this);
    qexe = new db::Query(ui::conex(), this);
    qings = new db::Query(ui::conex(), this);

    QFont negrita = font();
    negrita.setBold(true);
    xnom = new QLineEdit(this);
    xnom->setFont(negrita);
    QLabel* lfiltro = rotular(xnom, QStringLiteral("Filtra Recetas por nombre:"));
    Label1 = new QLabel(QStringLiteral("Recetas Cargadas:"), this);
    rcan = new EtiquetaValor(Label1->text(), QStringLiteral("0"), this);
    Label1->setFont(negrita);
    rcan->setFont(negrita);

    lista = new Rejilla(qlista,
                        {{"ID", "id_rec", 40, Qt::AlignRight, {}},
                         {"NOMBRE", "rnom", 480, Qt::AlignLeft, {}},
                         {"T. Kcal.", "tcals", 64, Qt::AlignRight, "#,0.00"}},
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
    for (QPushButton* b : {b_open, b_new, b_imp, b_del})
        b->setAutoDefault(false);

    auto* cuenta = new QHBoxLayout;
    cuenta->addWidget(Label1);
    cuenta->addWidget(rcan);
    cuenta->addStretch();
    // "Eliminar" stays at the left; the other three follow the bottom right corner.
    auto* botones = new QHBoxLayout;
    botones->addWidget(b_del);
    botones->addStretch();
    botones->addWidget(b_open);
    botones->addWidget(b_new);
    botones->addWidget(b_imp);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lfiltro);
    lay->addWidget(xnom);
    lay->addLayout(cuenta);
    lay->addWidget(lista, 1);
    lay->addLayout(botones);

    setTabOrder(xnom, lista);
    setTabOrder(lista, b_open);
    setTabOrder(b_open, b_new);
    setTabOrder(b_new, b_imp);
    setTabOrder(b_imp, b_del);

    ui::conectar(xnom, &QLineEdit::textChanged, this, &Tf_rlst::xnomChange);
    ui::conectar(lista, &Rejilla::dobleClic, this, &Tf_rlst::listaDblClick);
    ui::conectar(b_open, &QPushButton::clicked, this, &Tf_rlst::b_openClick);
    ui::conectar(b_new, &QPushButton::clicked, this, &Tf_rlst::b_newClick);
    ui::conectar(b_imp, &QPushButton::clicked, this, &Tf_rlst::b_impClick);
    ui::conectar(b_del, &QPushButton::clicked, this, &Tf_rlst::b_delClick);
}

void Tf_rlst::recargarLista()
{
    qlista->close();
    qlista->setSQL(kSqlLista);
    qlista->open();
    rcan->setText(QString::number(qlista->recordCount()));
}

void Tf_rlst::mostrarReceta(qint32 idRec)
{
    recargarLista();
    qlista->locate(QStringLiteral("id_rec"), idRec);
}

void Tf_rlst::FormActivate()
{
    // Back from an editor the list shows what it saved, and the recipe selected stays selected.
    const QVariant elegida =
        qlista->isEmpty() ? QVariant() : qlista->fieldByName(QStringLiteral("id_rec")).value();
    recargarLista();
    if (elegida.isValid())
        qlista->locate(QStringLiteral("id_rec"), elegida);
    ui::setEstado(QStringLiteral("Lista de Recetas cargadas"));
}

void Tf_rlst::FormClose()
{
    ui::setEstado(QStringLiteral("Pantalla Principal"));
}

void Tf_rlst::xnomChange()
{
    qlista->close();
    if (xnom->text().isEmpty()) {
        recargarLista();
        return;
    }
    qlista->setSQL(QStringLiteral("SELECT * FROM recetas WHERE rnom LIKE :PAL ORDER BY rnom ASC"));
    qlista->paramString(QStringLiteral("PAL"),
                        QStringLiteral("%") + texto::mayusculas(texto::recortar(xnom->text())) +
                            QStringLiteral("%"));
    qlista->open();
    rcan->setText(QString::number(qlista->recordCount()));
}

void Tf_rlst::listaDblClick()
{
    abrirReceta();
}

void Tf_rlst::b_openClick()
{
    abrirReceta();
}

Tf_rec* Tf_rlst::crearEditor()
{
    auto* editor = new Tf_rec(this);
    editor->id->setValue(qlista->fieldByName(QStringLiteral("id_rec")).asInteger());
    editor->rnom->setText(qlista->fieldByName(QStringLiteral("rnom")).asString());
    editor->rnota->setText(qlista->fieldByName(QStringLiteral("nota")).asString());
    return editor;
}

// A photo file that is gone shows the placeholder and the recipe keeps its stored name; a file
// that is there but cannot be read stops the opening with the general error report.
void Tf_rlst::cargarFoto(Tf_rec* editor)
{
    ui::foto().dir_fotos = ui::sesion().carpetaFotos();
    ui::foto().arch_foto = qlista->fieldByName(QStringLiteral("foto")).asString();
    const QString ruta = ui::foto().dir_fotos + ui::foto().arch_foto;
    if (QFileInfo(ruta).isFile())
        editor->timg->cargar(ruta);
    else
        editor->timg->setImagen(fotos::imagenSinFoto(editor->timg->size()));
}

void Tf_rlst::cargarIngredientes(Tf_rec* editor, qint32 idRec)
{
    qings->close();
    // Ordered by position so the ingredients come back in the order they were saved in.
    qings->setSQL(QStringLiteral(
        "SELECT d.*,a.*,(d.can*a.ene/a.grs) AS tene,(d.can*a.cal/a.grs) AS tcal,"
        "(d.can*a.ch/a.grs) AS tch,(d.can*a.azu/a.grs) AS tazu,(d.can*a.pro/a.grs) AS tpro,"
        "(d.can*a.col/a.grs) AS tcol,(d.can*a.gto/a.grs) AS tgto,(d.can*a.gsa/a.grs) AS tgsa,"
        "(d.can*a.gmo/a.grs) AS tgmo,(d.can*a.gpo/a.grs) AS tgpo,(d.can*a.fib/a.grs) AS tfib,"
        "(d.can*a.sod/a.grs) AS tsod,(d.can*a.pot/a.grs) AS tpot FROM rec_detalle AS d "
        "INNER JOIN alimentos AS a ON a.id_al=d.id_al WHERE d.id_rec=:IR ORDER BY d.ord"));
    qings->paramInteger(QStringLiteral("IR"), idRec);
    qings->open();
    db::Transaccion t(ui::conex());
    editor->vaciarTabla();
    ingredientes::copiarDesdeCarga(*qings, *qexe);
    t.commit();
    if (qings->isEmpty())
        ui::info(this, QStringLiteral("Esta Receta no tiene Ingredientes cargados!"));
}

void Tf_rlst::abrirReceta()
{
    if (qlista->isEmpty())
        return;
    const qint32 idRec = qlista->fieldByName(QStringLiteral("id_rec")).asInteger();
    Tf_rec* editor = crearEditor();
    cargarFoto(editor);
    editor->setWindowTitle(QStringLiteral("Viendo Receta Seleccionada"));
    cargarIngredientes(editor, idRec);
    editor->pasos = instrucciones::leer(*qexe, idRec).value_or(QString());
    editor->refrescarTabla();
    editor->cfoto->show();
    mostrarModal(editor);
}

void Tf_rlst::b_newClick()
{
    auto* editor = new Tf_rec(this);
    editor->setWindowTitle(QStringLiteral("Cargando nueva Receta"));
    ui::foto().dir_fotos = ui::sesion().carpetaFotos();
    ui::foto().arch_foto = QStringLiteral("sin_foto_rec.jpg");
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
    const qint32 idRec = qlista->fieldByName(QStringLiteral("id_rec")).asInteger();
    if (!ui::preguntar(this, QStringLiteral("ATENCION!!"),
                       QStringLiteral("Está seguro que desea ELIMINAR esta RECETA?\r- ") +
                           qlista->fieldByName(QStringLiteral("rnom")).asString()))
        return;
    // The recipe goes with its ingredients and steps, or not at all.
    db::Transaccion t(ui::conex());
    for (const char* sql :
         {"DELETE FROM recetas WHERE id_rec=:ID", "DELETE FROM rec_detalle WHERE id_rec=:ID",
          "DELETE FROM rec_pasos WHERE id_rec=:ID"}) {
        qexe->close();
        qexe->setSQL(QString::fromLatin1(sql));
        qexe->paramInteger(QStringLiteral("ID"), idRec);
        qexe->execSQL();
    }
    t.commit();
    recargarLista();
}
