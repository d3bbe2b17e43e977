#include "platform/application/FocusAfterBox.h"

#include "platform/application/Application.h"
#include "platform/widgets/AppWindow.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace platform {

namespace {

// How long after the box the window manager may still move the focus on its own (xfwm4 and
// mutter settle the focus from their main loop, after the unmap), and how many times the
// focus is asked back in that time: enough for a window manager's one or two moves, never a
// tug of war with a user who clicks elsewhere.
constexpr int kSettleMs = 1000;
constexpr int kMaxAsks = 3;

bool canTakeFocus(const AppWindow *window) { return window && window->isVisible() && !window->isMinimized(); }

void ask(AppWindow &window)
{
    window.raise();
    window.activateWindow();
}

// Lives for the settling time; the front window's going ends it early.
class FocusKeeper final : public QObject {
public:
    explicit FocusKeeper(AppWindow &front) : QObject(&front), m_front(&front)
    {
        m_settling.start();
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &FocusKeeper::focusMoved);
        QTimer::singleShot(kSettleMs, this, [this] { deleteLater(); });
    }

private:
    void focusMoved(QWindow *focus)
    {
        if (!canTakeFocus(m_front) || m_settling.elapsed() > kSettleMs || m_asks >= kMaxAsks) {
            deleteLater();
            return;
        }
        if (focus == m_front->windowHandle())
            return;
        // Another window, or none (KWin and Marco may leave the focus nowhere): asked again
        // once the window manager is done with this move.
        ++m_asks;
        QTimer::singleShot(0, this, [this] {
            if (canTakeFocus(m_front) && QGuiApplication::focusWindow() != m_front->windowHandle())
                ask(*m_front);
        });
    }

    QPointer<AppWindow> m_front;
    QElapsedTimer m_settling;
    int m_asks = 0;
};

} // namespace

void focusFrontWindowAfterBox(AppWindow *frontAsOpened)
{
    AppWindow *front = frontAsOpened;
    // A mode that ended while the box was up has handed the focus on itself.
    if (!canTakeFocus(front))
        front = Application::exists() ? Application::instance().frontWindow() : nullptr;
    if (!canTakeFocus(front))
        return;
    ask(*front);
    new FocusKeeper(*front);
}

} // namespace platform
