#pragma once

#include <QIcon>
#include <QImage>
#include <QList>

// The product's logo, drawn rather than shipped so that it is sharp at every size and on every
// screen: a plate with food on it and, in the main window, the program's name under it.
namespace app
{

// The main window's logo: 272 × 224 logical pixels, drawn at the given device pixel ratio. It
// may be drawn on any thread.
QImage dibujarLogo(qreal ratio);

// The program's icon: the plate alone on a transparent square of `lado` pixels.
QImage dibujarIcono(int lado);

// The square sizes, in pixels, the desktop's icon theme expects of an application icon.
QList<int> tamanosIcono();

// The icon of the program's windows, at the sizes task bars and window lists use (up to 128
// pixels: every size travels with each window to the window system).
QIcon iconoVentanas();

} // namespace app
