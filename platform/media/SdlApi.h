#pragma once
// SDL2 and SDL2_mixer, loaded at the first use of sound rather than linked: together they
// bring some forty libraries into the process (MIDI synthesis, JACK, PulseAudio ...), which
// would cost every start a noticeable time and several megabytes, and most runs never play.
//
// Each member is named after the function it points to, so a call reads as usual:
// sdl->Mix_HaltMusic().

#include <QString>
#include <SDL.h>
#include <SDL_mixer.h>

#define MIRVANE_SDL_FUNCTIONS(X)                                                                                       \
    X(SDL_SetHint)                                                                                                     \
    X(SDL_InitSubSystem)                                                                                               \
    X(SDL_QuitSubSystem)                                                                                               \
    X(SDL_GetError)                                                                                                    \
    X(SDL_GetCurrentAudioDriver)                                                                                       \
    X(SDL_GetAudioDeviceStatus)                                                                                        \
    X(SDL_GetDefaultAudioInfo)                                                                                         \
    X(SDL_PeepEvents)                                                                                                  \
    X(SDL_AllocRW)                                                                                                     \
    X(SDL_FreeRW)                                                                                                      \
    X(SDL_RWFromConstMem)                                                                                              \
    X(SDL_BuildAudioCVT)                                                                                               \
    X(SDL_NewAudioStream)                                                                                              \
    X(SDL_AudioStreamPut)                                                                                              \
    X(SDL_AudioStreamGet)                                                                                              \
    X(SDL_AudioStreamFlush)                                                                                            \
    X(SDL_FreeAudioStream)                                                                                             \
    X(SDL_TLSCleanup)

#define MIRVANE_MIX_FUNCTIONS(X)                                                                                       \
    X(Mix_Init)                                                                                                        \
    X(Mix_Quit)                                                                                                        \
    X(Mix_OpenAudio)                                                                                                   \
    X(Mix_CloseAudio)                                                                                                  \
    X(Mix_AllocateChannels)                                                                                            \
    X(Mix_ReserveChannels)                                                                                             \
    X(Mix_QuerySpec)                                                                                                   \
    X(Mix_LoadWAV_RW)                                                                                                  \
    X(Mix_RegisterEffect)                                                                                              \
    X(Mix_UnregisterAllEffects)                                                                                        \
    X(Mix_UnregisterEffect)                                                                                            \
    X(Mix_PlayChannel)                                                                                                 \
    X(Mix_HaltChannel)                                                                                                 \
    X(Mix_Playing)                                                                                                     \
    X(Mix_FreeChunk)                                                                                                   \
    X(Mix_LoadMUSType_RW)                                                                                              \
    X(Mix_FreeMusic)                                                                                                   \
    X(Mix_MusicDuration)                                                                                               \
    X(Mix_GetMusicPosition)                                                                                            \
    X(Mix_FadeInMusicPos)                                                                                              \
    X(Mix_HaltMusic)                                                                                                   \
    X(Mix_PlayingMusic)                                                                                                \
    X(Mix_Pause)                                                                                                       \
    X(Mix_PauseMusic)                                                                                                  \
    X(Mix_ResumeMusic)                                                                                                 \
    X(Mix_SetPostMix)

namespace platform {

struct SdlApi {
#define MIRVANE_SDL_MEMBER(name) decltype(&::name) name = nullptr;
    MIRVANE_SDL_FUNCTIONS(MIRVANE_SDL_MEMBER)
    MIRVANE_MIX_FUNCTIONS(MIRVANE_SDL_MEMBER)
#undef MIRVANE_SDL_MEMBER
};

// The loaded functions, or nullptr when the libraries are not there (the reason in why).
// Loaded once; later calls return the same answer.
const SdlApi *sdlApi(QString *why = nullptr);

// For code that runs only once the audio output is open, so the libraries are loaded.
inline const SdlApi *sdl() { return sdlApi(); }

// Puts a test's stand-in functions in place of the libraries (nullptr: the real ones again),
// so that a test can make the sound server fail, come back, or take its time.
void useSdlApiForTests(const SdlApi *api);

} // namespace platform
