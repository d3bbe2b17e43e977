#include "platform/media/DecodedSound.h"

#include "platform/media/Id3Layout.h"
#include "platform/media/SdlApi.h"
#include "platform/media/SdlFile.h"
#include "platform/media/WavLayout.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

// The input read at a time: about a second of CD-quality sound, so the first block is ready
// within a few milliseconds and a cancel is noticed as quickly.
constexpr size_t kBlockBytes = 256 * 1024;

SDL_AudioFormat sdlFormat(WavLayout::Sample sample)
{
    switch (sample) {
    case WavLayout::Sample::Unsigned8:
        return AUDIO_U8;
    case WavLayout::Sample::Signed16:
        return AUDIO_S16LSB;
    case WavLayout::Sample::Signed32:
        return AUDIO_S32LSB;
    case WavLayout::Sample::Float32:
        return AUDIO_F32LSB;
    }
    return AUDIO_S16LSB;
}

// Reads up to `bytes` at `offset`; fewer at the end of the file.
qint64 readAt(int fd, void *buffer, size_t bytes, qint64 offset)
{
    size_t got = 0;
    while (got < bytes) {
        const ssize_t n = ::pread(fd, static_cast<char *>(buffer) + got, bytes - got, off_t(offset + qint64(got)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return got > 0 ? qint64(got) : -1;
        if (n == 0)
            break;
        got += size_t(n);
    }
    return qint64(got);
}

// Where the music of a sound that is an MP3 starts: after the ID3v2 tags before it, each
// whole within the file. SDL_mixer 2.6 reads those tags itself and trusts their frames'
// lengths (a frame longer than its tag made it read past its buffer), and the sound needs
// no tag.
qint64 afterLeadingId3v2(int fd, qint64 fileSize)
{
    qint64 offset = 0;
    QByteArray header(10, Qt::Uninitialized);
    while (readAt(fd, header.data(), size_t(header.size()), offset) == header.size()) {
        const qint64 whole = id3v2TagLength(header);
        if (whole == 0 || whole > fileSize - offset)
            break;
        offset += whole;
    }
    return offset;
}

} // namespace

int OutputFormat::frameBytes() const { return int(SDL_AUDIO_BITSIZE(format) / 8) * channels; }

FileIdentity FileIdentity::of(const struct stat &info)
{
    FileIdentity id;
    id.device = info.st_dev;
    id.inode = info.st_ino;
    id.size = info.st_size;
    id.modified = info.st_mtim;
    id.changed = info.st_ctim;
    return id;
}

bool FileIdentity::operator==(const FileIdentity &o) const
{
    const auto same = [](const timespec &a, const timespec &b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    return device == o.device && inode == o.inode && size == o.size && same(modified, o.modified)
           && same(changed, o.changed);
}

DecodedSound::DecodedSound(const FileIdentity &identity, const OutputFormat &format)
    : m_identity(identity), m_format(format)
{
}

DecodedSound::~DecodedSound() = default;

std::shared_ptr<DecodedSound> DecodedSound::decode(int fd, const FileIdentity &identity, const OutputFormat &format)
{
    std::shared_ptr<DecodedSound> sound(new DecodedSound(identity, format));
    // The worker keeps the sound alive for as long as it writes to it, and nothing waits for
    // it: a read stuck on a dead network share never holds up a mode start or the program's
    // end.
    std::thread([sound, fd] {
        sound->run(fd);
        // SDL keeps an error text for each thread that had an error, and frees it at the end
        // of threads it made itself only: some 170 bytes lost with every sound that failed.
        sdl()->SDL_TLSCleanup();
    }).detach();
    return sound;
}

void DecodedSound::run(int fd)
{
    QByteArray head(64 * 1024, Qt::Uninitialized);
    const qint64 got = readAt(fd, head.data(), size_t(head.size()), 0);
    head.truncate(got > 0 ? qsizetype(got) : 0);
    bool ok;
    if (const std::optional<WavLayout> layout = wavLayout(head, qint64(m_identity.size))) {
        ok = decodeBlockwise(fd, *layout);
        ::close(fd);
    } else if (!sdlCanConvertWhole(head, qint64(m_identity.size), m_format.frequency, m_format.channels)) {
        ok = false; // SDL would overflow its buffer: silence
        ::close(fd);
    } else {
        ok = decodeWhole(fd); // closes the file
    }
    m_state.store(ok && m_available.load(std::memory_order_relaxed) > 0 ? State::Complete : State::Failed,
                  std::memory_order_release);
}

bool DecodedSound::allocate(size_t bytes)
{
    m_data.reset(new (std::nothrow) quint8[bytes]);
    m_capacity = m_data ? bytes : 0;
    return m_data != nullptr;
}

bool DecodedSound::decodeBlockwise(int fd, const WavLayout &wav)
{
    const WavLayout *layout = &wav;
    const SdlApi *api = sdl();
    SDL_AudioStream *stream =
        api->SDL_NewAudioStream(sdlFormat(layout->sample), Uint8(layout->channels), layout->frequency, m_format.format,
                                Uint8(m_format.channels), m_format.frequency);
    if (!stream)
        return false;
    const size_t outFrame = size_t(m_format.frameBytes());
    const qint64 inFrames = layout->dataBytes / layout->blockAlign;
    // The resampler may hand out a few frames more than the exact ratio; the slack covers them.
    const qint64 outFrames = inFrames * m_format.frequency / layout->frequency + 4096;
    if (outFrame == 0 || !allocate(size_t(outFrames) * outFrame)) {
        api->SDL_FreeAudioStream(stream);
        return false;
    }
    std::unique_ptr<quint8[]> block(new (std::nothrow) quint8[kBlockBytes]);
    if (!block) {
        api->SDL_FreeAudioStream(stream);
        return false;
    }
    size_t written = 0;
    const auto drain = [&] {
        const size_t room = (m_capacity - written) / outFrame * outFrame;
        if (room == 0)
            return;
        const int n = api->SDL_AudioStreamGet(stream, m_data.get() + written, int(std::min<size_t>(room, 1 << 30)));
        if (n > 0) {
            written += size_t(n) / outFrame * outFrame;
            publish(written);
        }
    };
    const size_t blockBytes = kBlockBytes / size_t(layout->blockAlign) * size_t(layout->blockAlign);
    qint64 offset = layout->dataOffset;
    const qint64 end = layout->dataOffset + layout->dataBytes;
    bool ok = true;
    while (offset < end && !m_cancel.load(std::memory_order_relaxed)) {
        const qint64 n = readAt(fd, block.get(), size_t(std::min<qint64>(qint64(blockBytes), end - offset)), offset);
        if (n <= 0) {
            ok = n == 0; // a file cut short plays what it has
            break;
        }
        const qint64 whole = n - n % layout->blockAlign;
        if (whole > 0 && api->SDL_AudioStreamPut(stream, block.get(), int(whole)) != 0) {
            ok = false;
            break;
        }
        offset += n;
        drain();
        if (whole < n)
            break;
    }
    if (ok) {
        api->SDL_AudioStreamFlush(stream);
        drain();
    }
    api->SDL_FreeAudioStream(stream);
    return written > 0;
}

bool DecodedSound::decodeWhole(int fd)
{
    // The source reads from the descriptor's offset on, as from the file's start.
    if (const qint64 music = afterLeadingId3v2(fd, qint64(m_identity.size)); music > 0)
        ::lseek(fd, off_t(music), SEEK_SET);
    SDL_RWops *rw = sdlFileOver(fd);
    if (!rw)
        return false;
    // SDL_mixer converts to the device's format as it loads; it only reads the format here.
    // It only borrows the file: asked to close it, it leaves it open on some of its failures
    // (eight zero bytes do it), one descriptor lost for every start of such a sound.
    Mix_Chunk *chunk = sdl()->Mix_LoadWAV_RW(rw, 0);
    rw->close(rw);
    if (!chunk)
        return false;
    const size_t bytes = chunk->alen / size_t(std::max(1, m_format.frameBytes())) * size_t(m_format.frameBytes());
    const bool ok = bytes > 0 && allocate(bytes);
    if (ok) {
        std::memcpy(m_data.get(), chunk->abuf, bytes);
        publish(bytes);
    }
    sdl()->Mix_FreeChunk(chunk);
    return ok;
}

bool DecodedSound::fill(quint8 *out, int bytes, size_t *position) const
{
    bool sound = false;
    size_t left = size_t(std::max(0, bytes));
    while (left > 0) {
        // In this order: once the state says complete, the length read after it is final.
        const bool complete = m_state.load(std::memory_order_acquire) == State::Complete;
        const size_t available = m_available.load(std::memory_order_acquire);
        if (*position >= available) {
            if (complete && available > 0) {
                *position = 0; // round to the start: the sound loops
                continue;
            }
            std::memset(out, 0, left); // not decoded yet, or nothing to play
            return sound;
        }
        const size_t n = std::min(left, available - *position);
        std::memcpy(out, m_data.get() + *position, n);
        *position += n;
        out += n;
        left -= n;
        sound = true;
    }
    return sound;
}

} // namespace platform
