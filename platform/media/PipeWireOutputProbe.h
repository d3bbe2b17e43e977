#pragma once
// Whether SDL's pipewire driver, just initialised, can open a stream that will play: its open
// (SDL 2.26) waits inside SDL until the stream is linked to a sink, which only a session
// manager (WirePlumber) does, so on a server that is back before its session manager, or
// that has no sink at all, it would hold the window's thread for as long as that lasts. The
// session manager's first act is to name the default sink, which SDL follows: without that
// name the open is not tried.

#include "platform/media/SdlApi.h"

namespace platform {

// True on any other driver, and on pipewire unless it knows of no default sink.
bool pipeWireCanLink(const SdlApi *sdl);

} // namespace platform
