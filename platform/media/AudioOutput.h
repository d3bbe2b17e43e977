#pragma once
// One audio output for the whole process: SDL_mixer opens a single device, which the
// looping sound and the music player share. Opened on first use.
//
// A device that cannot be opened is tried again at a later use, but not more often than once
// every kRetryMs: the sound server may simply not be up yet (a log-in race, a headset that is
// reconnecting), and sound must come back once it is. Each distinct reason for a failure is
// printed once on standard error, since the user otherwise only hears silence.

#include <QString>

namespace platform {

class Clock;

class AudioOutput {
public:
    static constexpr qint64 kRetryMs = 1000;

    // True when an output device is open, opening it now if it is not and the last attempt
    // is at least kRetryMs old. Without one, callers fall back to silence.
    static bool ensureOpen();
    // Why the device could not be opened at the last attempt; empty while it is open.
    static QString failure();
    // Closes the device and SDL's audio; the next ensureOpen opens it afresh.
    static void shutdown();

    // The clock the retry interval is measured on; nullptr: the system's steady clock.
    static void useClockForTests(const Clock *clock);
};

} // namespace platform
