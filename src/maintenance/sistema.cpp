#include "maintenance/sistema.h"

#include "widgets/caja_numero.h"
#include "widgets/dialogos.h"
#include "widgets/errores.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/producto.h"
#include "widgets/sesion.h"

#include <QFrame>
#include <QGridLayout>
#include <QProgressDialog>
#include <QVBoxLayout>
#include <sqlite3.h>
#include <stdexcept>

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

QFrame* separador(QWidget* parent)
{
    auto* linea = new QFrame(parent);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);
    linea->setFixedWidth(472);
    return linea;
}

QPushButton* boton(const QString& texto, QWidget* parent)
{
    auto* b = new QPushButton(texto, parent);
    b->setAutoDefault(false);
    b->setFixedWidth(80);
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

} // namespace

Tf_sis::Tf_sis(QWidget* owner) : Ventana(owner)
{
    setWindowTitle(QStringLiteral("Ajustes y Herramientas del Sistema"));
    setFixedSize(505, 249);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    qlista = new db::Query(ui::conex(), this);
    qexe = new db::Query(ui::conex(), this);

    b_cc = boton(QStringLiteral("Ejecutar"), this);
    Label1 = explicacion(QStringLiteral("Chequerar Cantidad(unid./grs/ml) en CERO:"), b_cc, this);
    ccc = new EtiquetaValor(QStringLiteral("Alimentos con cantidad en cero"), QStringLiteral("0"),
                            this);
    ccc->setFont(negrita(ccc->font()));
    ckok = etiquetaEstado(QStringLiteral("Estado del chequeo de cantidades"), this);

    b_vt = boton(QStringLiteral("Ejecutar"), this);
    Label2 = explicacion(QStringLiteral("Vaciado de Tablas, seleccione :"), b_vt, this);
    ck_ali = new QCheckBox(QStringLiteral("Tabla Alimentos"), this);
    ck_ali->setEnabled(false);
    ck_rec = new QCheckBox(QStringLiteral("Tabla Recetas"), this);
    ck_die = new QCheckBox(QStringLiteral("Tabla Dietas"), this);
    vtok = etiquetaEstado(QStringLiteral("Estado del vaciado de tablas"), this);

    b_bk = boton(QStringLiteral("Backup"), this);
    b_bk->setToolTip(QStringLiteral("Realiza una copia de seguridad de la Base de Datos"));
    Label3 = explicacion(QStringLiteral("Realiza una Copia de seguridad de la BD"), b_bk, this);
    bkok = etiquetaEstado(QStringLiteral("Estado de la copia de seguridad"), this);

    b_re = boton(QStringLiteral("Restaurar"), this);
    Label4 = explicacion(QStringLiteral("Restaurar la BD a una copia anterior"), b_re, this);
    reok = etiquetaEstado(QStringLiteral("Estado de la restauración"), this);

    auto* bandas = new QGridLayout;
    bandas->setColumnStretch(1, 1);
    auto banda = [&](int fila, QPushButton* b, QWidget* centro, QLabel* estado) {
        bandas->addWidget(b, fila, 0);
        bandas->addWidget(centro, fila, 1);
        bandas->addWidget(estado, fila, 2);
    };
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

    banda(0, b_cc, cuenta, ckok);
    bandas->addWidget(separador(this), 1, 0, 1, 3, Qt::AlignHCenter);
    banda(2, b_vt, vaciado, vtok);
    bandas->addWidget(separador(this), 3, 0, 1, 3, Qt::AlignHCenter);
    banda(4, b_bk, Label3, bkok);
    bandas->addWidget(separador(this), 5, 0, 1, 3, Qt::AlignHCenter);
    banda(6, b_re, Label4, reok);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(bandas);
    lay->addStretch();

    setTabOrder(b_cc, b_vt);
    setTabOrder(b_vt, ck_rec);
    setTabOrder(ck_rec, ck_die);
    setTabOrder(ck_die, b_bk);
    setTabOrder(b_bk, b_re);

    ui::conectar(b_cc, &QPushButton::clicked, this, &Tf_sis::b_ccClick);
    ui::conectar(b_vt, &QPushButton::clicked, this, &Tf_sis::b_vtClick);
    ui::conectar(b_bk, &QPushButton::clicked, this, &Tf_sis::b_bkClick);
    ui::conectar(b_re, &QPushButton::clicked, this, &Tf_sis::b_reClick);
}

void Tf_sis::FormActivate()
{
    ui::setEstado(QStringLiteral("Opciones del Sistema"));
}

void Tf_sis::FormClose()
{
    ui::setEstado(QStringLiteral("Pantalla Principal"));
}

void Tf_sis::ejecutar(const QString& sql)
{
    qexe->close();
    qexe->setSQL(sql);
    qexe->execSQL();
}

void Tf_sis::b_ccClick()
{
    qlista->close();
    qlista->setSQL(QStringLiteral("SELECT * FROM alimentos WHERE grs=0"));
    qlista->open();
    ccc->setText(QString::number(qlista->recordCount()));
    if (qlista->isEmpty()) {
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
    ejecutar(QStringLiteral("UPDATE alimentos SET grs=1 WHERE grs=0"));
    ui::info(this, QStringLiteral("Ok, los Alimentos con 0 gramos/cantidad fueron configurados"));
    ccc->setText(QStringLiteral("0"));
    ckok->setText(kOk);
}

// Each group of deletes goes in whole or not at all: a recipe never loses its rows but keeps
// its counter, or the other way round.
void Tf_sis::vaciarRecetas()
{
    db::Transaccion t(ui::conex());
    ejecutar(QStringLiteral("DELETE FROM recetas"));
    ejecutar(QStringLiteral("DELETE FROM SQLITE_SEQUENCE WHERE name='recetas'"));
    ejecutar(QStringLiteral("DELETE FROM rec_detalle"));
    ejecutar(QStringLiteral("DELETE FROM rec_pasos"));
    t.commit();
}

void Tf_sis::vaciarDietas()
{
    db::Transaccion t(ui::conex());
    ejecutar(QStringLiteral("DELETE FROM dietas"));
    ejecutar(QStringLiteral("DELETE FROM SQLITE_SEQUENCE WHERE name='dietas'"));
    ejecutar(QStringLiteral("DELETE FROM die_detalle"));
    t.commit();
}

void Tf_sis::b_vtClick()
{
    if (ck_rec->isChecked())
        vaciarRecetas();
    if (ck_die->isChecked())
        vaciarDietas();
    vtok->setText(kOk);
}

// The second connection opens the live file as it is, never creating one.
bool Tf_sis::abrirSegundaConexion()
{
    return sqll3.abrir(ui::sesion().archivoBaseDatos(), SQLITE_OPEN_READWRITE);
}

copia::Resultado Tf_sis::respaldarConProgreso(const QString& destino)
{
    QProgressDialog progreso(QStringLiteral("Realizando la Copia de Seguridad..."), QString(), 0,
                             100, this);
    progreso.setWindowTitle(windowTitle());
    progreso.setWindowModality(Qt::WindowModal);
    progreso.setMinimumDuration(300);
    nombrar(&progreso, QStringLiteral("Progreso de la Copia de Seguridad"));
    return copia::respaldar(sqll3.handle(), destino, [&progreso](int copiadas, int total) {
        progreso.setMaximum(total);
        progreso.setValue(copiadas);
    });
}

void Tf_sis::b_bkClick()
{
    if (!abrirSegundaConexion()) {
        ui::error(this, mensajeFalloRespaldo(), QStringLiteral("ATENCION!"));
        return;
    }
    const QString destino = ui::sesion().carpetaDb() + copia::nombreCopia(ui::dialogos().ahora());
    const copia::Resultado r = respaldarConProgreso(destino);
    if (!r.ok()) {
        ui::error(this, mensajeFalloRespaldo(r.error), QStringLiteral("ATENCION!"));
        return;
    }
    ui::info(this,
             QStringLiteral("Copia de Seguridad creada correctamente!\r"
                            "Se encuentra en la carpeta \"db\" del programa."),
             QStringLiteral("Aviso"));
    bkok->setText(kOk);
}

void Tf_sis::b_reClick()
{
    if (!abrirSegundaConexion())
        return;
    const QString archivo = ui::dialogos().abrirArchivo(
        this, QStringLiteral("Seleccione una Copia de Seguridad:"), ui::sesion().carpetaDb(),
        QStringLiteral("Copia de Seguridad (*.sql)"));
    if (archivo.isEmpty())
        return;
    const copia::Resultado r = copia::restaurar(archivo, sqll3.handle());
    if (!r.ok()) {
        ui::error(this,
                  QStringLiteral("No se pudo restaurar la Copia de Seguridad elegida:\r") +
                      r.error + QStringLiteral("\rLa Base de Datos no fue modificada."),
                  QStringLiteral("ATENCION"));
        return;
    }
    // Every window reads the restored file from here on.
    if (!ui::conex().reconnect())
        throw std::runtime_error(ui::conex().lastError().toStdString());
    ui::info(this, QStringLiteral("OK! Restauracion Finalizada!"), QStringLiteral("ATENCION"));
}
