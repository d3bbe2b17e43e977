// The looping sound on SDL_mixer, through real SDL audio drivers: "disk" writes what was
// mixed to a file, so the test hears what a user would.

#include "platform/media/AudioOutput.h"
#include "platform/media/SdlLoopingSound.h"
#include "testing/OpenDescriptors.h"
#include "tests/platform/media/FakeSdl.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <SDL.h>
#include <SDL_mixer.h>
#include <atomic>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <utility>

using platform::AudioOutput;
using platform::SdlLoopingSound;
using testing_support::openDescriptors;

namespace {

// A 16-bit sine tone, the same on every channel.
QByteArray wavTone(int ms, int hz, int rate = 22050, int channels = 1)
{
    const int frames = rate * ms / 1000;
    const int frameBytes = 2 * channels;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + frames * frameBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(channels) << quint32(rate) << quint32(rate * frameBytes)
        << quint16(frameBytes) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(frames * frameBytes);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out << qint16(12000 * std::sin(2 * M_PI * hz * i / rate));
    return bytes;
}

// A WAV of any format: its header and `dataBytes` bytes of `sample`.
QByteArray wavOf(quint16 tag, int channels, int rate, int bits, int dataBytes, char sample)
{
    const int frameBytes = std::max(1, channels * bits / 8);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << tag << quint16(channels) << quint32(rate) << quint32(rate * frameBytes) << quint16(frameBytes)
        << quint16(bits);
    out.writeRawData("data", 4);
    out << quint32(dataBytes);
    return bytes + QByteArray(dataBytes, sample);
}

// Polls, in real time, until done() or a deadline generous for a loaded machine.
bool waitUntil(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 30000)
            return false;
        QThread::msleep(1);
    }
    return true;
}

class SoundOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        AudioOutput::shutdown();
        m_driver = qgetenv("SDL_AUDIODRIVER");
    }
    void TearDown() override
    {
        AudioOutput::shutdown();
        qputenv("SDL_AUDIODRIVER", m_driver);
        qunsetenv("SDL_DISKAUDIOFILE");
    }
    QString file(const char *name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;

private:
    QByteArray m_driver;
};

// The device's output format: 44.1 kHz, 16-bit, stereo (AudioOutput opens it so).
constexpr int kBytesPerSecond = 44100 * 2 * 2;
constexpr int kBufferBytes = 2048 * 2 * 2; // one mixer buffer

// Waits, in real time, until the disk driver has written `bytes` of output.
bool waitForOutput(const QString &path, qint64 bytes)
{
    QElapsedTimer t;
    t.start();
    while (QFileInfo(path).size() < bytes) {
        if (t.elapsed() > 20000)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// The loudest sample in each slice of `ms` milliseconds of 16-bit stereo output.
std::vector<int> peaks(const QByteArray &pcm, int ms)
{
    const int slice = kBytesPerSecond * ms / 1000 / 4 * 4;
    std::vector<int> out;
    for (int start = 0; start + slice <= pcm.size(); start += slice) {
        int peak = 0;
        const auto *s = reinterpret_cast<const qint16 *>(pcm.constData() + start);
        for (int i = 0; i < slice / 2; ++i)
            peak = std::max(peak, std::abs(int(s[i])));
        out.push_back(peak);
    }
    return out;
}

} // namespace

// A 100 ms tone started looping is still heard long after its own length, and a call
// with no name silences it.
TEST_F(SoundOutput, LoopedWavReallySoundsUntilStopped)
{
    const QString output = path("out.raw");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(output));
    ASSERT_TRUE(AudioOutput::ensureOpen()) << AudioOutput::failure().toStdString();
    ASSERT_TRUE(waitForOutput(output, kBufferBytes)); // the device runs, silent so far
    SdlLoopingSound player;
    const QString tone = file("1.wav", wavTone(100, 440));
    const qint64 startedAt = QFileInfo(output).size();
    player.playLooping(tone);
    ASSERT_TRUE(player.playing());
    ASSERT_TRUE(waitForOutput(output, startedAt + kBytesPerSecond * 6 / 10));
    player.playLooping(QString());
    EXPECT_FALSE(player.playing());
    const qint64 stoppedAt = QFileInfo(output).size();
    ASSERT_TRUE(waitForOutput(output, stoppedAt + kBytesPerSecond * 4 / 10));
    AudioOutput::shutdown();

    QFile f(output);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pcm = f.readAll();
    // What was mixed but not yet written when the sound started or stopped (up to two
    // buffers) may go either way; every 50 ms slice past it must carry the tone, well past
    // the tone's own 100 ms, and after the stop nothing.
    const qint64 settled = 2 * kBufferBytes;
    const std::vector<int> playing = peaks(pcm.mid(int(startedAt + settled), int(stoppedAt - startedAt - settled)), 50);
    ASSERT_GE(playing.size(), 8u);
    for (size_t i = 0; i < playing.size(); ++i)
        EXPECT_GT(playing[i], 4000) << "silent slice " << i;
    const std::vector<int> after = peaks(pcm.mid(int(stoppedAt + settled)), 50);
    ASSERT_GE(after.size(), 4u);
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i], 0) << "sound after the stop, slice " << i;
}

// The looping sound keeps a channel of its own: music and other sounds play beside it and
// never take it over.
TEST_F(SoundOutput, PlaysAlongsideMusicAndOtherSounds)
{
    qputenv("SDL_AUDIODRIVER", "dummy");
    SdlLoopingSound player;
    const QString tone = file("2.wav", wavTone(200, 660));
    player.playLooping(tone);
    ASSERT_TRUE(player.playing()) << AudioOutput::failure().toStdString();
    Mix_Music *music = Mix_LoadMUS(QFile::encodeName(tone).constData());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    ASSERT_EQ(Mix_PlayMusic(music, -1), 0) << Mix_GetError();
    Mix_Chunk *other = Mix_LoadWAV(QFile::encodeName(tone).constData());
    const int channel = Mix_PlayChannel(-1, other, -1);
    EXPECT_GE(channel, 0);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_TRUE(player.playing());
    player.playLooping(tone); // replaced: on its own channel again
    EXPECT_TRUE(player.playing());
    EXPECT_TRUE(Mix_Playing(channel));
    EXPECT_TRUE(Mix_PlayingMusic());
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    Mix_HaltChannel(channel);
    Mix_FreeChunk(other);
}

// SDL fills its tables of the processor's features and of its converters at their first use,
// unguarded: right after the process's first open of the output, a sound's decoder on its
// worker and a track loading on this thread convert at the same moment, and both have a
// converter. Only the first conversions of a process can show it: the test that runs many
// processes runs this one in each.
TEST_F(SoundOutput, ConvertsOnTwoThreadsAtOnceRightAfterTheFirstOpen)
{
    qputenv("SDL_AUDIODRIVER", "dummy");
    ASSERT_TRUE(AudioOutput::ensureOpen()) << AudioOutput::failure().toStdString();
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&frequency, &format, &channels));
    std::atomic<int> ready{0};
    const auto convert = [&]() -> std::string {
        ++ready;
        while (ready.load() < 2) {}
        SDL_AudioStream *stream = SDL_NewAudioStream(AUDIO_S16LSB, 1, 22050, format, Uint8(channels), frequency);
        if (!stream)
            return SDL_GetError();
        SDL_FreeAudioStream(stream);
        return std::string();
    };
    std::string workerError;
    std::thread worker([&] { workerError = convert(); });
    const std::string error = convert();
    worker.join();
    EXPECT_EQ(error, "");
    EXPECT_EQ(workerError, "");
}

TEST(SoundOutputProcesses, ConvertOnTwoThreadsAtOnceRightAfterTheFirstOpen)
{
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    const QStringList arguments{
        QStringLiteral("--gtest_filter=SoundOutput.ConvertsOnTwoThreadsAtOnceRightAfterTheFirstOpen")};
    constexpr int kProcesses = 96, kAtOnce = 8;
    int failed = 0;
    for (int started = 0; started < kProcesses; started += kAtOnce) {
        std::vector<std::unique_ptr<QProcess>> running;
        for (int i = 0; i < kAtOnce; ++i) {
            running.push_back(std::make_unique<QProcess>());
            running.back()->setProcessChannelMode(QProcess::MergedChannels);
            running.back()->start(self, arguments);
        }
        for (const auto &process : running) {
            ASSERT_TRUE(process->waitForFinished(30000));
            if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0) {
                ++failed;
                ADD_FAILURE() << process->readAll().toStdString();
            }
        }
    }
    EXPECT_EQ(failed, 0) << "of " << kProcesses;
}

// Whatever goes wrong, the answer is silence, never an error: no such file, files that are
// no sound (and leave no descriptor open behind them), no audio device at all.
TEST_F(SoundOutput, FailuresGiveSilence)
{
    qputenv("SDL_AUDIODRIVER", "dummy");
    SdlLoopingSound player;
    player.playLooping(path("missing.wav"));
    EXPECT_FALSE(player.playing());
    ASSERT_TRUE(AudioOutput::ensureOpen());
    const int descriptors = openDescriptors();
    const std::pair<const char *, QByteArray> noSounds[] = {
        {"text.wav", "not a sound at all"},
        {"zeros.wav", QByteArray(8, '\0')},
        {"sync.wav", QByteArray("\xFF\xFF\x02\x00\xFE\xFF\xFF\xFF\x00\x00\x00", 11)},
    };
    for (const auto &[name, bytes] : noSounds) {
        SCOPED_TRACE(name);
        player.playLooping(file(name, bytes));
        ASSERT_TRUE(waitUntil([&] { return !player.loading(); }));
        EXPECT_FALSE(player.playing());
        EXPECT_EQ(openDescriptors(), descriptors);
    }
    player.playLooping(file("3.wav", wavTone(50, 440)));
    EXPECT_TRUE(player.playing());
    player.playLooping(path("missing.wav")); // the old sound stops all the same
    EXPECT_FALSE(player.playing());

    AudioOutput::shutdown();
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    SdlLoopingSound silent;
    silent.playLooping(path("3.wav"));
    EXPECT_FALSE(AudioOutput::ensureOpen());
    EXPECT_FALSE(silent.playing());
    silent.playLooping(QString());
}

// WAVs that SDL_mixer loads whole: those whose conversion to the output would overflow SDL's
// buffer (found by fuzzing: SDL asks for a negative size or writes past its buffer) are silent
// without SDL ever seeing them; the others of the same formats play.
TEST_F(SoundOutput, WavsSdlCannotConvertGiveSilence)
{
    qputenv("SDL_AUDIODRIVER", "dummy");
    constexpr quint16 kPcm = 1, kMuLaw = 7;
    const struct {
        const char *name;
        QByteArray bytes;
        bool plays;
    } cases[] = {
        {"8-bit mono at 1 Hz, 3,044 samples (3,088 bytes)", wavOf(kPcm, 1, 1, 8, 3044, '\x80'), false},
        {"mu-law mono at 1 kHz, 6 MB", wavOf(kMuLaw, 1, 1000, 8, 6'000'000, '\xFF'), false},
        {"8-bit mono at 999 Hz", wavOf(kPcm, 1, 999, 8, 100, '\x80'), false},
        {"9 channels", wavOf(kPcm, 9, 8000, 8, 900, '\x80'), false},
        {"mu-law mono at 8 kHz, a second", wavOf(kMuLaw, 1, 8000, 8, 8000, '\x10'), true},
        {"mu-law mono at 1 kHz, 60 KB", wavOf(kMuLaw, 1, 1000, 8, 60'000, '\x10'), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SdlLoopingSound player;
        player.playLooping(file("1.wav", c.bytes));
        ASSERT_TRUE(waitUntil([&] { return !player.loading(); }));
        EXPECT_EQ(player.playing(), c.plays);
        player.playLooping(QString());
    }
}

// A sound is decoded on a worker while its channel already plays: starting it returns while
// the decoder is held, and the sound is heard once the decoder goes on; the worker then frees
// what SDL keeps for its thread.
TEST_F(SoundOutput, DecodesOffTheCallersThread)
{
    qputenv("SDL_AUDIODRIVER", "dummy");
    fake_sdl::FakeSdl fake;
    const QString tone = file("1.wav", wavTone(2000, 440, 48000, 2));
    SdlLoopingSound player;
    fake.holdDecoder(true);
    // Should the start decode on this thread, it would wait for ever: a watchdog lets the
    // decoder go after two seconds, and the test fails instead of hanging.
    std::atomic<bool> started{false}, rescued{false};
    std::thread watchdog([&] {
        for (int ms = 0; ms < 2000 && !started; ++ms)
            QThread::msleep(1);
        if (!started) {
            rescued = true;
            fake.holdDecoder(false);
        }
    });
    player.playLooping(tone);
    started = true;
    watchdog.join();
    EXPECT_FALSE(rescued) << "the start waited for the decoder";
    EXPECT_TRUE(player.loading());
    EXPECT_FALSE(player.heard());
    fake.holdDecoder(false);
    EXPECT_TRUE(waitUntil([&] { return player.heard(); }));
    EXPECT_TRUE(player.playing());
    EXPECT_TRUE(waitUntil([&] { return fake.state().threadStatesFreed == 1; }));
    player.playLooping(QString());
}

// The last sound started stays decoded for the next start of the same, unchanged file; another
// file, or the same one changed, is decoded afresh.
TEST_F(SoundOutput, KeepsTheLastSoundForItsNextStart)
{
    qputenv("SDL_AUDIODRIVER", "dummy");
    fake_sdl::FakeSdl fake;
    SdlLoopingSound player;
    const QString first = file("1.wav", wavTone(300, 440, 48000, 2));
    const QString second = file("2.wav", wavTone(200, 660));
    const auto start = [&](const QString &name) {
        player.playLooping(name);
        EXPECT_TRUE(waitUntil([&] { return !player.loading(); }));
        EXPECT_TRUE(player.playing());
        return fake.state().decodesStarted.load();
    };
    EXPECT_EQ(start(first), 1);
    player.playLooping(QString());
    EXPECT_EQ(start(first), 1);
    EXPECT_EQ(start(second), 2);
    EXPECT_EQ(start(first), 3);
    file("1.wav", wavTone(400, 440, 48000, 2));
    EXPECT_EQ(start(first), 4);
    player.playLooping(QString());
}
