/*
 * Resolves two libpulse-simple functions at run time, once per process, and answers by opening a
 * playback stream and freeing it unwritten.
 */
#include "platform/media/PulseOutputProbe.h"

#include <dlfcn.h>
#include <pulse/simple.h>

namespace platform {

bool pulseHasOutput()
{
    // Kept loaded, as SDL keeps libpulse: unloading it cleanly is not its use.
    static void *const library = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return true;
    using NewFn = decltype(&::pa_simple_new);
    using FreeFn = decltype(&::pa_simple_free);
    static const auto open = reinterpret_cast<NewFn>(dlsym(library, "pa_simple_new"));
    static const auto free = reinterpret_cast<FreeFn>(dlsym(library, "pa_simple_free"));
    // A library lacking either symbol counts as a missing one; only a refused stream gives false.
    if (!open || !free)
        return true;
    const pa_sample_spec format{PA_SAMPLE_S16LE, 44100, 2};
    // Null server and device select the defaults; the last null discards the error code.
    pa_simple *stream =
        open(nullptr, "mirvane", PA_STREAM_PLAYBACK, nullptr, "probe", &format, nullptr, nullptr, nullptr);
    if (!stream)
        return false;
    free(stream);
    return true;
}

} // namespace platform
