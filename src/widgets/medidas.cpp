/*
 * Scales drawn sizes by the ratio of the application font to the drawing font, and fits windows to
 * their contents. Fonts follow that ratio both ways, while lengths only grow.
 */
#include "widgets/medidas.h"

#include <QApplication>
#include <QFontInfo>
#include <QLayout>
#include <QWidget>

namespace medidas
{

namespace
{
constexpr double kPuntosDibujo = 9.0;

// The least size the window's layout lets its contents have, wrapped texts included.
QSize necesario(QWidget* ventana, QSize dibujado)
{
    QSize n = dibujado.expandedTo(ventana->minimumSizeHint());
    // Width is settled first, because wrapped text needs more height the narrower it gets.
    if (QLayout* lay = ventana->layout(); lay && lay->hasHeightForWidth())
        n.setHeight(std::max(n.height(), lay->totalHeightForWidth(n.width())));
    return n;
}
} // namespace

double escala()
{
    const double desktop = QFontInfo(QApplication::font()).pointSizeF();
    return desktop > 0 ? desktop / kPuntosDibujo : 1.0;
}

QFont puntos(QFont base, double puntosDibujados)
{
    base.setPointSizeF(puntosDibujados * escala());
    return base;
}

QFont pixeles(QFont base, int pixelesDibujados)
{
    base.setPixelSize(qRound(pixelesDibujados * escala()));
    return base;
}

int largo(int pixelesDibujados)
{
    // With a 12-point font 90 becomes 120; with an 8-point one it stays 90.
    return qRound(pixelesDibujados * std::max(1.0, escala()));
}

void fijarTamano(QWidget* ventana, QSize dibujado)
{
    ventana->setFixedSize(necesario(ventana, dibujado));
}

void tamanoMinimo(QWidget* ventana, QSize minimo, QSize inicial)
{
    const QSize n = necesario(ventana, minimo);
    // The minimum includes the layout's needs, so the user cannot shrink the window until texts
    // are cut.
    ventana->setMinimumSize(n);
    ventana->resize(inicial.expandedTo(n));
}

} // namespace medidas
