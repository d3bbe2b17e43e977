/*
 * A top-level window that outlives being closed: closing hides it, and closing the main window
 * also ends the message loop. Show() moves it to its designed place the first time, runs FormShow
 * under guarded(), then makes it visible. An error in FormShow is therefore reported and the
 * window still appears.
 */
#include "platform/Form.h"

#include "platform/Application.h"
#include "platform/Guard.h"

#include <QCloseEvent>

namespace platform {

Form::Form(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
    setColor(m_color);
}

bool Form::isMainForm() const
{
    return Application::exists() && Application::instance().mainForm() == this;
}

void Form::setColor(TColor color)
{
    m_color = color;
    applyColor();
}

void Form::applyColor()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(m_color));
    setPalette(p);
}

void Form::setDesignedGeometry(int left, int top, int clientWidth, int clientHeight)
{
    m_designed = QRect(left, top, clientWidth, clientHeight);
    resize(clientWidth, clientHeight);
}

void Form::placeForShow()
{
    // Later shows keep the position and size the user left.
    if (m_placed || m_designed.isNull())
        return;
    m_placed = true;
    move(m_designed.topLeft());
    resize(m_designed.size());
}

void Form::Show()
{
    if (!isVisible()) {
        placeForShow();
        guarded([this] { FormShow(); });
        if (isMinimized())
            setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
    }
    // A window already visible skips FormShow and is only brought forward.
    raise();
    activateWindow();
}

void Form::Close() { close(); }

void Form::closeEvent(QCloseEvent *event)
{
    event->accept(); // the window hides; it is never destroyed before the end
    if (isMainForm())
        Application::instance().terminate();
}

} // namespace platform
