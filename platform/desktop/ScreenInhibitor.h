#pragma once
// Keeps the screen on while a relaxation session runs: the desktop's screen saver service
// over the session bus (BusInhibitor with screenSaverWays()), and on X11 the X server's own
// saver, suspended for as long as the request is held (the X server lifts the suspension by
// itself when the program's display connection goes).

#include "platform/desktop/BusInhibitor.h"
#include "platform/desktop/Inhibitor.h"

namespace platform::desktop {

class ScreenInhibitor final : public Inhibitor {
public:
    ScreenInhibitor();
    ~ScreenInhibitor() override;

    void setInhibited(bool inhibited) override;

private:
    BusInhibitor m_bus;
    bool m_x11Suspended = false;
};

// The X server's screen saver suspended (true) or running again (false), through the
// program's own display connection; false when the program is not on X11 or the server has
// no screen saver extension.
bool suspendX11ScreenSaver(bool suspend);

} // namespace platform::desktop
