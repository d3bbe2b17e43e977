/*
 * Makes each bus connection at most once, at the first call, and hands the kept outcome to later
 * callers. The session bus must first be found advertised; both buses then share one connect step.
 */
#include "platform/desktop/SessionBus.h"

#include <QFileInfo>
#include <QString>
#include <cstdio>

namespace platform::desktop {

namespace {

bool sessionBusAdvertised()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    // With XDG_RUNTIME_DIR=/run/user/1000 this looks for /run/user/1000/bus; a socket file there
    // does not prove that a bus answers, so connect() still checks.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists();
}

std::optional<QDBusConnection> connect(QDBusConnection::BusType type, const QString &name)
{
    QDBusConnection bus = QDBusConnection::connectToBus(type, name);
    if (!bus.isConnected())
        return std::nullopt;
    return bus;
}

} // namespace

std::optional<QDBusConnection> sessionBus()
{
    // An empty result is kept as well: a bus that appears later goes unnoticed until the program
    // restarts.
    static const std::optional<QDBusConnection> bus = []() -> std::optional<QDBusConnection> {
        if (!sessionBusAdvertised()) {
            warnOnce("no session bus");
            return std::nullopt;
        }
        std::optional<QDBusConnection> connected =
            connect(QDBusConnection::SessionBus, QStringLiteral("mirvane-session"));
        if (!connected)
            warnOnce("the session bus cannot be reached");
        return connected;
    }();
    return bus;
}

std::optional<QDBusConnection> systemBus()
{
    static const std::optional<QDBusConnection> bus =
        connect(QDBusConnection::SystemBus, QStringLiteral("mirvane-system"));
    return bus;
}

void warnOnce(const char *what)
{
    // One flag for all reasons: after "no session bus", a different text is dropped too.
    static bool said = false;
    if (said)
        return;
    said = true;
    std::fprintf(stderr,
                 "mirvane: %s; the desktop's media keys, panel controls and screen and sleep settings are not told "
                 "about the player or the modes\n",
                 what);
}

} // namespace platform::desktop
