#include "diets/dieta.h"

#include "widgets/dialogos.h"
#include "widgets/errores.h"
#include "widgets/etiqueta_valor.h"
#include "widgets/formato.h"
#include "widgets/sesion.h"
#include "widgets/texto.h"

#include <QCompleter>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

const QString Tf_diet::kTituloNueva = QStringLiteral("Creando Nueva Dieta");
const QString Tf_diet::kTituloGuardada = QStringLiteral("Viendo Dieta Guardada");
const QStringList Tf_diet::kDias = {QStringLiteral("Lunes"),     QStringLiteral("Martes"),
                                    QStringLiteral("Miercoles"), QStringLiteral("Jueves"),
                                    QStringLiteral("Viernes"),   QStringLiteral("Sabado"),
                                    QStringLiteral("Domingo")};
const QStringList Tf_diet::kComidas = {QStringLiteral("Desayuno"), QStringLiteral("Colación"),
                                       QStringLiteral("Almuerzo"), QStringLiteral("Merienda"),
                                       QStringLiteral("Cena")};

namespace
{
const QString kFinDeLinea = QStringLiteral("\r\n");
const QString kSinInfo = QStringLiteral("...");
const QString kSqlTemporal = QStringLiteral("SELECT * FROM dtemp ORDER BY fil ASC, col ASC");
const QString kNoDisponible = QStringLiteral("No disponible en esta Versión!");
const QStringList kEtiquetasComidas = {QStringLiteral("  DESAYUNO"), QStringLiteral("  COLACION"),
                                       QStringLiteral("  ALMUERZO"), QStringLiteral("  MERIENDA"),
                                       QStringLiteral("  CENA")};
const QColor kFondoCampos(0xF3, 0xF3, 0xE9);
const QColor kMarron(0x80, 0x00, 0x00);
const QColor kAzulMarino(0x00, 0x00, 0x80);

void colorear(QWidget* w, const QColor& color, bool negrita)
{
    QPalette p = w->palette();
    for (QPalette::ColorRole rol : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        p.setColor(rol, color);
    w->setPalette(p);
    QFont f = w->font();
    f.setBold(negrita);
    w->setFont(f);
}

void fondo(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color);
    w->setPalette(p);
}

// A caption above its control, in one column of a grid layout.
void ponerConRotulo(QGridLayout* lay, int fila, int columna, QWidget* control,
                    const QString& rotulo, int ancho = 1)
{
    lay->addWidget(rotular(control, rotulo), fila, columna, 1, ancho);
    lay->addWidget(control, fila + 1, columna, 1, ancho);
}
} // namespace

Tf_diet::Tf_diet(QWidget* owner) : Ventana(owner)
{
    setWindowTitle(QStringLiteral("Dieta"));
    // The grid shares exactly the window's fixed area: the window is never resized by dragging.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(996, 600);
    qexe = new db::Query(ui::conex(), this);
    qtemp = new db::Query(ui::conex(), this);
    qrecs = new db::Query(ui::conex(), this);
    qalims = new db::Query(ui::conex(), this);
    construirControles();
    disponer();
    conectarEventos();
}

void Tf_diet::construirControles()
{
    id = CajaNumero::entero(this);
    id->setReadOnly(true);
    id->setEnabled(false);
    id->setFocusPolicy(Qt::NoFocus);
    fondo(id, kFondoCampos);

    dnom = new QLineEdit(this);
    dnom->setMaxLength(150);
    fondo(dnom, kFondoCampos);
    colorear(dnom, Qt::black, true);

    plu = CajaNumero::decimal(1, QStringLiteral("#,0.0"), this);
    pma = CajaNumero::decimal(1, QStringLiteral("#,0.0"), this);
    pmi = CajaNumero::decimal(1, QStringLiteral("#,0.0"), this);
    pju = CajaNumero::decimal(1, QStringLiteral("#,0.0"), this);
    pvi = CajaNumero::decimal(1, QStringLiteral("#,0.0"), this);
    psa = CajaNumero::decimal(1, QStringLiteral("#,0.0"), this);
    pdo = CajaNumero::decimal(1, QStringLiteral("#,0.0"), this);
    m_totales = {plu, pma, pmi, pju, pvi, psa, pdo};
    for (CajaNumero* t : m_totales) {
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::ClickFocus);
        colorear(t, kAzulMarino, false);
    }

    Shape1 = new QFrame(this);
    Shape1->setFrameShape(QFrame::Box);

    semana = new QComboBox(Shape1);
    semana->addItems(kDias);
    colorear(semana, kMarron, true);
    comidas = new QComboBox(Shape1);
    comidas->addItems(kComidas);
    colorear(comidas, Qt::blue, true);

    ainfo =
        new EtiquetaValor(QStringLiteral("Información Adicional del Alimento"), kSinInfo, Shape1);
    ainfo->setWordWrap(true);
    ainfo->setFixedHeight(40);
    colorear(ainfo, kMarron, false);

    lst_rec = new CajaBusqueda(CajaBusqueda::Editable, Shape1);
    lst_rec->setOrigen(qrecs, QStringLiteral("id_rec"), QStringLiteral("rnom"));
    lst_ali = new CajaBusqueda(CajaBusqueda::Editable, Shape1);
    lst_ali->setOrigen(qalims, QStringLiteral("id_al"), QStringLiteral("anom"));
    for (CajaBusqueda* caja : {lst_rec, lst_ali}) {
        caja->setMaxVisibleItems(5);
        caja->completer()->setMaxVisibleItems(5);
        caja->setMinimumWidth(250);
    }

    can = CajaNumero::decimal(1, QStringLiteral("#,0.00"), Shape1);
    can->setToolTip(QStringLiteral("Cantidad de Porciones, sobre lo calculado."));
    colorear(can, kAzulMarino, true);
    kcal = CajaNumero::decimal(1, QStringLiteral("#,0.0"), Shape1);
    kcal->setReadOnly(true);
    kcal->setFocusPolicy(Qt::ClickFocus);
    colorear(kcal, Qt::gray, true);

    b_add = new QPushButton(QStringLiteral("Agregar"), Shape1);
    b_del = new QPushButton(QStringLiteral("Quitar"), Shape1);
    b_del->setEnabled(false);

    dieta = new RejillaSemana(this);
    nombrar(dieta, QStringLiteral("Semana"));
    for (int d = 1; d <= 7; ++d)
        dieta->setCelda(d, 0, texto::mayusculas(kDias.at(d - 1)));

    b_save = new QPushButton(QStringLiteral("Guardar"), this);
    b_imp = new QPushButton(QStringLiteral("Imprimir"), this);
    b_pdf = new QPushButton(QStringLiteral("Exp. PDF"), this);
    b_pdf->setToolTip(QStringLiteral("Exporta la Dieta a una planilla en PDF"));
    for (QPushButton* b : {b_add, b_del, b_save, b_imp, b_pdf})
        b->setAutoDefault(false);
}

void Tf_diet::disponer()
{
    // The margins leave the week grid 961 by 360 pixels in a window of the layout size.
    auto* arriba = new QGridLayout;
    ponerConRotulo(arriba, 0, 0, id, QStringLiteral("ID."));
    ponerConRotulo(arriba, 0, 1, dnom, QStringLiteral("Nombre / Descripción:"));
    arriba->itemAtPosition(0, 1)->widget()->setFont(dnom->font());
    for (int d = 1; d <= 7; ++d)
        ponerConRotulo(arriba, 0, d + 1, totalDia(d), kDias.at(d - 1));
    arriba->setColumnStretch(1, 1);
    id->setFixedWidth(60);
    for (CajaNumero* t : m_totales)
        t->setFixedWidth(70);

    auto* panel = new QGridLayout(Shape1);
    ponerConRotulo(panel, 0, 0, semana, QStringLiteral("Días de la Semana:"));
    ponerConRotulo(panel, 0, 1, comidas, QStringLiteral("5 Comidas x Día:"));
    ponerConRotulo(panel, 0, 2, ainfo, QStringLiteral("Información Adicional del Alimento:"), 4);
    ponerConRotulo(panel, 2, 0, lst_rec, QStringLiteral("Seleccione una Receta:"));
    ponerConRotulo(panel, 2, 1, lst_ali, QStringLiteral("Seleccione un Alimento:"));
    ponerConRotulo(panel, 2, 2, can, QStringLiteral("Cant./Porc."));
    ponerConRotulo(panel, 2, 3, kcal, QStringLiteral("Calorías"));
    panel->addWidget(b_add, 3, 4);
    panel->addWidget(b_del, 3, 5);
    panel->setColumnStretch(0, 1);
    panel->setColumnStretch(1, 1);

    auto* cabecera = new QWidget(this);
    auto* capas = new QVBoxLayout(cabecera);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->addLayout(arriba);
    capas->addWidget(Shape1);
    capas->addStretch();
    cabecera->setFixedHeight(180);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(b_save);
    botones->addWidget(b_imp);
    botones->addWidget(b_pdf);
    auto* pie = new QWidget(this);
    pie->setLayout(botones);
    botones->setContentsMargins(0, 0, 0, 0);
    pie->setFixedHeight(32);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(17, 8, 18, 8);
    lay->setSpacing(6);
    lay->addWidget(cabecera);
    lay->addWidget(dieta, 1);
    lay->addWidget(pie);

    const QList<QWidget*> orden = {dnom,  semana, comidas, lst_rec, lst_ali, can,
                                   b_add, b_del,  dieta,   b_save,  b_imp,   b_pdf};
    for (int i = 1; i < orden.size(); ++i)
        setTabOrder(orden.at(i - 1), orden.at(i));
}

void Tf_diet::conectarEventos()
{
    ui::conectar(dieta, &QTableWidget::cellClicked, this, &Tf_diet::dietaClick);
    // Moving through the cells by keyboard selects them as a click does.
    ui::conectar(dieta, &QTableWidget::currentCellChanged, this, &Tf_diet::dietaClick);
    ui::conectar(lst_rec, &CajaBusqueda::seleccion, this, &Tf_diet::lst_recSelect);
    ui::conectar(lst_rec, &CajaBusqueda::edicionTerminada, this, &Tf_diet::lst_recEditingDone);
    ui::conectar(lst_ali, &QComboBox::editTextChanged, this, &Tf_diet::lst_aliChange);
    ui::conectar(lst_ali, &CajaBusqueda::seleccion, this, &Tf_diet::lst_aliSelect);
    ui::conectar(lst_ali, &CajaBusqueda::edicionTerminada, this, &Tf_diet::lst_aliEditingDone);
    ui::conectar(can, &CajaNumero::editingDone, this, &Tf_diet::canEditingDone);
    ui::conectar(b_add, &QPushButton::clicked, this, &Tf_diet::b_addClick);
    ui::conectar(b_del, &QPushButton::clicked, this, &Tf_diet::b_delClick);
    ui::conectar(b_save, &QPushButton::clicked, this, &Tf_diet::b_saveClick);
    ui::conectar(b_imp, &QPushButton::clicked, this, &Tf_diet::b_impClick);
    ui::conectar(b_pdf, &QPushButton::clicked, this, &Tf_diet::b_pdfClick);
}

QString Tf_diet::textoItem(const QString& nombre, double kilocalorias)
{
    return nombre + QStringLiteral(" (") + fmt::formatFloat(QStringLiteral("#,0.0"), kilocalorias) +
           QLatin1Char(')');
}

QString Tf_diet::nombreGuardado(const QString& texto)
{
    return texto::mayusculas(texto::recortar(texto));
}

void Tf_diet::FormActivate()
{
    // Returning from a message or a window opened over the planner must not reset the week.
    if (m_abierta)
        return;
    m_abierta = true;
    qexe->close();
    qexe->setSQL(QStringLiteral("DELETE FROM dtemp"));
    qexe->execSQL();
    m_cambiado = false;
    escribirTitulosComidas();
    dieta->ajustarMedidas();
    qrecs->close();
    qrecs->setSQL(QStringLiteral("SELECT * FROM recetas ORDER BY rnom ASC"));
    qrecs->open();
    qalims->close();
    qalims->setSQL(QStringLiteral("SELECT * FROM alimentos ORDER BY anom ASC"));
    qalims->open();
    // A lookup box picks its first entry when its list is loaded; the planner starts with none.
    lst_rec->setTexto(QString());
    lst_ali->setTexto(QString());
    if (id->value() != 0)
        cargarDietaGuardada();
    ui::setEstado(QStringLiteral("Dieta Cargada"));
}

void Tf_diet::FormClose()
{
    ui::setEstado(QStringLiteral("Pantalla Principal"));
}

void Tf_diet::changeEvent(QEvent* e)
{
    Ventana::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange)
        ui::protegido(this, [this] { FormWindowStateChange(); });
}

void Tf_diet::FormWindowStateChange()
{
    dieta->ajustarMedidas();
}

void Tf_diet::escribirTitulosComidas()
{
    dieta->setCelda(0, 0, QStringLiteral("  Comidas"));
    for (int m = 1; m <= 5; ++m)
        dieta->setCelda(0, m, kEtiquetasComidas.at(m - 1));
}

void Tf_diet::mostrarInfo(const QString& texto)
{
    ainfo->setText(texto);
    // The largest letter, down to 6 points, with which the whole text fits the label.
    const QRect caja = ainfo->contentsRect();
    QFont f = ainfo->font();
    for (int puntos = 10; puntos >= 6; --puntos) {
        f.setPointSize(puntos);
        const QRect necesario =
            QFontMetrics(f).boundingRect(QRect(0, 0, caja.width(), 10000), Qt::TextWordWrap, texto);
        if (caja.width() <= 0 || necesario.height() <= caja.height())
            break;
    }
    ainfo->setFont(f);
}

void Tf_diet::lst_recSelect()
{
    const int fila = lst_rec->filaActual();
    if (fila >= 0)
        qrecs->setRecNo(fila);
    kcal->setValue(qrecs->fieldByName(QStringLiteral("tcals")).asFloat());
}

void Tf_diet::lst_recEditingDone()
{
    if (lst_rec->currentText().isEmpty())
        return;
    lst_ali->setTexto(QString());
    mostrarInfo(kSinInfo);
    // A typed name that is no recipe has no kilocalories of its own.
    const QVariant clave = lst_rec->clave();
    const bool hallada = !clave.isNull() && qrecs->locate(QStringLiteral("id_rec"), clave);
    can->setValue(1);
    m_baseKcal = hallada ? qrecs->fieldByName(QStringLiteral("tcals")).asFloat() : 0.0;
    kcal->setValue(m_baseKcal);
}

void Tf_diet::lst_aliChange()
{
    if (lst_ali->currentText().isEmpty())
        mostrarInfo(kSinInfo);
    can->setValue(0);
    kcal->setValue(0);
}

void Tf_diet::lst_aliSelect()
{
    const int fila = lst_ali->filaActual();
    if (fila >= 0)
        qalims->setRecNo(fila);
    mostrarInfo(qalims->fieldByName(QStringLiteral("porc")).asString());
    kcal->setValue(qalims->fieldByName(QStringLiteral("cal")).asFloat());
}

void Tf_diet::lst_aliEditingDone()
{
    if (lst_ali->currentText().isEmpty())
        return;
    lst_rec->setTexto(QString());
    const QVariant clave = lst_ali->clave();
    const bool hallado = !clave.isNull() && qalims->locate(QStringLiteral("id_al"), clave);
    mostrarInfo(hallado ? qalims->fieldByName(QStringLiteral("porc")).asString() : kSinInfo);
    can->setValue(1);
    m_baseKcal = hallado ? qalims->fieldByName(QStringLiteral("cal")).asFloat() : 0.0;
    kcal->setValue(m_baseKcal);
}

void Tf_diet::canEditingDone()
{
    kcal->setValue(can->currentValue() * m_baseKcal);
}

void Tf_diet::b_addClick()
{
    const QString receta = lst_rec->currentText();
    const QString alimento = lst_ali->currentText();
    if (receta.isEmpty() && alimento.isEmpty()) {
        ui::info(this, QStringLiteral("Seleccione una Receta o un Alimento para Agregar\r"
                                      "O deje en blanco y seleccione otra comida para saltear."));
        return;
    }
    const int dia = semana->currentIndex() + 1;
    CajaNumero* total = totalDia(dia);
    total->setValue(total->value() + kcal->value());
    const int comida = comidas->currentIndex() + 1;
    const QString item = textoItem(receta.isEmpty() ? alimento : receta, kcal->value());
    const QString previo = dieta->celda(dia, comida);
    dieta->setCelda(dia, comida,
                    previo.isEmpty() ? item : previo + kFinDeLinea + texto::recortar(item));
    insertarEnTemporal(static_cast<qint16>(comida), static_cast<qint16>(dia), semana->currentText(),
                       item, can->value(), kcal->value());
    m_cambiado = true;

    lst_rec->setTexto(QString());
    lst_ali->setTexto(QString());
    mostrarInfo(kSinInfo);
    can->setValue(0);
    kcal->setValue(0);
    semana->setFocus();
    pasarASiguienteComida(dia, comida);
    lst_rec->setFocus();
}

void Tf_diet::pasarASiguienteComida(int dia, int comida)
{
    if (comida == 5) {
        comidas->setCurrentIndex(0);
        semana->setCurrentIndex(dia == 7 ? 0 : dia);
    } else {
        comidas->setCurrentIndex(comida);
    }
}

void Tf_diet::dietaClick()
{
    const int dia = dieta->diaActual();
    const int comida = dieta->comidaActual();
    if (dia >= 1)
        semana->setCurrentIndex(dia - 1);
    if (comida >= 1)
        comidas->setCurrentIndex(comida - 1);
    b_del->setEnabled(dia >= 1 && comida >= 1 && !dieta->celda(dia, comida).isEmpty());
}

void Tf_diet::b_delClick()
{
    const int columna = dieta->diaActual();
    const int fila = dieta->comidaActual();
    vaciarDias();
    qexe->close();
    qexe->setSQL(QStringLiteral("DELETE FROM dtemp WHERE fil=:F AND col=:C"));
    qexe->paramSmallInt(QStringLiteral("F"), static_cast<qint16>(fila));
    qexe->paramSmallInt(QStringLiteral("C"), static_cast<qint16>(columna));
    qexe->execSQL();
    mostrarSemana();
    m_cambiado = true;
    ui::info(this,
             QStringLiteral("OK, comida eliminada de la dieta.\rRecuerde Guardar los Cambios."));
}

void Tf_diet::vaciarDias()
{
    for (int m = 1; m <= 5; ++m) {
        dieta->setCelda(0, m, kEtiquetasComidas.at(m - 1));
        for (int d = 1; d <= 7; ++d)
            dieta->setCelda(d, m, QString());
    }
}

void Tf_diet::mostrarSemana()
{
    abrirTemporal();
    for (CajaNumero* t : m_totales)
        t->setValue(0);
    for (; !qtemp->eof(); qtemp->next()) {
        const int columna = qtemp->fieldByName(QStringLiteral("col")).asInteger();
        const int fila = qtemp->fieldByName(QStringLiteral("fil")).asInteger();
        // A row outside the week must not overwrite a title cell.
        if (columna >= 1 && columna <= 7 && fila >= 1 && fila <= 5) {
            dieta->setCelda(columna, fila,
                            dieta->celda(columna, fila) + kFinDeLinea +
                                qtemp->fieldByName(QStringLiteral("comida")).asString());
        }
        const int dia = kDias.indexOf(qtemp->fieldByName(QStringLiteral("dia")).asString()) + 1;
        if (dia >= 1) {
            CajaNumero* total = totalDia(dia);
            total->setValue(total->value() + qtemp->fieldByName(QStringLiteral("kcal")).asFloat());
        }
    }
}

void Tf_diet::abrirTemporal()
{
    qtemp->close();
    qtemp->setSQL(kSqlTemporal);
    qtemp->open();
}

void Tf_diet::insertarEnTemporal(qint16 fil, qint16 col, const QString& dia, const QString& comida,
                                 double porciones, double kilocalorias)
{
    qexe->close();
    qexe->setSQL(QStringLiteral(
        "INSERT INTO dtemp(fil,col,dia,comida,can,kcal) VALUES(:F,:C,:DIA,:COM,:CAN,:KC)"));
    qexe->paramSmallInt(QStringLiteral("F"), fil);
    qexe->paramSmallInt(QStringLiteral("C"), col);
    qexe->paramString(QStringLiteral("DIA"), dia);
    qexe->paramString(QStringLiteral("COM"), comida);
    qexe->paramFloat(QStringLiteral("CAN"), porciones);
    qexe->paramFloat(QStringLiteral("KC"), kilocalorias);
    qexe->execSQL();
}

void Tf_diet::cargarDietaGuardada()
{
    qtemp->close();
    qtemp->setSQL(QStringLiteral("SELECT * FROM die_detalle WHERE id_die=:ID"));
    qtemp->paramInteger(QStringLiteral("ID"), id->asInteger());
    qtemp->open();
    {
        // The whole diet reaches the work table, or none of it.
        db::Transaccion t(ui::conex());
        for (; !qtemp->eof(); qtemp->next()) {
            insertarEnTemporal(
                static_cast<qint16>(qtemp->fieldByName(QStringLiteral("fil")).asInteger()),
                static_cast<qint16>(qtemp->fieldByName(QStringLiteral("col")).asInteger()),
                qtemp->fieldByName(QStringLiteral("dia")).asString(),
                qtemp->fieldByName(QStringLiteral("comida")).asString(),
                qtemp->fieldByName(QStringLiteral("can")).asFloat(),
                qtemp->fieldByName(QStringLiteral("kcal")).asFloat());
        }
        t.commit();
    }
    mostrarSemana();
    dnom->setFocus();
}

void Tf_diet::b_saveClick()
{
    if (dnom->text().isEmpty()) {
        ui::info(this, QStringLiteral("Debe indicar un NOMBRE para la Dieta!"));
        dnom->setFocus();
        return;
    }
    const QString nombre = nombreGuardado(dnom->text());
    const QDateTime fecha(ui::dialogos().ahora().date(), QTime(0, 0));
    if (windowTitle() == kTituloNueva)
        guardarNueva(nombre, fecha);
    else
        guardarExistente(nombre, fecha);
}

// A diet is written whole or not at all: a failure rolls back its row and its items, and the
// window stays open with the week as it was.
void Tf_diet::guardarNueva(const QString& nombre, const QDateTime& fecha)
{
    db::Transaccion t(ui::conex());
    qexe->close();
    qexe->setSQL(QStringLiteral("INSERT INTO dietas(dnom,fec) VALUES(:NOM,:FEC)"));
    qexe->paramString(QStringLiteral("NOM"), nombre);
    qexe->paramDateTime(QStringLiteral("FEC"), fecha);
    qexe->execSQL();
    qexe->close();
    qexe->setSQL(QStringLiteral("SELECT MAX(id_die) AS ULT FROM dietas"));
    qexe->open();
    const db::Field ultimo = qexe->fieldByName(QStringLiteral("ULT"));
    const qint32 nuevo = ultimo.isNull() ? 1 : ultimo.asInteger();
    abrirTemporal();
    escribirDetalle(nuevo);
    t.commit();
    ui::info(this, QStringLiteral("Dieta Guardada Correctamente!"));
    close();
}

void Tf_diet::guardarExistente(const QString& nombre, const QDateTime& fecha)
{
    const qint32 idDieta = id->asInteger();
    db::Transaccion t(ui::conex());
    qexe->close();
    qexe->setSQL(QStringLiteral("UPDATE dietas SET dnom=:NOM,fec=:FEC WHERE id_die=:ID"));
    qexe->paramInteger(QStringLiteral("ID"), idDieta);
    qexe->paramString(QStringLiteral("NOM"), nombre);
    qexe->paramDateTime(QStringLiteral("FEC"), fecha);
    qexe->execSQL();
    if (m_cambiado) {
        qexe->close();
        qexe->setSQL(QStringLiteral("DELETE FROM die_detalle WHERE id_die=:ID"));
        qexe->paramInteger(QStringLiteral("ID"), idDieta);
        qexe->execSQL();
        abrirTemporal();
        escribirDetalle(idDieta);
    }
    t.commit();
    if (!m_cambiado)
        ui::info(this, QStringLiteral("No se modificó el contenido/detalle de la dieta."));
    ui::info(this, QStringLiteral("Dieta Modificada Correctamente!"));
    emit dietaModificada();
    close();
}

void Tf_diet::escribirDetalle(qint32 idDieta)
{
    for (; !qtemp->eof(); qtemp->next()) {
        qexe->close();
        qexe->setSQL(QStringLiteral("INSERT INTO die_detalle(id_die,fil,col,dia,comida,can,kcal) "
                                    "VALUES(:ID,:FIL,:COL,:DIA,:COM,:CAN,:KC)"));
        qexe->paramInteger(QStringLiteral("ID"), idDieta);
        qexe->paramSmallInt(
            QStringLiteral("FIL"),
            static_cast<qint16>(qtemp->fieldByName(QStringLiteral("fil")).asInteger()));
        qexe->paramSmallInt(
            QStringLiteral("COL"),
            static_cast<qint16>(qtemp->fieldByName(QStringLiteral("col")).asInteger()));
        qexe->paramString(QStringLiteral("DIA"),
                          qtemp->fieldByName(QStringLiteral("dia")).asString());
        qexe->paramString(QStringLiteral("COM"),
                          qtemp->fieldByName(QStringLiteral("comida")).asString());
        qexe->paramFloat(QStringLiteral("CAN"),
                         qtemp->fieldByName(QStringLiteral("can")).asFloat());
        qexe->paramFloat(QStringLiteral("KC"),
                         qtemp->fieldByName(QStringLiteral("kcal")).asFloat());
        qexe->execSQL();
    }
}

void Tf_diet::b_impClick()
{
    ui::info(this, kNoDisponible);
}

void Tf_diet::b_pdfClick()
{
    ui::info(this, kNoDisponible);
}
