#include "platform/widgets/FlatButton.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

FlatButton::FlatButton(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void FlatButton::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void FlatButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    if (m_pressed || m_hover) {
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Dark);
        const bool sunken = m_pressed && m_hover;
        p.setPen(sunken ? dark : light);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(sunken ? light : dark);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    p.setFont(font());
    p.setPen(palette().color(QPalette::ButtonText));
    const QRect text = (m_pressed && m_hover) ? rect().translated(1, 1) : rect();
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

void FlatButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_hover = true;
    update();
}

void FlatButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    update();
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace platform
