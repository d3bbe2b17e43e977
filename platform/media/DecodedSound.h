#pragma once
// A mode sound decoded into the audio device's own format, so the mixer only copies it.
//
// A relaxation track can run twenty minutes (some 200 MB once decoded), and decoding it
// whole before playing would hold the mode start for seconds. So a worker thread of its own
// decodes it block by block into one buffer sized up front, publishing how far it has got,
// while the mixer already plays what is there: the sound starts after the first block, and
// the window that started it never waits. The buffer never moves, so the mixer's thread reads
// it without a lock.
//
// Plain PCM and float WAV files are decoded block by block; anything else SDL_mixer can read
// (ADPCM, 24-bit, other formats) is loaded whole by SDL_mixer on the worker, and plays once
// it is done, apart from a WAV whose conversion would overflow SDL's buffer
// (sdlCanConvertWhole), which stays silent.

#include <QtGlobal>
#include <atomic>
#include <memory>
#include <sys/stat.h>

namespace platform {

struct WavLayout;

// The device's sample format, as Mix_QuerySpec tells it.
struct OutputFormat {
    int frequency = 0;
    quint16 format = 0;
    int channels = 0;
    bool operator==(const OutputFormat &o) const
    {
        return frequency == o.frequency && format == o.format && channels == o.channels;
    }
    int frameBytes() const;
};

// What tells one state of a file from another: the same file, unchanged since.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    static FileIdentity of(const struct stat &info);
    bool operator==(const FileIdentity &o) const;
};

class DecodedSound {
public:
    // Starts decoding the file on the descriptor (taken over and closed when done) on a
    // worker thread.
    static std::shared_ptr<DecodedSound> decode(int fd, const FileIdentity &identity, const OutputFormat &format);
    ~DecodedSound();
    DecodedSound(const DecodedSound &) = delete;
    DecodedSound &operator=(const DecodedSound &) = delete;

    const FileIdentity &identity() const { return m_identity; }
    const OutputFormat &format() const { return m_format; }
    // The decoder has finished: complete, or failed (nothing to play).
    bool finished() const { return m_state.load(std::memory_order_acquire) != State::Decoding; }
    bool failed() const { return m_state.load(std::memory_order_acquire) == State::Failed; }
    // Asks the worker to stop at its next block; what was decoded stays.
    void cancel() { m_cancel.store(true, std::memory_order_relaxed); }

    // For the mixer's thread: fills `bytes` of out with the sound from *position on, going
    // round to the start at its end, and with silence where the decoder has not got yet.
    // Returns whether any of it was sound.
    bool fill(quint8 *out, int bytes, size_t *position) const;

private:
    enum class State { Decoding, Complete, Failed };
    DecodedSound(const FileIdentity &identity, const OutputFormat &format);
    void run(int fd);
    bool decodeBlockwise(int fd, const WavLayout &layout);
    bool decodeWhole(int fd);
    bool allocate(size_t bytes);
    void publish(size_t bytes) { m_available.store(bytes, std::memory_order_release); }

    FileIdentity m_identity;
    OutputFormat m_format;
    std::unique_ptr<quint8[]> m_data;
    size_t m_capacity = 0;
    std::atomic<size_t> m_available{0};
    std::atomic<State> m_state{State::Decoding};
    std::atomic<bool> m_cancel{false};
};

} // namespace platform
