#include "platform/application/FocusAfterBox.h"

#include "platform/application/Application.h"
#include "platform/widgets/AppWindow.h"
#include "platform/widgets/X11Window.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace platform {

namespace {

// How long after the box the window manager may still move the focus on its own (xfwm4 gave
// it to the title window a quarter of a second after the box had gone), and how many times
// the focus is asked back in that time: enough for a window manager's few moves, never a tug
// of war with a user who clicks elsewhere.
constexpr int kSettleMs = 1500;
constexpr int kCheckEveryMs = 100;
constexpr int kMaxAsks = 4;

bool canTakeFocus(const AppWindow *window) { return window && window->isVisible() && !window->isMinimized(); }

void ask(AppWindow &window)
{
    window.raise();
    window.activateWindow();
}

// True when the X focus is in one of the program's windows other than `front`: a window
// manager's choice the program may undo. A window of another program keeps it.
bool xFocusInAnotherOfOurs(const AppWindow &front)
{
    const WId focus = x11::inputFocus();
    if (!focus || focus == front.winId())
        return false;
    const QWindowList ours = QGuiApplication::topLevelWindows();
    return std::any_of(ours.begin(), ours.end(),
                       [focus](const QWindow *w) { return w->handle() && w->winId() == focus; });
}

// Lives for the settling time; the front window's going ends it early. Qt's focus window
// tells of most moves; the X server's focus, checked as well, of those Qt missed.
class FocusKeeper final : public QObject {
public:
    explicit FocusKeeper(AppWindow &front) : QObject(&front), m_front(&front)
    {
        m_settling.start();
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focus) {
            if (focus != m_front->windowHandle())
                askAgainSoon();
        });
        auto *check = new QTimer(this);
        connect(check, &QTimer::timeout, this, [this] {
            if (canTakeFocus(m_front) && xFocusInAnotherOfOurs(*m_front))
                askAgainSoon();
        });
        check->start(kCheckEveryMs);
        QTimer::singleShot(kSettleMs, this, [this] { deleteLater(); });
    }

private:
    void askAgainSoon()
    {
        if (!canTakeFocus(m_front) || m_settling.elapsed() > kSettleMs || m_asks >= kMaxAsks) {
            deleteLater();
            return;
        }
        if (m_askPending)
            return;
        // Once the window manager is done with this move.
        m_askPending = true;
        ++m_asks;
        QTimer::singleShot(0, this, [this] {
            m_askPending = false;
            if (canTakeFocus(m_front))
                ask(*m_front);
        });
    }

    QPointer<AppWindow> m_front;
    QElapsedTimer m_settling;
    int m_asks = 0;
    bool m_askPending = false;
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
