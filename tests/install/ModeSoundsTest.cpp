// The modes' sounds as the build writes them into share/<id>/: a soft tone pulsed at its
// mode's flicker rate (stimulation/ModeTable.h), small, looping without a click at the seam,
// and the same bytes at every run of the generator.

#include "stimulation/ModeTable.h"
#include "tests/support/SoundMeasure.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using testing_support::measure;
using testing_support::samplesOf;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString shippedPath(const char *file) { return QStringLiteral(MIRVANE_BUILD_DATA "/") + QLatin1String(file); }
QByteArray shipped(const char *file) { return readAll(shippedPath(file)); }

// The file's samples as sox, a reader apart from ours, decodes it: 16-bit mono at 44.1 kHz,
// whatever the header claims.
QByteArray decodedBySox(const QString &path)
{
    QProcess sox;
    sox.start(QStringLiteral("sox"),
              {path, QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-e"),
               QStringLiteral("signed-integer"), QStringLiteral("-b"), QStringLiteral("16"), QStringLiteral("-c"),
               QStringLiteral("1"), QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-")});
    if (!sox.waitForFinished(60000) || sox.exitStatus() != QProcess::NormalExit || sox.exitCode() != 0)
        return {};
    return sox.readAllStandardOutput();
}

size_t samplesPerCycle(const ModeRow &row) { return size_t(44100) * size_t(row.redMs + row.greenMs) / 1000; }

quint32 le(const QByteArray &b, int at, int n)
{
    quint32 v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

} // namespace

// Each file is 16-bit mono PCM at the output's 44.1 kHz, a few hundred KB, and, as sox decodes
// it, its loudness rises and falls at the mode's red-and-green rate on a carrier between 150
// and 400 Hz: the tone sounds while the overlay is red, and is silent while it is green.
TEST(ModeSounds, PulsedAtTheirModesRates)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
        GTEST_SKIP() << "sox is not installed (scripts/install-deps.sh --test)";
    for (const ModeRow &row : kModeTable) {
        SCOPED_TRACE(row.sound);
        const QByteArray wav = shipped(row.sound);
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

        const QByteArray pcm = decodedBySox(shippedPath(row.sound));
        EXPECT_EQ(pcm, wav.mid(44)) << "sox reads other samples than the header says";
        const std::vector<float> x = samplesOf(pcm, 1);
        const auto m = measure(x, 44100);
        EXPECT_NEAR(m.pulseHz, cyclesPerSecond(row), cyclesPerSecond(row) * 0.01);
        EXPECT_GE(m.carrierHz, 150.0);
        EXPECT_LE(m.carrierHz, 400.0);
        EXPECT_GT(m.rms, 0.03); // heard,
        EXPECT_LT(m.rms, 0.2);  // but soft

        // The red ends within its last sample; the green starts at the next whole one.
        const size_t cycle = samplesPerCycle(row), red = (size_t(44100) * size_t(row.redMs) + 999) / 1000;
        ASSERT_GT(x.size(), cycle);
        for (size_t start = 0; start + cycle <= x.size(); start += cycle) {
            const auto loudest = [&](size_t from, size_t to) {
                float peak = 0;
                for (size_t i = start + from; i < start + to; ++i)
                    peak = std::max(peak, std::fabs(x[i]));
                return peak;
            };
            EXPECT_GT(loudest(0, red), 0.1f) << "no tone while red, cycle from sample " << start;
            EXPECT_EQ(loudest(red, cycle), 0.0f) << "a tone while green, cycle from sample " << start;
        }
    }
}

// Played in a loop, the last sample runs into the first: the step there is no larger than
// the steps inside the sound, and the file holds whole pulses (it starts and ends at rest).
TEST(ModeSounds, LoopWithoutAClick)
{
    for (const ModeRow &row : kModeTable) {
        SCOPED_TRACE(row.sound);
        const std::vector<float> x = samplesOf(shipped(row.sound).mid(44), 1);
        ASSERT_GT(x.size(), 1000u);
        float largestStep = 0;
        for (size_t i = 1; i < x.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(x[i] - x[i - 1]));
        EXPECT_LE(std::fabs(x.front() - x.back()), largestStep);
        EXPECT_EQ(x.size() % samplesPerCycle(row), 0u);
        EXPECT_EQ(x.front(), 0.0f);
        EXPECT_EQ(x.back(), 0.0f);
    }
}

// The generator has no inputs but its fixed parameters: a second run writes the same bytes.
// It is given the build's list of files, and refuses one that is not the table's.
TEST(ModeSounds, RerunWritesTheSameBytes)
{
    QTemporaryDir dir;
    QStringList names;
    for (const ModeRow &row : kModeTable)
        names << QLatin1String(row.sound);
    ASSERT_EQ(QProcess::execute(QStringLiteral(MAKE_MODE_SOUNDS), QStringList{dir.path()} + names), 0);
    for (const ModeRow &row : kModeTable)
        EXPECT_TRUE(readAll(dir.filePath(QLatin1String(row.sound))) == shipped(row.sound)) << row.sound;

    QStringList reversed = names;
    std::reverse(reversed.begin(), reversed.end());
    const QStringList wrongLists[] = {names.mid(1), names + QStringList{QStringLiteral("4.wav")}, reversed, {}};
    for (const QStringList &list : wrongLists) {
        QTemporaryDir empty;
        QProcess generator;
        generator.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        generator.start(QStringLiteral(MAKE_MODE_SOUNDS), QStringList{empty.path()} + list);
        ASSERT_TRUE(generator.waitForFinished(60000));
        EXPECT_EQ(generator.exitCode(), 2) << list.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(QDir(empty.path()).isEmpty()) << list.join(QLatin1Char(' ')).toStdString();
    }
}
