#include "platform/widgets/AppWindow.h"

#include "platform/core/Guard.h"
#include "platform/widgets/X11Window.h"

#include <QCloseEvent>
#include <QGuiApplication>

namespace platform {

namespace {

quint64 s_lastOrder = 0;

} // namespace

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

void AppWindow::present(Focus focus)
{
    if (!isVisible()) {
        placeForShow();
        guarded([this] { aboutToShow(); });
    }
    // Raising or activating a minimised window leaves it minimised under most window
    // managers (the window is unmapped, so Qt defers the activation until it maps again).
    leaveMinimized();
    show();
    raise();
    if (focus == Focus::Take)
        activateWindow();
    m_raisedAt = ++s_lastOrder;
    emit presented();
}

void AppWindow::restore()
{
    // Placed again as for a show: a window manager that minimised a full-screen window
    // along with the main window drops its full-screen state (xfwm4, mutter, KWin, Marco),
    // and it would come back maximised, under the panels.
    placeForShow();
    leaveMinimized();
    show();
    raise();
    m_raisedAt = ++s_lastOrder;
    emit presented();
}

void AppWindow::leaveMinimized()
{
    // A mapped window leaving the minimised state is mapped again, which is how X11 asks
    // the window manager to bring an iconified window back.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
}

void AppWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The program has one task-bar entry, the main window's; the others are reached
    // through it. A show of the program's own comes before Qt maps the window, the one
    // time the states may be set directly (a spontaneous one reports a window the window
    // manager mapped again).
    if (!event->spontaneous() && !isMainWindow())
        x11::leaveOutOfTaskbar(this);
}

void AppWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // An activated window comes to the front under the usual click-to-focus window managers.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_activatedAt = m_raisedAt = ++s_lastOrder;
}

void AppWindow::closeEvent(QCloseEvent *event)
{
    event->accept(); // the window hides; it is never destroyed before the end
    if (m_endProgram)
        m_endProgram();
}

bool windowsCanBePlaced() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

} // namespace platform
