// The read-ahead between a track's file and its decoder, over a source the test controls: it
// can stall (a read waits until the test lets it go, as a stopped share does), fail, or end
// before the length its file claimed. Small sizes make every part of the window turn over.
// Waits are for a state, each bounded by a deadline.

#include "platform/media/ReadAhead.h"
#include "tests/platform/media/DiskOutput.h"

#include <QByteArray>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <vector>

using disk_output::waitUntil;
using platform::ReadAhead;

namespace {

// What the test sees of its source, shared with it: the source lives as long as the
// read-ahead's worker does.
struct Control {
    std::mutex mutex;
    std::condition_variable changed;
    QByteArray bytes;
    qint64 stallFrom = 0, stallTo = 0; // a read starting in [from, to) waits while stalled
    qint64 failFrom = -1;              // a read at or past this fails
    bool stalled = false;
    int waiting = 0;           // reads waiting for the stall to end
    std::vector<qint64> reads; // the offsets asked for
    qint64 furthest = 0;       // the end of the furthest read

    void stall(qint64 from, qint64 to = INT64_MAX)
    {
        std::lock_guard<std::mutex> lock(mutex);
        stallFrom = from;
        stallTo = to;
        stalled = true;
    }
    void letGo()
    {
        std::lock_guard<std::mutex> lock(mutex);
        stalled = false;
        changed.notify_all();
    }
    int waitingReads()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return waiting;
    }
    std::vector<qint64> readsSoFar()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return reads;
    }
};

class ScriptedSource final : public ReadAhead::Source {
public:
    explicit ScriptedSource(std::shared_ptr<Control> control) : m_control(std::move(control)) {}
    qint64 readAt(qint64 offset, char *out, qint64 bytes) override
    {
        Control &c = *m_control;
        std::unique_lock<std::mutex> lock(c.mutex);
        c.reads.push_back(offset);
        const auto free = [&] { return !c.stalled || offset < c.stallFrom || offset >= c.stallTo; };
        if (!free()) {
            ++c.waiting;
            c.changed.wait(lock, free);
            --c.waiting;
        }
        if (c.failFrom >= 0 && offset >= c.failFrom)
            return -1;
        const qint64 n = std::max<qint64>(0, std::min<qint64>(bytes, c.bytes.size() - offset));
        memcpy(out, c.bytes.constData() + offset, size_t(n));
        c.furthest = std::max(c.furthest, offset + n);
        return n;
    }

private:
    std::shared_ptr<Control> m_control;
};

QByteArray pattern(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

ReadAhead::Sizes smallSizes()
{
    ReadAhead::Sizes sizes;
    sizes.ahead = 16 * 1024;
    sizes.behind = 1024;
    sizes.chunk = 1000; // no multiple of anything, so reads straddle the ring's end
    sizes.head = 4096;
    sizes.tail = 512;
    sizes.holdBelow = 2048;
    sizes.startWith = 8192;
    return sizes;
}

class ReadAheadTest : public ::testing::Test {
protected:
    // A read-ahead over `size` bytes of the pattern, of which it streams [begin, end).
    std::unique_ptr<ReadAhead> make(qint64 size, qint64 begin, qint64 end)
    {
        control->bytes = pattern(size);
        auto r =
            std::make_unique<ReadAhead>(std::make_unique<ScriptedSource>(control), begin, end, nullptr, smallSizes());
        std::lock_guard<std::mutex> lock(control->mutex);
        control->furthest = 0; // the tail's read is no read ahead
        return r;
    }

    // Reads as a decoder does, `step` bytes at a time from `from`, waiting whenever nothing is
    // held yet; stops at the end, after at least `upTo` bytes, or (`untilStalled`) where it runs dry
    // with the source stalled. What it read.
    QByteArray readAlong(ReadAhead &r, qint64 from, qint64 step, qint64 upTo = -1, bool untilStalled = false)
    {
        QByteArray got;
        std::vector<char> buffer(static_cast<size_t>(step));
        for (qint64 at = from; upTo < 0 || got.size() < upTo;) {
            const qint64 n = r.read(at, buffer.data(), step);
            if (n == 0) {
                if (r.endsAt(at) || (untilStalled && control->waitingReads() > 0 && r.heldFrom(at) == 0))
                    break;
                EXPECT_TRUE(waitUntil([&] {
                    return r.heldFrom(at) > 0 || (untilStalled && control->waitingReads() > 0);
                })) << "nothing came at "
                    << at;
                continue;
            }
            // The window stays bounded: the worker never reads far ahead of the decoder (nor of
            // the head's end while the decoder reads the head).
            EXPECT_LE(furthest() - (at + n), r.sizes().head + r.sizes().ahead + r.sizes().chunk);
            got.append(buffer.data(), n);
            at += n;
        }
        return got;
    }
    qint64 furthest()
    {
        std::lock_guard<std::mutex> lock(control->mutex);
        return control->furthest;
    }

    std::shared_ptr<Control> control = std::make_shared<Control>();
};

} // namespace

// A decoder reading along, in steps of any size, gets the stream between the tags byte for
// byte, then its end; a stream that fits in head and tail is read once and never again.
TEST_F(ReadAheadTest, GivesTheStreamAsItIs)
{
    const struct {
        const char *name;
        qint64 size, begin, end, step;
    } cases[] = {
        {"long, small steps", 200'000, 300, 199'900, 417},
        {"long, large steps", 200'000, 0, 200'000, 40'000},
        {"within head and tail", 4000, 10, 3990, 100},
        {"empty", 100, 50, 50, 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        control = std::make_shared<Control>();
        auto r = make(c.size, c.begin, c.end);
        ASSERT_FALSE(r->failed());
        const int readsAtStart = int(control->readsSoFar().size());
        EXPECT_EQ(readAlong(*r, c.begin, c.step), pattern(c.size).mid(c.begin, c.end - c.begin));
        EXPECT_TRUE(r->endsAt(c.end));
        if (c.end - c.begin <= smallSizes().head + smallSizes().tail) {
            EXPECT_EQ(int(control->readsSoFar().size()), readsAtStart);
        }
    }
}

// A stalled source leaves the decoder short, never at an end: its side is told to hold (once)
// and not to go on until enough has come; once the source answers, the stream goes on where it
// stopped, unbroken.
TEST_F(ReadAheadTest, ADryWindowWaitsAndNeverEnds)
{
    auto r = make(100'000, 0, 100'000);
    const ReadAhead::Sizes sizes = smallSizes();
    control->stall(30'000);
    QByteArray got = readAlong(*r, 0, 500, -1, true);
    const qint64 stall = got.size(); // where the stalled read begins
    ASSERT_GE(stall, 30'000);
    ASSERT_EQ(control->waitingReads(), 1);
    std::vector<char> buffer(500);
    EXPECT_EQ(r->read(stall, buffer.data(), 500), 0);
    EXPECT_FALSE(r->endsAt(stall)) << "a stall is no end";
    EXPECT_TRUE(r->holdIfLow(sizes.holdBelow));
    EXPECT_FALSE(r->holdIfLow(sizes.holdBelow)) << "told twice";
    EXPECT_TRUE(r->holding());
    EXPECT_FALSE(r->release(sizes.startWith));
    EXPECT_EQ(r->position(), stall);

    control->letGo();
    ASSERT_TRUE(waitUntil([&] { return r->release(sizes.startWith); }));
    EXPECT_GE(r->heldFrom(stall), sizes.startWith);
    EXPECT_FALSE(r->holding());
    got += readAlong(*r, stall, 500);
    EXPECT_EQ(got, pattern(100'000));
}

// Enough held, or nothing more to come, and the decoder is not held.
TEST_F(ReadAheadTest, NoHoldWithEnoughOrAtTheEnd)
{
    auto r = make(50'000, 0, 50'000);
    ASSERT_TRUE(waitUntil([&] { return r->heldFrom(0) >= smallSizes().ahead; }));
    EXPECT_FALSE(r->holdIfLow(smallSizes().holdBelow));
    readAlong(*r, 0, 4096);
    EXPECT_FALSE(r->holdIfLow(smallSizes().holdBelow)) << "held at the end";
}

// After the output's loss the decoder is made again from where it was heard: the window moves
// there and the worker reads from that place on (not from the start); a play from the start
// reads the head from memory at once and moves the window to just after it.
TEST_F(ReadAheadTest, GoesOnFromWhereTheDecoderIsMadeAgain)
{
    auto r = make(300'000, 0, 300'000);
    readAlong(*r, 0, 1000, 20'000);
    control->stall(100'000); // past anything read so far
    r->prepare(150'000);
    ASSERT_TRUE(waitUntil([&] { return control->waitingReads() == 1; }));
    EXPECT_EQ(control->readsSoFar().back(), 150'000);
    EXPECT_EQ(r->position(), 150'000);
    EXPECT_FALSE(r->endsAt(150'000));
    control->letGo();
    const QByteArray got = readAlong(*r, 150'000, 700, 28'000);
    EXPECT_EQ(got, pattern(300'000).mid(150'000, got.size()));

    control->stall(0, 100'000); // before anything read there
    std::vector<char> buffer(4096);
    ASSERT_EQ(r->read(0, buffer.data(), 4096), 4096) << "the head waits for the source";
    EXPECT_EQ(QByteArray(buffer.data(), 4096), pattern(300'000).left(4096));
    ASSERT_TRUE(waitUntil([&] { return control->waitingReads() == 1; }));
    EXPECT_EQ(control->readsSoFar().back(), smallSizes().head);
    control->letGo();
}

// A file that ends before the length it claimed, or whose reads fail, ends the stream where
// its bytes end: the decoder sees that end, is not held there, and the tail is not read past.
// A head that cannot be read fails the read-ahead.
TEST_F(ReadAheadTest, EndsWhereTheFileEnds)
{
    const struct {
        const char *name;
        bool failing;
    } cases[] = {{"shorter than it said", false}, {"reads fail", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        control = std::make_shared<Control>();
        control->bytes = pattern(100'000);
        auto r =
            std::make_unique<ReadAhead>(std::make_unique<ScriptedSource>(control), 0, 100'000, nullptr, smallSizes());
        // The source gives out after what the read-ahead has read already, head and tail.
        {
            std::lock_guard<std::mutex> lock(control->mutex);
            control->furthest = 0;
            if (c.failing)
                control->failFrom = 60'000;
            else
                control->bytes.truncate(60'000);
        }
        const QByteArray got = readAlong(*r, 0, 999);
        EXPECT_EQ(got, pattern(100'000).left(got.size()));
        EXPECT_NEAR(got.size(), 60'000, smallSizes().chunk);
        EXPECT_TRUE(r->endsAt(got.size()));
        EXPECT_FALSE(r->holdIfLow(smallSizes().holdBelow));
    }
    control = std::make_shared<Control>();
    control->bytes = pattern(100);
    control->failFrom = 0;
    EXPECT_TRUE(ReadAhead(std::make_unique<ScriptedSource>(control), 0, 100, nullptr, smallSizes()).failed());
}

// A read-ahead let go of while its worker waits for a stalled source returns at once; the
// worker finishes by itself once the source answers. One whose source answers has closed it
// when it returns (a track's file is not left open behind it).
TEST_F(ReadAheadTest, LettingGoNeverWaitsForTheSource)
{
    {
        auto r = make(100'000, 0, 100'000);
        std::weak_ptr<Control> alive = control;
        control.reset();
        r.reset();
        EXPECT_TRUE(alive.expired()) << "the source outlived its read-ahead";
        control = std::make_shared<Control>();
    }
    auto r = make(100'000, 0, 100'000);
    control->stall(50'000);
    r->prepare(50'000);
    ASSERT_TRUE(waitUntil([&] { return control->waitingReads() == 1; }));
    r.reset();
    std::weak_ptr<Control> alive = control;
    control->letGo();
    control.reset();
    EXPECT_TRUE(waitUntil([&] { return alive.expired(); })) << "the worker never finished";
}
