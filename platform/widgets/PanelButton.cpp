#include "platform/widgets/PanelButton.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

PanelButton::PanelButton(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void PanelButton::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void PanelButton::setColour(Colour colour)
{
    m_colour = colour;
    m_parentColor = false;
    update();
}

void PanelButton::setBorder(Border border)
{
    m_border = border;
    update();
}

void PanelButton::setBevelWidth(int width)
{
    m_bevel = width;
    update();
}

void PanelButton::setParentColor(bool follow)
{
    m_parentColor = follow;
    update();
}

void PanelButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QRect r = rect();
    const QColor face = m_parentColor ? palette().color(QPalette::Window) : toQColor(m_colour);
    p.fillRect(r, face);
    if (m_border == Border::Single) {
        p.setPen(QColor(Qt::black));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    // Raised bevel: light on the top and left, shadow on the bottom and right.
    const QColor light = face.lighter(150);
    const QColor dark = face.darker(160);
    for (int i = 0; i < m_bevel && r.width() > 1 && r.height() > 1; ++i) {
        p.setPen(light);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(dark);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, m_caption);
}

void PanelButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void PanelButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool inside = rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton && m_pressed && inside) {
        m_pressed = false;
        emit clicked();
        return;
    }
    m_pressed = false;
}

} // namespace platform
