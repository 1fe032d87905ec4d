#pragma once

#include <QImage>
#include <QSize>

namespace fotos
{

// The picture shown where a food or recipe has no photo: the words "Sin Foto" on a light frame,
// `tamano` logical pixels drawn at the device pixel ratio asked for.
QImage imagenSinFoto(QSize tamano, qreal ratio);
// The same, drawn at the highest pixel ratio of the program's screens, so a picture box shows it
// sharp on a high-density screen.
QImage imagenSinFoto(QSize tamano = QSize(100, 100));

} // namespace fotos
