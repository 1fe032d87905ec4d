/*
 * Edits a patient's daily targets in a table with one row for each nutrient. cargar comes first:
 * it keeps what the record gives in m_derivados and the stored hand-set targets in m_cargados,
 * then shows the targets in force. Changing a value or kind compares the row with m_derivados and
 * ticks or unticks it, while unticking by hand brings the derived target back. The ticked rows are
 * what editados returns, what hayCambios compares with m_cargados and what b_saveClick writes. The
 * four arrays of widgets share the nutrient's index.
 */
#include "patients/objetivos_pac.h"

#include "base/formato.h"
#include "diets/objetivos.h"
#include "widgets/dialogos.h"
#include "widgets/errores.h"
#include "widgets/medidas.h"
#include "widgets/sesion.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace
{

// The largest target a box takes: far above any daily need in any unit used here.
constexpr double kMaxObjetivo = 100000;

} // namespace

Tf_pobj::Tf_pobj(QWidget* owner) : Ventana(owner), m_almacen(ui::conex())
{
    setWindowTitle(QStringLiteral("Objetivos del Paciente"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    paciente = new EtiquetaValor(QStringLiteral("Paciente"), QString(), this);
    avisos = new QLabel(this);
    avisos->setWordWrap(true);
    avisos->setStyleSheet(QStringLiteral("color: red;"));

    auto* area = new QScrollArea(this);
    area->setWidgetResizable(true);
    // Keeps the scroll area itself out of the tab order, so Tab goes straight to the boxes inside.
    area->setFocusPolicy(Qt::NoFocus);
    auto* contenido = new QWidget(area);
    auto* rejilla = new QGridLayout(contenido);
    const QStringList titulos = {QStringLiteral("Nutriente"), QStringLiteral("Según la ficha"),
                                 QStringLiteral("Objetivo"), QStringLiteral("Tipo"),
                                 QStringLiteral("Propio")};
    for (int c = 0; c < titulos.size(); ++c) {
        auto* t = new QLabel(QStringLiteral("<b>%1</b>").arg(titulos.at(c)), contenido);
        nombrar(t, titulos.at(c));
        rejilla->addWidget(t, 0, c);
    }
    // Titles take grid row 0, so nutrient i goes in row i + 1.
    for (int i = 0; i < kNutrientes; ++i)
        construirFila(i, rejilla, contenido);
    rejilla->setColumnStretch(1, 1);
    fuente = new QLabel(kFuenteIngestas, this);
    fuente->setWordWrap(true);
    nombrar(fuente, fuente->text());
    bandas = new QLabel(Tf_obj::kTextoBandas, this);
    bandas->setWordWrap(true);
    nombrar(bandas, bandas->text());
    // Set once the contents have their layout, which the scroll area needs to size and show them.
    area->setWidget(contenido);

    b_save = new QPushButton(QStringLiteral("&Guardar"), this);
    b_close = new QPushButton(QStringLiteral("&Cerrar"), this);
    // As auto-default buttons, these would be pressed by Enter in a value box, saving or closing
    // in the middle of an edit.
    for (QPushButton* b : {b_save, b_close})
        b->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(b_save);
    botones->addWidget(b_close);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(paciente);
    lay->addWidget(avisos);
    lay->addWidget(area, 1);
    lay->addWidget(fuente);
    lay->addWidget(bandas);
    lay->addLayout(botones);
    medidas::tamanoMinimo(this, QSize(720, 560), QSize(900, 640));

    ui::conectar(b_save, &QPushButton::clicked, this, &Tf_pobj::b_saveClick);
    connect(b_close, &QPushButton::clicked, this, &QDialog::reject);
}

void Tf_pobj::construirFila(int i, QGridLayout* rejilla, QWidget* padre)
{
    const Nutriente n = nutriente(i);
    const DatosNutriente& d = datosDe(n);
    const QString nombre = QStringLiteral("%1 (%2)").arg(d.nombre, d.unidad);
    derivados[i] =
        new EtiquetaValor(QStringLiteral("%1 según la ficha").arg(d.nombre), QString(), padre);
    derivados[i]->setWordWrap(true);
    valores[i] = CajaNumero::decimal(1, QStringLiteral("#,0.0"), padre);
    valores[i]->setRango(0, kMaxObjetivo);
    valores[i]->setFixedWidth(medidas::largo(90));
    tipos[i] = new QComboBox(padre);
    // The kind travels as item data, so rows are written and read by that number and not by their
    // position in the list.
    for (TipoObjetivo t : {TipoObjetivo::Meta, TipoObjetivo::Limite, TipoObjetivo::Rango})
        tipos[i]->addItem(nutrientes::textoTipo(t), int(t));
    nombrar(tipos[i], QStringLiteral("Tipo de objetivo de %1").arg(d.nombre));
    propios[i] = new QCheckBox(padre);
    nombrar(propios[i], QStringLiteral("%1 fijado a mano").arg(d.nombre));
    propios[i]->setToolTip(QStringLiteral("Marcado, el objetivo es el fijado a mano y se conserva "
                                          "aunque cambie la ficha."));
    const int fila = i + 1;
    rejilla->addWidget(rotular(valores[i], nombre + QLatin1Char(':'), padre), fila, 0);
    rejilla->addWidget(derivados[i], fila, 1);
    rejilla->addWidget(valores[i], fila, 2);
    rejilla->addWidget(tipos[i], fila, 3);
    rejilla->addWidget(propios[i], fila, 4);
    if (n == Nutriente::KJ) {
        // One energy target: the kJ are those of the kcal.
        for (QWidget* w : std::initializer_list<QWidget*>{valores[i], tipos[i], propios[i]}) {
            w->setEnabled(false);
            w->setFocusPolicy(Qt::NoFocus);
        }
        valores[i]->setToolTip(QStringLiteral("Se calcula de las kcal (1 kcal = 4,184 kJ)."));
        // Leaving here skips the connections below, so the kJ row never marks itself as set by
        // hand.
        return;
    }
    connect(valores[i], &CajaNumero::editingDone, this,
            [this, i] { ui::protegido(this, [&] { marcar(i); }); });
    // activated comes only from a choice by the user, not from setCurrentIndex, so filling the row
    // does not raise it.
    connect(tipos[i], qOverload<int>(&QComboBox::activated), this,
            [this, i] { ui::protegido(this, [&] { marcar(i); }); });
    // clicked is likewise not sent by setChecked, so the tick that marcar sets does not come back
    // through propioClick.
    connect(propios[i], &QCheckBox::clicked, this,
            [this, i] { ui::protegido(this, [&] { propioClick(i); }); });
}

void Tf_pobj::cargar(qint32 idPaciente, const QString& nombre)
{
    m_id = idPaciente;
    paciente->setText(QStringLiteral("%1 - %2").arg(idPaciente).arg(nombre));
    const QDate hoy = ui::dialogos().ahora().date();
    const std::optional<Paciente> p = m_almacen.cargar(idPaciente);
    if (!p)
        throw db::Error("El paciente ya no existe.");
    const std::optional<Medicion> ultima = m_almacen.ultimaMedicion(idPaciente);
    // Without a measurement the weight goes in as kSinDato, and the energy with what depends on it
    // may then have no target.
    m_derivados = derivarObjetivos(*p, ultima ? ultima->pesoKg : kSinDato, hoy);
    m_cargados = m_almacen.objetivosEditados(idPaciente);
    // Uses the same day as the derivation above, so both columns are worked out for the same age.
    const ObjetivosPaciente actuales = m_almacen.objetivos(idPaciente, hoy);
    avisos->setText(actuales.avisos.join(QLatin1Char('\n')));
    avisos->setVisible(!actuales.avisos.isEmpty());
    // While this is set marcar does nothing, so values placed by the program are not taken for
    // edits by the user.
    m_mostrando = true;
    for (int i = 0; i < kNutrientes; ++i)
        mostrarFila(i, actuales.de(nutriente(i)));
    m_mostrando = false;
}

// The text column always comes from m_derivados, whereas the boxes and the tick come from `o`.
// Passing the derived target as `o` therefore resets the row. A derived value of 0 reads as no
// target.
void Tf_pobj::mostrarFila(int i, const ObjetivoPaciente& o)
{
    const ObjetivoPaciente& d = m_derivados.de(nutriente(i));
    const QString valor = d.valor > 0
                              ? fmt::formatFloat(QStringLiteral("#,0.0"), d.valor) +
                                    QStringLiteral(" (%1)").arg(nutrientes::textoTipo(d.tipo))
                              : QStringLiteral("sin objetivo");
    derivados[i]->setText(d.origen.isEmpty() ? valor : valor + QStringLiteral(": ") + d.origen);
    valores[i]->setValue(o.valor);
    tipos[i]->setCurrentIndex(tipos[i]->findData(int(o.tipo)));
    propios[i]->setChecked(o.editado);
}

void Tf_pobj::marcar(int i)
{
    if (m_mostrando)
        return;
    const ObjetivoPaciente& d = m_derivados.de(nutriente(i));
    // The comparison has no tolerance: against a derived 56.25, a value of 56.3 counts as set by
    // hand. Going back to the derived value and kind clears the tick again.
    const bool igual =
        valores[i]->valorExacto() == d.valor && tipos[i]->currentData().toInt() == int(d.tipo);
    propios[i]->setChecked(!igual);
}

void Tf_pobj::propioClick(int i)
{
    // Ticking changes nothing else: the value and kind now in the row simply become the hand-set
    // target. Only unticking replaces them.
    if (propios[i]->isChecked())
        return;
    m_mostrando = true;
    mostrarFila(i, m_derivados.de(nutriente(i)));
    m_mostrando = false;
}

// Rows are gathered in index order. hayCambios compares the lists element by element, so the
// loaded one has to follow the same order or it would look changed.
QList<ObjetivoEditado> Tf_pobj::editados() const
{
    QList<ObjetivoEditado> lista;
    for (int i = 0; i < kNutrientes; ++i) {
        if (propios[i]->isChecked())
            lista.append({nutriente(i), valores[i]->valorExacto(),
                          TipoObjetivo(tipos[i]->currentData().toInt())});
    }
    return lista;
}

bool Tf_pobj::hayCambios() const
{
    // An id of 0 means no patient has been loaded, so there is nothing to lose on closing.
    return m_id != 0 && editados() != m_cargados;
}

void Tf_pobj::b_saveClick()
{
    // Comes before editados, so the list is not gathered while this check refuses.
    if (!cajasConfirmadas(this))
        return;
    const QList<ObjetivoEditado> lista = editados();
    try {
        m_almacen.guardarObjetivosEditados(m_id, lista);
    } catch (const DatoInvalido& e) {
        ui::aviso(this, QString::fromStdString(e.what()));
        return;
    }
    // What was written becomes the new basis for comparison, so hayCambios is already false when
    // close() runs.
    m_cargados = lista;
    emit objetivosGuardados(m_id);
    ui::info(this, QStringLiteral("Objetivos Guardados Correctamente!"));
    close();
}
