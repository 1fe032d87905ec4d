#pragma once

#include <QFont>
#include <QSize>

class QWidget;

// The windows were drawn for a desktop font of 9 points; at a larger desktop font their texts
// grow with it and so do the windows, never below their drawn size.
namespace medidas
{

// How many times the desktop's font is the 9 points the windows were drawn for.
double escala();

// `base` at the size it was drawn in points (or pixels) for the 9-point desktop, grown as the
// desktop's font is.
QFont puntos(QFont base, double puntosDibujados);
QFont pixeles(QFont base, int pixelesDibujados);

// A drawn length (a box's width, a row's height) grown as the desktop's font is.
int largo(int pixelesDibujados);

// Call once the window's layout is built. A fixed-size window takes its drawn size, or the size
// its layout needs when that is larger; a resizable one is never made smaller than either, and
// opens at `inicial` (or at its least size when larger).
void fijarTamano(QWidget* ventana, QSize dibujado);
void tamanoMinimo(QWidget* ventana, QSize minimo, QSize inicial);

} // namespace medidas
