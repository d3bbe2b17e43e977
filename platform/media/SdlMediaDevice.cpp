#include "platform/media/SdlMediaDevice.h"

#include "platform/core/BoundedCall.h"
#include "platform/core/Error.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/Id3Layout.h"

#include "platform/core/RegularFile.h"
#include "platform/media/ReadAheadMusic.h"
#include "platform/media/SdlApi.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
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

bool isMp3(const QByteArray &path) { return path.toLower().endsWith(".mp3"); }

// The decoder over the track's stream from `origin` on (ReadAheadMusic.h); nullptr with the
// reason in *error.
Mix_Music *musicFrom(const QByteArray &path, std::shared_ptr<ReadAhead> readAhead, qint64 origin, QString *error)
{
    SDL_RWops *rw = sdlReadAheadFrom(std::move(readAhead), origin);
    if (!rw) {
        *error = QString::fromUtf8(sdl()->SDL_GetError());
        return nullptr;
    }
    // The decoder is chosen by the name first, as SDL_mixer does for a file it opens itself
    // (the list holds "*.mp3" names only); the music owns its source from here, and a failed
    // load closes it.
    const Mix_MusicType type = isMp3(path) ? MUS_MP3 : MUS_NONE;
    Mix_Music *music = sdl()->Mix_LoadMUSType_RW(rw, type, 1);
    if (!music) {
        const QString text = QString::fromUtf8(sdl()->Mix_GetError());
        *error = text.isEmpty() ? QStringLiteral("Unknown error code") : text;
    }
    return music;
}

} // namespace

// What a worker opened of a track: its read-ahead, or why it cannot be played; and its tags.
struct SdlMediaDevice::ReadTrack {
    std::shared_ptr<ReadAhead> readAhead;
    QString error;
    TrackTags tags;
};

namespace {

// The tags are read on the worker that opens the track: ID3v1 lies at the file's end, and
// neither the window's thread nor the audio thread may wait for a file system. TagLib gets
// only where tags can be: the ID3v2 tags at the start and the last megabyte (ID3v1, APE and
// Lyrics3 tags end the file), or the whole of a small file.
constexpr qint64 kTagsTail = 1024 * 1024;
// An ID3v2 tag may hold pictures; one claiming more than this is not skipped, and the
// decoder is given the file from its start.
constexpr qint64 kMaxLeadingTags = 16 * 1024 * 1024;

// Up to `bytes` at `offset`; false on a read error.
bool readAt(int fd, qint64 offset, qint64 bytes, QByteArray *out, std::atomic<qint64> *progress)
{
    out->resize(bytes);
    qint64 got = 0;
    while (got < bytes) {
        const ssize_t n = ::pread(fd, out->data() + got, size_t(bytes - got), off_t(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += n;
        if (progress)
            progress->fetch_add(n, std::memory_order_relaxed);
    }
    out->resize(got);
    return true;
}

SdlMediaDevice::ReadTrack readTrack(const QByteArray &path, std::atomic<qint64> *progress, const TagReader *tagReader)
{
    SdlMediaDevice::ReadTrack track;
    // Opened here, not by SDL: a named pipe called "song.mp3" would hold fopen() for ever.
    RegularFile file(path);
    if (!file.isOpen()) {
        track.error = QStringLiteral("Couldn't open '%1': %2").arg(QFile::decodeName(path), file.errorText());
        return track;
    }
    const int fd = file.descriptor();
    const qint64 size = file.info().st_size;
    const auto readError = [&path](int error) {
        return QStringLiteral("Couldn't read '%1': %2")
            .arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(error)));
    };
    // The decoder gets the music alone, without the tags around it (Id3Layout.h).
    QByteArray head, tail;
    bool read = readAt(fd, 0, std::min<qint64>(size, 64 * 1024), &head, progress);
    const qint64 tagLength = read ? id3v2TagLength(head) : 0;
    if (read && tagLength > head.size() && tagLength <= std::min(size, kMaxLeadingTags))
        read = readAt(fd, 0, std::min(size, tagLength + 64 * 1024), &head, progress);
    const qint64 musicStart = read ? leadingId3v2Length(head) : 0;
    const qint64 tailAt = std::max(musicStart, size - kTagsTail);
    read = read && readAt(fd, tailAt, size - tailAt, &tail, progress);
    if (!read) {
        track.error = readError(errno);
        return track;
    }
    const qint64 musicEnd = std::max(musicStart, tailAt + trailingTagsStart(tail));
    if (tagReader && size > 0) {
        try {
            QByteArray tagBytes = head.left(musicStart) + tail;
            if (size <= head.size() + tail.size() && !readAt(fd, 0, size, &tagBytes, nullptr))
                tagBytes.clear();
            track.tags = tagReader->read(tagBytes);
        } catch (...) {
            track.tags = TrackTags(); // a track never fails for its tags
        }
    }
    track.readAhead = std::make_shared<ReadAhead>(fileSource(file.release()), musicStart, musicEnd, progress);
    if (track.readAhead->failed()) {
        track.readAhead.reset();
        track.error = readError(EIO);
    }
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
    Mix_Music *music = musicFrom(path, track.readAhead, track.readAhead->begin(), &error);
    if (!music)
        throw MediaDeviceError(error);
    m_readAhead = std::move(track.readAhead);
    m_music = music;
    m_musicOrigin = m_readAhead->begin();
    m_musicBase = 0;
    m_open = true;
    m_path = path;
    m_tags = std::move(track.tags);
    const qint32 length = secondsToMs(sdl()->Mix_MusicDuration(music));
    m_length = length > 0 ? length : kUnknownLength;
    m_state = State::Stopped;
    m_stoppedAt = 0;
    m_resumeOffset = m_musicOrigin;
}

void SdlMediaDevice::freeMusic()
{
    m_startPending = false;
    if (!m_music)
        return;
    letGoOfMusic();
    sdl()->Mix_FreeMusic(asMusic(m_music)); // also halts it, should it be the one playing
    m_music = nullptr;
}

void SdlMediaDevice::close()
{
    ++m_opens;
    m_progress.reset();
    if (!m_open)
        return;
    freeMusic();
    m_readAhead.reset();
    m_open = false;
    m_path.clear();
    m_tags = TrackTags();
    m_suspended = false;
    m_length = 0;
    m_state = State::Stopped;
    m_stoppedAt = 0;
}

void SdlMediaDevice::refresh()
{
    if (m_suspended || m_state != State::Playing)
        return;
    if (m_startPending) {
        startWhenFilled();
        if (m_startPending)
            return; // waits for the read-ahead, its time standing
    }
    resumeWhenFilled(*m_readAhead);
    if (!m_music || !sdl()->Mix_PlayingMusic())
        m_state = State::Finished;
}

qint32 SdlMediaDevice::decoderPosition() const
{
    const double seconds = sdl()->Mix_GetMusicPosition(asMusic(m_music));
    if (seconds >= 0)
        return qint32(std::min<qint64>(qint64(m_musicBase) + secondsToMs(seconds), INT_MAX));
    const auto elapsed = std::chrono::steady_clock::now() - m_playStarted;
    const qint64 ms = m_playFrom + std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    return qint32(std::min<qint64>(ms, INT_MAX));
}

qint32 SdlMediaDevice::position() const
{
    if (!m_open)
        return 0;
    // Looking at the track may start or resume it once its read-ahead has filled: the player
    // asks once a second, which is when a waiting track goes on.
    const_cast<SdlMediaDevice *>(this)->refresh();
    switch (m_state) {
    case State::Finished:
        return m_length;
    case State::Stopped:
        return m_stoppedAt;
    case State::Playing:
        break;
    }
    const qint32 at = m_suspended ? m_heldAt : m_startPending || !m_music ? m_playFrom : decoderPosition();
    return std::clamp(at, 0, m_length - 1);
}

// Where a decoder goes on from a position it was heard at: an MP3's decoder is made afresh over
// the stream from the byte its last one had read (an MP3 decoder finds its frames wherever it
// starts), rather than sought to, which would make it read the file from its start on the
// spot; another kind starts at the beginning and seeks.
void SdlMediaDevice::startAt(qint32 from)
{
    m_state = State::Playing;
    m_playFrom = from;
    m_playStarted = std::chrono::steady_clock::now();
    if (m_suspended) {
        m_heldAt = from; // played once the output is back
        return;
    }
    m_startOffset = from > 0 && isMp3(m_path) ? m_resumeOffset : m_readAhead->begin();
    m_readAhead->prepare(m_startOffset);
    m_startPending = true;
    startWhenFilled();
}

void SdlMediaDevice::startWhenFilled()
{
    const qint64 held = m_readAhead->heldFrom(m_startOffset);
    if (held < m_readAhead->sizes().startWith && !m_readAhead->endsAt(m_startOffset + held))
        return;
    m_startPending = false;
    const bool seeks = m_startOffset == m_readAhead->begin();
    if (!m_music || m_musicOrigin != m_startOffset || !seeks) {
        freeMusic();
        QString error;
        m_music = musicFrom(m_path, m_readAhead, m_startOffset, &error);
        m_musicOrigin = m_startOffset;
        m_musicBase = seeks ? 0 : m_playFrom;
    }
    // A failure to start leaves the state Playing with a decoder that does not play, which the
    // next look at the position reports as the end: play failures are not reported.
    if (!m_music)
        return;
    holdMusicWhileDry(m_readAhead.get());
    sdl()->Mix_FadeInMusicPos(asMusic(m_music), 1, 0, seeks ? m_playFrom / 1000.0 : 0.0);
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

// Where the decoder has read to, for startAt to go on from.
void SdlMediaDevice::keepResumePoint()
{
    if (m_startPending)
        m_resumeOffset = m_startOffset; // it never started
    else if (m_music)
        m_resumeOffset = m_readAhead->position();
}

void SdlMediaDevice::stop()
{
    if (!m_open)
        return;
    refresh();
    if (m_state != State::Playing)
        return;
    m_stoppedAt = position();
    if (!m_suspended) {
        keepResumePoint();
        m_startPending = false;
        if (m_music) {
            letGoOfMusic();
            sdl()->Mix_HaltMusic();
        }
    }
    m_state = State::Stopped;
}

void SdlMediaDevice::outputLost()
{
    if (!m_open || m_suspended)
        return;
    // The mixer holds the music since the loss, so this is where it stopped being heard; the
    // read-ahead goes on from there while the output is away.
    refresh();
    if (m_state == State::Playing) {
        m_heldAt = position();
        keepResumePoint();
    }
    freeMusic();
    m_suspended = true;
}

void SdlMediaDevice::outputBack()
{
    if (!m_suspended)
        return;
    m_suspended = false;
    // A new decoder is made when the track plays on (startAt), from where it was heard.
    if (m_state == State::Playing)
        startAt(m_heldAt);
}

} // namespace platform
