#pragma once

#include <QLabel>

// A label that shows a value next to its caption (a count, a state): its accessible name carries
// both, "Alimentos Cargados: 285", and follows every new value, so a screen reader says the
// number and not only the caption beside it.
class EtiquetaValor : public QLabel
{
    Q_OBJECT
public:
    EtiquetaValor(const QString& rotulo, const QString& valor, QWidget* parent = nullptr);

    QString rotulo() const { return m_rotulo; }
    void setRotulo(const QString& rotulo);
    // Hides QLabel::setText on purpose: whoever holds an EtiquetaValor updates the name too.
    void setText(const QString& valor);

private:
    void nombrar();
    QString m_rotulo;
};
