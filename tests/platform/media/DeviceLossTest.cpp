// The audio device lost while open, as SDL reports it when the sound server goes away: the
// device disabled (the fake SDL layer says so) while the real driver underneath goes on,
// or its removal posted. The watch notices it on the virtual clock, the track holds where it
// was and goes on from there once the output is back, the mode's sound comes back in its
// loop, and until a server answers everything behaves as without an audio device. SDL's disk
// driver records what is heard after the return; its delay is cut so a second of music plays
// in about fifty milliseconds.

#include "platform/core/Error.h"
#include "platform/core/VirtualClock.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/AudioOutputWatch.h"
#include "platform/media/SdlLoopingSound.h"
#include "platform/media/SdlMediaDevice.h"
#include "tests/platform/media/DiskOutput.h"
#include "tests/platform/media/FakeSdl.h"

#include <QDataStream>
#include <QFile>
#include <SDL.h>
#include <SDL_mixer.h>
#include <chrono>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

using disk_output::DiskOutput;
using disk_output::waitUntil;
using platform::AudioOutput;
using platform::SdlMediaDevice;

namespace {

const QByteArray kTrack = MIRVANE_FIXTURES "/tone-1s.mp3";
const std::string kLostLine = "mirvane: sound output lost (disk): it comes back when a sound server answers\n";
const std::string kBackLine = "mirvane: sound output back (disk)\n";

// The program's own lines of what was captured (the disk driver tells of itself at each open).
std::string programLines()
{
    std::string out;
    std::istringstream in(::testing::internal::GetCapturedStderr());
    for (std::string line; std::getline(in, line);)
        if (line.rfind("mirvane:", 0) == 0)
            out += line + '\n';
    return out;
}

// A 16-bit stereo sine tone at 44.1 kHz: the output's own format, so nothing is converted.
QByteArray wavTone(int ms, int hz)
{
    const int rate = 44100, frames = rate * ms / 1000;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + frames * 4);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(2) << quint32(rate) << quint32(rate * 4) << quint16(4) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(frames * 4);
    for (int i = 0; i < frames; ++i) {
        const qint16 s = qint16(12000 * std::sin(2 * M_PI * hz * i / rate));
        out << s << s;
    }
    return bytes;
}

class DeviceLoss : public ::testing::Test {
protected:
    DeviceLoss()
    {
        watch.emplace(clock);
        clock.advance(10'000); // the first open is no recent attempt
    }
    ~DeviceLoss() override
    {
        device.close();
        AudioOutput::shutdown();
        watch.reset();
    }

    // The server goes away: SDL disables the device; the next `failingOpens` opens fail.
    void serverGone(int failingOpens)
    {
        fake.state().openFailure = "Connection refused";
        fake.state().openFailuresLeft = failingOpens;
        fake.state().deviceLost = true;
    }
    void serverBack()
    {
        fake.state().openFailuresLeft = 0;
        fake.state().deviceLost = false;
    }

    // Plays the track to `ms` and loses the device there: returns where it held.
    qint32 playThenLose(int ms, int failingOpens)
    {
        device.open(kTrack);
        device.play();
        EXPECT_TRUE(waitUntil([&] { return device.position() >= ms; }));
        serverGone(failingOpens);
        // The mixer holds the music from its next buffer on.
        EXPECT_TRUE(waitUntil([] { return Mix_PausedMusic() == 1; }));
        return device.position();
    }

    // A mode sound of `ms` milliseconds beside the output.
    QString toneFile(int ms) const
    {
        const QString path = disk.path() + QStringLiteral(".wav");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(wavTone(ms, 440));
        return path;
    }

    fake_sdl::FakeSdl fake;
    DiskOutput disk;
    platform::VirtualClock clock;
    std::optional<platform::AudioOutputWatch> watch;
    SdlMediaDevice device;
};

} // namespace

// While the device is away the track is held where it was heard last: open, below its
// length (so the player never moves on), whatever the time; it goes on from there once the
// output is back, or stays stopped where the user stopped it. The output is reopened on the
// driver it was lost from, and the loss and the return are told once each.
TEST_F(DeviceLoss, TrackHoldsWhileAwayAndGoesOnFromThere)
{
    const struct {
        const char *name;
        std::function<void(SdlMediaDevice &)> whileAway;
        bool playsWhenBack;
    } cases[] = {
        {"left alone", [](SdlMediaDevice &) {}, true},
        {"stopped", [](SdlMediaDevice &d) { d.stop(); }, false},
        {"stopped, then played", [](SdlMediaDevice &d) { d.stop(), d.play(); }, true},
    };
    disk.inRealTime(); // the loss must come part-way through the track
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        const qint32 held = playThenLose(300, 1);
        ASSERT_LT(held, 700);
        clock.advance(AudioOutput::kRetryMs);
        EXPECT_TRUE(AudioOutput::lost());
        // Long enough for the rest of the track had it played on. Nothing plays while the
        // output is closed, so there is nothing to wait for: real time itself is the test.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000 - held + 100));
        EXPECT_TRUE(device.isOpen());
        EXPECT_EQ(device.position(), held);
        c.whileAway(device);
        EXPECT_EQ(device.position(), held);

        serverBack();
        clock.advance(AudioOutput::kRetryMs);
        EXPECT_FALSE(AudioOutput::lost());
        EXPECT_EQ(fake.state().driverHintAtInit, QByteArray("disk"));
        if (c.playsWhenBack) {
            ASSERT_TRUE(waitUntil([&] { return device.position() == device.length(); }));
            // From where it was, not from the start again.
            EXPECT_TRUE(waitUntil([&] { return disk.heardMs() >= 1000 - held - 150; }));
            EXPECT_NEAR(disk.heardMs(), 1000 - held, 150);
        } else {
            const int backAt = disk.writtenMs();
            ASSERT_TRUE(waitUntil([&] { return disk.writtenMs() > backAt + 300; }));
            EXPECT_EQ(device.position(), held);
            EXPECT_FALSE(Mix_PlayingMusic());
        }
        EXPECT_EQ(programLines(), kLostLine + kBackLine);
        device.close();
    }
}

// With no server coming back, the output is tried once a second and no more, silently; a
// track opened meanwhile fails as without an audio device, a mode sound started meanwhile
// is silent; when a server answers at last, that sound plays and the held track goes on.
TEST_F(DeviceLoss, NothingUntilAServerAnswers)
{
    platform::SdlLoopingSound player;
    const QString tone = toneFile(300);
    ::testing::internal::CaptureStderr();
    const qint32 held = playThenLose(200, 1000);
    clock.advance(AudioOutput::kRetryMs); // noticed, and tried at once
    const int attemptsBefore = fake.state().openAttempts;
    for (int second = 1; second <= 5; ++second) {
        clock.advance(AudioOutput::kRetryMs / 2);
        SdlMediaDevice other;
        try {
            other.open(kTrack);
            ADD_FAILURE() << "a track opened without a device";
        } catch (const platform::MediaDeviceError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("No audio output device (")))
                << e.message().toStdString();
        }
        player.playLooping(tone);
        EXPECT_FALSE(player.playing());
        clock.advance(AudioOutput::kRetryMs / 2);
        EXPECT_EQ(fake.state().openAttempts - attemptsBefore, second) << "tried more than once a second";
        EXPECT_EQ(device.position(), held);
        EXPECT_TRUE(device.isOpen());
    }
    EXPECT_EQ(programLines(), kLostLine);

    ::testing::internal::CaptureStderr();
    serverBack();
    clock.advance(AudioOutput::kRetryMs);
    EXPECT_EQ(programLines(), kBackLine);
    EXPECT_TRUE(waitUntil([&] { return player.heard(); }));
    EXPECT_TRUE(player.playing());
    EXPECT_TRUE(waitUntil([&] { return device.position() == device.length(); }));
    player.playLooping(QString());
}

// A running mode's sound lets go of its channel while the device is away and comes back in
// its loop, from the sound it had decoded (the device's format is the same again).
TEST_F(DeviceLoss, ModeSoundComesBackInItsLoop)
{
    platform::SdlLoopingSound player;
    const QString tone = toneFile(200);
    player.playLooping(tone);
    ASSERT_TRUE(waitUntil([&] { return player.heard(); }));
    serverGone(2);
    ASSERT_TRUE(waitUntil([] { return Mix_Paused(0) == 1; }));
    ::testing::internal::CaptureStderr();
    clock.advance(AudioOutput::kRetryMs);
    EXPECT_FALSE(player.playing());
    clock.advance(AudioOutput::kRetryMs);
    EXPECT_FALSE(player.playing());
    serverBack();
    clock.advance(AudioOutput::kRetryMs);
    EXPECT_EQ(programLines(), kLostLine + kBackLine);
    EXPECT_TRUE(player.playing());
    EXPECT_TRUE(waitUntil([&] { return player.heard(); }));
    // Well past the sound's own 200 ms: it loops.
    const int atBack = disk.heardMs();
    EXPECT_TRUE(waitUntil([&] { return disk.heardMs() > atBack + 600; }));
    EXPECT_EQ(fake.state().decodesStarted, 1) << "decoded again for the same format";
    player.playLooping(QString());
    EXPECT_FALSE(player.playing());
}

// SDL's removal event alone is a loss too, when it names the open output device; a device
// that was not open (reported as 0) or a capture device is not.
TEST_F(DeviceLoss, RemovalEventOfTheOpenDevice)
{
    ASSERT_TRUE(AudioOutput::ensureOpen()) << AudioOutput::failure().toStdString();
    SDL_AudioDeviceID open = 0;
    for (SDL_AudioDeviceID id = 1; id <= 16 && !open; ++id)
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING)
            open = id;
    ASSERT_NE(open, 0u);
    const struct {
        const char *name;
        Uint32 which;
        Uint8 capture;
        bool lost;
    } cases[] = {
        {"a device that was not open", 0, 0, false},
        {"a capture device", open, 1, false},
        {"the open output", open, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Event event{};
        event.adevice.type = SDL_AUDIODEVICEREMOVED;
        event.adevice.which = c.which;
        event.adevice.iscapture = c.capture;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        ::testing::internal::CaptureStderr();
        clock.advance(AudioOutput::kRetryMs);
        // The device itself still works here, so it is back at once.
        EXPECT_EQ(programLines(), c.lost ? kLostLine + kBackLine : std::string());
        EXPECT_TRUE(AudioOutput::ensureOpen());
    }
}

// The watch's next tick may come less than a second after the last attempt on the real
// clock: the attempt at the loss starts late in its tick, after SDL has closed the lost device
// (some 100 ms with PulseAudio), and a coarse timer may fire early. It still tries, rather
// than leaving the sound off for another second (seen: 1.8 s instead of 0.8).
TEST_F(DeviceLoss, AnEarlyTickStillTries)
{
    platform::VirtualClock realTime; // what nowMs() reads, a little behind the ticks
    realTime.advance(10'000);
    AudioOutput::useClockForTests(&realTime);
    ::testing::internal::CaptureStderr();
    playThenLose(200, 1000);
    realTime.advance(AudioOutput::kRetryMs);
    clock.advance(AudioOutput::kRetryMs); // noticed, and tried at once
    const int attempts = fake.state().openAttempts;
    realTime.advance(AudioOutput::kRetryMs - 150);
    clock.advance(AudioOutput::kRetryMs);
    EXPECT_EQ(fake.state().openAttempts, attempts + 1);
    EXPECT_EQ(programLines(), kLostLine);
    AudioOutput::useClockForTests(nullptr);
}

// A driver that stops asking for sound while its device still reports playing (SDL's
// pipewire driver after the server went away) is a loss once the mixer has stood for a whole
// second on the clock: told once, the track held where the mixer stopped and not heard, and
// it goes on from there when the device opens again, told once too.
TEST_F(DeviceLoss, AMixerNoLongerCalledIsALostDevice)
{
    ::testing::internal::CaptureStderr();
    device.open(kTrack);
    device.play();
    ASSERT_TRUE(waitUntil([&] { return device.position() >= 300; }));
    fake.stallMixer(true);
    const qint32 held = device.position();
    clock.advance(AudioOutput::kRetryMs); // the mixer moved since the open: no loss yet
    EXPECT_FALSE(AudioOutput::lost());
    EXPECT_FALSE(device.outputAway());
    clock.advance(AudioOutput::kStallMs); // it has stood for a second: lost, and opened again
    EXPECT_FALSE(AudioOutput::lost());
    EXPECT_EQ(fake.state().driverHintAtInit, QByteArray("disk"));
    EXPECT_EQ(programLines(), kLostLine + kBackLine);
    ASSERT_TRUE(waitUntil([&] { return device.position() == device.length(); }));
    EXPECT_NEAR(disk.heardMs(), 1000 - held, 150);
}

// While the device is away the track says so, and it is held until a server answers.
TEST_F(DeviceLoss, TheTrackTellsItsOutputIsAway)
{
    ::testing::internal::CaptureStderr();
    device.open(kTrack);
    device.play();
    ASSERT_TRUE(waitUntil([&] { return device.position() >= 100; }));
    fake.state().openFailuresLeft = 1000;
    fake.stallMixer(true);
    clock.advance(AudioOutput::kRetryMs);
    clock.advance(AudioOutput::kStallMs);
    EXPECT_TRUE(AudioOutput::lost());
    EXPECT_TRUE(device.outputAway());
    fake.state().openFailuresLeft = 0;
    clock.advance(AudioOutput::kRetryMs);
    EXPECT_FALSE(device.outputAway());
    EXPECT_EQ(programLines(), kLostLine + kBackLine);
}

// A mixer that runs is no loss, however the ticks come: one after another at once (a tick that
// comes late, after the machine slept or the window's thread was held, sees the count stand
// only because the mixer had no time), with music or without, over several seconds.
TEST_F(DeviceLoss, AMixerThatRunsIsNoLoss)
{
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(AudioOutput::ensureOpen()) << AudioOutput::failure().toStdString();
    for (int tick = 0; tick < 5; ++tick)
        clock.advance(5 * AudioOutput::kRetryMs);
    device.open(kTrack);
    device.play();
    for (int tick = 0; tick < 5; ++tick)
        clock.advance(AudioOutput::kRetryMs);
    EXPECT_FALSE(AudioOutput::lost());
    EXPECT_EQ(programLines(), std::string());
}

// A device that has not played at all since it opened is not taken for lost (a server may
// hold a stream back from its start): it would be held back again at each new open.
TEST_F(DeviceLoss, ADeviceThatNeverPlayedIsNotLost)
{
    ::testing::internal::CaptureStderr();
    fake.state().postMixWithheld = true;
    ASSERT_TRUE(AudioOutput::ensureOpen()) << AudioOutput::failure().toStdString();
    for (int tick = 0; tick < 5; ++tick)
        clock.advance(AudioOutput::kRetryMs);
    EXPECT_FALSE(AudioOutput::lost());
    EXPECT_EQ(programLines(), std::string());
    EXPECT_EQ(fake.state().openAttempts, 1);
}

// On SDL's pipewire driver the device is opened only where the session manager has named a
// default sink: SDL's open would wait until its stream is linked, which without one is never.
// Its other reasons for knowing no default (a sink it has not listed yet) do not keep it shut,
// nor does any reason on another driver.
TEST_F(DeviceLoss, OnPipeWireTheOutputWaitsForADefaultSink)
{
    const struct {
        const char *driver;
        const char *defaultError;
        bool opens;
    } cases[] = {
        {"pipewire", "PipeWire could not find a default sink", false},
        {"pipewire", "PipeWire device list is out of sync with defaults", true},
        {"pipewire", "", true},
        {"pulseaudio", "Could not find a default sink", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.driver) + ": " + c.defaultError);
        AudioOutput::shutdown();
        clock.advance(AudioOutput::kRetryMs);
        fake.state().driverName = c.driver;
        fake.state().defaultDeviceError = c.defaultError;
        const int attempts = fake.state().openAttempts;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(AudioOutput::ensureOpen(), c.opens);
        EXPECT_EQ(fake.state().openAttempts - attempts, c.opens ? 1 : 0);
        EXPECT_EQ(programLines(),
                  c.opens ? std::string() : "mirvane: no sound output: the sound server has no output device\n");
    }
}
