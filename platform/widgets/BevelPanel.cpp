/*
 * Keeps a panel's palette background and its two nested frames in step by deriving both from one
 * stored colour.
 */
#include "platform/widgets/BevelPanel.h"

#include "platform/widgets/Bevel.h"

#include <QPainter>

namespace platform {

BevelPanel::BevelPanel(QWidget *parent) : QWidget(parent) { setAutoFillBackground(true); }

void BevelPanel::setColour(Colour colour)
{
    m_colour = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(colour));
    setPalette(p); // the labels on the panel inherit it
}

void BevelPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const BevelColours bevel = bevelColours(toQColor(m_colour));
    drawBevel(p, rect(), bevel.shadow, bevel.light);                        // lowered outside
    // Inset by one pixel per side: in a 100 by 40 panel this frame spans 98 by 38.
    drawBevel(p, rect().adjusted(1, 1, -1, -1), bevel.light, bevel.shadow); // raised inside
}

} // namespace platform
