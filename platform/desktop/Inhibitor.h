#pragma once
// A request to the desktop to hold something off (the machine's sleep, the screen's
// blanking) for as long as the program asks. At most one request is held at any time; a
// bus lost with the program releases it by itself.

namespace platform::desktop {

class Inhibitor {
public:
    virtual ~Inhibitor() = default;
    // true: hold one request (a second true keeps the one held); false: release it. Returns
    // at once; the desktop is asked in the background.
    virtual void setInhibited(bool inhibited) = 0;
};

} // namespace platform::desktop
