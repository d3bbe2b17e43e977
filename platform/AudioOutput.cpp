/*
 * Opens the process-wide SDL audio device on first demand and remembers the outcome. Until
 * shutdown(), each further ensureOpen() repeats the first answer instead of trying again. After a
 * failed attempt failure() returns SDL's text.
 */
#include "platform/AudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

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
    // SDL's own SIGINT/SIGTERM handlers would keep the program alive on kill or at logout.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        s_failure = QString::fromUtf8(SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        s_failure = QString::fromUtf8(Mix_GetError());
        // Gives back the subsystem started above; shutdown() does nothing for it while s_open is
        // false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(8);
    s_open = true;
    return true;
}

QString AudioOutput::failure() { return s_open ? QString() : s_failure; }

void AudioOutput::shutdown()
{
    if (s_open) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Forgetting the attempt lets a later ensureOpen() try afresh.
    s_tried = false;
    s_open = false;
    s_failure.clear();
}

} // namespace platform
