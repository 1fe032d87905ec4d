#include "recipes/pasos.h"

#include "base/texto.h"
#include "recipes/receta.h"
#include "widgets/caja_numero.h"
#include "widgets/dialogos.h"
#include "widgets/errores.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/medidas.h"
#include "widgets/sesion.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QTextCursor>
#include <QVBoxLayout>
#include <stdexcept>

// The editor whose steps this window edits: the one that opened it.
Tf_rec& Tf_pasos::receta() const
{
    auto* editor = qobject_cast<Tf_rec*>(parentWidget());
    if (!editor)
        throw std::runtime_error("No hay una Receta abierta.");
    return *editor;
}

Tf_pasos::Tf_pasos(QWidget* owner) : Ventana(owner), m_almacen(ui::conex())
{
    setWindowTitle(QStringLiteral("Instrucciones : Paso a paso de Receta"));

    nrec = new QLabel(QStringLiteral("nombre"), this);
    QFont titulo = nrec->font();
    titulo.setBold(true);
    titulo.setPointSizeF(titulo.pointSizeF() * 1.4);
    nrec->setFont(titulo);

    tpasos = new QPlainTextEdit(this);
    tpasos->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tpasos->setTabChangesFocus(true);
    nombrar(tpasos, QStringLiteral("Instrucciones"));

    nrec1 = new QLabel(QStringLiteral("Max. Caracteres 2.000 / Usados:"), this);
    cc = new EtiquetaValor(QStringLiteral("Caracteres usados"), QStringLiteral("0"), this);
    QFont negrita = font();
    negrita.setBold(true);
    nrec1->setFont(negrita);
    cc->setFont(negrita);
    cc->setStyleSheet(QStringLiteral("color: blue;"));

    b_save = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                             QStringLiteral("Guardar"), this);
    b_save->setDefault(true);
    b_back = new QPushButton(QStringLiteral("Volver"), this);
    b_back->setAutoDefault(false);

    auto* pie = new QHBoxLayout;
    pie->addWidget(nrec1);
    pie->addWidget(cc);
    pie->addStretch();
    pie->addWidget(b_save);
    pie->addWidget(b_back);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(nrec);
    lay->addWidget(tpasos, 1);
    lay->addLayout(pie);
    medidas::tamanoMinimo(this, QSize(633, 440), QSize(633, 440));

    setTabOrder(tpasos, b_save);
    setTabOrder(b_save, b_back);
    tpasos->setFocus();

    ui::conectar(tpasos, &QPlainTextEdit::textChanged, this, &Tf_pasos::tpasosChange);
    ui::conectar(b_save, &QPushButton::clicked, this, &Tf_pasos::b_saveClick);
    ui::conectar(b_back, &QPushButton::clicked, this, &Tf_pasos::b_backClick);
}

void Tf_pasos::FormActivate()
{
    // The opener filled the text before showing the window: what the user changes starts here.
    if (!m_textoInicial)
        m_textoInicial = tpasos->toPlainText();
    contar();
}

bool Tf_pasos::hayCambios() const
{
    return m_textoInicial && tpasos->toPlainText() != *m_textoInicial;
}

// The text went where the user sent it (or the user was told there was none to store): the
// window closes without asking.
void Tf_pasos::cerrarSinCambios()
{
    m_textoInicial = tpasos->toPlainText();
    close();
}

void Tf_pasos::tpasosChange()
{
    limitarTexto();
    contar();
}

void Tf_pasos::contar()
{
    cc->setText(QString::number(tpasos->toPlainText().size()));
}

// The box takes no more than the limit: what goes past it is dropped where it was typed or
// pasted (just before the cursor), or at the end when the text was set as a whole.
void Tf_pasos::limitarTexto()
{
    const int exceso = tpasos->toPlainText().size() - kMaxCaracteres;
    if (exceso <= 0)
        return;
    QTextCursor c = tpasos->textCursor();
    if (c.position() < exceso)
        c.movePosition(QTextCursor::End);
    c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, exceso);
    c.removeSelectedText();
    tpasos->setTextCursor(c);
}

void Tf_pasos::b_saveClick()
{
    if (tpasos->toPlainText().isEmpty()) {
        ui::info(this, QStringLiteral("No se ha indicado ningún paso!"));
        cerrarSinCambios();
        return;
    }
    Tf_rec& editor = receta();
    const QString texto = texto::recortar(tpasos->toPlainText());
    if (editor.recetaNueva()) {
        // A recipe not yet saved has no identifier of its own: the text waits in the editor
        // and is stored under the identifier the database gives the recipe.
        editor.guardarPasosConLaReceta(texto);
        ui::info(this, QStringLiteral("Paso a Paso listo: se guardará al Guardar la Receta."));
    } else {
        m_almacen.guardarPasos(editor.id->asInteger(), texto);
        editor.pasos = texto;
        ui::info(this, QStringLiteral("Paso a Paso guardado correctamente!"));
    }
    cerrarSinCambios();
}

void Tf_pasos::b_backClick()
{
    receta().pasos = tpasos->toPlainText();
    cerrarSinCambios();
}
