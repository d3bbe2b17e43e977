#include "platform/desktop/ScreenInhibitor.h"

#include <QGuiApplication>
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

} // namespace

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
    return done;
}

ScreenInhibitor::ScreenInhibitor() : m_bus(screenSaverWays()) {}

ScreenInhibitor::~ScreenInhibitor()
{
    if (m_x11Suspended)
        suspendX11ScreenSaver(false);
}

void ScreenInhibitor::setInhibited(bool inhibited)
{
    m_bus.setInhibited(inhibited);
    // The server counts suspensions per client: exactly one is held.
    if (inhibited != m_x11Suspended && (suspendX11ScreenSaver(inhibited) || !inhibited))
        m_x11Suspended = inhibited;
}

} // namespace platform::desktop
