#pragma once
// The system's ordinary requests to close a program: SIGTERM (kill, a service manager, a
// logout without session management), SIGHUP (the terminal or the session going away) and
// SIGINT (Ctrl+C). Each becomes the close the user makes: the signal handler only writes
// the signal's number to a pipe, which is all a handler may safely do, and the event loop
// reads it and calls back. From that first signal on, another one ends the process at once,
// by its default action, in case the close itself does not get through.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace platform {

class CloseSignals final : public QObject {
    Q_OBJECT
public:
    // Installs the handlers until destroyed; one instance at a time. `onClose` runs on the
    // event loop, once, with the first signal's number.
    explicit CloseSignals(std::function<void(int signal)> onClose);
    ~CloseSignals() override;

private:
    void readSignal();

    std::function<void(int)> m_onClose;
    QSocketNotifier *m_notifier = nullptr;
    bool m_called = false;
};

} // namespace platform
