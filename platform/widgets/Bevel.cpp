/*
 * Draws a two-coloured frame as nested one-pixel rings, and derives a lighter and a darker shade
 * from a face colour.
 */
#include "platform/widgets/Bevel.h"

#include <QPainter>

namespace platform {

BevelColours bevelColours(const QColor &face) { return {face.lighter(150), face.darker(160)}; }

void drawBevel(QPainter &p, QRect r, const QColor &topLeft, const QColor &bottomRight, int width)
{
    for (int i = 0; i < width && r.width() > 1 && r.height() > 1; ++i) {
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        // Drawn second, this colour takes the top-right and bottom-left corners.
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    }
}

} // namespace platform
