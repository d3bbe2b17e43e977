#include "platform/widgets/AppWindow.h"

#include "platform/core/Guard.h"

#include <QCloseEvent>

namespace platform {

AppWindow::AppWindow(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
    setColour(m_colour);
}

void AppWindow::setColour(Colour colour)
{
    m_colour = colour;
    applyColour();
}

void AppWindow::applyColour()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(m_colour));
    setPalette(p);
}

void AppWindow::setDesignedGeometry(int left, int top, int clientWidth, int clientHeight)
{
    m_designed = QRect(left, top, clientWidth, clientHeight);
    resize(clientWidth, clientHeight);
}

void AppWindow::placeForShow()
{
    if (m_placed || m_designed.isNull())
        return;
    m_placed = true;
    move(m_designed.topLeft());
    resize(m_designed.size());
}

void AppWindow::present()
{
    if (!isVisible()) {
        placeForShow();
        guarded([this] { aboutToShow(); });
        if (isMinimized())
            setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
    }
    raise();
    activateWindow();
}

void AppWindow::dismiss() { close(); }

void AppWindow::closeEvent(QCloseEvent *event)
{
    event->accept(); // the window hides; it is never destroyed before the end
    if (m_endProgram)
        m_endProgram();
}

} // namespace platform
