#include "platform/media/AudioOutput.h"

#include "platform/core/Clock.h"
#include "platform/media/SdlApi.h"

#include <QSet>
#include <chrono>
#include <cstdio>

namespace platform {

namespace {

bool s_open = false;
bool s_attempted = false;
qint64 s_lastAttemptMs = 0;
QString s_failure;
QSet<QString> s_reported;
const Clock *s_clock = nullptr;

qint64 nowMs()
{
    if (s_clock)
        return s_clock->nowMs();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool fail(const QString &reason)
{
    s_failure = reason;
    if (!s_reported.contains(reason)) {
        s_reported.insert(reason);
        std::fprintf(stderr, "mirvane: no sound output: %s\n", qPrintable(reason));
    }
    return false;
}

} // namespace

void AudioOutput::useClockForTests(const Clock *clock) { s_clock = clock; }

bool AudioOutput::ensureOpen()
{
    if (s_open)
        return true;
    const qint64 now = nowMs();
    if (s_attempted && now - s_lastAttemptMs < kRetryMs)
        return false;
    s_attempted = true;
    s_lastAttemptMs = now;

    QString why;
    const SdlApi *sdl = sdlApi(&why);
    if (!sdl)
        return fail(why);
    // SDL's own SIGINT/SIGTERM handlers would keep the program alive on kill or at logout.
    sdl->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Initialised afresh at every attempt: SDL chooses its driver here, and the sound server
    // that was missing last time may be there now.
    if (sdl->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return fail(QString::fromUtf8(sdl->SDL_GetError()));
    sdl->Mix_Init(MIX_INIT_MP3);
    if (sdl->Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        const QString reason = QString::fromUtf8(sdl->Mix_GetError());
        sdl->Mix_Quit();
        sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(reason);
    }
    sdl->Mix_AllocateChannels(8);
    s_open = true;
    s_failure.clear();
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
    s_attempted = false;
    s_open = false;
    s_failure.clear();
}

} // namespace platform
