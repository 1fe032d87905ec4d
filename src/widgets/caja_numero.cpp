#include "widgets/caja_numero.h"

#include "base/formato.h"
#include "database/nutrientes.h"
#include "widgets/dialogos.h"
#include "widgets/etiqueta_valor.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace
{
constexpr double kMayorDecimal = 1e12;
}

CajaNumero::CajaNumero(Tipo tipo, int decimales, const QString& formato, QWidget* parent)
    : QLineEdit(parent), m_tipo(tipo), m_decimales(tipo == Entero ? 0 : decimales),
      m_formato(formato),
      m_minimo(tipo == Entero ? std::numeric_limits<qint32>::min() : -kMayorDecimal),
      m_maximo(tipo == Entero ? std::numeric_limits<qint32>::max() : kMayorDecimal)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mostrar();
    // Enter commits but keeps the focus, so leaving the box afterwards emits editingDone again;
    // handlers must tolerate the repeat.
    connect(this, &QLineEdit::returnPressed, this, [this] {
        if (leave())
            emit editingDone();
    });
}

CajaNumero* CajaNumero::entero(QWidget* parent)
{
    return new CajaNumero(Entero, 0, "0", parent);
}

CajaNumero* CajaNumero::decimal(int decimales, const QString& formato, QWidget* parent)
{
    return new CajaNumero(Decimal, decimales, formato, parent);
}

double CajaNumero::redondear(double v) const
{
    if (esSinDato(v))
        return v;
    return m_tipo == Entero ? static_cast<double>(fmt::roundToInt(v))
                            : fmt::roundHalfEven(v, m_decimales);
}

bool CajaNumero::diceSinDato(const QString& texto) const
{
    const QString t = texto.trimmed();
    return m_admiteSinDato && (t.isEmpty() || t.compare(kTextoSinDato, Qt::CaseInsensitive) == 0);
}

bool CajaNumero::sinDato() const
{
    return esSinDato(m_valor);
}

void CajaNumero::setCota(bool cota)
{
    if (m_cota == cota)
        return;
    m_cota = cota;
    mostrar();
}

std::optional<double> CajaNumero::leer(const QString& texto) const
{
    if (diceSinDato(texto))
        return kSinDato;
    const fmt::Lectura l = fmt::leerNumero(texto);
    if (l.clase != fmt::Lectura::Numero || (m_tipo == Entero && l.conDecimales))
        return std::nullopt;
    return l.valor;
}

QString CajaNumero::textoMostrado() const
{
    if (esSinDato(m_valor))
        return kTextoSinDato;
    const QString cifra = fmt::formatFloat(m_formato, m_valor);
    return m_cota ? QStringLiteral("≥ ") + cifra : cifra;
}

void CajaNumero::mostrar()
{
    // Known before the text changes: a text-change handler may ask for the current value.
    m_textoPropio = textoMostrado();
    setText(m_textoPropio);
}

void CajaNumero::setRango(double minimo, double maximo)
{
    m_minimo = minimo;
    m_maximo = maximo;
    m_valor = std::clamp(m_valor, m_minimo, m_maximo);
    m_exacto = std::clamp(m_exacto, m_minimo, m_maximo);
}

void CajaNumero::setValue(double v)
{
    m_rechazado = false;
    m_exacto = std::clamp(v, m_minimo, m_maximo);
    m_valor = std::clamp(redondear(v), m_minimo, m_maximo);
    mostrar();
}

qint32 CajaNumero::asInteger() const
{
    if (esSinDato(m_valor))
        return 0;
    // The range of every box lies within a 32-bit integer's, so the conversion never wraps.
    return static_cast<qint32>(std::clamp<qint64>(fmt::roundToInt(m_valor),
                                                  std::numeric_limits<qint32>::min(),
                                                  std::numeric_limits<qint32>::max()));
}

double CajaNumero::currentValue() const
{
    // The box's own text may show the value with fewer decimals than it holds.
    if (textoPropio())
        return m_valor;
    const auto v = leer(text());
    if (v && esSinDato(*v))
        return *v;
    return v && *v >= m_minimo && *v <= m_maximo ? *v : m_valor;
}

QString CajaNumero::motivoRechazo(const QString& texto) const
{
    const fmt::Lectura l = fmt::leerNumero(texto);
    if (l.clase == fmt::Lectura::Dudoso)
        return QStringLiteral("%1 no se puede leer con certeza: ¿quiso decir %2? Los decimales "
                              "van tras la coma y los miles pueden separarse con punto "
                              "(1.234,5).")
            .arg(texto, fmt::plainNumber(l.valor, std::min(l.decimales, 6)));
    if (l.clase == fmt::Lectura::Numero && m_tipo == Entero && l.conDecimales)
        return QStringLiteral("%1 no es un número entero: este valor se escribe sin decimales.")
            .arg(texto);
    const auto v = leer(texto);
    if (!v)
        return QStringLiteral("%1 is not a valid number").arg(texto);
    if (esSinDato(*v))
        return {};
    if (*v < m_minimo || *v > m_maximo)
        return QStringLiteral("%1 está fuera de lo permitido: el valor debe estar entre %2 y %3.")
            .arg(texto, fmt::formatFloat(m_formato, m_minimo),
                 fmt::formatFloat(m_formato, m_maximo));
    return {};
}

bool CajaNumero::leave()
{
    return confirmarTexto(QString());
}

bool CajaNumero::confirmar()
{
    const bool tecleado = !textoPropio();
    if (!confirmarTexto(accessibleName().isEmpty() ? QString() : accessibleName() + ": "))
        return false;
    // The window follows a committed figure as it does when the user leaves the box.
    if (tecleado)
        emit editingDone();
    return true;
}

bool CajaNumero::confirmarTexto(const QString& prefijo)
{
    if (isReadOnly())
        return true;
    // A text the box wrote itself is its value: a figure nobody touched keeps every decimal it
    // came with, whatever the box shows of it.
    if (textoPropio()) {
        if (text() != textoMostrado())
            mostrar();
        return true;
    }
    const QString motivo = motivoRechazo(text());
    if (!motivo.isEmpty()) {
        if (m_validando)
            return false;
        m_validando = true;
        m_rechazado = true;
        ui::error(this, prefijo + motivo);
        setFocus(Qt::OtherFocusReason);
        selectAll();
        m_validando = false;
        return false;
    }
    // Only what the user typed is rounded to the box's decimals.
    setValue(redondear(*leer(text())));
    return true;
}

void CajaNumero::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (isReadOnly() || m_validando)
        return;
    // A refused text comes back as the user typed it, to be corrected rather than retyped.
    if (!m_rechazado) {
        // A value nobody measured is typed over from an empty box.
        m_textoPropio = esSinDato(m_valor) ? QString() : fmt::plainNumber(m_valor, m_decimales);
        setText(m_textoPropio);
    }
    // Selecting after the event lets a mouse click that gave the focus keep the selection.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            selectAll();
    });
}

void CajaNumero::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // A popup such as the context menu borrows the focus only briefly, so the text is not
    // committed yet.
    if (m_validando || e->reason() == Qt::PopupFocusReason)
        return;
    if (leave())
        emit editingDone();
}

void CajaNumero::keyPressEvent(QKeyEvent* e)
{
    const QString t = e->text();
    const int key = e->key();
    const bool control = key == Qt::Key_Backspace || key == Qt::Key_Tab || key == Qt::Key_Backtab ||
                         key == Qt::Key_Delete || key == Qt::Key_Left || key == Qt::Key_Right ||
                         key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Return ||
                         key == Qt::Key_Enter || key == Qt::Key_Escape ||
                         (e->modifiers() & Qt::ControlModifier) || t.isEmpty();
    if (control) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    const QChar c = t.at(0);
    // The keypad's decimal key is the decimal comma, whatever the keyboard layout prints on it.
    if ((e->modifiers() & Qt::KeypadModifier) && (c == '.' || c == ',')) {
        insert(QStringLiteral(","));
        return;
    }
    // Points and commas go in as typed, in integer boxes too: leaving the box reads them as the
    // program writes numbers, or says why it cannot, rather than dropping or swapping a key.
    if (c.isDigit() || c == '-' || c == '.' || c == ',' || (m_tipo == Decimal && c == '+')) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    e->ignore();
}

bool cajasConfirmadas(QWidget* ventana)
{
    QList<CajaNumero*> cajas = ventana->findChildren<CajaNumero*>();
    // The box being typed into goes first: its text is what the user has just said.
    if (auto* foco = qobject_cast<CajaNumero*>(QApplication::focusWidget());
        foco && cajas.removeOne(foco))
        cajas.prepend(foco);
    for (CajaNumero* caja : cajas) {
        // A box the user cannot reach holds only what the program put there.
        if (!caja->isEnabled() || !caja->isVisibleTo(ventana))
            continue;
        if (!caja->confirmar())
            return false;
    }
    return true;
}

void nombrar(QWidget* control, const QString& texto)
{
    // A label showing a value is named by its caption and its value together.
    if (auto* etiqueta = qobject_cast<EtiquetaValor*>(control)) {
        etiqueta->setRotulo(texto);
        return;
    }
    // A caption's "&" marks its shortcut key and is not part of the name; "&&" is a plain "&".
    QString nombre;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto.at(i) == '&' && i + 1 < texto.size())
            ++i;
        nombre += texto.at(i);
    }
    nombre = nombre.trimmed();
    while (nombre.endsWith(':'))
        nombre.chop(1);
    control->setAccessibleName(nombre.trimmed());
}

void ponerConRotulo(QGridLayout* lay, int fila, int columna, QWidget* control,
                    const QString& rotulo, int ancho)
{
    lay->addWidget(rotular(control, rotulo), fila, columna, 1, ancho);
    lay->addWidget(control, fila + 1, columna, 1, ancho);
}

QLabel* rotular(QWidget* control, const QString& texto, QWidget* parent)
{
    // With neither a parent given nor one on the control, the label has no owner and the caller
    // must delete it.
    auto* label = new QLabel(texto, parent ? parent : control->parentWidget());
    label->setBuddy(control);
    nombrar(control, texto);
    return label;
}
