/*
 * Reads and writes window properties, selections and focus through xcb, on the connection Qt
 * already holds. Each public call fetches that connection first and gives up with an empty answer
 * when there is none. Changes are only queued by xcb, so the functions that make them end with a
 * flush; questions wait for the server's reply, which costs a round trip each.
 */
#include "platform/widgets/X11Window.h"

#include <QByteArray>
#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <xcb/xcb.h>

namespace platform::x11 {

xcb_connection_t *connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return native ? native->connection() : nullptr;
}

namespace {

// xcb hands over replies allocated with malloc, so they must go back through free, not delete.
struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

// Asks the server to create a name it does not know yet, so XCB_ATOM_NONE comes back only when the
// request itself fails.
xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A property made of 32-bit values (atoms, windows), empty when it is missing.
std::vector<uint32_t> values(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    // The length is counted in 32-bit units: at most 4096 values are read, and a longer list is
    // cut there.
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 4096), nullptr));
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    // The length is in bytes, so 12 bytes make 3 values. They are copied out before the reply is
    // freed.
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

xcb_window_t rootOf(xcb_connection_t *c)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

} // namespace

void leaveOutOfTaskbar(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    // The property is replaced as a whole, so the states already there are read first and kept. A
    // list holding one other state grows to three; a second call finds both names and adds
    // nothing.
    std::vector<uint32_t> states = values(c, id, state, XCB_ATOM_ATOM);
    for (const char *name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t a = atom(c, name);
        if (std::find(states.begin(), states.end(), a) == states.end())
            states.push_back(a);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, uint32_t(states.size()), states.data());
    xcb_flush(c);
}

void setTransientFor(QWidget *window, QWidget *owner)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    const auto id = xcb_window_t(window->winId());
    const auto ownerId = xcb_window_t(owner->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
    xcb_flush(c);
}

void withdrawAttentionRequest(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    // Zeroed, so that data32[2], the place for a second state to change, stays empty.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window->winId());
    event.type = atom(c, "_NET_WM_STATE");
    event.data.data32[0] = 0; // _NET_WM_STATE_REMOVE
    event.data.data32[1] = atom(c, "_NET_WM_STATE_DEMANDS_ATTENTION");
    event.data.data32[3] = 1; // from an application
    // Goes to the root window with these two masks because that is where a window manager listens;
    // the window itself would not pass it on.
    xcb_send_event(c, 0, rootOf(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(c);
}

std::vector<WId> clientStacking()
{
    xcb_connection_t *c = connection();
    if (!c)
        return {};
    const std::vector<uint32_t> list = values(c, rootOf(c), atom(c, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    return {list.begin(), list.end()};
}

WId inputFocus()
{
    xcb_connection_t *c = connection();
    if (!c)
        return 0;
    // May also be 1 (PointerRoot), where the focus follows the pointer and no single window has
    // it.
    xcb_get_input_focus_reply_t *reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const WId focus = reply ? reply->focus : 0;
    std::free(reply);
    return focus;
}

bool compositorRuns()
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    // The screen of the display Qt opened, as libxcb itself reads it from DISPLAY.
    int screen = 0;
    // Allocated by the parser and freed here; it stays null if nothing was parsed, which free
    // accepts. A DISPLAY of ":0.1" gives screen 1 and so the selection _NET_WM_CM_S1.
    char *host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0)
        screen = 0;
    std::free(host);
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    const xcb_atom_t selection = atom(c, name.constData());
    if (selection == XCB_ATOM_NONE)
        return false;
    const Reply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    return reply && reply->owner != XCB_WINDOW_NONE;
}

void flush()
{
    if (xcb_connection_t *c = connection())
        xcb_flush(c);
}

void sync()
{
    // The server handles a connection's requests in order, so this reply arrives only after
    // everything sent earlier has been processed. Its content does not matter and is dropped.
    if (xcb_connection_t *c = connection())
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // a round trip
}

} // namespace platform::x11
