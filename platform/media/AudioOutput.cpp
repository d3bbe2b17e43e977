#include "platform/media/AudioOutput.h"

#include "platform/media/SdlApi.h"

namespace platform {

namespace {
bool s_tried = false;
bool s_open = false;
QString s_failure;
} // namespace

bool AudioOutput::ensureOpen()
{
    if (s_tried)
        return s_open;
    s_tried = true;
    const SdlApi *sdl = sdlApi(&s_failure);
    if (!sdl)
        return false;
    // SDL's own SIGINT/SIGTERM handlers would keep the program alive on kill or at logout.
    sdl->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        s_failure = QString::fromUtf8(sdl->SDL_GetError());
        return false;
    }
    sdl->Mix_Init(MIX_INIT_MP3);
    if (sdl->Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        s_failure = QString::fromUtf8(sdl->Mix_GetError());
        sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    sdl->Mix_AllocateChannels(8);
    s_open = true;
    return true;
}

QString AudioOutput::failure() { return s_open ? QString() : s_failure; }

void AudioOutput::shutdown()
{
    if (s_open) {
        const SdlApi *sdl = sdlApi();
        sdl->Mix_HaltMusic();
        sdl->Mix_HaltChannel(-1);
        sdl->Mix_CloseAudio();
        sdl->Mix_Quit();
        sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s_tried = false;
    s_open = false;
    s_failure.clear();
}

} // namespace platform
