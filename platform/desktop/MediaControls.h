#pragma once
// The player as the desktop's media controls reach it (MPRIS on the session bus).

namespace platform::desktop {

class Remote;

class MediaControls {
public:
    virtual ~MediaControls() = default;
    // Starts serving the player, which must outlive this object; connects to the bus now,
    // so call it once the program's first window is on the screen.
    virtual void serve(Remote &player) = 0;
    // Something the desktop shows may have changed (the state, the track, the list); the
    // desktop is told on the next turn of the event loop, once for all changes since.
    virtual void changed() = 0;
};

} // namespace platform::desktop
