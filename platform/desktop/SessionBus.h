#pragma once
// The desktop's message buses, connected at first use. Without a session bus the program
// runs as it would without a desktop: nothing is asked, and one line on standard error says
// so, once for the whole run.

#include <QDBusConnection>
#include <optional>

namespace platform::desktop {

// The session bus; nothing when there is none. Never starts a bus of its own (no X11
// autolaunch of dbus-daemon): only DBUS_SESSION_BUS_ADDRESS or the user's bus socket count.
std::optional<QDBusConnection> sessionBus();
// The system bus (for logind); nothing when it cannot be reached. Says nothing.
std::optional<QDBusConnection> systemBus();

// Says on standard error, once per run, that a desktop service is missing.
void warnOnce(const char *what);

} // namespace platform::desktop
