/*
 * Paints the placeholder in memory with a painter; the overload without a ratio only looks one up
 * and delegates.
 */
#include "photos/sin_foto.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>

namespace fotos
{

QImage imagenSinFoto(QSize tamano, qreal ratio)
{
    QImage img((QSizeF(tamano) * ratio).toSize(), QImage::Format_RGB32);
    // Set before the painter opens, so drawing uses logical units: at ratio 2, a 100x100 request
    // has 200x200 pixels.
    img.setDevicePixelRatio(ratio);
    img.fill(QColor(236, 236, 236));
    const QRect marco(QPoint(0, 0), tamano);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 150, 150), 2));
    p.drawRect(marco.adjusted(1, 1, -2, -2));
    p.drawLine(QPoint(8, 8), QPoint(tamano.width() - 8, tamano.height() - 8));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // A height of 100 gives 16-pixel letters.
    f.setPixelSize(std::max(10, tamano.height() / 6));
    p.setFont(f);
    p.setPen(QColor(90, 90, 90));
    p.drawText(marco, Qt::AlignCenter, QStringLiteral("Sin Foto"));
    return img;
}

QImage imagenSinFoto(QSize tamano)
{
    return imagenSinFoto(tamano, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
}

} // namespace fotos
