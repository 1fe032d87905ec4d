/*
 * Shows the program's message boxes, file pickers and modal windows, and reads the clock, through
 * one replaceable object. The short functions at the end fetch the current object from dialogos()
 * on each call and hand it the text, icon and title. The default methods then build a box on the
 * stack, run it until the user answers, and turn the button clicked into a bool or an index.
 * Titles and line breaks are adjusted only inside those methods, so a replacement object receives
 * them as the caller gave them.
 */
#include "widgets/dialogos.h"

#include "widgets/dialogo_imagen.h"
#include "widgets/producto.h"
#include "widgets/ventana.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace ui
{

namespace
{

Dialogos g_reales;
// Never null: it starts at the built-in object, and instalarDialogos falls back to that one.
// dialogos() relies on this when it dereferences the pointer unchecked.
Dialogos* g_actuales = &g_reales;

// Messages separate their lines with carriage returns; Qt's labels break on line feeds.
QString paraMostrar(QString texto)
{
    // The pair goes first. Replacing lone carriage returns first would turn "a\r\nb" into
    // "a\n\nb", with an empty line between.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace('\r', '\n');
    return texto;
}

QMessageBox::Icon iconoQt(Icono i)
{
    switch (i) {
    case Icono::Informacion:
        return QMessageBox::Information;
    case Icono::Aviso:
        return QMessageBox::Warning;
    case Icono::Error:
        return QMessageBox::Critical;
    case Icono::Pregunta:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

// A message without a title of its own carries the program's title, as the task bar shows it.
QString tituloPorDefecto(const QString& titulo)
{
    return titulo.isEmpty() ? producto::kTituloAplicacion : titulo;
}

} // namespace

void Dialogos::mensaje(QWidget* parent, Icono icono, const QString& titulo, const QString& texto)
{
    QMessageBox box(iconoQt(icono), tituloPorDefecto(titulo), paraMostrar(texto), QMessageBox::Ok,
                    parent);
    box.exec();
}

bool Dialogos::confirmar(QWidget* parent, Icono icono, const QString& titulo, const QString& texto)
{
    QMessageBox box(iconoQt(icono), tituloPorDefecto(titulo), paraMostrar(texto),
                    QMessageBox::Yes | QMessageBox::No, parent);
    // Enter answers No unless the user moves to Yes, so a key pressed by habit confirms nothing.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void Dialogos::mensajeConDetalle(QWidget* parent, Icono icono, const QString& titulo,
                                 const QString& texto, const QString& detalle)
{
    // The single button is both first and last in elegir, hence default and escape button at once.
    // The index returned can only be 0 and is dropped.
    elegir(parent, icono, titulo, texto, {QStringLiteral("Aceptar")}, detalle);
}

int Dialogos::elegir(QWidget* parent, Icono icono, const QString& titulo, const QString& texto,
                     const QStringList& botones, const QString& detalle)
{
    QMessageBox box(iconoQt(icono), tituloPorDefecto(titulo), paraMostrar(texto),
                    QMessageBox::NoButton, parent);
    if (!detalle.isEmpty())
        box.setDetailedText(paraMostrar(detalle));
    QList<QAbstractButton*> creados;
    // The size is read before the new button is appended, so with three labels it runs 0, 1, 2 and
    // only the third gets the reject role.
    for (const QString& b : botones)
        creados << box.addButton(b, creados.size() + 1 == botones.size() ? QMessageBox::RejectRole
                                                                         : QMessageBox::AcceptRole);
    if (!creados.isEmpty()) {
        box.setDefaultButton(qobject_cast<QPushButton*>(creados.first()));
        box.setEscapeButton(creados.last());
    }
    box.exec();
    // A clicked button that is not in the list gives -1, which becomes the last index: 2 for three
    // labels. An empty list of labels returns -1, so callers that use the result as an index must
    // pass at least one.
    const qsizetype elegido = creados.indexOf(box.clickedButton());
    return elegido < 0 ? int(botones.size()) - 1 : int(elegido);
}

QString Dialogos::abrirArchivo(QWidget* parent, const QString& titulo, const QString& carpeta,
                               const QString& filtro)
{
    return QFileDialog::getOpenFileName(parent, titulo, carpeta, filtro);
}

QString Dialogos::abrirImagen(QWidget* parent, const QString& titulo, const QString& carpeta,
                              const QString& filtro)
{
    DialogoImagen dialogo(parent, titulo, carpeta, filtro);
    dialogo.exec();
    return dialogo.elegido();
}

QString Dialogos::guardarArchivo(QWidget* parent, const QString& titulo, const QString& carpeta,
                                 const QString& filtro)
{
    return QFileDialog::getSaveFileName(parent, titulo, carpeta, filtro);
}

void Dialogos::mostrarModal(QDialog* ventana)
{
    // exec() would make the window modal only when it shows it; shown first, so that its
    // activation runs on screen, it must be modal before, or the windows under it keep taking
    // keys and clicks.
    ventana->setWindowModality(Qt::ApplicationModal);
    ventana->show();
    if (auto* v = qobject_cast<Ventana*>(ventana))
        v->activar();
    // The activation may already have closed the window; exec() would show it again. The pointer
    // is still used here, so activar() must not delete the window.
    if (ventana->isVisible())
        ventana->exec();
}

bool Dialogos::reporteError(QWidget* parent, const QString& texto, const QString& detalle)
{
    QMessageBox box(QMessageBox::Critical, tituloPorDefecto(QString()), paraMostrar(texto),
                    QMessageBox::NoButton, parent);
    if (!detalle.isEmpty())
        box.setDetailedText(detalle);
    QPushButton* seguir = box.addButton(QStringLiteral("Continuar"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Terminar el programa"), QMessageBox::DestructiveRole);
    box.setDefaultButton(seguir);
    box.exec();
    // Anything but the continue button counts as choosing to end the program.
    return box.clickedButton() != seguir;
}

bool Dialogos::abrirUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

QDateTime Dialogos::ahora()
{
    return QDateTime::currentDateTime();
}

Dialogos& dialogos()
{
    return *g_actuales;
}

void instalarDialogos(Dialogos* d)
{
    // The object passed in must outlive its use here: install another one, or nullptr, before
    // destroying it.
    g_actuales = d ? d : &g_reales;
}

void info(QWidget* parent, const QString& texto, const QString& titulo)
{
    dialogos().mensaje(parent, Icono::Informacion, titulo, texto);
}

void aviso(QWidget* parent, const QString& texto, const QString& titulo)
{
    dialogos().mensaje(parent, Icono::Aviso, titulo, texto);
}

void error(QWidget* parent, const QString& texto, const QString& titulo)
{
    dialogos().mensaje(parent, Icono::Error, titulo, texto);
}

void errorConDetalle(QWidget* parent, const QString& texto, const QString& detalle,
                     const QString& titulo)
{
    // Without a detail the call goes to mensaje, so a replacement sees a plain message and not one
    // with an empty detail.
    if (detalle.isEmpty())
        error(parent, texto, titulo);
    else
        dialogos().mensajeConDetalle(parent, Icono::Error, titulo, texto, detalle);
}

bool preguntar(QWidget* parent, const QString& titulo, const QString& texto)
{
    return dialogos().confirmar(parent, Icono::Pregunta, titulo, texto);
}

} // namespace ui
