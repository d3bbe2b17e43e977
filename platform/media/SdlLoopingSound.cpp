#include "platform/media/SdlLoopingSound.h"

#include "platform/core/BoundedCall.h"
#include "platform/core/RegularFile.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/DecodedSound.h"
#include "platform/media/SdlApi.h"

#include <QFile>
#include <atomic>

namespace platform {

namespace {
// Reserved, so that a sound played "on any free channel" never takes it over.
constexpr int kChannel = 0;
// Frames of silence the carrier chunk holds: the effect is called once per pass over it.
constexpr int kCarrierFrames = 4096;
} // namespace

struct SdlLoopingSound::Playback {
    std::shared_ptr<DecodedSound> sound;
    size_t position = 0; // touched by the mixer's thread only
    std::atomic<bool> heard{false};
};

namespace {

void SDLCALL mixSound(int, void *stream, int bytes, void *playback)
{
    auto *p = static_cast<SdlLoopingSound::Playback *>(playback);
    if (p->sound->fill(static_cast<quint8 *>(stream), bytes, &p->position))
        p->heard.store(true, std::memory_order_relaxed);
}

} // namespace

SdlLoopingSound::SdlLoopingSound() : m_carrier(std::make_unique<Mix_Chunk>()) { AudioOutput::addUser(this); }

SdlLoopingSound::~SdlLoopingSound()
{
    AudioOutput::removeUser(this);
    stop();
    if (m_kept)
        m_kept->cancel();
}

void SdlLoopingSound::stop()
{
    if (!m_playback)
        return;
    // Both take the mixer's lock: once they return, the effect is gone and not running, and
    // what it reads can go.
    sdl()->Mix_HaltChannel(kChannel);
    sdl()->Mix_UnregisterAllEffects(kChannel);
    m_playback.reset();
}

void SdlLoopingSound::playLooping(const QString &name)
{
    m_suspended = false;
    stop();
    m_name = name;
    if (!name.isEmpty())
        start(name, 0);
}

void SdlLoopingSound::outputLost()
{
    if (!m_playback)
        return;
    // Halted first: then the mixer's thread no longer moves the position.
    sdl()->Mix_HaltChannel(kChannel);
    m_resumeAt = m_playback->position;
    m_suspended = true;
    stop();
}

void SdlLoopingSound::outputBack()
{
    if (!m_suspended)
        return;
    m_suspended = false;
    start(m_name, m_resumeAt);
}

void SdlLoopingSound::start(const QString &name, size_t at)
{
    // Every failure below means silence and nothing else: a mode's sound is an accompaniment,
    // and the mode runs whether it plays or not, so the caller gets no result to look at. A
    // sound started while a lost device is away waits for it.
    if (!AudioOutput::ensureOpen()) {
        m_suspended = AudioOutput::lost();
        m_resumeAt = 0;
        return;
    }
    // Opened on a worker: a file on a file system that does not answer within the wait is as
    // a missing one. The reads are the decoder's worker's (DecodedSound).
    const std::optional<std::shared_ptr<RegularFile>> opened = callWithin<std::shared_ptr<RegularFile>>(
        kFileSystemWait, [path = QFile::encodeName(name)] { return std::make_shared<RegularFile>(path); });
    if (!opened || !(*opened)->isOpen())
        return;
    RegularFile &file = **opened;
    OutputFormat format;
    if (!sdl()->Mix_QuerySpec(&format.frequency, &format.format, &format.channels) || format.frameBytes() <= 0)
        return;

    const FileIdentity identity = FileIdentity::of(file.info());
    if (!m_kept || m_kept->failed() || !(m_kept->identity() == identity) || !(m_kept->format() == format)) {
        if (m_kept)
            m_kept->cancel();
        m_kept = DecodedSound::decode(file.release(), identity, format);
        at = 0;
    }

    const size_t carrierBytes = size_t(kCarrierFrames) * size_t(format.frameBytes());
    if (m_silence.size() != carrierBytes)
        m_silence.assign(carrierBytes, 0);
    *m_carrier = Mix_Chunk{0, m_silence.data(), Uint32(carrierBytes), MIX_MAX_VOLUME};

    sdl()->Mix_ReserveChannels(kChannel + 1);
    auto playback = std::make_unique<Playback>();
    playback->sound = m_kept;
    playback->position = at;
    if (sdl()->Mix_PlayChannel(kChannel, m_carrier.get(), -1) < 0)
        return;
    // Registered after the start: starting a channel clears its effects. The mixer may play
    // one pass of the silent carrier before the effect is in place, which nobody hears.
    if (!sdl()->Mix_RegisterEffect(kChannel, mixSound, nullptr, playback.get())) {
        sdl()->Mix_HaltChannel(kChannel);
        return;
    }
    m_playback = std::move(playback);
}

bool SdlLoopingSound::playing() const
{
    return m_playback && !m_playback->sound->failed() && sdl()->Mix_Playing(kChannel);
}

bool SdlLoopingSound::loading() const { return m_playback && !m_playback->sound->finished(); }

bool SdlLoopingSound::heard() const { return m_playback && m_playback->heard.load(std::memory_order_relaxed); }

} // namespace platform
