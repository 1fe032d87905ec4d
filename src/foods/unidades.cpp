#include "foods/unidades.h"

#include "base/formato.h"

#include <QRegularExpression>

namespace unidades
{

namespace
{

// Weights read best with one decimal at most: 4,7 g; 240 g.
QString peso(double grs, const QString& base)
{
    return fmt::formatFloat(QStringLiteral("#,0.#"), grs) + QLatin1Char(' ') + base;
}

} // namespace

QString textoMedida(const Medida& medida, const QString& base)
{
    return medida.nombre + QStringLiteral(" (") + peso(medida.grs, base) + QLatin1Char(')');
}

QString unidadBase(const QString& porcion)
{
    static const QRegularExpression ml(QStringLiteral("\\bml\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return ml.match(porcion).hasMatch() ? QStringLiteral("ml") : QStringLiteral("g");
}

QList<Unidad> unidadesDe(double grs, const QString& porcion, const QList<Medida>& medidas)
{
    const QString base = unidadBase(porcion);
    QList<Unidad> lista;
    if (grs > 0) {
        // A portion that only states the quantity ("100 g") says it all; one that names a
        // household measure ("1 taza") gets the weight its values are for beside it.
        const QString cantidad = peso(grs, base);
        const QString texto = porcion.trimmed();
        if (texto.isEmpty() || texto.compare(cantidad, Qt::CaseInsensitive) == 0)
            lista.append({cantidad, grs, Tipo::Referencia, 0, cantidad});
        else
            lista.append({texto + QStringLiteral(" (") + cantidad + QLatin1Char(')'), grs,
                          Tipo::Referencia, 0, texto});
    }
    for (const Medida& m : medidas)
        if (m.grs > 0)
            lista.append({textoMedida(m, base), m.grs, Tipo::Medida, m.id, m.nombre});
    lista.append({base, 1, Tipo::Base, 0, base});
    return lista;
}

} // namespace unidades
