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

// The program's own message box: modal, centred on the screen, the application title as
// caption, no icon, one OK that Enter and Escape both press.
class MessageDialog {
public:
    virtual ~MessageDialog() = default;
    virtual void show(const QString &title, const QString &text) = 0;
};

} // namespace platform
