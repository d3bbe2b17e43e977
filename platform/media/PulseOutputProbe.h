#pragma once
// Whether a PulseAudio server answers with somewhere to play: SDL 2.26's pulseaudio driver
// crashes while it initialises (it copies the server's default sink name, which is null) on a
// server that has no sink at all, as one is for a moment when its only device was removed
// and no other has taken its place. So before the output is opened again on that driver, a
// playback stream to the default sink is tried and closed at once. libpulse is loaded only
// here, as SDL loads it.

namespace platform {

// True when a playback stream to the default sink can be opened, or when libpulse is not
// there (SDL then finds no server either).
bool pulseHasOutput();

} // namespace platform
