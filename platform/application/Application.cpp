#include "platform/application/Application.h"

#include "platform/application/CloseSignals.h"
#include "platform/application/Dialogs.h"
#include "platform/core/Clock.h"
#include "platform/core/ErrorText.h"
#include "platform/widgets/AppWindow.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/X11Window.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <csignal>

namespace platform {

static Application *s_instance = nullptr;

Application::Application(Services services) : m_services(std::move(services))
{
    Q_ASSERT(!s_instance);
    s_instance = this;
    installErrorSink(this);
    if (qApp) {
        QApplication::setQuitOnLastWindowClosed(false); // only the main window ends the loop
        useDesignedFamilies();
    }
}

Application::~Application()
{
    destroyWindows();
    installErrorSink(nullptr);
    s_instance = nullptr;
}

Application &Application::instance()
{
    Q_ASSERT(s_instance);
    return *s_instance;
}

bool Application::exists() { return s_instance != nullptr; }

void Application::setTitle(const QString &title)
{
    m_title = title;
    // The window-manager class comes from the application name. The display name stays unset:
    // Qt would append it to every window caption, and the captions are the program's own.
    if (qApp)
        QCoreApplication::setApplicationName(title);
}

Clock &Application::clock() { return *m_services.clock; }

AppWindow *Application::frontWindow() const
{
    AppWindow *front = nullptr;
    for (AppWindow *window : m_windows)
        if (window->isVisible() && (!front || window->raisedAt() > front->raisedAt()))
            front = window;
    return front;
}

void Application::showError(const QString &message) { m_services.errorBox->show(m_title, errorBoxText(message)); }

QWidget *Application::owner() const
{
    // Every later window belongs to the title window: one task-bar entry, and the window
    // manager keeps them above it, as windows owned by one application window would be.
    return mainWindow();
}

void Application::adopt(AppWindow *window)
{
    if (m_windows.empty())
        window->setOnProgramEnd([this] { terminate(); });
    m_windows.push_back(window);
    guarded([window] { window->createControls(); });
    guarded([window] { window->created(); });
}

namespace {

// Sees the main window's first paint and hands over to the event loop once it is done.
class FirstFrameWatch final : public QObject {
public:
    FirstFrameWatch(QWidget *window, std::function<void()> painted) : QObject(window), m_painted(std::move(painted))
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued: the frame reaches the screen as this paint returns.
            QTimer::singleShot(0, parent(), m_painted);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_painted;
};

} // namespace

void Application::afterFirstFrame(std::function<void()> action)
{
    if (m_firstFramePainted) {
        // Dropped with the main window: an action left when the windows go (an application
        // object ended before its loop ran again, as in the tests) reaches nothing of theirs.
        QObject *context = mainWindow() ? static_cast<QObject *>(mainWindow()) : qApp;
        QTimer::singleShot(0, context, [action = std::move(action)] { guarded(action); });
        return;
    }
    const bool watching = !m_afterFirstFrame.empty();
    m_afterFirstFrame.push_back(std::move(action));
    if (watching || !mainWindow())
        return;
    new FirstFrameWatch(mainWindow(), [this] {
        m_firstFramePainted = true;
        // Qt sends the frame when the loop next waits; what follows may take a while (a
        // connection to the session bus, the windows the first frame does not show), and the
        // frame goes first, drawn by the server before that work takes a core from it.
        x11::sync();
        for (const auto &pending : std::exchange(m_afterFirstFrame, {}))
            guarded(pending);
    });
}

int Application::run()
{
    const CloseSignals closeSignals([this](int signal) {
        m_exitStatus = signal == SIGINT ? 128 + SIGINT : 0;
        if (AppWindow *main = mainWindow())
            main->close();
        else
            terminate();
    });
    if (AppWindow *main = mainWindow())
        main->present();
    if (!m_terminated)
        QApplication::exec();
    destroyWindows();
    return m_exitStatus;
}

void Application::terminate()
{
    m_terminated = true;
    QCoreApplication::quit();
}

void Application::destroyWindows()
{
    while (!m_windows.empty()) {
        AppWindow *window = m_windows.back();
        m_windows.pop_back();
        m_minimized.erase(std::remove(m_minimized.begin(), m_minimized.end(), window), m_minimized.end());
        if (m_focusAfterRestore == window)
            m_focusAfterRestore = nullptr;
        guarded([window] { window->aboutToDestroy(); });
        delete window;
    }
}

namespace {

// The windows bottom to top: as the window manager stacks them when it says, else by when
// each was last brought to the front.
void sortByStacking(std::vector<AppWindow *> &windows)
{
    const std::vector<WId> stacking = x11::clientStacking();
    const auto place = [&stacking](AppWindow *w) -> qint64 {
        const auto at = std::find(stacking.begin(), stacking.end(), w->winId());
        return at == stacking.end() ? -1 : at - stacking.begin();
    };
    const bool known = !stacking.empty()
                       && std::all_of(windows.begin(), windows.end(), [&place](AppWindow *w) { return place(w) >= 0; });
    if (known)
        std::stable_sort(windows.begin(), windows.end(),
                         [&place](AppWindow *a, AppWindow *b) { return place(a) < place(b); });
    else
        std::stable_sort(windows.begin(), windows.end(),
                         [](AppWindow *a, AppWindow *b) { return a->raisedAt() < b->raisedAt(); });
}

} // namespace

void Application::minimizeOthers()
{
    // Noted before anything hides: hiding moves the focus and changes the stacking list.
    m_focusAfterRestore = nullptr;
    for (AppWindow *window : m_windows)
        if (window->isVisible() && window->activatedAt() > 0
            && (!m_focusAfterRestore || window->activatedAt() > m_focusAfterRestore->activatedAt()))
            m_focusAfterRestore = window;
    m_minimized.clear();
    for (AppWindow *window : m_windows)
        if (window != mainWindow() && window->isVisible())
            m_minimized.push_back(window);
    sortByStacking(m_minimized);
    for (AppWindow *window : m_minimized)
        window->hide();
}

void Application::restoreOthers()
{
    for (AppWindow *window : m_minimized)
        window->restore();
    m_minimized.clear();
    if (m_focusAfterRestore && m_focusAfterRestore->isVisible())
        m_focusAfterRestore->activateWindow();
    m_focusAfterRestore = nullptr;
}

} // namespace platform
