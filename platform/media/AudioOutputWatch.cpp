/*
 * Ties a timer to the process-wide audio output, which it checks at each tick and which switches
 * it on and off.
 */
#include "platform/media/AudioOutputWatch.h"

#include "platform/media/AudioOutput.h"

namespace platform {

AudioOutputWatch::AudioOutputWatch(Clock &clock) : m_clock(clock), m_timer(clock, [] { AudioOutput::check(); })
{
    m_timer.setInterval(int(AudioOutput::kRetryMs));
    // Last, as setWatch() may start the timer at once.
    AudioOutput::setWatch(this);
}

AudioOutputWatch::~AudioOutputWatch() { AudioOutput::setWatch(nullptr); }

void AudioOutputWatch::setWatching(bool watching) { m_timer.setEnabled(watching); }

} // namespace platform
