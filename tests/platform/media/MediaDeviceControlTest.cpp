// The hidden media player control over a test device: what it passes on, and the error it
// raises itself when no device is open.

#include "platform/media/MediaDeviceControl.h"
#include "platform/core/Error.h"
#include "tests/support/FakeMediaDevice.h"

#include <gtest/gtest.h>

using platform::MediaDeviceControl;
using testing_support::FakeMediaDevice;

namespace {

QString mediaError(const std::function<void()> &f)
{
    try {
        f();
    } catch (const platform::MediaDeviceError &e) {
        return e.message();
    }
    return QStringLiteral("(nothing raised)");
}

} // namespace

// Play, stop and length need an open device, before any open and after a failed one; the
// position never raises.
TEST(MediaDeviceControl, NoDeviceOpen)
{
    FakeMediaDevice device;
    MediaDeviceControl player(&device);
    const QString none = QStringLiteral("No MCI device open");
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(mediaError([&] { player.play(); }), none);
        EXPECT_EQ(mediaError([&] { player.stop(); }), none);
        EXPECT_EQ(mediaError([&] { player.length(); }), none);
        EXPECT_EQ(player.position(), 0);
        device.failAllOpens = true;
        player.fileName = "/music/a.mp3";
        EXPECT_NE(mediaError([&] { player.open(); }), QStringLiteral("(nothing raised)"));
    }
    EXPECT_TRUE(device.opened.isEmpty());
}

// Open opens the file name; the operations reach the device; the player closes the device
// when it goes, which ends the playback.
TEST(MediaDeviceControl, DrivesTheDeviceAndClosesIt)
{
    FakeMediaDevice device;
    {
        MediaDeviceControl player(&device);
        player.fileName = "/music/a.mp3";
        player.open();
        player.play();
        device.positionMs = 1500;
        EXPECT_EQ(player.position(), 1500);
        EXPECT_EQ(player.length(), device.lengthMs);
        player.stop();
    }
    EXPECT_EQ(device.calls, (QByteArrayList{"open /music/a.mp3", "play", "stop", "close"}));
    EXPECT_FALSE(device.isOpen());
}
