// The real media device when its track's file system stops answering while it plays: the
// track's reads go through a stand-in that waits while the test says so (as a stopped share
// does), with a small read-ahead so a one-second fixture runs it dry. SDL's disk driver
// plays some twenty times faster than real time and records what is heard.

#include "platform/media/AudioOutput.h"
#include "platform/media/ReadAhead.h"
#include "platform/media/SdlMediaDevice.h"
#include "tests/platform/media/DiskOutput.h"

#include <SDL_mixer.h>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using disk_output::DiskOutput;
using disk_output::waitUntil;
using platform::AudioOutput;
using platform::ReadAhead;
using platform::SdlMediaDevice;

namespace {

const QByteArray kTrack = MIRVANE_FIXTURES "/tone-1s.mp3";

// Reads that start in [from, to) wait until let go.
struct Stall {
    std::mutex mutex;
    std::condition_variable changed;
    qint64 from = -1, to = -1;
    int waiting = 0;

    void letGo()
    {
        std::lock_guard<std::mutex> lock(mutex);
        from = to = -1;
        changed.notify_all();
    }
    int waitingReads()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return waiting;
    }
};

class StallingSource final : public ReadAhead::Source {
public:
    StallingSource(std::unique_ptr<ReadAhead::Source> file, std::shared_ptr<Stall> stall)
        : m_file(std::move(file)), m_stall(std::move(stall))
    {
    }
    qint64 readAt(qint64 offset, char *out, qint64 bytes) override
    {
        {
            Stall &s = *m_stall;
            std::unique_lock<std::mutex> lock(s.mutex);
            ++s.waiting;
            s.changed.wait(lock, [&] { return offset < s.from || offset >= s.to; });
            --s.waiting;
        }
        return m_file->readAt(offset, out, bytes);
    }

private:
    std::unique_ptr<ReadAhead::Source> m_file;
    std::shared_ptr<Stall> m_stall;
};

class TrackStall : public ::testing::Test {
protected:
    TrackStall()
    {
        hook.sizes.ahead = 4096;
        hook.sizes.behind = 512;
        hook.sizes.chunk = 1024;
        hook.sizes.head = 4096;
        hook.sizes.tail = 512;
        hook.sizes.holdBelow = 2048;
        hook.sizes.startWith = 4096;
        hook.wrap = [stall = stall](std::unique_ptr<ReadAhead::Source> file) {
            return std::make_unique<StallingSource>(std::move(file), stall);
        };
        ReadAhead::useForTests(&hook);
    }
    ~TrackStall() override
    {
        stall->letGo();
        device.close();
        ReadAhead::useForTests(nullptr);
        AudioOutput::shutdown();
    }

    std::shared_ptr<Stall> stall = std::make_shared<Stall>();
    ReadAhead::TestHook hook;
    DiskOutput disk;
    SdlMediaDevice device;
};

} // namespace

// The track's reads stall a third of the way in (its head, the first 4 KiB, is read at its
// open): the track waits there, playing neither on
// nor to its end, its time standing, however long the stall lasts; once the reads come back
// it goes on from there and is heard to its end.
TEST_F(TrackStall, ADryTrackWaitsAndGoesOnWhenTheBytesCome)
{
    stall->from = 6000;
    stall->to = 14'000; // short of the file's last bytes, which its open reads
    device.open(kTrack);
    device.play();
    ASSERT_TRUE(waitUntil([&] { return stall->waitingReads() == 1 && Mix_PausedMusic() == 1; }));
    const qint32 held = device.position();
    EXPECT_GT(held, 0);
    EXPECT_LT(held, 700);
    // Several times the rest of the track at the disk driver's pace.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(device.position(), held);
    EXPECT_TRUE(device.isOpen());
    EXPECT_TRUE(Mix_PlayingMusic()) << "the stall ended the track";
    const int heardWhileHeld = disk.heardMs();

    stall->letGo();
    // Each look at the position is the player's tick, which lets the track go on.
    ASSERT_TRUE(waitUntil([&] { return device.position() == device.length(); }));
    EXPECT_GE(disk.heardMs(), 900);
    EXPECT_GT(disk.heardMs(), heardWhileHeld + 250);
}
