/*
 * Draws a button's caption and edge from two flags, hover and press. The event handlers only
 * change or follow these flags and request a repaint, leaving every choice of look to paintEvent.
 */
#include "platform/widgets/FlatButton.h"

#include "platform/widgets/Bevel.h"

#include <QPainter>

namespace platform {

FlatButton::FlatButton(QWidget *parent) : ClickableWidget(parent) { setAttribute(Qt::WA_Hover); }

void FlatButton::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void FlatButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool sunken = isPressed() && m_hover;
    if (isPressed() || m_hover) {
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Dark);
        drawBevel(p, rect().adjusted(0, 0, -1, -1), sunken ? dark : light, sunken ? light : dark);
    }
    p.setFont(font());
    p.setPen(palette().color(QPalette::ButtonText));
    const QRect text = sunken ? rect().translated(1, 1) : rect();
    // An ampersand underlines the next letter, so "&Open" shows an underlined O; a literal one is
    // written "&&".
    p.drawText(text, Qt::AlignCenter | Qt::TextShowMnemonic, m_caption);
}

void FlatButton::enterEvent(QEnterEvent *)
{
    m_hover = true;
    update();
}

void FlatButton::leaveEvent(QEvent *)
{
    m_hover = false;
    update();
}

void FlatButton::pressChanged()
{
    // The pointer is over the button as it is pressed, whatever the last enter event said.
    if (isPressed())
        m_hover = true;
    // Needed on release too: m_hover then stays as it was, and a sunken edge turns raised.
    update();
}

} // namespace platform
