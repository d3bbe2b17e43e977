/*
 * Loads SDL2 and SDL2_mixer at run time and hands out one table of their functions. The first
 * sdlApi call with no test table set runs load, whose result, success or failure, serves later
 * calls. A test table takes precedence and leaves the libraries unloaded.
 */
#include "platform/media/SdlApi.h"

#include <atomic>
#include <dlfcn.h>

namespace platform {

namespace {

struct Loaded {
    SdlApi api;
    bool ok = false;
    QString why;
};

Loaded load()
{
    Loaded l;
    // Kept loaded for the life of the process: SDL's audio thread runs in them.
    void *sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    // Skipped when SDL failed, so dlerror below still tells of that first failure.
    void *mixer = sdl ? dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!sdl || !mixer) {
        l.why = QStringLiteral("SDL2_mixer could not be loaded: %1").arg(QString::fromLocal8Bit(dlerror()));
        return l;
    }
    bool all = true;
// A missing function doesn't stop the rest: with two missing, the reason names the later one.
#define MIRVANE_SDL_RESOLVE(library, name)                                                                             \
    l.api.name = reinterpret_cast<decltype(l.api.name)>(dlsym(library, #name));                                        \
    if (!l.api.name) {                                                                                                 \
        all = false;                                                                                                   \
        l.why = QStringLiteral("SDL2_mixer lacks %1").arg(QLatin1String(#name));                                       \
    }
#define MIRVANE_FROM_SDL(name) MIRVANE_SDL_RESOLVE(sdl, name)
#define MIRVANE_FROM_MIX(name) MIRVANE_SDL_RESOLVE(mixer, name)
    MIRVANE_SDL_FUNCTIONS(MIRVANE_FROM_SDL)
    MIRVANE_MIX_FUNCTIONS(MIRVANE_FROM_MIX)
#undef MIRVANE_FROM_MIX
#undef MIRVANE_FROM_SDL
#undef MIRVANE_SDL_RESOLVE
    l.ok = all;
    return l;
}

} // namespace

namespace {
// Atomic: a test may put the real functions back while SDL's audio thread calls in.
std::atomic<const SdlApi *> s_testApi{nullptr};
} // namespace

// Only the pointer is kept, so the table must outlive its use.
void useSdlApiForTests(const SdlApi *api) { s_testApi = api; }

const SdlApi *sdlApi(QString *why)
{
    if (const SdlApi *test = s_testApi) {
        if (why)
            why->clear();
        return test;
    }
    // Initialised once even if threads race here; a failed load is not tried again.
    static const Loaded loaded = load();
    if (why)
        *why = loaded.why;
    return loaded.ok ? &loaded.api : nullptr;
}

} // namespace platform
