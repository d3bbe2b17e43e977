/*
 * Paints the whole button in paintEvent, from the face outwards to the caption, while the setters
 * store a value and ask for a repaint.
 */
#include "platform/widgets/PanelButton.h"

#include "platform/widgets/Bevel.h"

#include <QPainter>

namespace platform {

PanelButton::PanelButton(QWidget *parent) : ClickableWidget(parent) { setCursor(Qt::PointingHandCursor); }

void PanelButton::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void PanelButton::setColour(Colour colour)
{
    m_colour = colour;
    update();
}

void PanelButton::setBorder(Border border)
{
    m_border = border;
    update();
}

void PanelButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QRect r = rect();
    const QColor face = toQColor(m_colour);
    p.fillRect(r, face);
    if (m_border == Border::Single) {
        p.setPen(QColor(Qt::black));
        // A one-pixel pen outlines one pixel beyond the rectangle's size, so a 100 by 30 button
        // passes 99 by 29.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    const BevelColours bevel = bevelColours(face);
    drawBevel(p, r, bevel.light, bevel.shadow, kBevelWidth); // raised
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    // Centred in the full rect(), so the border doesn't shift it.
    p.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, m_caption);
}

} // namespace platform
