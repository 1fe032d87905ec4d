/*
 * Rebuilds the accessible name from caption and value whenever either one changes.
 */
#include "widgets/etiqueta_valor.h"

EtiquetaValor::EtiquetaValor(const QString& rotulo, const QString& valor, QWidget* parent)
    : QLabel(valor, parent)
{
    setRotulo(rotulo);
}

void EtiquetaValor::setRotulo(const QString& rotulo)
{
    QString r = rotulo.trimmed();
    // "Total ::" is kept as "Total", since nombrar() adds its own colon.
    while (r.endsWith(':'))
        r.chop(1);
    m_rotulo = r.trimmed();
    nombrar();
}

void EtiquetaValor::setText(const QString& valor)
{
    QLabel::setText(valor);
    nombrar();
}

void EtiquetaValor::nombrar()
{
    setAccessibleName(m_rotulo.isEmpty() ? text() : m_rotulo + QStringLiteral(": ") + text());
}
