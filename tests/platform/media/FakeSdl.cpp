/*
 * Wraps the real SDL function table: the constructor copies it into s_api, replaces some entries
 * with the functions below and installs the copy. Those functions count calls, fail or wait as the
 * shared s_state says, and otherwise mostly pass the call on through s_real. The state is global
 * because the entries are plain function pointers with no object to carry it, so a new FakeSdl
 * resets the counters and switches. Destruction lets waiting threads go before the fake table is
 * taken out.
 */
#include "tests/platform/media/FakeSdl.h"

#include <chrono>
#include <thread>

namespace fake_sdl {

namespace {

State s_state;
const platform::SdlApi *s_real = nullptr;
QByteArray s_driverHint;
// Static: a decoder thread may still call through it after the test that made it has ended.
platform::SdlApi s_api;
// Per thread, so the made-up reason reaches only the thread whose open failed.
thread_local bool t_failed = false;
// The device whose audio lock the test's thread holds to stall its mixer (0: none).
SDL_AudioDeviceID s_stalled = 0;

void endStall()
{
    // Closing the device, ending a stall and destruction all come here, whether or not a lock is
    // held.
    if (s_stalled != 0)
        SDL_UnlockAudioDevice(s_stalled);
    s_stalled = 0;
}

// The mixer's thread must run again for SDL to close the device.
void SDLCALL closeAudio()
{
    endStall();
    s_real->Mix_CloseAudio();
}

int SDLCALL openAudio(int frequency, Uint16 format, int channels, int chunkSize)
{
    ++s_state.openAttempts;
    // With openFailuresLeft at 2, the first two opens return -1 and the third reaches SDL_mixer,
    // leaving openAttempts at 3.
    if (s_state.openFailuresLeft > 0) {
        --s_state.openFailuresLeft;
        t_failed = true;
        return -1;
    }
    return s_real->Mix_OpenAudio(frequency, format, channels, chunkSize);
}

const char *SDLCALL getError()
{
    if (t_failed) {
        // The reason is given once; later calls get SDL's own error again.
        t_failed = false;
        return s_state.openFailure.constData();
    }
    return s_real->SDL_GetError();
}

void waitWhileHeld()
{
    while (s_state.decoderHeld.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

SDL_AudioStream *SDLCALL newAudioStream(SDL_AudioFormat a, Uint8 b, int c, SDL_AudioFormat d, Uint8 e, int f)
{
    ++s_state.decodesStarted;
    return s_real->SDL_NewAudioStream(a, b, c, d, e, f);
}

int SDLCALL audioStreamPut(SDL_AudioStream *stream, const void *buffer, int length)
{
    waitWhileHeld();
    return s_real->SDL_AudioStreamPut(stream, buffer, length);
}

Mix_Chunk *SDLCALL loadWav(SDL_RWops *source, int freeSource)
{
    ++s_state.decodesStarted;
    waitWhileHeld();
    return s_real->Mix_LoadWAV_RW(source, freeSource);
}

SDL_bool SDLCALL setHint(const char *name, const char *value)
{
    if (qstrcmp(name, SDL_HINT_AUDIODRIVER) == 0)
        s_driverHint = value;
    return s_real->SDL_SetHint(name, value);
}

int SDLCALL initSubSystem(Uint32 flags)
{
    if (flags & SDL_INIT_AUDIO)
        s_state.driverHintAtInit = s_driverHint;
    return s_real->SDL_InitSubSystem(flags);
}

SDL_AudioStatus SDLCALL audioDeviceStatus(SDL_AudioDeviceID id)
{
    return s_state.deviceLost ? SDL_AUDIO_STOPPED : s_real->SDL_GetAudioDeviceStatus(id);
}

void(SDLCALL *s_postMix)(void *, Uint8 *, int) = nullptr;

void SDLCALL postMix(void *arg, Uint8 *stream, int length)
{
    // The flag is read on each call, so a test can withhold the hook after it is registered.
    if (s_postMix && !s_state.postMixWithheld)
        s_postMix(arg, stream, length);
}

// Called with the mixer's lock held, so the hook is not running while it changes.
void SDLCALL setPostMix(void(SDLCALL *hook)(void *, Uint8 *, int), void *arg)
{
    s_postMix = hook;
    s_real->Mix_SetPostMix(hook ? postMix : nullptr, arg);
}

const char *SDLCALL currentAudioDriver()
{
    return s_state.driverName.isEmpty() ? s_real->SDL_GetCurrentAudioDriver() : s_state.driverName.constData();
}

int SDLCALL defaultAudioInfo(char **name, SDL_AudioSpec *spec, int)
{
    if (s_state.defaultDeviceError.isEmpty()) {
        if (name)
            *name = nullptr;
        SDL_zerop(spec);
        return 0;
    }
    // Set in the real SDL, where getError finds it unless a failed open is still pending on this
    // thread.
    SDL_SetError("%s", s_state.defaultDeviceError.constData());
    return -1;
}

void SDLCALL tlsCleanup()
{
    ++s_state.threadStatesFreed;
    s_real->SDL_TLSCleanup();
}

} // namespace

FakeSdl::FakeSdl()
{
    // The fake must be out before sdlApi() is asked: if s_real pointed at s_api, the wrappers
    // would call themselves.
    platform::useSdlApiForTests(nullptr);
    s_real = platform::sdlApi();
    if (s_real)
        s_api = *s_real;
    s_api.Mix_OpenAudio = openAudio;
    s_api.SDL_GetError = getError;
    s_api.SDL_NewAudioStream = newAudioStream;
    s_api.SDL_AudioStreamPut = audioStreamPut;
    s_api.Mix_LoadWAV_RW = loadWav;
    s_api.SDL_TLSCleanup = tlsCleanup;
    s_api.SDL_SetHint = setHint;
    s_api.SDL_InitSubSystem = initSubSystem;
    s_api.SDL_GetAudioDeviceStatus = audioDeviceStatus;
    s_api.Mix_CloseAudio = closeAudio;
    s_api.SDL_GetCurrentAudioDriver = currentAudioDriver;
    s_api.SDL_GetDefaultAudioInfo = defaultAudioInfo;
    s_api.Mix_SetPostMix = setPostMix;
    s_state.openAttempts = 0;
    s_state.openFailuresLeft = 0;
    s_state.decodesStarted = 0;
    s_state.decoderHeld = false;
    s_state.threadStatesFreed = 0;
    s_state.deviceLost = false;
    s_state.driverHintAtInit.clear();
    s_state.driverName.clear();
    s_state.defaultDeviceError.clear();
    s_state.postMixWithheld = false;
    s_driverHint.clear();
    platform::useSdlApiForTests(&s_api);
}

FakeSdl::~FakeSdl()
{
    endStall();
    // A decoder thread still in waitWhileHeld would otherwise poll on.
    s_state.decoderHeld = false;
    platform::useSdlApiForTests(nullptr);
}

State &FakeSdl::state() { return s_state; }

void FakeSdl::holdDecoder(bool held) { s_state.decoderHeld = held; }

void FakeSdl::stallMixer(bool stalled)
{
    if (!stalled) {
        endStall();
        return;
    }
    // The one device SDL_mixer opened is the one playing.
    for (SDL_AudioDeviceID id = 1; id <= 16 && s_stalled == 0; ++id) {
        // Asks the real SDL, so deviceLost does not hide the device. The loop ends once one is
        // locked, and does not start while a stall is on, so the lock is not taken twice.
        if (s_real->SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) {
            SDL_LockAudioDevice(id);
            s_stalled = id;
        }
    }
}

} // namespace fake_sdl
