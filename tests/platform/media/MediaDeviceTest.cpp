// The real media device on SDL_mixer, playing the committed MP3 fixtures through SDL's disk
// driver (DiskOutput): the mixed output lands in a file, so a test can tell what was really
// heard. Waits are bounded by a deadline and assert nothing about timing.

#include "platform/core/Error.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/SdlMediaDevice.h"
#include "tests/platform/media/DiskOutput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <SDL_mixer.h>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using disk_output::DiskOutput;
using disk_output::useDriver;
using disk_output::waitUntil;
using platform::AudioOutput;
using platform::SdlMediaDevice;

namespace {

QByteArray fixture(const char *name) { return QByteArray(MIRVANE_FIXTURES "/") + name; }

class SdlDevice : public ::testing::Test {
protected:
    ~SdlDevice() override
    {
        device.close();
        AudioOutput::shutdown();
    }

    DiskOutput disk;
    SdlMediaDevice device;
};

platform::MediaDeviceError openError(SdlMediaDevice &device, const QByteArray &path)
{
    try {
        device.open(path);
    } catch (const platform::MediaDeviceError &e) {
        return e;
    }
    return platform::MediaDeviceError(QString());
}

} // namespace

// Opening reads the length the file claims; the position starts at 0 and stays there until
// play.
TEST_F(SdlDevice, OpenTellsTheLength)
{
    device.open(fixture("tone-1s.mp3"));
    EXPECT_TRUE(device.isOpen());
    EXPECT_NEAR(device.length(), 1000, 30);
    EXPECT_EQ(device.position(), 0);
    device.open(fixture("truncated.mp3"));
    EXPECT_NEAR(device.length(), 2000, 30); // what its Info frame says, not what is there
}

// Each fixture plays to its end: the position advances below the length while the decoder
// plays and equals the length once it has finished, and by then the whole track has been
// heard, also when the claimed length is a short guess (VBR without a Xing frame) or too long
// (a truncated file).
TEST_F(SdlDevice, PlaysEveryTrackToItsEnd)
{
    const struct {
        const char *file;
        int heardAtLeastMs;
    } rows[] = {{"tone-1s.mp3", 900}, {"vbr-no-xing.mp3", 1400}, {"truncated.mp3", 850}};
    disk.inRealTime(); // so that a look at the position catches the middle of a track
    for (const auto &row : rows) {
        SCOPED_TRACE(row.file);
        QFile::resize(disk.path(), 0);
        device.open(fixture(row.file));
        device.play();
        const qint32 length = device.length();
        qint32 last = 0;
        bool sawMiddle = false;
        ASSERT_TRUE(waitUntil([&] {
            const qint32 now = device.position();
            EXPECT_GE(now, last) << "the position went back";
            last = now;
            sawMiddle = sawMiddle || (now > 0 && now < length);
            return now == length;
        }));
        EXPECT_TRUE(sawMiddle);
        EXPECT_FALSE(Mix_PlayingMusic()) << "the end was reported while the decoder still played";
        EXPECT_TRUE(waitUntil([&] { return disk.heardMs() >= row.heardAtLeastMs; })) << disk.heardMs();
        EXPECT_EQ(device.position(), length);
    }
}

// Stop keeps the device open at its position, and play goes on from there; once the end is
// reached, play starts from the beginning again.
TEST_F(SdlDevice, StopKeepsThePositionAndPlayRewindsAtTheEnd)
{
    disk.inRealTime(); // the stop must come part-way through the track
    device.open(fixture("tone-1s.mp3"));
    device.play();
    ASSERT_TRUE(waitUntil([&] { return device.position() >= 300; }));
    device.stop();
    const qint32 stoppedAt = device.position();
    EXPECT_TRUE(device.isOpen());
    EXPECT_LT(stoppedAt, device.length());
    const int stoppedAtOutput = disk.writtenMs();
    ASSERT_TRUE(waitUntil([&] { return disk.writtenMs() > stoppedAtOutput + 100; }));
    EXPECT_EQ(device.position(), stoppedAt);
    EXPECT_FALSE(Mix_PlayingMusic());

    device.play();
    EXPECT_GE(device.position(), stoppedAt);
    ASSERT_TRUE(waitUntil([&] { return device.position() == device.length(); }));
    device.stop();
    EXPECT_EQ(device.position(), device.length());
    device.play();
    EXPECT_LT(device.position(), 300);
    EXPECT_TRUE(Mix_PlayingMusic());
}

// Files that are not MP3 music fail to open with the decoder's text; the track open before
// is closed and nothing is open afterwards.
TEST_F(SdlDevice, OpenFailures)
{
    QTemporaryDir dir;
    const QByteArray base = QFile::encodeName(dir.path());
    {
        QFile text(QFile::decodeName(base + "/text.mp3"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("This is not music, only words in a file named like music.\n");
        QFile zero(QFile::decodeName(base + "/zero.mp3"));
        ASSERT_TRUE(zero.open(QIODevice::WriteOnly));
    }
    QDir().mkpath(QFile::decodeName(base + "/folder.mp3"));

    for (const char *name : {"text.mp3", "zero.mp3", "folder.mp3", "missing.mp3"}) {
        SCOPED_TRACE(name);
        device.open(fixture("tone-1s.mp3"));
        device.play();
        const QString text = openError(device, base + '/' + name).message();
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(device.isOpen());
        EXPECT_FALSE(Mix_PlayingMusic());
        EXPECT_EQ(device.position(), 0);
    }
    EXPECT_TRUE(openError(device, base + "/missing.mp3").message().contains(QStringLiteral("missing.mp3")));
}

// Without an audio output every open fails at once with a clear message; nothing waits.
TEST_F(SdlDevice, NoAudioOutput)
{
    useDriver("no-such-driver");
    const QString text = openError(device, fixture("tone-1s.mp3")).message();
    EXPECT_TRUE(text.startsWith(QStringLiteral("No audio output device"))) << text.toStdString();
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(openError(device, fixture("tone-1s.mp3")).message(), text);
}
