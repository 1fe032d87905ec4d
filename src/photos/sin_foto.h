#pragma once

#include <QImage>
#include <QSize>

namespace fotos
{

// The picture shown where a food or recipe has no photo: the words "Sin Foto" on a light frame.
QImage imagenSinFoto(QSize tamano = QSize(100, 100));

} // namespace fotos
