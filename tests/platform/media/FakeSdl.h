#pragma once
// SDL as the program sees it, with a few of its functions replaced: the sound server that is
// not up yet (the audio device fails to open a given number of times, with a given reason);
// a decoder that holds still until the test lets it go; a device that SDL reports lost
// (disabled, as its pulseaudio driver leaves one when the server goes away; the real driver
// underneath goes on playing); a device whose driver no longer asks for sound though it still
// reports playing (as its pipewire driver leaves one), or whose mixer never calls the
// program's post-mix hook; and the driver and the default output SDL names. Everything else
// is the real SDL, so what does open plays on the test's audio driver.

#include "platform/media/SdlApi.h"

#include <QString>
#include <atomic>

namespace fake_sdl {

struct State {
    std::atomic<int> openAttempts{0};
    std::atomic<int> openFailuresLeft{0};
    QByteArray openFailure;             // the reason the failing opens give
    std::atomic<int> decodesStarted{0}; // sound decodes begun (one per sound decoded)
    std::atomic<bool> decoderHeld{false};
    std::atomic<int> threadStatesFreed{0};    // SDL_TLSCleanup calls
    std::atomic<bool> deviceLost{false};      // every device reports SDL_AUDIO_STOPPED
    QByteArray driverHintAtInit;              // SDL_HINT_AUDIODRIVER at the last audio init
    QByteArray driverName;                    // the driver SDL says it uses; empty: the real one's
    QByteArray defaultDeviceError;            // why SDL knows no default output; empty: it knows one
    std::atomic<bool> postMixWithheld{false}; // the program's post-mix hook is not called
};

// Puts the fake in place for its lifetime; one at a time.
class FakeSdl {
public:
    FakeSdl();
    ~FakeSdl();
    FakeSdl(const FakeSdl &) = delete;
    FakeSdl &operator=(const FakeSdl &) = delete;

    State &state();
    // Decoding waits while held.
    void holdDecoder(bool held);
    // From now on the open device's driver no longer calls the mixer (the mixer's thread waits
    // on SDL's audio lock, which this thread holds), until the device is closed or the stall
    // is ended here. Call it on the thread that drives the output.
    void stallMixer(bool stalled);
};

} // namespace fake_sdl
