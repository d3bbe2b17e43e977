#pragma once
// The application object: its title, the services it owns, the set of windows in their
// creation order, the main window and the message loop.

#include "platform/Guard.h"
#include "platform/Services.h"

#include <QString>
#include <vector>

class QWidget;

namespace platform {

class Form;
class Clock;

class Application {
public:
    // Becomes the one instance until destroyed; destroying it destroys the windows left.
    explicit Application(Services services);
    ~Application();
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

    // Creates a window hidden: the reference is set first, so the window's own creation
    // handler can reach it; then its controls are built, then its creation handler runs.
    // An error in either is reported and creation goes on. The first window is the main one.
    template <class T>
    void createForm(T *&reference)
    {
        reference = new T(owner());
        adopt(reference);
    }

    Form *mainForm() const { return m_forms.empty() ? nullptr : m_forms.front(); }
    const std::vector<Form *> &forms() const { return m_forms; }

    // Shows the main window and runs the message loop until it is closed, then destroys the
    // windows. Returns the process's exit status.
    int run();
    // Ends the message loop (closing the main window calls this).
    void terminate();
    bool terminated() const { return m_terminated; }

    // Reverse creation order; each window's destruction handler runs before its controls go.
    void destroyForms();

    // The title window's minimise takes every other visible window off the screen with it,
    // and its restore brings them back.
    void minimizeOthers();
    void restoreOthers();

private:
    QWidget *owner() const;
    void adopt(Form *form);

    Services m_services;
    QString m_title;
    std::vector<Form *> m_forms;
    std::vector<Form *> m_minimized;
    bool m_terminated = false;
};

} // namespace platform
