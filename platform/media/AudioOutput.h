#pragma once
// One audio output for the whole process: SDL_mixer opens a single device, which the
// looping sound and the music player share. Opened on first use.
//
// A device that cannot be opened is tried again at a later use, but not more often than once
// every kRetryMs: the sound server may simply not be up yet (a log-in race, a headset that is
// reconnecting), and sound must come back once it is. Each distinct reason for a failure is
// printed once on standard error, since the user otherwise only hears silence.
//
// A device can also go away while open: the sound server restarts (an update, a crash, a
// headset change) or a device is unplugged. SDL then disables the device, posts
// SDL_AUDIODEVICEREMOVED and goes on calling the mixer in real time into the void; SDL's
// pulseaudio driver reports nothing else (no failed write reaches the program), and never
// reconnects by itself. SDL's pipewire driver does not even do that: the device still
// reports playing and the mixer is simply never called again, so a mixer that has not been
// called for kStallMs is a lost device too, whatever the driver. So while a watch is
// installed (AudioOutputWatch), the output is looked at every kRetryMs on the program's
// clock: a lost device is closed, its users (User) let go of what they had in the mixer, and
// it is opened again, on the driver it was lost from, at most once every kRetryMs until a
// server answers; then the users take up where they were. The mixer itself holds the music and the channels from the
// first mix after the loss, so nothing plays on, or ends, while the device is away. One line on standard error tells
// the loss, one the return; the failed attempts in between say nothing.

#include <QString>

namespace platform {

class AudioOutputWatch;
class Clock;

class AudioOutput {
public:
    static constexpr qint64 kRetryMs = 1000;
    // How long the mixer may go uncalled on the program's clock before the device is taken
    // for lost, and how long, on the real clock, it is then waited for all the same.
    static constexpr qint64 kStallMs = 1000;
    static constexpr qint64 kStallGraceMs = 200;

    // True when an output device is open, opening it now if it is not and the last attempt
    // is at least kRetryMs old. Without one, callers fall back to silence.
    static bool ensureOpen();
    // Why the device could not be opened at the last attempt; empty while it is open.
    static QString failure();
    // True from the moment a lost device is noticed until it is open again.
    static bool lost();
    // Closes the device and SDL's audio; the next ensureOpen opens it afresh, with SDL's
    // own choice of driver. Users are not told: they must hold nothing in the mixer.
    static void shutdown();

    // What plays through the output. Called on the thread that drives the output (the UI
    // thread), from check() or from an ensureOpen() that brings a lost device back.
    class User {
    public:
        // The device is gone and about to be closed: free what is held in the mixer and
        // remember where it was. No SDL call may be made for the output until outputBack().
        virtual void outputLost() = 0;
        // The output is open again (maybe in another format): take up where it was.
        virtual void outputBack() = 0;

    protected:
        ~User() = default;
    };
    static void addUser(User *user);
    static void removeUser(User *user);

    // One look at the device: notices its loss, and opens it again after one (within the
    // retry interval). The watch's timer calls it; tests may call it themselves.
    static void check();

    // The clock the retry interval is measured on; nullptr: the watch's clock, or the
    // system's steady clock.
    static void useClockForTests(const Clock *clock);

private:
    static constexpr qint64 kTickSlackMs = kRetryMs / 2;
    static bool open(qint64 minIntervalMs);
    friend class AudioOutputWatch;
    // The watch that wants check() called while an output is open or lost (nullptr: none).
    static void setWatch(AudioOutputWatch *watch);
};

} // namespace platform
