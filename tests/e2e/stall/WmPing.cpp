// wm_ping WINDOW [TIMEOUT_MS]: sends the window the window manager's _NET_WM_PING and prints
// how many milliseconds its answer took (the program's main thread answers it); status 1
// and "timeout" when no answer came within TIMEOUT_MS (default 5000).
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>

namespace {
// Waits for the server's answer. The 0 asks it to create an atom that does not exist yet, and a
// failed request gives XCB_ATOM_NONE. The reply belongs to the caller, hence the free.
xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    // Base 0 takes the window id in decimal or, with a 0x prefix, in hexadecimal.
    const xcb_window_t window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    const int timeoutMs = argc > 2 ? std::atoi(argv[2]) : 5000;
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even when it fails, so the error has to be asked
    // for.
    if (xcb_connection_has_error(c))
        return 2;
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Qt answers to the root window for StructureNotify (or SubstructureRedirect, the window
    // manager's) listeners.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Selected before the ping goes out, or a quick answer could be missed.
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t protocols = atom(c, "WM_PROTOCOLS"), ping = atom(c, "_NET_WM_PING");
    const uint32_t stamp = 0x5a5a1234u;

    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = protocols;
    event.data.data32[0] = ping;
    event.data.data32[1] = stamp;
    event.data.data32[2] = window;
    // The clock starts before the send, so the figure covers the whole round trip.
    const auto sent = std::chrono::steady_clock::now();
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    xcb_flush(c);
    for (;;) {
        // The queue is emptied before each poll: xcb may already have read events off the socket,
        // and the descriptor would not signal those again.
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            // The mask drops the bit that marks events sent by another client, as the answer is.
            // The atom and the stamp then tell it from other client messages.
            const bool pong = (e->response_type & 0x7f) == XCB_CLIENT_MESSAGE
                              && reinterpret_cast<xcb_client_message_event_t *>(e)->data.data32[0] == ping
                              && reinterpret_cast<xcb_client_message_event_t *>(e)->data.data32[1] == stamp;
            std::free(e);
            if (pong) {
                const auto ms =
                    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
                std::printf("%lld\n", static_cast<long long>(ms.count()));
                return 0;
            }
        }
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
        // A lost connection ends the wait too, and is reported as a timeout.
        if (waited.count() >= timeoutMs || xcb_connection_has_error(c))
            break;
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        // Sleeps for the time left at most: 1200 ms into 5000, that is 3800. The check above keeps
        // it positive, since a negative value would wait without limit.
        poll(&p, 1, int(timeoutMs - waited.count()));
    }
    std::printf("timeout\n");
    return 1;
}
