#pragma once
// The blend in of a hidden window: it is put on the screen fully transparent and its
// opacity rises to opaque over the duration, on the application's clock, without holding
// up the event loop. Each step changes the window's opacity alone, never its pixels. On X11
// without a compositor, where an opacity shows nothing, the window simply appears and the fade
// is only a wait for its end. Where Qt cannot set a window's opacity (its Wayland platform)
// the window's pixels fade on a surface with an alpha channel instead: call it before the
// window is first shown, when that surface is made.

#include <functional>

class QWidget;

namespace platform {

class Clock;

// Calls done (inside the handler guard) once the window is opaque. The animation ends
// early, without calling done, if the window is destroyed.
void blendIn(QWidget *window, int durationMs, Clock &clock, std::function<void()> done);

} // namespace platform
