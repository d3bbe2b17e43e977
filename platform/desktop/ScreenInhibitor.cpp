#include "platform/desktop/ScreenInhibitor.h"

#include "platform/core/Error.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>
#include <memory>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

namespace platform::desktop {

namespace {

xcb_connection_t *displayConnection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return native ? native->connection() : nullptr;
}

// True when the root window carries xscreensaver's status: it runs (or ran) on this display.
bool xscreensaverOnDisplay(xcb_connection_t *c)
{
    static const char kStatus[] = "_SCREENSAVER_STATUS";
    // Only if it exists: no atom is made on a server xscreensaver never ran on.
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof kStatus - 1, kStatus), nullptr);
    const xcb_atom_t status = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(atom);
    if (status == XCB_ATOM_NONE)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t *property =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, status, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr);
    const bool present = property && property->type != XCB_ATOM_NONE;
    std::free(property);
    return present;
}

} // namespace

void deactivateXScreenSaver()
{
    xcb_connection_t *c = displayConnection();
    if (!c || !xscreensaverOnDisplay(c))
        return;
    const QString command = QStandardPaths::findExecutable(QStringLiteral("xscreensaver-command"));
    if (command.isEmpty())
        return;
    // Detached: never waited for, and no child left behind; what it says is of no use here.
    QProcess process;
    process.setProgram(command);
    process.setArguments({QStringLiteral("-deactivate")});
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.startDetached();
}

bool suspendX11ScreenSaver(bool suspend)
{
    xcb_connection_t *c = displayConnection();
    if (!c)
        return false;
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(c, &xcb_screensaver_id);
    if (!extension || !extension->present)
        return false;
    // Checked, so that a server refusing it is known now rather than as a stray error.
    xcb_generic_error_t *error = xcb_request_check(c, xcb_screensaver_suspend_checked(c, suspend ? 1 : 0));
    const bool done = !error;
    std::free(error);
    // A suspension leaves a saver already on as it is; a mode started without input (or
    // before the server saw it) would run behind a blank screen.
    if (done && suspend)
        xcb_force_screen_saver(c, XCB_SCREEN_SAVER_RESET);
    xcb_flush(c);
    return done;
}

ScreenInhibitor::ScreenInhibitor(Clock &clock, std::function<void()> tellXScreenSaver)
    : m_bus(clock, screenSaverWays()),
      m_tellXScreenSaver(tellXScreenSaver ? std::move(tellXScreenSaver)
                                          : std::function<void()>(deactivateXScreenSaver)),
      m_xscreensaverTimer(clock, [this] { m_tellXScreenSaver(); })
{
    m_xscreensaverTimer.setInterval(kXScreenSaverPeriodMs);
}

ScreenInhibitor::~ScreenInhibitor()
{
    if (m_x11Suspended)
        suspendX11ScreenSaver(false);
}

void ScreenInhibitor::setInhibited(bool inhibited)
{
    if (inhibited && !m_xscreensaverTimer.enabled())
        m_tellXScreenSaver();
    try {
        m_xscreensaverTimer.setEnabled(inhibited);
    } catch (const OutOfResources &) {
        // Without its timer xscreensaver is told at the start only; the mode runs all the same.
    }
    m_bus.setInhibited(inhibited);
    // The server counts suspensions per client: exactly one is held.
    if (inhibited != m_x11Suspended && (suspendX11ScreenSaver(inhibited) || !inhibited))
        m_x11Suspended = inhibited;
}

} // namespace platform::desktop
