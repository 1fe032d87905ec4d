#pragma once

#include <QLineEdit>
#include <optional>

class QLabel;

// A labelled number box. An integer box holds a whole number shown with "0"; a decimal box holds
// its value rounded half to even to its decimals and shows it with its display format. Setting
// the value from the program rewrites the text (so text-change handlers run). While the user
// types, the committed value stays; leaving the box commits the text, or reports that it is not
// a number or lies outside the box's range, and keeps the focus with the typed text selected so
// it can be corrected. A value never wraps: what does not fit the range is refused.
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

    // The committed value.
    double value() const { return m_valor; }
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

    // Commits the text as the user leaves the box; false (after the message) when it is not a
    // number. Called by the focus handling; tests call it to leave the box.
    bool leave();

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
    QString motivoRechazo(const QString& texto) const;
    void mostrar();

    Tipo m_tipo;
    int m_decimales;
    QString m_formato;
    double m_valor = 0;
    double m_minimo;
    double m_maximo;
    bool m_validando = false;
    // The text the user typed was refused: it stays in the box until corrected.
    bool m_rechazado = false;
};

// A caption label for a control: it becomes the control's buddy (Alt shortcut, focus) and gives
// the control its accessible name, so readers and automation find it by what the user sees.
QLabel* rotular(QWidget* control, const QString& texto, QWidget* parent = nullptr);
void nombrar(QWidget* control, const QString& texto);
