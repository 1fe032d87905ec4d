/*
 * Edits the daily targets and the meals' shares of the energy, in one of three modes: the general
 * targets, those of a saved diet, or those of a diet not saved yet. cargar or cargarNueva sets the
 * mode, keeps what was loaded as the baseline and fills the boxes; hayCambios compares the boxes
 * with that baseline. Saving writes to the store in the first two modes, while a new diet's
 * targets are just kept in m_elegidos. Either way the baseline is renewed before a signal tells
 * the listeners and the window closes.
 */
#include "diets/objetivos.h"

#include "base/formato.h"
#include "widgets/dialogos.h"
#include "widgets/errores.h"
#include "widgets/medidas.h"
#include "widgets/sesion.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

// Each arg fills every place of the lowest number left, so the limits must be given in the order
// of %1, %2 and %3. The text is built from the constants that bandaDe judges by, so it follows
// them if they change.
const QString Tf_obj::kTextoBandas =
    QStringLiteral(
        "Cada total se muestra en porcentaje de su objetivo. Energía, grasas e hidratos: bajo, "
        "menos del %1 % (azul); dentro, del %1 % al %2 % (verde); sobre, más del %2 % (rojo). "
        "Proteínas, fibra, potasio, vitaminas y minerales, metas: falta, menos del %3 % (azul); "
        "alcanzado, desde el "
        "%3 % (verde). Saturadas, azúcares, trans, colesterol y sodio, límites: dentro del "
        "límite, hasta el %3 % (verde); excede, más del %3 % (rojo). Un objetivo 0 es ninguno.")
        .arg(kLimiteBajo)
        .arg(kLimiteAlto)
        .arg(kLimiteMeta);

namespace
{
// The largest target a box takes: far above any daily need in any unit used here.
constexpr double kMaxObjetivo = 100000;
// Boxes to a row: with the vitamins and minerals, two to a row would make the window taller
// than a small screen.
constexpr int kPorFila = 4;
} // namespace

Tf_obj::Tf_obj(QWidget* owner) : Ventana(owner), m_almacen(ui::conex())
{
    setWindowTitle(QStringLiteral("Objetivos Diarios"));
    dieta = new EtiquetaValor(QStringLiteral("Dieta"), QString(), this);
    propios = new QCheckBox(QStringLiteral("Objetivos &propios de esta dieta"), this);
    propios->setToolTip(QStringLiteral("Sin marcar, la dieta se compara con los objetivos "
                                       "generales."));
    auto* rejilla = new QGridLayout;
    for (int i = 0; i < kNutrientes; ++i) {
        const DatosNutriente& d = datosDe(nutriente(i));
        valores[i] = CajaNumero::decimal(1, QStringLiteral("#,0.0"), this);
        valores[i]->setRango(0, kMaxObjetivo);
        // Each row of boxes takes two grid rows, labels above and boxes below. With four to a row,
        // nutrient 5 has its label at row 2, column 1 and its box at row 3.
        const int fila = (i / kPorFila) * 2;
        const int columna = i % kPorFila;
        rejilla->addWidget(
            rotular(valores[i], QStringLiteral("%1 (%2):").arg(d.nombreEnDietas, d.unidad), this),
            fila, columna);
        rejilla->addWidget(valores[i], fila + 1, columna);
    }
    auto* comidas = new QGridLayout;
    comidas->addWidget(
        new QLabel(QStringLiteral("Reparto de la energía del día entre las comidas (%); cada "
                                  "comida está dentro hasta %1 puntos más o menos que su parte:")
                       .arg(kToleranciaComida),
                   this),
        0, 0, 1, 5);
    for (int m = 0; m < 5; ++m) {
        reparto[m] = CajaNumero::decimal(1, QStringLiteral("#,0.0"), this);
        reparto[m]->setRango(0, 100);
        comidas->addWidget(rotular(reparto[m], nombresDeComidas().at(m) + QLatin1Char(':'), this),
                           1, m);
        comidas->addWidget(reparto[m], 2, m);
    }
    // One energy target: the kJ are those of the kcal.
    caja(Nutriente::KJ)->setReadOnly(true);
    caja(Nutriente::KJ)->setFocusPolicy(Qt::NoFocus);
    caja(Nutriente::KJ)->setToolTip(QStringLiteral("Se calcula de las kcal (1 kcal = 4,184 kJ)."));
    // textChanged also comes when code fills the box, not just on typing, so loading targets or
    // the reference values brings the kJ along too: 2000 kcal show 8368 kJ.
    connect(caja(Nutriente::Kcal), &QLineEdit::textChanged, this, [this] {
        caja(Nutriente::KJ)->setValue(caja(Nutriente::Kcal)->currentValue() * kKjPorKcal);
    });
    fuente = new QLabel(QStringLiteral("Valores de referencia: ") + kFuenteObjetivos, this);
    fuente->setWordWrap(true);
    nombrar(fuente, fuente->text());
    bandas = new QLabel(kTextoBandas, this);
    bandas->setWordWrap(true);
    nombrar(bandas, bandas->text());
    b_ref = new QPushButton(QStringLiteral("Valores de &Referencia"), this);
    b_save = new QPushButton(QStringLiteral("&Guardar"), this);
    b_close = new QPushButton(QStringLiteral("&Cerrar"), this);
    for (QPushButton* b : {b_ref, b_save, b_close})
        b->setAutoDefault(false);

    auto* botones = new QHBoxLayout;
    botones->addWidget(b_ref);
    botones->addStretch();
    botones->addWidget(b_save);
    botones->addWidget(b_close);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(dieta);
    lay->addWidget(propios);
    lay->addLayout(rejilla);
    lay->addLayout(comidas);
    lay->addWidget(fuente);
    lay->addWidget(bandas);
    lay->addLayout(botones);
    // The wrapped notes below the boxes take the height they need at the window's width.
    medidas::fijarTamano(this, QSize(medidas::largo(260 * kPorFila), 0));

    // clicked answers to the user alone. With toggled, the setChecked of mostrarCargados would run
    // propiosClick while a diet is being loaded.
    ui::conectar(propios, &QCheckBox::clicked, this, &Tf_obj::propiosClick);
    ui::conectar(b_ref, &QPushButton::clicked, this, &Tf_obj::b_refClick);
    ui::conectar(b_save, &QPushButton::clicked, this, &Tf_obj::b_saveClick);
    connect(b_close, &QPushButton::clicked, this, &QDialog::reject);
    // Opens on the general targets, so the window has a valid mode and baseline even before a
    // caller chooses a diet.
    cargar(0);
}

// An id of 0 stands for the general targets. They have no "own targets" choice, so its check box
// is hidden and m_propiosCargados is false.
void Tf_obj::cargar(qint32 idDieta, const QString& nombreDieta)
{
    m_idDieta = idDieta;
    m_nueva = false;
    m_propiosCargados = idDieta != 0 && m_almacen.tieneObjetivosPropios(idDieta);
    m_cargados = m_almacen.objetivos(idDieta);
    dieta->setText(idDieta == 0 ? QStringLiteral("Objetivos generales de todas las dietas")
                                : QStringLiteral("%1 - %2").arg(idDieta).arg(nombreDieta));
    propios->setVisible(idDieta != 0);
    m_repartoCargado = m_almacen.reparto();
    mostrarCargados();
}

void Tf_obj::cargarNueva(const std::optional<Objetivos>& propiosDeLaDieta,
                         const QString& nombreDieta)
{
    // The id is 0 here as for the general targets, so m_nueva is what tells the two apart: tests
    // on m_idDieta alone would take a new diet for the general ones.
    m_idDieta = 0;
    m_nueva = true;
    m_propiosCargados = propiosDeLaDieta.has_value();
    // A new diet without targets of its own shows the general ones, with the check box clear and
    // the boxes disabled.
    m_cargados = propiosDeLaDieta.value_or(m_almacen.objetivos(0));
    // Starts as what the caller gave, so closing without saving leaves the diet's choice as it
    // was.
    m_elegidos = propiosDeLaDieta;
    const QString nombre = nombreDieta.trimmed();
    dieta->setText(nombre.isEmpty() ? QStringLiteral("Nueva dieta, sin guardar")
                                    : QStringLiteral("Nueva dieta, sin guardar - %1").arg(nombre));
    propios->setVisible(true);
    m_repartoCargado = m_almacen.reparto();
    mostrarCargados();
}

void Tf_obj::mostrarCargados()
{
    // The check box is set before habilitar runs, because habilitar reads it to decide whether the
    // boxes can be edited.
    propios->setChecked(m_propiosCargados);
    mostrar(m_cargados);
    for (int m = 0; m < 5; ++m)
        reparto[m]->setValue(m_repartoCargado[m]);
    habilitar();
}

RepartoComidas Tf_obj::repartoMostrado() const
{
    RepartoComidas r{};
    for (int m = 0; m < 5; ++m)
        r[m] = reparto[m]->valorExacto();
    return r;
}

Objetivos Tf_obj::mostrados() const
{
    Objetivos o{};
    // hayCambios compares these with the loaded figures by exact equality, so each box has to give
    // back the very value that mostrar put in it, not the one-decimal text on screen.
    for (int i = 0; i < kNutrientes; ++i)
        o[i] = valores[i]->valorExacto();
    return o;
}

void Tf_obj::mostrar(const Objetivos& o)
{
    for (int i = 0; i < kNutrientes; ++i)
        valores[i]->setValue(o[i]);
}

// A diet that follows the defaults shows them, not to be edited here.
void Tf_obj::habilitar()
{
    // The general targets can always be edited, a diet's just while its check box is on. The kJ
    // box stays disabled in every mode, since its figure is derived from the kcal.
    const bool editables = (m_idDieta == 0 && !m_nueva) || propios->isChecked();
    for (CajaNumero* c : valores)
        c->setEnabled(editables && c != caja(Nutriente::KJ));
    b_ref->setEnabled(editables);
    // The meals' shares are every diet's: a diet's own targets do not change them.
    for (CajaNumero* c : reparto) {
        c->setEnabled(editaGenerales());
        c->setToolTip(editaGenerales() ? QString()
                                       : QStringLiteral("Se edita con los objetivos generales."));
    }
}

bool Tf_obj::hayCambios() const
{
    // The check box counts as a change where it is offered: for a saved or a new diet. Checking it
    // is a change even with the same figures, because the diet then stops following the general
    // targets.
    if ((m_idDieta != 0 || m_nueva) && propios->isChecked() != m_propiosCargados)
        return true;
    return mostrados() != m_cargados || repartoMostrado() != m_repartoCargado;
}

void Tf_obj::propiosClick()
{
    // Unchecked, the diet shows again the targets it would follow.
    if (!propios->isChecked())
        mostrar(m_almacen.objetivos(0));
    // Checking the box again does not bring back the figures typed before: the general ones now
    // shown become the starting point for the diet's own.
    habilitar();
}

void Tf_obj::b_refClick()
{
    // Fills the boxes and stores nothing; the user still has to save.
    mostrar(objetivosDeReferencia());
}

void Tf_obj::b_saveClick()
{
    if (!cajasConfirmadas(this))
        return;
    const RepartoComidas comidas = repartoMostrado();
    // The sum is tested in whole tenths, so tiny binary errors in adding do not matter: 20 + 10 +
    // 30 + 15 + 25 gives 1000 and passes, while 24.9 for the last gives 999 and is refused.
    double suma = 0;
    for (double p : comidas)
        suma += p;
    // Shares that do not make up the day cannot all be met at once.
    if (editaGenerales() && qRound(suma * 10) != 1000) {
        ui::aviso(this, QStringLiteral("El reparto de la energía entre las comidas suma %1 %: "
                                       "debe sumar 100 %.")
                            .arg(fmt::formatFloat(QStringLiteral("#,0.0"), suma)));
        // Leaves the window open with the typed shares intact, at the first of them, and nothing
        // has been stored yet.
        reparto[0]->setFocus();
        return;
    }
    // This branch must return before the store is reached: a new diet has id 0, and
    // guardarObjetivos would take its targets for the general ones.
    if (m_nueva) {
        // A diet not saved yet keeps its targets until it is saved with them.
        m_elegidos = propios->isChecked() ? std::optional(mostrados()) : std::nullopt;
        // The baseline and m_elegidos are set before the signal, so a listener finds the new
        // choice, and hayCambios reports nothing pending when the window closes.
        m_cargados = mostrados();
        m_propiosCargados = propios->isChecked();
        emit objetivosElegidos();
        ui::info(this, QStringLiteral("Objetivos elegidos: se guardarán con la Dieta."));
        close();
        return;
    }
    // A saved diet with the box clear loses its own targets and so follows the general ones from
    // then on, including later changes to them. Otherwise the figures are stored under the diet's
    // id, or under 0 for the general ones, and the meals' shares go along just when they can be
    // edited.
    if (m_idDieta != 0 && !propios->isChecked())
        m_almacen.quitarObjetivos(m_idDieta);
    else
        m_almacen.guardarObjetivos(m_idDieta, mostrados(),
                                   editaGenerales() ? std::optional(comidas) : std::nullopt);
    m_cargados = mostrados();
    m_repartoCargado = comidas;
    // The general targets are never "own", whatever the hidden check box holds.
    m_propiosCargados = m_idDieta != 0 && propios->isChecked();
    emit objetivosGuardados();
    ui::info(this, QStringLiteral("Objetivos Guardados Correctamente!"));
    close();
}
