#pragma once
// Remembering and restoring a window's size and position, in twips, with
// markers: -2 in width and height = maximised; -1 in width = as wide as the
// screen (left 0); -1 in height = as high as the screen (top 0); 0 = not set
// (a left or top of 0 is never applied: the window stays where its load put
// it). Sizes and positions are those of the window's frame.

class QWidget;

namespace utilprg {

void SalvaPosForm(const QWidget* finestra, long& plLarghezza, long& plAltezza, long& plSinistra, long& plAlto);
void RipristinaPosForm(QWidget* finestra, long plLarghezza, long plAltezza, long plSinistra, long plAlto);

} // namespace utilprg
