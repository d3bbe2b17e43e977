#pragma once
#include <QString>

namespace platform {

// The standard error box: modal, the application title as caption, a stop icon and OK.
// Implementations receive the message as raised; the full-stop rule is applied by the
// caller (Application::showError), so a test box records exactly what a user would read.
class ErrorBox {
public:
    virtual ~ErrorBox() = default;
    virtual void show(const QString &title, const QString &text) = 0;
};

// The program's own message box: modal, centred on its window's monitor, the application title as
// caption, no icon, one OK that Enter and Escape both press.
class MessageDialog {
public:
    virtual ~MessageDialog() = default;
    virtual void show(const QString &title, const QString &text) = 0;
};

// The program's own message box with a choice: modal, centred on its window's monitor, the application
// title as caption, a warning icon, an accepting button that is the default (Enter) and a
// cancelling one that Escape and closing the box both press.
class ConfirmDialog {
public:
    virtual ~ConfirmDialog() = default;
    // True only when the user pressed the accepting button.
    virtual bool confirm(const QString &title, const QString &text, const QString &accept, const QString &cancel) = 0;
};

} // namespace platform
