// The modes' sounds as the build writes them into share/<id>/: a soft tone pulsed at its
// mode's flicker rate, small, looping without a click at the seam, and the same bytes at
// every run of the generator.

#include "tests/support/SoundMeasure.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using testing_support::measure;
using testing_support::samplesOf;

namespace {

struct ModeSound {
    const char *file;
    int halfPeriodMs; // of the mode's flicker: one pulse per red-and-green period
};

const ModeSound kSounds[] = {{"1.wav", 225}, {"2.wav", 60}, {"3.wav", 125}};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray shipped(const char *file) { return readAll(QStringLiteral(MIRVANE_BUILD_DATA "/") + QLatin1String(file)); }

quint32 le(const QByteArray &b, int at, int n)
{
    quint32 v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

} // namespace

// Each file is 16-bit mono PCM at the output's 44.1 kHz, a few hundred KB, and its loudness
// rises and falls at 1000 / (2 x half-period) Hz on a carrier between 150 and 400 Hz.
TEST(ModeSounds, PulsedAtTheirModesRates)
{
    for (const ModeSound &s : kSounds) {
        SCOPED_TRACE(s.file);
        const QByteArray wav = shipped(s.file);
        ASSERT_GT(wav.size(), 44);
        EXPECT_EQ(wav.left(4), "RIFF");
        EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
        EXPECT_EQ(le(wav, 20, 2), 1u); // PCM
        EXPECT_EQ(le(wav, 22, 2), 1u); // mono
        EXPECT_EQ(le(wav, 24, 4), 44100u);
        EXPECT_EQ(le(wav, 34, 2), 16u);
        EXPECT_EQ(le(wav, 40, 4), quint32(wav.size() - 44));
        EXPECT_GT(wav.size(), 100 * 1024);
        EXPECT_LT(wav.size(), 600 * 1024);

        const auto m = measure(samplesOf(wav.mid(44), 1), 44100);
        const double expected = 1000.0 / (2 * s.halfPeriodMs);
        EXPECT_NEAR(m.pulseHz, expected, expected * 0.01);
        EXPECT_GE(m.carrierHz, 150.0);
        EXPECT_LE(m.carrierHz, 400.0);
        EXPECT_GT(m.rms, 0.03); // heard,
        EXPECT_LT(m.rms, 0.2);  // but soft
    }
}

// Played in a loop, the last sample runs into the first: the step there is no larger than
// the steps inside the sound, and the file holds whole pulses (it starts and ends at rest).
TEST(ModeSounds, LoopWithoutAClick)
{
    for (const ModeSound &s : kSounds) {
        SCOPED_TRACE(s.file);
        const std::vector<float> x = samplesOf(shipped(s.file).mid(44), 1);
        ASSERT_GT(x.size(), 1000u);
        float largestStep = 0;
        for (size_t i = 1; i < x.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(x[i] - x[i - 1]));
        EXPECT_LE(std::fabs(x.front() - x.back()), largestStep);
        const size_t period = size_t(44100) * 2 * size_t(s.halfPeriodMs) / 1000;
        EXPECT_EQ(x.size() % period, 0u);
        EXPECT_EQ(x.front(), 0.0f);
        EXPECT_EQ(x.back(), 0.0f);
    }
}

// The generator has no inputs but its fixed parameters: a second run writes the same bytes.
TEST(ModeSounds, RerunWritesTheSameBytes)
{
    QTemporaryDir dir;
    ASSERT_EQ(QProcess::execute(QStringLiteral(MAKE_MODE_SOUNDS), {dir.path()}), 0);
    for (const ModeSound &s : kSounds)
        EXPECT_TRUE(readAll(dir.filePath(QLatin1String(s.file))) == shipped(s.file)) << s.file;
}
