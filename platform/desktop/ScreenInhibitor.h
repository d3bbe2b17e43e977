#pragma once
// Keeps the screen on while a relaxation session runs: the desktop's screen saver service
// over the session bus (BusInhibitor with screenSaverWays()), and on X11 the X server's own
// saver, suspended for as long as the request is held (the X server lifts the suspension by
// itself when the program's display connection goes). The suspension holds DPMS off too: the
// server's one idle timer runs both, and it is not set while a client suspends it. xscreensaver
// watches the input devices itself and knows none of this: where it runs it is told, as
// xdg-screensaver does, that the user is active, at the start and then every 50 s.

#include "platform/core/Clock.h"
#include "platform/core/Timer.h"
#include "platform/desktop/BusInhibitor.h"
#include "platform/desktop/Inhibitor.h"

#include <functional>

namespace platform::desktop {

class ScreenInhibitor final : public Inhibitor {
public:
    // tellXScreenSaver is called while the request is held; the default runs
    // `xscreensaver-command -deactivate` where xscreensaver runs.
    explicit ScreenInhibitor(Clock &clock, std::function<void()> tellXScreenSaver = {});
    ~ScreenInhibitor() override;

    void setInhibited(bool inhibited) override;

    // Shorter than the shortest idle time xscreensaver offers (one minute).
    static constexpr int kXScreenSaverPeriodMs = 50000;

private:
    BusInhibitor m_bus;
    bool m_x11Suspended = false;
    std::function<void()> m_tellXScreenSaver;
    Timer m_xscreensaverTimer;
};

// The X server's screen saver suspended (true) or running again (false), through the
// program's own display connection; false when the program is not on X11 or the server has
// no screen saver extension.
bool suspendX11ScreenSaver(bool suspend);

// Where xscreensaver runs on the program's X display (its status on the root window) and its
// command is installed, asks it to count the user as active; nothing anywhere else.
void deactivateXScreenSaver();

} // namespace platform::desktop
