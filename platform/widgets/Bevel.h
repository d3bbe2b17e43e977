#pragma once
// The bevelled edge of the program's panels and buttons: one-pixel frames drawn inside a
// rectangle, one colour on the top and left lines and another on the bottom and right
// ones. Light over shadow reads as raised, shadow over light as sunken.

#include <QColor>
#include <QRect>

class QPainter;

namespace platform {

// The light and shadow a raised edge of a face of this colour is drawn in.
struct BevelColours {
    QColor light;
    QColor shadow;
};
BevelColours bevelColours(const QColor &face);

// Draws `width` nested frames, the outermost on r's own edge (r.right() and r.bottom()
// included), each one pixel inside the last; it stops early rather than draw a frame no
// wider or higher than a line.
void drawBevel(QPainter &p, QRect r, const QColor &topLeft, const QColor &bottomRight, int width = 1);

} // namespace platform
