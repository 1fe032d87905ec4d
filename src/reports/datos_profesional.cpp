/*
 * Builds the dialog that edits the print choices, fills it from the database and stores them on
 * acceptance. The constructor loads the stored choices into m_guardadas and shows them; opciones()
 * reads the widgets back, and comparing the two tells whether there are unsaved changes. mostrar()
 * and opciones() must stay mirror images, or an untouched window would count as changed.
 */
#include "reports/datos_profesional.h"

#include "widgets/caja_numero.h"
#include "widgets/errores.h"
#include "widgets/medidas.h"
#include "widgets/sesion.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

// The papers offered, in the box's order.
const QList<std::pair<impresion::Papel, QString>> kPapeles = {
    {impresion::Papel::A4, QStringLiteral("A4 (210 x 297 mm)")},
    {impresion::Papel::Legal, QStringLiteral("Legal (8,5 x 14 pulgadas)")}};

// The limit holds for text set by code as well as typed: a stored name of 90 characters would show
// its first 80.
QLineEdit* campo(QWidget* parent, int largo, const QString& ejemplo)
{
    auto* e = new QLineEdit(parent);
    e->setMaxLength(largo);
    e->setPlaceholderText(ejemplo);
    return e;
}

} // namespace

Tf_profesional::Tf_profesional(QWidget* owner) : Ventana(owner)
{
    setWindowTitle(QStringLiteral("Datos del profesional"));
    nombre = campo(this, 80, QStringLiteral("ej. Lic. Ana Pérez"));
    matricula = campo(this, 40, QStringLiteral("ej. M.P. 1234"));
    consultorio = campo(this, 120, QStringLiteral("ej. Consultorio del Centro, tel. 4444-5555"));
    papel = new QComboBox(this);
    // The box keeps no paper value of its own: an item's index is its place in kPapeles, which is
    // how mostrar() and opciones() translate it.
    for (const auto& [p, texto] : kPapeles)
        papel->addItem(texto);
    sinKcal = new QCheckBox(
        QStringLiteral("Semana para el paciente: sin las kilocalorías de cada elemento"), this);
    porComida =
        new QCheckBox(QStringLiteral("Kilocalorías de cada comida al pie de su celda"), this);
    b_ok = new QPushButton(QStringLiteral("&Aceptar"), this);
    b_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    b_ok->setDefault(true);
    // A dialog's buttons are auto-default, so Cancel would become the default on taking focus;
    // with this off, Enter still goes to Aceptar.
    b_cancelar->setAutoDefault(false);

    auto* quien = new QGroupBox(QStringLiteral("Se imprimen al pie de cada hoja"), this);
    auto* formulario = new QFormLayout(quien);
    formulario->addRow(rotular(nombre, QStringLiteral("Nombre:"), quien), nombre);
    formulario->addRow(rotular(matricula, QStringLiteral("Matrícula:"), quien), matricula);
    formulario->addRow(rotular(consultorio, QStringLiteral("Consultorio:"), quien), consultorio);
    auto* hojas =
        new QGroupBox(QStringLiteral("Impresión de la semana y la lista de compras"), this);
    auto* lhojas = new QFormLayout(hojas);
    lhojas->addRow(rotular(papel, QStringLiteral("Papel:"), hojas), papel);
    lhojas->addRow(sinKcal);
    lhojas->addRow(porComida);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(b_ok);
    botones->addWidget(b_cancelar);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(quien);
    lay->addWidget(hojas);
    lay->addLayout(botones);
    // Never narrower than its texts need at the desktop's font size.
    medidas::tamanoMinimo(this, QSize(520, 280), QSize(520, 280));

    // Comes after the widgets are built, since mostrar() writes into them.
    m_guardadas = impresion::leer(ui::conex());
    mostrar(m_guardadas);

    ui::conectar(b_ok, &QPushButton::clicked, this, &Tf_profesional::b_okClick);
    connect(b_cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void Tf_profesional::mostrar(const impresion::Opciones& o)
{
    nombre->setText(o.profesional.nombre);
    matricula->setText(o.profesional.matricula);
    consultorio->setText(o.profesional.consultorio);
    for (int i = 0; i < kPapeles.size(); ++i)
        if (kPapeles[i].first == o.papel)
            papel->setCurrentIndex(i);
    // The box says "without", the stored flag says "with", so it is negated here and again in
    // opciones().
    sinKcal->setChecked(!o.kcalPorItem);
    porComida->setChecked(o.totalesPorComida);
}

impresion::Opciones Tf_profesional::opciones() const
{
    impresion::Opciones o;
    // Simplified just as guardar() does, so that adding only a trailing space to a name does not
    // count as a change.
    o.profesional = {nombre->text().simplified(), matricula->text().simplified(),
                     consultorio->text().simplified()};
    // With nothing selected the index is -1, and value() gives the last entry, Legal.
    o.papel = kPapeles.value(papel->currentIndex(), kPapeles.last()).first;
    o.kcalPorItem = !sinKcal->isChecked();
    o.totalesPorComida = porComida->isChecked();
    return o;
}

void Tf_profesional::b_okClick()
{
    impresion::guardar(ui::conex(), opciones());
    // Reached only if storing did not throw; from here hayCambios() is false, so the window closes
    // with nothing pending.
    m_guardadas = opciones();
    accept();
}
