#include "app/logo.h"

#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <algorithm>

namespace app
{

namespace
{

// The drawing is laid out once, on the main window's 272 × 224 box; every size is this layout
// scaled. The plate is centred on (136, 100) with an outer radius of 90.
constexpr QSize kCaja(272, 224);
constexpr QPointF kCentroPlato(136, 100);
// The square around the plate that the icon shows, with room for its rim.
constexpr qreal kLadoIcono = 196;

// Draws the plate in the layout's coordinates. A line is never thinner than one device pixel,
// so the rims stay visible on the smallest icons.
void pintarPlato(QPainter& p)
{
    const qreal pixel = 1.0 / p.transform().m11() / p.device()->devicePixelRatioF();
    const auto borde = [pixel](const QColor& color, qreal ancho) {
        return QPen(color, std::max(ancho, pixel));
    };
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(borde(QColor(60, 110, 60), 6));
    p.setBrush(QColor(245, 245, 235));
    p.drawEllipse(kCentroPlato, 90, 90);
    p.setPen(borde(QColor(120, 170, 90), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(kCentroPlato, 60, 60);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 60, 40));
    p.drawEllipse(QRectF(110, 70, 30, 30));
    p.setBrush(QColor(90, 160, 60));
    p.drawEllipse(QRectF(135, 95, 28, 22));
    p.setBrush(QColor(240, 180, 40));
    p.drawEllipse(QRectF(108, 105, 26, 26));
}

QImage lienzo(QSize pixeles)
{
    QImage img(pixeles, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

} // namespace

QImage dibujarLogo(qreal ratio)
{
    QImage img = lienzo((QSizeF(kCaja) * ratio).toSize());
    img.setDevicePixelRatio(ratio);
    QPainter p(&img);
    pintarPlato(p);
    // The program's name under the plate.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(30);
    p.setFont(f);
    p.setPen(QColor(50, 90, 50));
    p.drawText(QRect(0, 190, kCaja.width(), 34), Qt::AlignCenter, QStringLiteral("ORBEL"));
    return img;
}

QImage dibujarIcono(int lado)
{
    QImage img = lienzo(QSize(lado, lado));
    QPainter p(&img);
    p.scale(lado / kLadoIcono, lado / kLadoIcono);
    p.translate(QPointF(kLadoIcono / 2, kLadoIcono / 2) - kCentroPlato);
    pintarPlato(p);
    return img;
}

QList<int> tamanosIcono()
{
    return {16, 22, 24, 32, 48, 64, 128, 256, 512};
}

namespace
{

// The window icon, drawn at a size only when the window system asks for it: most never are, and
// drawing them all would hold up the program's start.
class IconoDibujado : public QIconEngine
{
public:
    void paint(QPainter* p, const QRect& caja, QIcon::Mode, QIcon::State) override
    {
        const int lado = std::min(caja.width(), caja.height());
        QRect cuadrado(0, 0, lado, lado);
        cuadrado.moveCenter(caja.center());
        p->drawImage(cuadrado, dibujarIcono(lado));
    }
    QPixmap pixmap(const QSize& tamano, QIcon::Mode, QIcon::State) override
    {
        const int lado = std::min(tamano.width(), tamano.height());
        return lado > 0 ? QPixmap::fromImage(dibujarIcono(lado)) : QPixmap();
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> tamanos;
        for (int lado : tamanosIcono())
            if (lado <= 128)
                tamanos << QSize(lado, lado);
        return tamanos;
    }
    QIconEngine* clone() const override { return new IconoDibujado; }
    QString key() const override { return QStringLiteral("orbel"); }
};

} // namespace

QIcon iconoVentanas()
{
    return QIcon(new IconoDibujado);
}

} // namespace app
