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
#include <vector>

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

// Lives for the settling time; the front window's going ends it early, and so does any
// window the program shows itself (a mode started by the box's answer takes the focus). It
// takes the focus back only from the windows that were up as the box closed: the window
// manager's choices. Qt's focus window tells of most moves; the X server's focus, checked as
// well, of those Qt missed.
class FocusKeeper final : public QObject {
public:
    explicit FocusKeeper(AppWindow &front) : QObject(&front), m_front(&front)
    {
        m_settling.start();
        for (AppWindow *window : Application::instance().windows()) {
            connect(window, &AppWindow::presented, this, &QObject::deleteLater);
            if (window != &front && window->isVisible())
                m_under.push_back(window);
        }
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focus) {
            if (focus && isUnder(focus->winId()))
                askAgainSoon();
        });
        auto *check = new QTimer(this);
        connect(check, &QTimer::timeout, this, [this] {
            if (isUnder(x11::inputFocus()))
                askAgainSoon();
        });
        check->start(kCheckEveryMs);
        QTimer::singleShot(kSettleMs, this, &QObject::deleteLater);
    }

private:
    bool isUnder(WId focus) const
    {
        return focus && std::any_of(m_under.begin(), m_under.end(), [focus](const QPointer<AppWindow> &w) {
                   return w && w->windowHandle() && w->winId() == focus;
               });
    }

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
    std::vector<QPointer<AppWindow>> m_under;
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
