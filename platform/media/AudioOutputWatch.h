#pragma once
// While one lives, the process's audio output is looked at every AudioOutput::kRetryMs on
// the given clock, so that a device lost while open is noticed and opened again once a
// sound server answers (AudioOutput.h). The timer runs only while there is something to
// watch: from the first open of the output until it is shut down. One watch at a time; it
// must go before its clock.

#include "platform/core/Timer.h"

namespace platform {

class Clock;

class AudioOutputWatch {
public:
    explicit AudioOutputWatch(Clock &clock);
    ~AudioOutputWatch();
    AudioOutputWatch(const AudioOutputWatch &) = delete;
    AudioOutputWatch &operator=(const AudioOutputWatch &) = delete;

    const Clock &clock() const { return m_clock; }
    // Called by AudioOutput as its output opens or is shut down.
    void setWatching(bool watching);

private:
    Clock &m_clock;
    Timer m_timer;
};

} // namespace platform
