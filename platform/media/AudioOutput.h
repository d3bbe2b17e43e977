#pragma once
// One audio output for the whole process: SDL_mixer opens a single device, which the
// looping sound and the music player share. Opened on first use.

#include <QString>

namespace platform {

class AudioOutput {
public:
    // True when an output device is open (opening it now if this is the first call).
    // Without one, callers fall back to silence.
    static bool ensureOpen();
    // Why the device could not be opened; empty while it is open.
    static QString failure();
    // Closes the device and SDL's audio; the next ensureOpen opens it afresh.
    static void shutdown();
};

} // namespace platform
