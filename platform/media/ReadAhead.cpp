#include "platform/media/ReadAhead.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

const ReadAhead::TestHook *s_testHook = nullptr;

// Reads `bytes` at `offset` unless the source ends or fails first: how many were read, or -1.
qint64 readFully(ReadAhead::Source &source, qint64 offset, char *out, qint64 bytes, std::atomic<qint64> *progress)
{
    qint64 got = 0;
    while (got < bytes) {
        const qint64 n = source.readAt(offset + got, out + got, bytes - got);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += n;
        if (progress)
            progress->fetch_add(n, std::memory_order_relaxed);
    }
    return got;
}

class FileSource final : public ReadAhead::Source {
public:
    explicit FileSource(int fd) : m_fd(fd) {}
    ~FileSource() override { ::close(m_fd); }
    qint64 readAt(qint64 offset, char *out, qint64 bytes) override
    {
        for (;;) {
            const ssize_t n = ::pread(m_fd, out, size_t(bytes), off_t(offset));
            if (n >= 0 || errno != EINTR)
                return n;
        }
    }

private:
    int m_fd;
};

} // namespace

std::unique_ptr<ReadAhead::Source> fileSource(int fd)
{
    std::unique_ptr<ReadAhead::Source> source = std::make_unique<FileSource>(fd);
    return s_testHook && s_testHook->wrap ? s_testHook->wrap(std::move(source)) : std::move(source);
}

ReadAhead::Sizes ReadAhead::defaultSizes() { return s_testHook ? s_testHook->sizes : Sizes(); }

void ReadAhead::useForTests(const TestHook *hook) { s_testHook = hook; }

// What the worker and the decoder's side share; the worker keeps it alive while it waits for
// its source after the read-ahead is gone.
struct ReadAhead::Shared {
    explicit Shared(const Sizes &sizes)
        : kAhead(sizes.ahead),
          kBehind(sizes.behind),
          kChunk(sizes.chunk),
          kRing(sizes.ahead + sizes.behind),
          kRefillBelow(sizes.ahead * 3 / 4),
          ring(size_t(kRing))
    {
    }
    const qint64 kAhead, kBehind, kChunk;
    // The window's ring holds what is ahead of the decoder and what it may step back over.
    const qint64 kRing;
    // A full window is filled again once this much of it was read.
    const qint64 kRefillBelow;
    std::vector<char> ring;

    std::unique_ptr<Source> source;
    qint64 end = 0;
    QByteArray head; // [headStart, headEnd)
    qint64 headStart = 0, headEnd = 0;
    QByteArray tail; // [tailStart, end)
    qint64 tailStart = 0;

    mutable std::mutex mutex;
    std::condition_variable wake;
    qint64 windowStart = 0; // the stream offset of the window's first byte
    qint64 windowFill = 0;
    qint64 ringStart = 0; // where in the ring that byte is
    qint64 readAt = 0;    // the decoder's position
    qint64 sourceEnd = 0; // where the source ended or failed, else `end`
    quint64 moves = 0;    // counts the window's moves: a read for an old place is dropped
    bool resting = false; // the worker waits until a quarter of the window is free
    bool inRead = false;
    bool stop = false;
    bool held = false;

    qint64 windowEnd() const { return windowStart + windowFill; }

    // Bytes held at `offset` without a gap, through head, window and tail.
    qint64 heldFrom(qint64 offset) const
    {
        qint64 at = offset;
        if (at >= headStart && at < headEnd)
            at = headEnd;
        if (at >= windowStart && at < windowEnd())
            at = windowEnd();
        if (at >= tailStart && at < end)
            at = end;
        return at - offset;
    }
    bool canCome(qint64 offset) const { return offset < end && offset < sourceEnd; }

    void moveWindow(qint64 offset)
    {
        windowStart = std::clamp(offset, headEnd, tailStart);
        windowFill = ringStart = 0;
        sourceEnd = end; // a source that failed here may answer at another place
        ++moves;
        resting = false;
        wake.notify_one();
    }
    // Moves the window to `offset` unless it holds it or is about to (its edge).
    void prepare(qint64 offset)
    {
        if (offset >= headEnd && offset < tailStart && !(offset >= windowStart && offset <= windowEnd()))
            moveWindow(offset);
    }

    void copyFromRing(qint64 offset, char *out, qint64 bytes) const
    {
        const qint64 at = (ringStart + (offset - windowStart)) % kRing;
        const qint64 first = std::min(bytes, kRing - at);
        std::memcpy(out, ring.data() + at, size_t(first));
        std::memcpy(out + first, ring.data(), size_t(bytes - first));
    }
    void appendToRing(const char *in, qint64 bytes)
    {
        const qint64 at = (ringStart + windowFill) % kRing;
        const qint64 first = std::min(bytes, kRing - at);
        std::memcpy(ring.data() + at, in, size_t(first));
        std::memcpy(ring.data(), in + first, size_t(bytes - first));
        windowFill += bytes;
    }
    // Lets go of what lies more than kBehind behind the decoder.
    void dropBehind()
    {
        if (readAt < windowStart || readAt > windowEnd())
            return;
        const qint64 drop = readAt - kBehind - windowStart;
        if (drop > 0) {
            windowStart += drop;
            windowFill -= drop;
            ringStart = (ringStart + drop) % kRing;
        }
    }

    void work()
    {
        std::vector<char> chunk(static_cast<size_t>(kChunk));
        std::unique_lock<std::mutex> lock(mutex);
        while (!stop) {
            dropBehind();
            const qint64 from = windowEnd();
            const qint64 limit = std::min(tailStart, sourceEnd);
            const qint64 ahead = from - std::max(readAt, windowStart);
            const qint64 room = std::min(kAhead - ahead, kRing - windowFill);
            if (from < limit && room > 0 && !resting) {
                const qint64 n = std::min({kChunk, limit - from, room});
                const quint64 move = moves;
                inRead = true;
                lock.unlock();
                const qint64 got = source->readAt(from, chunk.data(), n);
                lock.lock();
                inRead = false;
                if (stop || move != moves)
                    continue;
                if (got <= 0)
                    sourceEnd = from; // the track ends here, as a decoder that stops
                else
                    appendToRing(chunk.data(), got);
                continue;
            }
            resting = room <= 0;
            wake.wait(lock);
        }
    }
};

ReadAhead::ReadAhead(std::unique_ptr<Source> source, qint64 begin, qint64 end, std::atomic<qint64> *progress,
                     const Sizes &sizes)
    : m_sizes(sizes), m_begin(begin), m_end(std::max(begin, end)), m_shared(std::make_shared<Shared>(sizes))
{
    Shared &s = *m_shared;
    s.source = std::move(source);
    s.head.resize(std::min(sizes.head, m_end - m_begin));
    const qint64 head = readFully(*s.source, m_begin, s.head.data(), s.head.size(), progress);
    if (head < 0) {
        m_failed = true;
        m_end = m_begin;
    } else if (head < s.head.size()) {
        m_end = m_begin + head; // the file is shorter than it said
    }
    s.head.resize(m_end - m_begin);
    s.headStart = m_begin;
    s.headEnd = std::min(m_end, m_begin + sizes.head);
    s.tailStart = std::max(s.headEnd, m_end - sizes.tail);
    s.tail.resize(m_end - s.tailStart);
    if (readFully(*s.source, s.tailStart, s.tail.data(), s.tail.size(), progress) != s.tail.size()) {
        m_failed = true;
        s.tail.clear();
        m_end = s.tailStart;
    }
    s.end = s.sourceEnd = m_end;
    s.windowStart = s.headEnd;
    s.readAt = m_begin;
    if (s.headEnd < s.tailStart)
        m_worker = std::thread([shared = m_shared] {
            pthread_setname_np(pthread_self(), "track-read"); // for the one who looks at threads
            shared->work();
        });
}

ReadAhead::~ReadAhead()
{
    if (!m_worker.joinable())
        return;
    bool waitingForSource;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->stop = true;
        waitingForSource = m_shared->inRead;
        m_shared->wake.notify_one();
    }
    // A worker that is not reading ends at once, and the file is closed before this returns;
    // one held by its file system closes it when its read returns.
    if (waitingForSource)
        m_worker.detach();
    else
        m_worker.join();
}

qint64 ReadAhead::read(qint64 offset, char *out, qint64 bytes)
{
    Shared &s = *m_shared;
    std::lock_guard<std::mutex> lock(s.mutex);
    qint64 copied = 0;
    while (copied < bytes && offset + copied < s.end) {
        const qint64 at = offset + copied;
        qint64 n = 0;
        if (at >= s.headStart && at < s.headEnd) {
            n = std::min(bytes - copied, s.headEnd - at);
            std::memcpy(out + copied, s.head.constData() + (at - s.headStart), size_t(n));
            if (s.windowStart != s.headEnd)
                s.moveWindow(s.headEnd); // a play from the start: what follows the head is next
        } else if (at >= s.tailStart) {
            n = std::min(bytes - copied, s.end - at);
            std::memcpy(out + copied, s.tail.constData() + (at - s.tailStart), size_t(n));
        } else if (at >= s.windowStart && at < s.windowEnd()) {
            n = std::min(bytes - copied, s.windowEnd() - at);
            s.copyFromRing(at, out + copied, n);
        } else {
            s.prepare(at);
            break;
        }
        copied += n;
    }
    s.readAt = offset + copied;
    if (s.resting && s.windowEnd() - std::max(s.readAt, s.windowStart) < s.kRefillBelow) {
        s.resting = false;
        s.wake.notify_one();
    }
    return copied;
}

qint64 ReadAhead::heldFrom(qint64 offset) const
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->heldFrom(offset);
}

bool ReadAhead::endsAt(qint64 offset) const
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->heldFrom(offset) == 0 && !m_shared->canCome(offset);
}

qint64 ReadAhead::position() const
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->readAt;
}

void ReadAhead::prepare(qint64 offset)
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->prepare(offset);
    m_shared->readAt = offset;
}

bool ReadAhead::holdIfLow(qint64 low)
{
    Shared &s = *m_shared;
    std::lock_guard<std::mutex> lock(s.mutex);
    const qint64 held = s.heldFrom(s.readAt);
    if (s.held || held >= low || !s.canCome(s.readAt + held))
        return false;
    s.held = true;
    return true;
}

bool ReadAhead::release(qint64 high)
{
    Shared &s = *m_shared;
    std::lock_guard<std::mutex> lock(s.mutex);
    const qint64 held = s.heldFrom(s.readAt);
    if (!s.held || (held < high && s.canCome(s.readAt + held)))
        return false;
    s.held = false;
    return true;
}

bool ReadAhead::holding() const
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->held;
}

} // namespace platform
