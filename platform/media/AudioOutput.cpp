#include "platform/media/AudioOutput.h"

#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/media/AudioOutputWatch.h"
#include "platform/media/PipeWireOutputProbe.h"
#include "platform/media/PulseOutputProbe.h"
#include "platform/media/SdlApi.h"

#include <QSet>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace platform {

namespace {

constexpr int kMixFrames = 4096; // frames a mix: see open()

bool s_open = false;
bool s_attempted = false;
qint64 s_lastAttemptMs = 0;
QString s_failure;
QSet<QString> s_reported;
const Clock *s_clock = nullptr;
AudioOutputWatch *s_watch = nullptr;
std::vector<AudioOutput::User *> s_users;

// The open device and the driver it is on; after a loss, the driver to open again.
SDL_AudioDeviceID s_device = 0;
QByteArray s_driver;
bool s_lost = false;
QByteArray s_lostDriver;
// Set by the mixer's thread once it has held the music and the channels for a lost device.
std::atomic<bool> s_held{false};
// Buffers mixed since the device opened, counted on the mixer's thread; and the count and the
// time at which the watch last saw it move.
std::atomic<quint64> s_mixes{0};
quint64 s_mixesAtOpen = 0;
quint64 s_mixesSeen = 0;
qint64 s_mixesSeenAtMs = 0;

qint64 nowMs()
{
    if (s_clock)
        return s_clock->nowMs();
    if (s_watch)
        return s_watch->clock().nowMs();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool fail(const QString &reason)
{
    s_failure = reason;
    // After a loss the line that told it stands for every attempt until the device is back.
    if (!s_lost && !s_reported.contains(reason)) {
        s_reported.insert(reason);
        std::fprintf(stderr, "mirvane: no sound output: %s\n", qPrintable(reason));
    }
    return false;
}

void watch(bool on)
{
    if (!s_watch)
        return;
    try {
        s_watch->setWatching(on);
    } catch (const Error &) {
        // No timer to be had: a lost device is then only opened again at the next use.
    }
}

// SDL_mixer does not tell which device it opened. It opens one, unpaused, and nothing else in
// the process opens any, so it is the one SDL reports playing (SDL numbers them from 1, at
// most 16 open at once).
SDL_AudioDeviceID mixerDevice(const SdlApi *api)
{
    for (SDL_AudioDeviceID id = 1; id <= 16; ++id)
        if (api->SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING)
            return id;
    return 0;
}

// The mixer's last step for each buffer, on SDL's audio thread. It counts the buffers, by
// which a driver that simply stops asking for sound is noticed (mixerStalled). A device SDL
// has disabled is still fed in real time, and the music would run on, and end, into the
// void: so from the first buffer after the loss the music and the channels hold where they
// are. (SDL's audio lock is held here; the mixer's calls take it again on this thread
// without waiting.)
void SDLCALL afterEachMix(void *, Uint8 *, int)
{
    s_mixes.fetch_add(1, std::memory_order_release);
    if (s_device == 0 || s_held.load(std::memory_order_relaxed))
        return;
    const SdlApi *api = sdl();
    if (api->SDL_GetAudioDeviceStatus(s_device) != SDL_AUDIO_STOPPED)
        return;
    api->Mix_PauseMusic();
    api->Mix_Pause(-1);
    s_held.store(true, std::memory_order_release);
}

// Whether the open device is gone: SDL has disabled it, or posted its removal. The device
// events are taken off SDL's queue here, as nobody else reads it.
bool deviceGone(const SdlApi *api)
{
    bool gone = s_held.load(std::memory_order_acquire);
    if (s_device != 0 && api->SDL_GetAudioDeviceStatus(s_device) == SDL_AUDIO_STOPPED)
        gone = true;
    SDL_Event events[16];
    int n;
    while ((n = api->SDL_PeepEvents(events, 16, SDL_GETEVENT, SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED)) > 0) {
        for (int i = 0; i < n; ++i) {
            const SDL_AudioDeviceEvent &e = events[i].adevice;
            // A device that was not open is reported with 0.
            if (e.type == SDL_AUDIODEVICEREMOVED && !e.iscapture && e.which != 0
                && (s_device == 0 || e.which == s_device))
                gone = true;
        }
    }
    return gone;
}

// Whether the mixer has not been asked for sound for a whole kStallMs on the program's clock.
// SDL's pipewire driver (2.26) neither disables the device nor posts its removal when the
// server goes away: its stream is simply never called again, and the device still reports
// playing. The mixer runs for every buffer while the device is open, music or not (some 50 ms
// apart), so a count that stands that long is a device that no longer plays. The count is
// given a last chance on the real clock before it is believed: a tick that comes late, after
// the machine slept or the window's thread was held, finds it standing only because the
// mixer had no time to move it. A device that has not played at all since it opened is left
// alone: a stream the server holds back from the start (a sound server's policy can cork one)
// would otherwise be lost and opened again, and held back again, over and over.
bool mixerStalled()
{
    const qint64 now = nowMs();
    const quint64 mixes = s_mixes.load(std::memory_order_acquire);
    if (mixes == s_mixesAtOpen)
        return false;
    if (mixes != s_mixesSeen) {
        s_mixesSeen = mixes;
        s_mixesSeenAtMs = now;
        return false;
    }
    if (now - s_mixesSeenAtMs < AudioOutput::kStallMs)
        return false;
    using namespace std::chrono;
    const auto giveUpAt = steady_clock::now() + milliseconds(AudioOutput::kStallGraceMs);
    while (steady_clock::now() < giveUpAt) {
        std::this_thread::sleep_for(milliseconds(5));
        if (s_mixes.load(std::memory_order_acquire) != mixes) {
            s_mixesSeen = s_mixes.load(std::memory_order_acquire);
            s_mixesSeenAtMs = now;
            return false;
        }
    }
    return true;
}

// SDL fills its table of the processor's features, and from it its sample converters, at their
// first use, with no lock: a mode sound decoding on its worker while a track loaded on this
// thread found them half filled now and then, and one of the two had no converter ("No
// conversion from source format to float available"). One conversion made here, on the
// thread that opens the output and before any user of it starts a worker, fills them.
void fillSdlConversionTables(const SdlApi *api)
{
    SDL_AudioCVT conversion;
    api->SDL_BuildAudioCVT(&conversion, AUDIO_S16LSB, 1, 22050, AUDIO_F32SYS, 2, 44100);
}

void closeMixer(const SdlApi *api)
{
    api->Mix_SetPostMix(nullptr, nullptr);
    api->Mix_HaltMusic();
    api->Mix_HaltChannel(-1);
    api->Mix_CloseAudio();
    api->Mix_Quit();
    api->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s_device = 0;
    s_held.store(false, std::memory_order_relaxed);
}

void loseDevice(const SdlApi *api)
{
    s_lostDriver = s_driver;
    std::fprintf(stderr, "mirvane: sound output lost (%s): it comes back when a sound server answers\n",
                 s_driver.constData());
    s_lost = true;
    const std::vector<AudioOutput::User *> users = s_users;
    for (AudioOutput::User *user : users)
        user->outputLost();
    closeMixer(api);
    s_open = false;
    s_failure = QStringLiteral("the sound output was lost");
}

} // namespace

void AudioOutput::useClockForTests(const Clock *clock) { s_clock = clock; }

void AudioOutput::setWatch(AudioOutputWatch *watch)
{
    s_watch = watch;
    if (s_watch && (s_open || s_lost))
        platform::watch(true);
}

void AudioOutput::addUser(User *user) { s_users.push_back(user); }

void AudioOutput::removeUser(User *user)
{
    s_users.erase(std::remove(s_users.begin(), s_users.end(), user), s_users.end());
}

bool AudioOutput::lost() { return s_lost; }

bool AudioOutput::ensureOpen() { return open(kRetryMs); }

bool AudioOutput::open(qint64 minIntervalMs)
{
    if (s_open)
        return true;
    const qint64 now = nowMs();
    if (s_attempted && now - s_lastAttemptMs < minIntervalMs)
        return false;
    s_attempted = true;
    s_lastAttemptMs = now;

    QString why;
    const SdlApi *sdl = sdlApi(&why);
    if (!sdl)
        return fail(why);
    // SDL's own SIGINT/SIGTERM handlers would keep the program alive on kill or at logout.
    sdl->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // After a loss only the driver that was lost is tried: what is awaited is its sound
    // server, and SDL's next choice (ALSA) would fail noisily, or hold the sound card the
    // server needs when it comes back. The user's SDL_AUDIODRIVER still comes first.
    if (s_lost && s_lostDriver == "pulseaudio" && !pulseHasOutput())
        return fail(QStringLiteral("the sound server has no output device"));
    if (s_lost)
        sdl->SDL_SetHint(SDL_HINT_AUDIODRIVER, s_lostDriver.constData());
    // Initialised afresh at every attempt: SDL chooses its driver here, and the sound server
    // that was missing last time may be there now.
    const bool initialised = sdl->SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (s_lost)
        sdl->SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
    if (!initialised)
        return fail(QString::fromUtf8(sdl->SDL_GetError()));
    if (!pipeWireCanLink(sdl)) {
        sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(QStringLiteral("the sound server has no output device"));
    }
    sdl->Mix_Init(MIX_INIT_MP3);
    // 4096 frames a mix (93 ms): SDL's audio thread wakes half as often as at 2048, which on a
    // machine where a wake-up costs 70 to 150 us is most of a playing track's cost, while a
    // mode's sound is still heard well within 200 ms of its click and a Stop within two mixes.
    // Larger buffers make SDL's close wait half a second or more, and PulseAudio start late.
    if (sdl->Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, kMixFrames) != 0) {
        const QString reason = QString::fromUtf8(sdl->Mix_GetError());
        sdl->Mix_Quit();
        sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(reason);
    }
    sdl->Mix_AllocateChannels(8);
    fillSdlConversionTables(sdl);
    const char *driver = sdl->SDL_GetCurrentAudioDriver();
    s_driver = driver ? QByteArray(driver) : QByteArray("?");
    s_held.store(false, std::memory_order_relaxed);
    s_device = mixerDevice(sdl);
    s_mixesAtOpen = s_mixesSeen = s_mixes.load(std::memory_order_acquire);
    s_mixesSeenAtMs = nowMs();
    sdl->Mix_SetPostMix(afterEachMix, nullptr);
    s_open = true;
    s_failure.clear();
    platform::watch(true);
    if (s_lost) {
        s_lost = false;
        std::fprintf(stderr, "mirvane: sound output back (%s)\n", s_driver.constData());
        const std::vector<User *> users = s_users;
        for (User *user : users)
            user->outputBack();
    }
    return true;
}

void AudioOutput::check()
{
    if (s_open) {
        const SdlApi *api = sdl();
        if (!deviceGone(api) && !mixerStalled())
            return;
        loseDevice(api);
    }
    // At once, and then at each tick: a device that was only unplugged may have a successor
    // now, and a restarting server is usually back within a second or two. The ticks keep
    // the pace; the interval only keeps a tick from trying again just after a use did. The
    // attempt at the loss starts late in its tick (SDL takes some 100 ms to close the lost
    // device) and a tick may come early, and neither may cost another second of silence.
    if (s_lost)
        open(kRetryMs - kTickSlackMs);
}

QString AudioOutput::failure() { return s_open ? QString() : s_failure; }

void AudioOutput::shutdown()
{
    if (s_open)
        closeMixer(sdlApi());
    s_attempted = false;
    s_open = false;
    s_lost = false;
    s_failure.clear();
    platform::watch(false);
}

} // namespace platform
