#include "platform/media/SdlMediaDevice.h"

#include "platform/core/BoundedCall.h"
#include "platform/core/Error.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/Id3Layout.h"

#include "platform/core/RegularFile.h"
#include "platform/media/SdlApi.h"
#include "platform/media/SdlFile.h"

#include <QFile>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace platform {

namespace {

// The device's music, typed (see m_music).
Mix_Music *asMusic(void *music) { return static_cast<Mix_Music *>(music); }

// A length the decoder cannot tell: the position never reaches it before the decoder ends.
constexpr qint32 kUnknownLength = INT_MAX;

qint32 secondsToMs(double seconds)
{
    const double ms = std::floor(seconds * 1000.0 + 0.5);
    if (!(ms > 0))
        return 0;
    return ms >= double(INT_MAX) ? INT_MAX : qint32(ms);
}

// A track is read whole into memory before it plays, on a worker (BoundedCall.h): the decoder
// then never reads the file on SDL's audio thread, where a read that stalls would hold the
// mixer's lock (and the window's thread at its next question to the mixer) and would end
// the track when it failed; and the output's return rebuilds the decoder from memory. Three
// hours of MP3 at 320 kbit/s fit; a bigger file, and an empty one, are read by the decoder as
// they always were.
constexpr qint64 kMaxTrackBytesInMemory = 512 * 1024 * 1024;

// The decoder over `bytes` (which must outlive it), or over the file on `fd` (which it then
// owns); nullptr with the reason in *error.
Mix_Music *musicOver(const QByteArray &path, const QByteArray &bytes, int fd, QString *error)
{
    // In memory the decoder gets the music alone, without the tags around it (Id3Layout.h).
    const qsizetype musicStart = fd >= 0 ? 0 : leadingId3v2Length(bytes);
    const qsizetype musicEnd = fd >= 0 ? 0 : std::max(musicStart, trailingTagsStart(bytes));
    SDL_RWops *rw = fd >= 0 ? sdlFileOver(fd)
                            : sdl()->SDL_RWFromConstMem(bytes.constData() + musicStart, int(musicEnd - musicStart));
    if (!rw) {
        *error = QString::fromUtf8(sdl()->SDL_GetError());
        return nullptr;
    }
    // The decoder is chosen by the name first, as SDL_mixer does for a file it opens itself
    // (the list holds "*.mp3" names only); the music owns its source from here, and a failed
    // load closes it.
    const Mix_MusicType type = path.toLower().endsWith(".mp3") ? MUS_MP3 : MUS_NONE;
    Mix_Music *music = sdl()->Mix_LoadMUSType_RW(rw, type, 1);
    if (!music) {
        const QString text = QString::fromUtf8(sdl()->Mix_GetError());
        *error = text.isEmpty() ? QStringLiteral("Unknown error code") : text;
    }
    return music;
}

} // namespace

// What a worker read of a track: its bytes, or the open file itself when it is streamed, or
// why it cannot be played; and its tags.
struct SdlMediaDevice::ReadTrack {
    QByteArray bytes;
    std::shared_ptr<RegularFile> streamed;
    QString error;
    TrackTags tags;
};

namespace {

// The tags come from the bytes read for the decoder, on the same worker: ID3v1 lies at the
// file's end, and neither the window's thread nor the audio thread may wait for a file system.
// A track streamed from its file (too big to hold) goes without them.
// TagLib copies what it is given: a long track gives it only where tags can be, the ID3v2
// tags at its start and its last megabyte (ID3v1, APE and Lyrics3 tags end the file).
constexpr qsizetype kTagsReadWhole = 16 * 1024 * 1024;
constexpr qsizetype kTagsTail = 1024 * 1024;

TrackTags tagsOf(const TagReader *reader, const QByteArray &bytes)
{
    if (!reader || bytes.isEmpty())
        return TrackTags();
    try {
        if (bytes.size() <= kTagsReadWhole)
            return reader->read(bytes);
        const qsizetype head = leadingId3v2Length(bytes);
        return reader->read(bytes.left(head) + bytes.right(std::min(kTagsTail, bytes.size() - head)));
    } catch (...) {
        return TrackTags(); // a track never fails for its tags
    }
}

SdlMediaDevice::ReadTrack readTrack(const QByteArray &path, std::atomic<qint64> *progress, const TagReader *tagReader)
{
    SdlMediaDevice::ReadTrack track;
    // Opened here, not by SDL: a named pipe called "song.mp3" would hold fopen() for ever.
    auto file = std::make_shared<RegularFile>(path);
    if (!file->isOpen()) {
        track.error = QStringLiteral("Couldn't open '%1': %2").arg(QFile::decodeName(path), file->errorText());
        return track;
    }
    bool tooBig = false;
    const bool fits = file->info().st_size <= kMaxTrackBytesInMemory;
    if (fits && file->readAll(&track.bytes, kMaxTrackBytesInMemory, &tooBig, progress)) {
        if (!track.bytes.isEmpty()) {
            track.tags = tagsOf(tagReader, track.bytes);
            return track;
        }
    } else if (fits && !tooBig) {
        track.error = QStringLiteral("Couldn't read '%1': %2")
                          .arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(file->error())));
        return track;
    }
    track.bytes.clear();
    if (::lseek(file->descriptor(), 0, SEEK_SET) != 0) {
        track.error = QStringLiteral("Couldn't read '%1'").arg(QFile::decodeName(path));
        return track;
    }
    track.streamed = std::move(file);
    return track;
}

} // namespace

SdlMediaDevice::SdlMediaDevice(std::shared_ptr<const TagReader> tagReader) : m_tagReader(std::move(tagReader))
{
    AudioOutput::addUser(this);
}

SdlMediaDevice::~SdlMediaDevice()
{
    close();
    AudioOutput::removeUser(this);
}

void SdlMediaDevice::open(const QByteArray &path)
{
    close();
    if (!AudioOutput::ensureOpen())
        throw MediaDeviceError(QStringLiteral("No audio output device (%1)").arg(AudioOutput::failure()));
    load(path, readTrack(path, nullptr, m_tagReader.get()));
}

bool SdlMediaDevice::openWithin(const QByteArray &path, std::chrono::milliseconds wait,
                                std::function<void(const QString &error)> late)
{
    close();
    if (!AudioOutput::ensureOpen())
        throw MediaDeviceError(QStringLiteral("No audio output device (%1)").arg(AudioOutput::failure()));
    const quint64 opening = m_opens;
    auto progress = std::make_shared<std::atomic<qint64>>(0);
    m_progress = progress;
    std::optional<ReadTrack> track = callWithin<ReadTrack>(
        wait, [path, progress, tagReader = m_tagReader] { return readTrack(path, progress.get(), tagReader.get()); },
        [this, alive = std::weak_ptr<int>(m_alive), opening, path, late = std::move(late)](ReadTrack track) {
            if (!alive.lock() || m_opens != opening)
                return; // closed, or another track opened since
            m_progress.reset();
            QString error;
            try {
                load(path, std::move(track));
            } catch (const MediaDeviceError &e) {
                error = e.message();
            }
            if (late)
                late(error);
        });
    if (!track)
        return false;
    m_progress.reset();
    load(path, std::move(*track));
    return true;
}

qint64 SdlMediaDevice::openProgress() const { return m_progress ? m_progress->load(std::memory_order_relaxed) : 0; }

void SdlMediaDevice::load(const QByteArray &path, ReadTrack track)
{
    if (!track.error.isEmpty())
        throw MediaDeviceError(track.error);
    QString error;
    m_bytes = std::move(track.bytes);
    Mix_Music *music = musicOver(path, m_bytes, track.streamed ? track.streamed->release() : -1, &error);
    if (!music) {
        m_bytes.clear();
        throw MediaDeviceError(error);
    }
    m_music = music;
    m_open = true;
    m_path = path;
    m_tags = std::move(track.tags);
    const qint32 length = secondsToMs(sdl()->Mix_MusicDuration(music));
    m_length = length > 0 ? length : kUnknownLength;
    m_state = State::Stopped;
    m_stoppedAt = 0;
}

void SdlMediaDevice::close()
{
    ++m_opens;
    m_progress.reset();
    if (!m_open)
        return;
    if (m_music) {
        if (m_state == State::Playing)
            sdl()->Mix_HaltMusic();
        sdl()->Mix_FreeMusic(asMusic(m_music)); // also halts it, should it still be the one playing
    }
    m_music = nullptr;
    m_bytes.clear();
    m_open = false;
    m_path.clear();
    m_tags = TrackTags();
    m_suspended = false;
    m_length = 0;
    m_state = State::Stopped;
    m_stoppedAt = 0;
}

void SdlMediaDevice::refresh() const
{
    if (m_suspended || m_state != State::Playing)
        return;
    if (!m_music || !sdl()->Mix_PlayingMusic())
        m_state = State::Finished;
}

qint32 SdlMediaDevice::decoderPosition() const
{
    const double seconds = sdl()->Mix_GetMusicPosition(asMusic(m_music));
    if (seconds >= 0)
        return secondsToMs(seconds);
    const auto elapsed = std::chrono::steady_clock::now() - m_playStarted;
    const qint64 ms = m_playFrom + std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    return qint32(std::min<qint64>(ms, INT_MAX));
}

qint32 SdlMediaDevice::position() const
{
    if (!m_open)
        return 0;
    refresh();
    switch (m_state) {
    case State::Finished:
        return m_length;
    case State::Stopped:
        return m_stoppedAt;
    case State::Playing:
        break;
    }
    return std::clamp(m_suspended ? m_heldAt : decoderPosition(), 0, m_length - 1);
}

void SdlMediaDevice::startAt(qint32 from)
{
    m_state = State::Playing;
    m_playFrom = from;
    m_playStarted = std::chrono::steady_clock::now();
    if (m_suspended) {
        m_heldAt = from; // played once the output is back
        return;
    }
    // A failure to start leaves the state Playing with a decoder that does not play, which the
    // next look at the position reports as the end: play failures are not reported.
    if (m_music)
        sdl()->Mix_FadeInMusicPos(asMusic(m_music), 1, 0, from / 1000.0);
}

void SdlMediaDevice::play()
{
    if (!m_open)
        return;
    refresh();
    if (m_state == State::Playing)
        return;
    qint32 from = m_state == State::Stopped ? m_stoppedAt : m_length;
    if (from >= m_length)
        from = 0; // the end was reached: play from the start again
    startAt(from);
}

void SdlMediaDevice::stop()
{
    if (!m_open)
        return;
    refresh();
    if (m_state != State::Playing)
        return;
    m_stoppedAt = position();
    if (m_music && !m_suspended)
        sdl()->Mix_HaltMusic();
    m_state = State::Stopped;
}

void SdlMediaDevice::outputLost()
{
    if (!m_open || m_suspended)
        return;
    // The mixer holds the music since the loss, so this is where it stopped being heard.
    refresh();
    if (m_state == State::Playing)
        m_heldAt = position();
    if (m_music) {
        sdl()->Mix_HaltMusic();
        sdl()->Mix_FreeMusic(asMusic(m_music));
        m_music = nullptr;
    }
    m_suspended = true;
}

void SdlMediaDevice::outputBack()
{
    if (!m_suspended)
        return;
    m_suspended = false;
    QString error;
    if (!m_bytes.isEmpty()) {
        m_music = musicOver(m_path, m_bytes, -1, &error);
    } else {
        // A track too big to hold is opened again, as it was the first time.
        RegularFile file(m_path);
        m_music = file.isOpen() ? musicOver(m_path, QByteArray(), file.release(), &error) : nullptr;
    }
    if (m_state == State::Playing)
        startAt(m_heldAt);
}

} // namespace platform
