// The one audio output when the sound server is not there yet: it is tried again, at most once
// a second, and each reason is told once on standard error. SDL is the real one on its dummy
// driver, with the device made to fail the first opens.

#include "platform/media/AudioOutput.h"
#include "platform/core/Error.h"
#include "platform/core/VirtualClock.h"
#include "platform/media/SdlMediaDevice.h"
#include "tests/platform/media/FakeSdl.h"

#include <gtest/gtest.h>

using platform::AudioOutput;

namespace {

class AudioOutputRetry : public ::testing::Test {
protected:
    AudioOutputRetry()
    {
        m_driver = qgetenv("SDL_AUDIODRIVER");
        qputenv("SDL_AUDIODRIVER", "dummy");
        AudioOutput::shutdown();
        AudioOutput::useClockForTests(&clock);
    }
    ~AudioOutputRetry() override
    {
        AudioOutput::shutdown();
        AudioOutput::useClockForTests(nullptr);
        qputenv("SDL_AUDIODRIVER", m_driver);
    }
    void failNextOpens(int count, const char *reason)
    {
        fake.state().openFailure = reason;
        fake.state().openFailuresLeft = count;
    }

    fake_sdl::FakeSdl fake;
    platform::VirtualClock clock;

private:
    QByteArray m_driver;
};

} // namespace

// A device that fails to open is tried again at a use a second or more later, not before;
// the reason is printed once, and once it opens sound works.
TEST_F(AudioOutputRetry, OpensAgainOnceTheServerIsBack)
{
    failNextOpens(1, "Connection refused (sound server starting)");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(AudioOutput::ensureOpen());
    EXPECT_EQ(AudioOutput::failure(), QStringLiteral("Connection refused (sound server starting)"));
    clock.advance(AudioOutput::kRetryMs - 1);
    EXPECT_FALSE(AudioOutput::ensureOpen());
    EXPECT_EQ(fake.state().openAttempts, 1) << "tried again within the second";
    clock.advance(1);
    EXPECT_TRUE(AudioOutput::ensureOpen()) << AudioOutput::failure().toStdString();
    EXPECT_EQ(fake.state().openAttempts, 2);
    EXPECT_TRUE(AudioOutput::failure().isEmpty());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "mirvane: no sound output: Connection refused (sound server starting)\n");
}

// Each distinct reason is told once, however often it comes back.
TEST_F(AudioOutputRetry, EachReasonIsToldOnce)
{
    failNextOpens(4, "Host is down (headset reconnecting)");
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(AudioOutput::ensureOpen());
        clock.advance(AudioOutput::kRetryMs);
    }
    fake.state().openFailure = "No such device (headset gone)";
    EXPECT_FALSE(AudioOutput::ensureOpen());
    EXPECT_EQ(fake.state().openAttempts, 4);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "mirvane: no sound output: Host is down (headset reconnecting)\n"
              "mirvane: no sound output: No such device (headset gone)\n");
}

// The player's device gives its error while there is no output, with the reason in it, and
// opens the same track once the output is back.
TEST_F(AudioOutputRetry, TrackOpensOnceTheOutputIsBack)
{
    failNextOpens(1, "Connection refused (no server yet)");
    platform::SdlMediaDevice device;
    const QByteArray track = MIRVANE_FIXTURES "/tone-1s.mp3";
    ::testing::internal::CaptureStderr();
    try {
        device.open(track);
        ADD_FAILURE() << "opened without an output";
    } catch (const platform::MediaDeviceError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("No audio output device (Connection refused (no server yet))"));
    }
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(device.isOpen());
    clock.advance(AudioOutput::kRetryMs);
    device.open(track);
    EXPECT_TRUE(device.isOpen());
    device.close();
}
