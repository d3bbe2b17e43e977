// A track's tags: TagLib's reader on the committed fixtures and on files whose tags are broken,
// and the real media device reading them on its worker from the bytes it read for the decoder,
// never failing a track because of them.

#include "platform/core/Error.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/SdlMediaDevice.h"
#include "platform/media/TagLibReader.h"
#include "tests/platform/media/DiskOutput.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using platform::AudioOutput;
using platform::SdlMediaDevice;
using platform::TagLibReader;
using platform::TagReader;
using platform::TrackTags;

namespace {

QByteArray fixture(const char *name) { return QByteArray(MIRVANE_FIXTURES "/") + name; }

QByteArray contents(const QByteArray &path)
{
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::string str(const QStringList &list) { return list.join(QLatin1Char('|')).toStdString(); }

// Big-endian 32 bits at `at`, as ID3v2.3 frame sizes are written.
void putSize(QByteArray &bytes, qsizetype at, quint32 size)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((size >> (24 - 8 * i)) & 0xff);
}

// Answers what the test sets and records where and what it was asked.
class ScriptedReader final : public TagReader {
public:
    TrackTags read(const QByteArray &fileBytes) const override
    {
        std::lock_guard<std::mutex> lock(mutex);
        seen = fileBytes;
        thread = std::this_thread::get_id();
        if (raise)
            throw platform::Error(QStringLiteral("broken tag"));
        return answer;
    }
    TrackTags answer;
    bool raise = false;
    mutable std::mutex mutex;
    mutable QByteArray seen;
    mutable std::thread::id thread;
};

class TagsOnDevice : public ::testing::Test {
protected:
    ~TagsOnDevice() override { AudioOutput::shutdown(); }
    disk_output::DiskOutput disk;
};

// Opens `path` on `device` within a generous bound; the error text, empty when it opened.
QString openText(SdlMediaDevice &device, const QByteArray &path)
{
    try {
        if (!device.openWithin(path, std::chrono::seconds(5), {}))
            return QStringLiteral("late");
    } catch (const platform::MediaDeviceError &e) {
        return e.message().isEmpty() ? QStringLiteral("failed") : e.message();
    }
    return QString();
}

} // namespace

// ID3v2 wins over ID3v1 (its UTF-16 title is whole where ID3v1 has no Cyrillic), ID3v1 alone at
// the file's end is read, the front cover comes whole, and a file without tags has none.
TEST(TagLibReader, ReadsTheTagsTheFileHas)
{
    const struct {
        const char *file;
        const char *title;
        QStringList artists;
        const char *album;
        int trackNumber;
        bool cover;
    } rows[] = {
        {"tagged.mp3", "Тихий вечер", {"Solenne Ensemble"}, "Evening Calm", 3, true},
        {"id3v1-only.mp3", "Quiet Evening", {"Solenne Ensemble"}, "Evening Calm", 3, false},
        {"tone-1s.mp3", "", {}, "", 0, false},
    };
    const TagLibReader reader;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.file);
        const TrackTags tags = reader.read(contents(fixture(row.file)));
        EXPECT_EQ(tags.title.toStdString(), std::string(row.title));
        EXPECT_EQ(str(tags.artists), str(row.artists));
        EXPECT_EQ(tags.album.toStdString(), std::string(row.album));
        EXPECT_EQ(tags.trackNumber, row.trackNumber);
        EXPECT_EQ(tags.cover, row.cover ? contents(fixture("cover.jpg")) : QByteArray());
        if (row.cover) {
            EXPECT_EQ(tags.coverType, QStringLiteral("image/jpeg"));
        }
    }
    EXPECT_TRUE(reader.read(QByteArray()).title.isEmpty());
}

// Broken tags are read as far as they go, or not at all, and never decide whether a track
// opens: with the reader every file opens exactly as it does without one, and a file whose
// music is whole opens, whatever lengths its tags claim (SDL_mixer, given them, crashed on a
// frame longer than its tag and refused an APE or Lyrics3 tag longer than the file).
TEST_F(TagsOnDevice, BrokenTagsNeverFailATrack)
{
    const QByteArray tagged = contents(fixture("tagged.mp3"));
    ASSERT_TRUE(tagged.startsWith("ID3"));
    const qsizetype title = tagged.indexOf("TIT2");
    const qsizetype picture = tagged.indexOf("APIC");
    ASSERT_GT(title, 0);
    ASSERT_GT(picture, 0);
    const QByteArray plain = contents(fixture("tone-1s.mp3"));
    const QByteArray id3v1 = QByteArray("TAG") + QByteArray(125, 'x');
    const auto apeFooter = [](quint32 length) {
        QByteArray footer("APETAGEX");
        for (const quint32 field : {2000u, length, 5u, 0u})
            for (int i = 0; i < 4; ++i)
                footer += char((field >> (8 * i)) & 0xff);
        return footer + QByteArray(8, '\0');
    };
    const auto edited = [&tagged](const std::function<void(QByteArray &)> &edit) {
        QByteArray bytes = tagged;
        edit(bytes);
        return bytes;
    };
    const struct {
        const char *what;
        QByteArray bytes;
        bool musicWhole;
    } rows[] = {
        {"frame longer than its tag", edited([&](QByteArray &b) { putSize(b, title + 4, 0x7fffffff); }), true},
        {"picture longer than the file", edited([&](QByteArray &b) { putSize(b, picture + 4, 0xfffffff0); }), true},
        {"frames of no length", edited([&](QByteArray &b) { putSize(b, title + 4, 0); }), true},
        {"tag longer than the file", edited([](QByteArray &b) { b.replace(6, 4, "\x7f\x7f\x7f\x7f", 4); }), false},
        {"cut inside the picture", tagged.left(picture + 40), false},
        {"a tag header alone", QByteArray("ID3\x03\x00\x00\x00\x00\x00\x7f", 10), false},
        {"an ID3v1 tag alone", QByteArray("TAG") + QByteArray(125, '\xff'), false},
        {"APE tag longer than the file", plain + apeFooter(0x7ffffff0) + id3v1, true},
        {"APE tag of no length", plain + apeFooter(0), true},
        {"Lyrics3 tag longer than the file", plain + "LYRICSBEGIN" + "IND0000211" + "999999LYRICS200" + id3v1, true},
        {"ID3v1 cut from the music", plain.left(100) + id3v1, false},
    };
    QTemporaryDir dir;
    auto reader = std::make_shared<TagLibReader>();
    SdlMediaDevice withTags(reader);
    SdlMediaDevice withoutTags;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("broken.mp3")));
        QFile file(QFile::decodeName(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(row.bytes);
        file.close();
        reader->read(row.bytes); // returns, whatever it makes of them
        const QString outcome = openText(withTags, path);
        EXPECT_EQ(outcome.toStdString(), openText(withoutTags, path).toStdString());
        if (row.musicWhole) {
            EXPECT_TRUE(outcome.isEmpty()) << outcome.toStdString();
        }
        withTags.close();
        withoutTags.close();
    }
}

// The device asks its reader on the worker that reads the track, with the whole file (ID3v1 is
// at its end), keeps the answer while the track is open, and opens a track whose reader raises.
TEST_F(TagsOnDevice, TagsAreReadOnTheWorkerFromTheWholeFile)
{
    auto reader = std::make_shared<ScriptedReader>();
    reader->answer.title = QStringLiteral("Title");
    reader->answer.artists = QStringList{QStringLiteral("One"), QStringLiteral("Two")};
    SdlMediaDevice device(reader);
    EXPECT_TRUE(openText(device, fixture("id3v1-only.mp3")).isEmpty());
    {
        std::lock_guard<std::mutex> lock(reader->mutex);
        EXPECT_NE(reader->thread, std::this_thread::get_id());
        EXPECT_EQ(reader->seen, contents(fixture("id3v1-only.mp3")));
    }
    EXPECT_EQ(device.tags().title, QStringLiteral("Title"));
    EXPECT_EQ(str(device.tags().artists), "One|Two");
    device.close();
    EXPECT_TRUE(device.tags().title.isEmpty());

    reader->raise = true;
    EXPECT_TRUE(openText(device, fixture("tagged.mp3")).isEmpty());
    EXPECT_TRUE(device.isOpen());
    EXPECT_TRUE(device.tags().title.isEmpty());
    device.close();
}

// A long track gives the reader its ID3v2 tags and its end only, which still hold all its tags.
TEST_F(TagsOnDevice, LongTrackKeepsItsTags)
{
    const struct {
        const char *file;
        const char *title;
        bool cover;
    } rows[] = {{"tagged.mp3", "Тихий вечер", true}, {"id3v1-only.mp3", "Quiet Evening", false}};
    QTemporaryDir dir;
    SdlMediaDevice device(std::make_shared<TagLibReader>());
    for (const auto &row : rows) {
        SCOPED_TRACE(row.file);
        const QByteArray short_ = contents(fixture(row.file));
        const qsizetype music = short_.indexOf("\xff\xfb");
        ASSERT_GE(music, 0);
        QByteArray frames;
        while (frames.size() < 20 * 1024 * 1024)
            frames += short_.mid(music, short_.size() - music - 128); // the music, without ID3v1
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("long.mp3")));
        QFile file(QFile::decodeName(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(short_.left(music) + frames + short_.right(128));
        file.close();
        ASSERT_TRUE(openText(device, path).isEmpty());
        EXPECT_EQ(device.tags().title.toStdString(), std::string(row.title));
        EXPECT_EQ(device.tags().album, QStringLiteral("Evening Calm"));
        EXPECT_EQ(device.tags().trackNumber, 3);
        EXPECT_EQ(device.tags().cover.isEmpty(), !row.cover);
        device.close();
    }
}
