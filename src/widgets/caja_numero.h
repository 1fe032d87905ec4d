#pragma once

#include <QGridLayout>
#include <QLineEdit>
#include <optional>

class QLabel;

// A labelled number box. An integer box holds a whole number shown with "0"; a decimal box shows
// its value rounded half to even to its decimals with its display format. Setting the value from
// the program rewrites the text (so text-change handlers run). While the user types, the
// committed value stays; leaving the box commits the text, or reports that it is not a number,
// not a whole one, or lies outside the box's range, and keeps the focus with the typed text
// selected so it can be corrected. A value never wraps: what does not fit the range is refused.
// The box reads numbers as the program writes them (1.234,5) and refuses, saying how it would
// have read it, a text it cannot read without doubt.
class CajaNumero : public QLineEdit
{
    Q_OBJECT
public:
    enum Tipo { Entero, Decimal };

    CajaNumero(Tipo tipo, int decimales, const QString& formato, QWidget* parent = nullptr);
    static CajaNumero* entero(QWidget* parent = nullptr);
    static CajaNumero* decimal(int decimales, const QString& formato, QWidget* parent = nullptr);

    Tipo tipo() const { return m_tipo; }
    int decimales() const { return m_decimales; }

    // The committed value, rounded to the box's decimals.
    double value() const { return m_valor; }
    // The value as the program set it, before any rounding for the display, until the user
    // commits a text of their own; then that number, rounded. What a window writes back where
    // the value came from, so a figure nobody touched is stored again as it was.
    double valorExacto() const { return m_exacto; }
    qint32 asInteger() const;
    // Values the box accepts from the user. Integer boxes start with the range of a 32-bit
    // integer, decimal boxes with plus or minus a million million; a value set by the program
    // outside the range is brought to its nearest end.
    void setRango(double minimo, double maximo);
    double minimo() const { return m_minimo; }
    double maximo() const { return m_maximo; }
    void setValue(double v);
    // The text read as a number, or the committed value when the text is not one.
    double currentValue() const;

    // A box that admits "sin dato" takes an emptied text (or "s/d") as a value nobody measured,
    // kSinDato, and shows that value as "s/d"; any other box refuses an empty text.
    void setAdmiteSinDato(bool admite) { m_admiteSinDato = admite; }
    bool admiteSinDato() const { return m_admiteSinDato; }
    bool sinDato() const;
    // The value shown is a lower bound, a sum some of whose parts are not known: "≥ 1.234,50".
    void setCota(bool cota);

    // Commits the text as the user leaves the box; false (after the message) when it is not a
    // number. Called by the focus handling; tests call it to leave the box.
    bool leave();
    // The same, for a check made away from the box: the message starts with the box's name,
    // and a typed figure committed here is announced as leaving the box announces it.
    bool confirmar();

signals:
    // The user finished with the box: Enter or leaving it with a valid number.
    void editingDone();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    double redondear(double v) const;
    std::optional<double> leer(const QString& texto) const;
    // The text says "sin dato" and the box takes it so.
    bool diceSinDato(const QString& texto) const;
    QString motivoRechazo(const QString& texto) const;
    bool confirmarTexto(const QString& prefijo);
    void mostrar();
    QString textoMostrado() const;
    // The user has not changed the text the box last wrote itself.
    bool textoPropio() const { return !m_rechazado && text() == m_textoPropio; }

    Tipo m_tipo;
    int m_decimales;
    QString m_formato;
    double m_valor = 0;
    double m_exacto = 0;
    // What the box itself last wrote: its display, or the plain number while it has the focus.
    QString m_textoPropio;
    double m_minimo;
    double m_maximo;
    bool m_validando = false;
    // The text the user typed was refused: it stays in the box until corrected.
    bool m_rechazado = false;
    bool m_admiteSinDato = false;
    bool m_cota = false;
};

// Before a window writes what its boxes hold: commits every editable number box shown in
// `ventana`, the one with the focus first, as leaving it would. False, after telling the user
// which box holds a text that is no number or lies outside its range, with the focus on that box
// and its text selected: then nothing is to be written.
bool cajasConfirmadas(QWidget* ventana);

// A caption label for a control: it becomes the control's buddy (Alt shortcut, focus) and gives
// the control its accessible name, so readers and automation find it by what the user sees.
QLabel* rotular(QWidget* control, const QString& texto, QWidget* parent = nullptr);
// The control under its caption, in a column of a grid layout: the caption in row `fila`, the
// control in the row below, both `ancho` columns wide.
void ponerConRotulo(QGridLayout* lay, int fila, int columna, QWidget* control,
                    const QString& rotulo, int ancho = 1);
void nombrar(QWidget* control, const QString& texto);
