#pragma once
// The few window-manager requests Qt has no call for, made on X11 directly; elsewhere (the
// offscreen platform of the tests, Wayland) each does nothing or answers nothing.

#include <QWidget>
#include <vector>

struct xcb_connection_t;

namespace platform::x11 {

// Qt's own connection to the X server; null off X11.
xcb_connection_t *connection();

// Asks the window manager to leave the window out of task bars and pagers
// (_NET_WM_STATE_SKIP_TASKBAR, _NET_WM_STATE_SKIP_PAGER). Call it each time the window is
// about to be mapped: a window manager reads these states when it maps a window and drops
// them when the window is withdrawn; Qt keeps states it finds set at that moment.
void leaveOutOfTaskbar(QWidget *window);

// Marks `window` as belonging to `owner` (WM_TRANSIENT_FOR), which every EWMH window manager
// keeps above its owner, however they are stacked or raised. Qt removes the mark from a
// window of the ordinary type each time it maps it, so call this after each show of the
// window; the window manager then restacks it above its owner at once.
void setTransientFor(QWidget *window, QWidget *owner);

// Asks the window manager to drop the window's request for attention
// (_NET_WM_STATE_DEMANDS_ATTENTION), which mutter and Marco set on a window mapped without
// the focus over the focused one.
void withdrawAttentionRequest(QWidget *window);

// The window manager's client windows, bottom to top (_NET_CLIENT_LIST_STACKING); empty
// when no window manager keeps that list.
std::vector<WId> clientStacking();

// The window that has the X keyboard focus, as the server has it now; 0 off X11. Qt's own
// idea may lag behind it or miss a window manager's move altogether (seen under xfwm4).
WId inputFocus();

// Whether a compositing manager runs on the program's screen (it owns the selection
// _NET_WM_CM_S<screen>): only then does a window's opacity show. False off X11.
bool compositorRuns();

// Sends what the program has asked of the X server so far (a frame just painted) without
// waiting for the next idle moment of the event loop.
void flush();
// The same, and waits until the X server has done it: a frame just painted is then on the
// screen before the program goes on to work that would compete with the server for a core.
// Nothing off X11.
void sync();

} // namespace platform::x11
