#pragma once
// The application object: its title, the services it owns, the set of windows in their
// creation order, the main window and the event loop.

#include "platform/application/Services.h"
#include "platform/core/ErrorSink.h"
#include "platform/core/Guard.h"

#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace platform {

class AppWindow;
class Clock;

class Application final : public ErrorSink {
public:
    // Becomes the one instance until destroyed; destroying it destroys the windows left.
    explicit Application(Services services);
    ~Application() override;
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    static Application &instance();
    static bool exists();

    QString title() const { return m_title; }
    // Also the window-manager class of the program's windows.
    void setTitle(const QString &title);

    Services &services() { return m_services; }
    Clock &clock();

    // The standard error box: the message with the full-stop rule, the title as caption.
    void showError(const QString &message);
    void report(const QString &message) override { showError(message); }

    // Creates a window hidden: the reference is set first, so the window's own creation
    // handler can reach it; then its controls are built, then its creation handler runs.
    // An error in either is reported and creation goes on. The first window is the main one.
    template <class T, class... Args>
    void createWindow(T *&reference, Args &&...args)
    {
        reference = new T(owner(), std::forward<Args>(args)...);
        adopt(reference);
    }

    AppWindow *mainWindow() const { return m_windows.empty() ? nullptr : m_windows.front(); }
    // The visible window brought to the front last (the overlay while a mode runs); nullptr
    // when none is visible.
    AppWindow *frontWindow() const;
    const std::vector<AppWindow *> &windows() const { return m_windows; }

    // Shows the main window and runs the event loop until it is closed, then destroys the
    // windows. Returns the process's exit status. Meanwhile SIGTERM, SIGHUP and SIGINT close
    // the main window as the user would (so every destruction handler runs and the settings
    // are saved); the status is then 0, or 130 after SIGINT as a shell expects of Ctrl+C.
    int run();
    // Runs the action from the event loop once the main window has painted its first frame,
    // so that what it costs never delays the start (at once if that frame is already out).
    void afterFirstFrame(std::function<void()> action);

    // Ends the event loop (closing the main window calls this).
    void terminate();
    bool terminated() const { return m_terminated; }

    // Reverse creation order; each window's destruction handler runs before its controls go.
    void destroyWindows();

    // The title window's minimise takes every other visible window off the screen with it,
    // and its restore brings them back as they were: in the stacking order they had (the
    // topmost shown last), none of them minimised, and the keyboard focus in the window that
    // had it last.
    void minimizeOthers();
    void restoreOthers();

private:
    QWidget *owner() const;
    void adopt(AppWindow *window);

    Services m_services;
    QString m_title;
    std::vector<AppWindow *> m_windows;
    std::vector<AppWindow *> m_minimized; // bottom to top
    AppWindow *m_focusAfterRestore = nullptr;
    bool m_terminated = false;
    int m_exitStatus = 0;
    bool m_firstFramePainted = false;
    std::vector<std::function<void()>> m_afterFirstFrame;
};

} // namespace platform
