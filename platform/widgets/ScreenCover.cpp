#include "platform/widgets/ScreenCover.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace platform {

ScreenCover::ScreenCover(QWidget *window) : QObject(window), m_window(window)
{
    window->setWindowFlags(window->windowFlags() | Qt::WindowStaysOnTopHint);
}

void ScreenCover::cover()
{
    // The geometry first: without a window manager the state alone would leave the window at
    // its old size (Qt's default of 640x480 at the first showing).
    fit();
    if (!(m_window->windowState() & Qt::WindowFullScreen))
        m_window->setWindowState(m_window->windowState() | Qt::WindowFullScreen);
    watch(m_window->screen());
    if (!m_screenChange) {
        m_window->winId(); // the native window, which tells of its screen changes
        if (QWindow *native = m_window->windowHandle())
            m_screenChange = connect(native, &QWindow::screenChanged, this, [this](QScreen *screen) {
                watch(screen);
                if (m_window->isVisible())
                    fit();
            });
    }
}

void ScreenCover::fit()
{
    if (QScreen *screen = m_window->screen(); screen && m_window->geometry() != screen->geometry())
        m_window->setGeometry(screen->geometry());
}

void ScreenCover::watch(QScreen *screen)
{
    disconnect(m_screenGeometry);
    if (screen)
        m_screenGeometry = connect(screen, &QScreen::geometryChanged, this, [this] {
            // Only a mode that runs follows: a hidden window is fitted when next shown.
            if (m_window->isVisible())
                fit();
        });
}

} // namespace platform
