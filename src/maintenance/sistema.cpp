/*
 * Builds the window of the system tools and runs them: correcting zero quantities, emptying
 * tables, backing up, restoring, the professional's data and the country of the food names. The
 * constructor lays out one band per tool and connects each button to its handler. The handlers ask
 * and report through the dialogs and leave the work on the data to the shared member almacen, or
 * to the program's connection for the country. Backup and restore first need the second connection
 * open, and then run under a progress window whose function is called back by the copy. After a
 * restore the program's own connection must be opened again before anything else reads the
 * database.
 */
#include "maintenance/sistema.h"

#include "base/formato.h"
#include "database/nombres_pais.h"
#include "reports/datos_profesional.h"
#include "widgets/caja_numero.h"
#include "widgets/dialogos.h"
#include "widgets/errores.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/medidas.h"
#include "widgets/producto.h"
#include "widgets/sesion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QProgressDialog>
#include <QVBoxLayout>

namespace
{

const QString kSinEstado = QStringLiteral("...");
const QString kOk = QStringLiteral("OK");

QFont negrita(QFont f)
{
    f.setBold(true);
    return f;
}

// The state of a band ("..." until its tool ran, then "OK"), named after the band's tool.
EtiquetaValor* etiquetaEstado(const QString& herramienta, QWidget* parent)
{
    auto* l = new EtiquetaValor(herramienta, kSinEstado, parent);
    l->setFont(negrita(l->font()));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    l->setPalette(p);
    l->setMinimumWidth(30);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// The explanatory label of a band, which also names its button for the keyboard and for readers.
QLabel* explicacion(const QString& texto, QPushButton* boton, QWidget* parent)
{
    auto* l = new QLabel(texto, parent);
    l->setFont(negrita(l->font()));
    l->setBuddy(boton);
    nombrar(boton, texto);
    return l;
}

// The window's drawn width, and the lines between the bands, which leave the same gap at both
// edges however wide the window grows for its texts.
constexpr int kAnchoDibujado = 505;
constexpr int kAnchoLinea = 472;

QFrame* separador(QWidget* parent)
{
    auto* linea = new QFrame(parent);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);
    linea->setFixedWidth(kAnchoLinea);
    return linea;
}

// The buttons share the width of the widest, never narrower than drawn.
QPushButton* boton(const QString& texto, QWidget* parent)
{
    auto* b = new QPushButton(texto, parent);
    // In a dialog, Enter pressed in another control can click an auto-default button, which here
    // would start a tool nobody chose.
    b->setAutoDefault(false);
    // A text that needs 70 pixels still gets 80, and one that needs 95 gets 95. The common width
    // comes from the first column of the grid, which all the buttons share.
    b->setMinimumWidth(std::max(80, b->sizeHint().width()));
    return b;
}

// The error of a failed backup; the reason, when known, goes before the support contact.
QString mensajeFalloRespaldo(const QString& motivo = {})
{
    QString texto = QStringLiteral("ERROR: No se pudo realizar el respaldo...\r");
    if (!motivo.isEmpty())
        texto += motivo + QStringLiteral("\r");
    return texto + QStringLiteral("Contacte con el soporte técnico:\r") +
           producto::kContactoSoporte;
}

const QString kEnUso = QStringLiteral("La base de datos está en uso por otro programa.");

// "1 receta", "1.234 recetas".
QString cantidad(int n, const QString& singular, const QString& plural)
{
    // Only exactly 1 takes the singular, so a count of zero reads with the plural.
    return fmt::formatFloat(QStringLiteral("#,0"), n) + QLatin1Char(' ') +
           (n == 1 ? singular : plural);
}

QString ruta(const QString& archivo)
{
    return QDir::toNativeSeparators(archivo);
}

// The progress window of a copy: how far it is, or, while another program holds the database,
// that the program is waiting for it. "Cancelar" gives the copy up.
class ProgresoCopia
{
public:
    // The range 0 to 0 shows a busy bar until the first report brings a total. The parent must not
    // be null, as its title is read here.
    ProgresoCopia(QWidget* parent, const QString& texto)
        : m_texto(texto), m_dialogo(texto, QStringLiteral("Cancelar"), 0, 0, parent)
    {
        m_dialogo.setWindowTitle(parent->windowTitle());
        // avanzar handles pending events in the middle of a copy. While this window is visible,
        // modality keeps clicks from reaching the tool buttons behind it and starting a second
        // tool.
        m_dialogo.setWindowModality(Qt::WindowModal);
        // A copy that finishes within 300 ms does not make a window flash on the screen.
        m_dialogo.setMinimumDuration(300);
        // By default the window resets and hides itself when the value reaches the total. Here it
        // has to stay until the object is destroyed, because one function can serve two steps in a
        // row, as in b_reClick.
        m_dialogo.setAutoReset(false);
        m_dialogo.setAutoClose(false);
        nombrar(&m_dialogo, texto);
    }

    // The function returned holds a pointer to this object, so it must not be called after the
    // object is gone. The handlers keep both inside the same block for that reason.
    copia::Progreso funcion()
    {
        return [this](const copia::Avance& a) { return avanzar(a); };
    }

private:
    bool avanzar(const copia::Avance& a)
    {
        if (a.esperando) {
            m_dialogo.setLabelText(kEnUso + QStringLiteral("\nEsperando a que la libere..."));
            // An empty range turns the bar into a busy one, as there is no progress to measure
            // during the wait. The window is also shown at once, without the minimum duration, so
            // that the user sees the reason and can cancel.
            m_dialogo.setRange(0, 0);
            m_dialogo.show();
        } else {
            // The text and the range are set on each report because an earlier wait may have
            // replaced both.
            m_dialogo.setLabelText(m_texto);
            m_dialogo.setRange(0, a.total);
            m_dialogo.setValue(a.copiadas);
        }
        // While waiting the value does not move, and only handled events reach "Cancelar".
        QCoreApplication::processEvents();
        // Returning false is how a click on "Cancelar" gets to the copy, which learns of it at its
        // next report.
        return !m_dialogo.wasCanceled();
    }

    QString m_texto;
    QProgressDialog m_dialogo;
};

} // namespace

// The controls are created first, then placed in the grid, and the size is fixed once the layout
// knows all the texts. Only then can the lines be adjusted to the final width. The country is not
// selected here but in FormActivate.
Tf_sis::Tf_sis(QWidget* owner) : Ventana(owner), almacen(ui::conex())
{
    setWindowTitle(QStringLiteral("Ajustes y Herramientas del Sistema"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);

    b_cc = boton(QStringLiteral("Ejecutar"), this);
    Label1 = explicacion(QStringLiteral("Chequerar Cantidad(unid./grs/ml) en CERO:"), b_cc, this);
    ccc = new EtiquetaValor(QStringLiteral("Alimentos con cantidad en cero"), QStringLiteral("0"),
                            this);
    ccc->setFont(negrita(ccc->font()));
    ckok = etiquetaEstado(QStringLiteral("Estado del chequeo de cantidades"), this);

    b_vt = boton(QStringLiteral("Ejecutar"), this);
    Label2 = explicacion(QStringLiteral("Vaciado de Tablas, seleccione :"), b_vt, this);
    ck_ali = new QCheckBox(QStringLiteral("Tabla Alimentos"), this);
    // The box is shown but cannot be ticked, so emptying covers recipes, diets and patients.
    ck_ali->setEnabled(false);
    ck_rec = new QCheckBox(QStringLiteral("Tabla Recetas"), this);
    ck_die = new QCheckBox(QStringLiteral("Tabla Dietas"), this);
    ck_pac = new QCheckBox(QStringLiteral("Tabla Pacientes"), this);
    vtok = etiquetaEstado(QStringLiteral("Estado del vaciado de tablas"), this);

    b_bk = boton(QStringLiteral("Backup"), this);
    b_bk->setToolTip(QStringLiteral("Realiza una copia de seguridad de la Base de Datos"));
    Label3 = explicacion(QStringLiteral("Realiza una Copia de seguridad de la BD"), b_bk, this);
    bkok = etiquetaEstado(QStringLiteral("Estado de la copia de seguridad"), this);

    b_re = boton(QStringLiteral("Restaurar"), this);
    Label4 = explicacion(QStringLiteral("Restaurar la BD a una copia anterior"), b_re, this);
    reok = etiquetaEstado(QStringLiteral("Estado de la restauración"), this);

    b_pro = boton(QStringLiteral("Datos"), this);
    b_pro->setToolTip(QStringLiteral("Datos del profesional"));
    Label5 = explicacion(QStringLiteral("Datos del profesional y de la impresión"), b_pro, this);
    cb_pais = new QComboBox(this);
    // Each item carries the country's code as its data, so selecting and saving work by code and
    // depend neither on the position nor on the visible name.
    for (const db::Pais& p : db::paises())
        cb_pais->addItem(p.nombre, p.codigo);
    cb_pais->setMaxVisibleItems(int(db::paises().size()));
    l_pais = rotular(cb_pais, QStringLiteral("Nombres de los alimentos como se dicen en:"), this);
    l_pais->setFont(negrita(l_pais->font()));

    auto* bandas = new QGridLayout;
    bandas->setColumnStretch(1, 1);
    // Places one tool in a row: button, centre and state. Even rows hold the bands and odd rows
    // the lines between them, so a new band takes two rows and moves the country row, now 10,
    // down.
    auto banda = [&](int fila, QPushButton* b, QWidget* centro, QLabel* estado) {
        bandas->addWidget(b, fila, 0);
        bandas->addWidget(centro, fila, 1);
        bandas->addWidget(estado, fila, 2);
    };
    // The centre cell takes a single widget, so the text and its number are wrapped in one. The
    // zero margins keep it level with the plain labels of the other bands.
    auto* cuenta = new QWidget(this);
    auto* lcuenta = new QHBoxLayout(cuenta);
    lcuenta->setContentsMargins(0, 0, 0, 0);
    lcuenta->addWidget(Label1);
    lcuenta->addWidget(ccc);
    lcuenta->addStretch();
    auto* vaciado = new QWidget(this);
    auto* lvaciado = new QGridLayout(vaciado);
    lvaciado->setContentsMargins(0, 0, 0, 0);
    lvaciado->addWidget(Label2, 0, 0, 1, 3);
    lvaciado->addWidget(ck_ali, 1, 0);
    lvaciado->addWidget(ck_rec, 1, 1);
    lvaciado->addWidget(ck_die, 1, 2);
    lvaciado->addWidget(ck_pac, 2, 0);

    banda(0, b_cc, cuenta, ckok);
    bandas->addWidget(separador(this), 1, 0, 1, 3, Qt::AlignHCenter);
    banda(2, b_vt, vaciado, vtok);
    bandas->addWidget(separador(this), 3, 0, 1, 3, Qt::AlignHCenter);
    banda(4, b_bk, Label3, bkok);
    bandas->addWidget(separador(this), 5, 0, 1, 3, Qt::AlignHCenter);
    banda(6, b_re, Label4, reok);
    bandas->addWidget(separador(this), 7, 0, 1, 3, Qt::AlignHCenter);
    // This tool has no state to show, so an empty label fills the third column.
    banda(8, b_pro, Label5, new QLabel(this));
    bandas->addWidget(separador(this), 9, 0, 1, 3, Qt::AlignHCenter);
    auto* pais = new QHBoxLayout;
    pais->addWidget(l_pais);
    pais->addWidget(cb_pais);
    pais->addStretch();
    bandas->addLayout(pais, 10, 0, 1, 3);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(bandas);
    lay->addStretch();
    medidas::fijarTamano(this, QSize(kAnchoDibujado, 319));
    // The width is known only now. The difference 505 - 472 = 33 stays free, so a window that grew
    // to 600 gets lines of 567. QLabel is a QFrame too, so the search also returns labels, and the
    // shape test keeps their width from being fixed.
    for (QFrame* linea : findChildren<QFrame*>()) {
        if (linea->frameShape() == QFrame::HLine)
            linea->setFixedWidth(width() - (kAnchoDibujado - kAnchoLinea));
    }

    // The order follows the bands from top to bottom. ck_ali is left out because a disabled box
    // cannot take the focus.
    setTabOrder(b_cc, b_vt);
    setTabOrder(b_vt, ck_rec);
    setTabOrder(ck_rec, ck_die);
    setTabOrder(ck_die, ck_pac);
    setTabOrder(ck_pac, b_bk);
    setTabOrder(b_bk, b_re);
    setTabOrder(b_re, b_pro);
    setTabOrder(b_pro, cb_pais);

    ui::conectar(b_cc, &QPushButton::clicked, this, &Tf_sis::b_ccClick);
    ui::conectar(b_vt, &QPushButton::clicked, this, &Tf_sis::b_vtClick);
    ui::conectar(b_bk, &QPushButton::clicked, this, &Tf_sis::b_bkClick);
    ui::conectar(b_re, &QPushButton::clicked, this, &Tf_sis::b_reClick);
    ui::conectar(b_pro, &QPushButton::clicked, this, &Tf_sis::b_proClick);
    // The activated signal is sent for a choice of the user and not for setCurrentIndex, so
    // mostrarPais can move the selection without saving anything.
    ui::conectar(cb_pais, qOverload<int>(&QComboBox::activated), this, &Tf_sis::cb_paisSelect);
}

void Tf_sis::b_proClick()
{
    mostrarModal(new Tf_profesional(this));
}

void Tf_sis::cb_paisSelect()
{
    const QString codigo = cb_pais->currentData().toString();
    // Choosing the item that was already selected also sends the signal; there is nothing to save
    // then.
    if (codigo == ui::conex().pais())
        return;
    // The lists opened from now on show the country's names; what a failed save left shown goes
    // back to the country still kept.
    try {
        ui::conex().elegirPais(codigo);
    } catch (...) {
        mostrarPais();
        // Thrown again so that restoring the selection does not hide the failure from the caller.
        throw;
    }
}

void Tf_sis::mostrarPais()
{
    // A code that is not in the list gives index -1, which leaves the box with nothing selected.
    cb_pais->setCurrentIndex(cb_pais->findData(ui::conex().pais()));
}

void Tf_sis::FormActivate()
{
    mostrarPais();
    ui::setEstado(QStringLiteral("Opciones del Sistema"));
}

void Tf_sis::FormClose()
{
    ui::setEstado(QStringLiteral("Pantalla Principal"));
}

// Counts first and shows the number, whatever happens next. The state turns to "OK" only after a
// correction; with nothing to correct, or after a No, it stays as it was.
void Tf_sis::b_ccClick()
{
    const int ceros = almacen.contarCantidadCero();
    ccc->setText(fmt::formatFloat(QStringLiteral("#,0"), ceros));
    if (ceros == 0) {
        ui::info(this, QStringLiteral("Sin Novedad, No hay Alimentos para corregir"));
        return;
    }
    const bool corregir = ui::dialogos().confirmar(
        this, ui::Icono::Aviso, QString(),
        QStringLiteral("Se encontraron Alimentos con cantidad CERO!\r"
                       "Debe corregirlos. Desea hacerlo de forma automatica?\r"
                       "Se Colocará el valor 1 en todos los casos."));
    if (!corregir)
        return;
    almacen.corregirCantidadCero();
    ui::info(this, QStringLiteral("Ok, los Alimentos con 0 gramos/cantidad fueron configurados"));
    ccc->setText(QStringLiteral("0"));
    ckok->setText(kOk);
}

// Names each ticked table with what it holds, as nothing emptied can be brought back.
bool Tf_sis::confirmarVaciado(bool recetas, bool dietas)
{
    // The counts are read when the question is asked, so the text shows what would be lost at that
    // moment.
    const AlmacenSistema::Cuentas c = almacen.cuentas();
    QString texto = QStringLiteral("Se vaciarán las tablas seleccionadas:");
    if (recetas)
        texto += QStringLiteral("\r- Tabla Recetas: ") +
                 cantidad(c.recetas, QStringLiteral("receta"), QStringLiteral("recetas")) +
                 QStringLiteral(", con sus ingredientes y pasos");
    // This line applies only when the recipes go and the diets stay. If both are emptied, the
    // meals disappear with their diets and there is nothing kept to tell about.
    if (recetas && !dietas && c.itemsConReceta > 0)
        texto += QStringLiteral("\r  Comidas de las dietas que las usan: %1 (conservarán su "
                                "texto y sus kcal)")
                     .arg(fmt::formatFloat(QStringLiteral("#,0"), c.itemsConReceta));
    if (dietas)
        texto += QStringLiteral("\r- Tabla Dietas: ") +
                 cantidad(c.dietas, QStringLiteral("dieta"), QStringLiteral("dietas")) +
                 QStringLiteral(", con sus comidas y sus objetivos diarios propios");
    texto += QStringLiteral("\rLo borrado solo se recupera restaurando una Copia de Seguridad.\r"
                            "¿Desea vaciarlas?");
    return ui::dialogos().confirmar(this, ui::Icono::Aviso, QStringLiteral("ATENCION!!"), texto);
}

// The patients' records are health data: emptying them is asked on its own, naming how many,
// and a No to it empties nothing.
bool Tf_sis::confirmarVaciadoPacientes(bool dietas)
{
    const AlmacenSistema::Cuentas c = almacen.cuentas();
    QString texto = QStringLiteral("Se borrarán los datos de salud de ") +
                    cantidad(c.pacientes, QStringLiteral("paciente"), QStringLiteral("pacientes")) +
                    QStringLiteral(": sus fichas, sus mediciones y sus objetivos.");
    // The diets outlive their patients only if they are not being emptied in the same run;
    // otherwise promising to keep them would be false.
    if (!dietas && c.dietasConPaciente > 0)
        texto += QStringLiteral("\rSus dietas (%1) se conservarán, sin paciente.")
                     .arg(fmt::formatFloat(QStringLiteral("#,0"), c.dietasConPaciente));
    texto += QStringLiteral("\rLo borrado solo se recupera restaurando una Copia de Seguridad.\r"
                            "¿Desea borrar los pacientes?");
    return ui::dialogos().confirmar(this, ui::Icono::Aviso, QStringLiteral("ATENCION!!"), texto);
}

void Tf_sis::b_vtClick()
{
    // The boxes are read once, so what the questions describe is exactly what is emptied
    // afterwards.
    const bool recetas = ck_rec->isChecked();
    const bool dietas = ck_die->isChecked();
    const bool pacientes = ck_pac->isChecked();
    // Recipes and diets share one question and the patients have their own. Both come before the
    // single call to vaciar, so a No to the second also saves what the first had accepted.
    if ((recetas || dietas) && !confirmarVaciado(recetas, dietas))
        return;
    if (pacientes && !confirmarVaciadoPacientes(dietas))
        return;
    almacen.vaciar(recetas, dietas, pacientes);
    vtok->setText(kOk);
}

void Tf_sis::b_bkClick()
{
    // The copy works on its own connection, so a failure to open it is reported before any
    // progress window appears.
    if (!almacen.abrirSegundaConexion()) {
        ui::error(this, mensajeFalloRespaldo(), QStringLiteral("ATENCION!"));
        return;
    }
    copia::Resultado r;
    {
        // The block ends the life of the progress window before the result is shown; r is declared
        // outside to survive it.
        ProgresoCopia progreso(this, QStringLiteral("Realizando la Copia de Seguridad..."));
        r = almacen.respaldar(ui::dialogos().ahora(), progreso.funcion());
    }
    // Only a finished copy sets the state to "OK". Cancelling and a busy database are told apart
    // from a real failure, since neither calls for the technical detail or the support contact.
    switch (r.fin) {
    case copia::Fin::Hecha:
        ui::info(this,
                 QStringLiteral("Copia de Seguridad creada correctamente!\r"
                                "Se encuentra en la carpeta \"db\" del programa:\r") +
                     ruta(r.archivo),
                 QStringLiteral("Aviso"));
        bkok->setText(kOk);
        break;
    case copia::Fin::Cancelada:
        ui::info(this, QStringLiteral("Copia de Seguridad cancelada: no se creó ningún archivo."),
                 QStringLiteral("Aviso"));
        break;
    case copia::Fin::EnUso:
        ui::aviso(this,
                  kEnUso + QStringLiteral("\rNo se realizó la Copia de Seguridad. Cierre ese "
                                          "programa e inténtelo de nuevo."),
                  QStringLiteral("ATENCION!"));
        break;
    case copia::Fin::Fallida:
        ui::errorConDetalle(this, mensajeFalloRespaldo(r.error), r.detalle,
                            QStringLiteral("ATENCION!"));
        break;
    }
}

// Names what the restore replaces and the date of the copy that replaces it.
bool Tf_sis::confirmarRestauracion(const QString& archivo, const AlmacenSistema::Cuentas& c)
{
    const QDateTime fecha = copia::fechaDeCopia(archivo);
    QStringList datos = {
        cantidad(c.alimentos, QStringLiteral("alimento"), QStringLiteral("alimentos")),
        cantidad(c.recetas, QStringLiteral("receta"), QStringLiteral("recetas")),
        cantidad(c.dietas, QStringLiteral("dieta"), QStringLiteral("dietas"))};
    // The patients' records are named when there are any: they are replaced as well.
    if (c.pacientes > 0)
        datos << cantidad(c.pacientes, QStringLiteral("paciente"), QStringLiteral("pacientes"));
    // The last item is taken off to be joined with "y". With patients the text reads like "5
    // alimentos, 2 recetas, 3 dietas y 4 pacientes"; without them, "5 alimentos, 2 recetas y 3
    // dietas".
    const QString ultimo = datos.takeLast();
    const QString texto =
        QStringLiteral("Se reemplazarán todos los datos actuales (%1 y %2) por los de la "
                       "Copia de Seguridad del %3 a las %4.\r"
                       "Antes se guardará una copia de los datos actuales en la carpeta \"db\" "
                       "del programa.\r¿Desea restaurar la Copia de Seguridad?")
            .arg(datos.join(QStringLiteral(", ")), ultimo,
                 fecha.toString(QStringLiteral("dd/MM/yyyy")),
                 fecha.toString(QStringLiteral("HH:mm")));
    return ui::dialogos().confirmar(this, ui::Icono::Aviso, QStringLiteral("ATENCION!!"), texto);
}

// Tells why a restore did not happen. Each message adds that the database was not modified, so
// this may be called only with a result that left it untouched, and not for a connection lost
// after a finished restore.
void Tf_sis::informarRestauracionFallida(const copia::Resultado& r)
{
    const QString intacta = QStringLiteral("La Base de Datos no fue modificada.");
    switch (r.fin) {
    case copia::Fin::Cancelada:
        ui::info(this, QStringLiteral("Restauración cancelada. ") + intacta,
                 QStringLiteral("ATENCION"));
        break;
    case copia::Fin::EnUso:
        ui::aviso(this,
                  kEnUso + QStringLiteral("\rNo se restauró la Copia de Seguridad. ") + intacta +
                      QStringLiteral("\rCierre ese programa e inténtelo de nuevo."),
                  QStringLiteral("ATENCION"));
        break;
    default:
        ui::errorConDetalle(
            this,
            QStringLiteral("No se pudo restaurar la Copia de Seguridad elegida:\r") + r.error +
                QStringLiteral("\r") + intacta,
            r.detalle, QStringLiteral("ATENCION"));
    }
}

bool Tf_sis::reconectar(const QString& copiaPrevia)
{
    db::Conexion& conexion = ui::conex();
    // A first attempt that works returns without asking anything. After that, the number of
    // attempts is limited only by the user's No.
    while (!conexion.reconnect()) {
        const bool otraVez = ui::dialogos().confirmar(
            this, ui::Icono::Error, QStringLiteral("ATENCION"),
            QStringLiteral("La Copia de Seguridad fue restaurada, pero no se pudo volver a "
                           "conectar con la Base de Datos:\r") +
                conexion.lastError() + QStringLiteral("\r¿Desea intentarlo de nuevo?"));
        if (!otraVez) {
            // From here the copy of the previous data matters most to the user, so the message
            // gives its path along with what to do next.
            ui::setEstado(QStringLiteral("Sin conexión con la Base de Datos"));
            ui::error(this,
                      QStringLiteral("El programa quedó sin conexión con la Base de Datos.\r"
                                     "Cierre esta ventana: el programa volverá a conectarse y, "
                                     "si no lo consigue, se cerrará; ábralo de nuevo más tarde.\r"
                                     "Los datos anteriores a la restauración están en:\r") +
                          ruta(copiaPrevia),
                      QStringLiteral("ATENCION"));
            return false;
        }
    }
    return true;
}

// Runs the restore as a chain: check the chosen file, count the current data, ask, replace, and
// connect again. Each step needs the one before it, and nothing is replaced until the user has
// accepted.
void Tf_sis::b_reClick()
{
    if (!almacen.abrirSegundaConexion())
        return;
    const QString archivo = ui::dialogos().abrirArchivo(
        this, QStringLiteral("Seleccione una Copia de Seguridad:"), almacen.carpetaDb(),
        QStringLiteral("Copia de Seguridad (*.sql)"));
    if (archivo.isEmpty())
        return;
    // One result is carried through all the steps. A step runs only if the previous one went well,
    // so the first failure is the one that reaches the report at the end.
    copia::Resultado r;
    {
        // The checked copy of the chosen file lives until it is restored, or refused.
        copia::Preparada preparada;
        AlmacenSistema::Cuentas actuales;
        {
            // One window covers both the check and the count, and closes with this block so that
            // it is not over the question that follows.
            ProgresoCopia progreso(this, QStringLiteral("Comprobando la Copia de Seguridad..."));
            r = almacen.prepararRestauracion(archivo, preparada, progreso.funcion());
            // Counted on the copies' own connection, which waits for another program's lock
            // with "Cancelar" at hand, where the program's connection would fail after a while.
            if (r.ok())
                r = almacen.cuentasEnEspera(actuales, progreso.funcion());
        }
        if (r.ok()) {
            // A No leaves quietly, and the checked copy is released on the way out.
            if (!confirmarRestauracion(archivo, actuales))
                return;
            ProgresoCopia progreso(this, QStringLiteral("Restaurando la Copia de Seguridad..."));
            // After success, r.archivo is the copy made of the data that was replaced, not the
            // file the user chose. reconectar and the last message both name it as the way back.
            r = almacen.restaurar(preparada, ui::dialogos().ahora(), progreso.funcion());
        }
    }
    // The block above has ended, so the progress window and the checked copy are already gone when
    // the failure is shown.
    if (!r.ok()) {
        informarRestauracionFallida(r);
        return;
    }
    // Every window reads the restored file from here on.
    if (!reconectar(r.archivo))
        return;
    ui::info(this,
             QStringLiteral("OK! Restauracion Finalizada!\r"
                            "Los datos anteriores a la restauración se guardaron en:\r") +
                 ruta(r.archivo) + QStringLiteral("\rPara volver a ellos, restaure ese archivo."),
             QStringLiteral("ATENCION"));
}
