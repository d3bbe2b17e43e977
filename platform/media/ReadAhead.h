#pragma once
// A track's bytes, read ahead of its decoder by a worker thread into a bounded buffer, so the
// decoder (on SDL's audio thread, holding the mixer's lock) never waits for a file system. The
// decoder reads only what is already here: a read beyond it gets what there is, and the
// decoder's side asks holdIfLow() before each of its turns whether to wait for more.
//
// The stream is [begin, end) of the source (the music between a track's tags). Two parts of it
// stay in memory for the track's life: its head, which a decoder reads again at each open and
// each play from the start, and its last bytes, which a decoder may look at while it opens.
// Between them a window follows the decoder: up to `ahead` bytes before it, `behind` behind
// it (a decoder steps back over a frame header now and then). A read outside the window moves
// it there, and the worker fills it from that place.
//
// Size: 2 MiB ahead is 52 s of a 320 kbit/s MP3 and 87 s at 192 kbit/s, so a share that stops
// for most of a minute is not heard at all, at a cost the process hardly notices; the worker
// then reads 64 KiB at a time whenever a quarter of the window is free, a wake-up every
// few seconds.

#include <QByteArray>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace platform {

class ReadAhead {
public:
    struct Sizes {
        qint64 ahead = 2 * 1024 * 1024;
        qint64 behind = 64 * 1024;
        qint64 chunk = 64 * 1024; // one read of the worker
        qint64 head = 256 * 1024;
        qint64 tail = 16 * 1024;
        // The decoder's side waits below `holdBelow` bytes ahead: more than a decoder takes in
        // one mix (4096 frames: 4 KB of a 320 kbit/s MP3, 16 KB of 16-bit stereo PCM). It
        // (re)starts once `startWith` are held, or all there is.
        qint64 holdBelow = 64 * 1024;
        qint64 startWith = 256 * 1024;
    };

    // Where the bytes come from. readAt may wait as long as its file system does; it runs on
    // the worker only (and on the thread that made the read-ahead, for head and tail).
    class Source {
    public:
        virtual ~Source() = default;
        // Up to `bytes` at `offset` into `out`: how many were read, 0 at the end, -1 on error.
        virtual qint64 readAt(qint64 offset, char *out, qint64 bytes) = 0;
    };

    // Reads the head and the tail from `source` before it returns (on the caller's thread,
    // which may wait: a worker of its own), then starts the worker after the head. *progress,
    // when given, counts those bytes for another thread to watch. Check failed() after.
    ReadAhead(std::unique_ptr<Source> source, qint64 begin, qint64 end, std::atomic<qint64> *progress = nullptr,
              const Sizes &sizes = defaultSizes());
    // Stops the worker; one still waiting for its file system is left to finish by itself,
    // and closes the file once that read returns.
    ~ReadAhead();
    ReadAhead(const ReadAhead &) = delete;
    ReadAhead &operator=(const ReadAhead &) = delete;

    // Sizes{}, or what a test put in place.
    static Sizes defaultSizes();
    // For tests: every read-ahead made from now on has these sizes, and each file source
    // (fileSource) is handed to `wrap`, which may put a stand-in around it; nullptr: as made.
    struct TestHook {
        Sizes sizes;
        std::function<std::unique_ptr<Source>(std::unique_ptr<Source>)> wrap;
    };
    static void useForTests(const TestHook *hook);

    const Sizes &sizes() const { return m_sizes; }
    qint64 begin() const { return m_begin; }
    qint64 end() const { return m_end; }
    // True when the head or the tail could not be read (the track cannot be played).
    bool failed() const { return m_failed; }

    // The decoder's read at `offset`: copies what is held there, up to `bytes`, and returns
    // how many (0 when nothing is held there yet, or at the end). Never waits for the source.
    qint64 read(qint64 offset, char *out, qint64 bytes);
    // Bytes held from `offset` on without a gap, counting what the head and tail hold.
    qint64 heldFrom(qint64 offset) const;
    // True when no byte can come at `offset`: the end of the stream, or where the source
    // ended or failed before it.
    bool endsAt(qint64 offset) const;
    // Where the decoder read last (the end of its last read).
    qint64 position() const;
    // Moves the window to `offset` if it does not hold it already, as a read there would:
    // the worker fills it from there, and a start can wait until heldFrom() says enough.
    void prepare(qint64 offset);

    // The decoder's side, before each of its turns: true (once) when fewer than `low` bytes
    // are held at its position and more can come; it must then wait until release() says so.
    bool holdIfLow(qint64 low);
    // True (once) when a held decoder may go on: `high` bytes are held at its position, or
    // all there is up to the end.
    bool release(qint64 high);
    bool holding() const;

    struct Shared;

private:
    Sizes m_sizes;
    qint64 m_begin, m_end;
    bool m_failed = false;
    std::shared_ptr<Shared> m_shared;
    std::thread m_worker;
};

// A Source over a file descriptor, which it owns (pread: no offset is shared between threads).
std::unique_ptr<ReadAhead::Source> fileSource(int fd);

} // namespace platform
