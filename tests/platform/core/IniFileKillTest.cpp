#include "platform/core/IniText.h"
#include "testing/IniFileRounds.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace platform;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file after the first `writes` writes of the writer, computed without any file.
QByteArray afterWrites(QByteArray file, int writes)
{
    for (int i = 0; i < writes; ++i) {
        const int round = i / kRoundKeys, k = i % kRoundKeys;
        file = ini_text::withValue(file, roundSection(k).toUtf8(), roundKey(k).toUtf8(), roundValue(round, k).toUtf8());
    }
    return file;
}

} // namespace

// A process killed at any moment of its saves, between two keys or in the middle of one,
// leaves a file that is exactly the state after one of its writes: never a torn mixture.
TEST(IniFileKill, KilledSaveLeavesAWholeVersion)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trance.ini"));
    const QByteArray initial("; settings\n[tool]\nedit1=start\n");
    for (int attempt = 0; attempt < 12; ++attempt) {
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(initial);
        }
        QProcess writer;
        writer.start(QStringLiteral(INI_FILE_WRITER), {path});
        ASSERT_TRUE(writer.waitForStarted(10000));
        const int rounds = 1 + attempt % 4;
        int seen = 0;
        while (seen < rounds) {
            ASSERT_TRUE(writer.waitForReadyRead(20000)) << "the writer stopped writing";
            seen += writer.readAll().count('\n');
        }
        writer.kill();
        writer.waitForFinished(10000);

        // Which write was the last to land: the first key names the round R, and the keys
        // after the last write still hold round R-1.
        const QByteArray file = readAll(path);
        const auto roundAt = [&file](int k) {
            const std::optional<QByteArray> v =
                ini_text::findValue(file, roundSection(k).toUtf8(), roundKey(k).toUtf8());
            return v ? roundOf(QString::fromUtf8(*v), k) : -1;
        };
        const int round = roundAt(0);
        ASSERT_GE(round, 0) << "attempt " << attempt << ": the first key is unreadable";
        int writes = round * kRoundKeys + 1;
        for (int k = 1; k < kRoundKeys && roundAt(k) == round; ++k)
            writes = round * kRoundKeys + k + 1;
        EXPECT_GE(writes, rounds * kRoundKeys) << "attempt " << attempt;
        EXPECT_EQ(file, afterWrites(initial, writes)) << "attempt " << attempt << ", " << writes << " writes";
    }
}

// Two processes that save one file at once, each its own section, key by key: neither ever
// undoes the other's save. Read at any moment, each section's round only goes up, and in the
// end it is at least the last round its writer finished; the lines of neither go missing.
TEST(IniFileKill, TwoWritersNeverUndoEachOther)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trance.ini"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("; kept by hand\n[tool]\nedit1=start\n");
    }
    const QStringList names{QStringLiteral("a"), QStringLiteral("b")};
    QProcess writers[2];
    int finished[2] = {-1, -1}, seen[2] = {-1, -1};
    for (int w = 0; w < 2; ++w) {
        writers[w].start(QStringLiteral(INI_FILE_WRITER), {path, names[w]});
        ASSERT_TRUE(writers[w].waitForStarted(10000));
    }
    const auto check = [&](const QByteArray &file) {
        EXPECT_TRUE(file.startsWith("; kept by hand\n[tool]\nedit1=start\n")) << file.toStdString();
        for (int w = 0; w < 2; ++w) {
            const std::optional<QByteArray> v =
                ini_text::findValue(file, copySection(names[w]).toUtf8(), kCopyRoundKey.toUtf8());
            const int round = v ? v->toInt() : -1;
            EXPECT_GE(round, seen[w]) << "writer " << w << "'s save was undone:\n" << file.toStdString();
            seen[w] = std::max(seen[w], round);
        }
    };
    while ((finished[0] < 300 || finished[1] < 300) && !::testing::Test::HasFailure()) {
        for (int w = 0; w < 2; ++w) {
            writers[w].waitForReadyRead(5);
            const QList<QByteArray> lines = writers[w].readAll().trimmed().split('\n');
            if (!lines.last().isEmpty())
                finished[w] = lines.last().toInt();
            ASSERT_EQ(writers[w].state(), QProcess::Running) << "writer " << w << " stopped";
        }
        check(readAll(path));
    }
    for (QProcess &writer : writers) {
        writer.kill();
        writer.waitForFinished(10000);
    }
    check(readAll(path));
    for (int w = 0; w < 2; ++w)
        EXPECT_GE(seen[w], finished[w]) << "writer " << w;
}
