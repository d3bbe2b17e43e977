#include "platform/media/PipeWireOutputProbe.h"

#include <cstring>

namespace platform {

bool pipeWireCanLink(const SdlApi *sdl)
{
    const char *driver = sdl->SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "pipewire") != 0)
        return true;
    SDL_AudioSpec spec;
    if (sdl->SDL_GetDefaultAudioInfo(nullptr, &spec, 0) == 0)
        return true;
    // SDL tells only in its text why it has no default: "could not find a default sink" is the
    // server without the name. Its other failures (a sink it has not listed yet) are a server
    // whose session manager runs, where the stream is linked.
    const char *why = sdl->SDL_GetError();
    return !why || !std::strstr(why, "could not find a default sink");
}

} // namespace platform
