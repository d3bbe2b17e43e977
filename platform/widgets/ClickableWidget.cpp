#include "platform/widgets/ClickableWidget.h"

#include <QMouseEvent>

namespace platform {

// Clicked with the mouse only: the keyboard focus stays where it is.
ClickableWidget::ClickableWidget(QWidget *parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

// A double click comes here too (QWidget's handler of it is the press): two clicks.
void ClickableWidget::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    pressChanged();
}

void ClickableWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    pressChanged();
    // Qt keeps the mouse on the control that took the press, so the release comes here
    // wherever the pointer is.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace platform
