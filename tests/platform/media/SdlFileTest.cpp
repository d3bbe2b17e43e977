// SDL's view of a descriptor the program opened: the buffered reads and seeks must give what
// the file holds at every position, however the decoders mix small reads, large reads and
// seeks, as a plain read of the file at that offset would.

#include "platform/media/SdlFile.h"
#include "platform/media/SdlApi.h"
#include "tests/support/TempFolder.h"

#include <QByteArray>
#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

using namespace platform;

namespace {

// Bytes that differ from their neighbours, so a read from a wrong offset shows.
QByteArray pattern(int bytes)
{
    QByteArray b(bytes, Qt::Uninitialized);
    for (int i = 0; i < bytes; ++i)
        b[i] = char((i * 7 + i / 251) & 0xFF);
    return b;
}

class SdlFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!sdl())
            GTEST_SKIP() << "SDL cannot be loaded here";
    }
    // The file written, opened, and handed over with its descriptor's offset at `offset`.
    SDL_RWops *over(const QByteArray &bytes, off_t offset = 0)
    {
        const QByteArray path = folder.path() + "/track.mp3";
        QFile f(QString::fromLocal8Bit(path));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::lseek(fd, offset, SEEK_SET), offset);
        return sdlFileOver(fd);
    }
    testing_support::TempFolder folder;
};

} // namespace

// Thousands of reads and seeks of every kind, from a fixed seed, each checked against the
// file: small reads (the decoders' headers and byte-wise scans), reads larger than the
// buffer, reads of whole records of 3 and 4 bytes across the end, and seeks from the start,
// the current position and the end, within what was read and beyond it.
TEST_F(SdlFile, ReadsAndSeeksGiveTheFileAsItIs)
{
    const QByteArray bytes = pattern(100'000);
    SDL_RWops *rw = over(bytes);
    ASSERT_NE(rw, nullptr);
    EXPECT_EQ(rw->size(rw), bytes.size());
    std::mt19937 random(20261217);
    Sint64 position = 0;
    QByteArray got(70'000, '\0');
    for (int step = 0; step < 5000; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step << " at " << position);
        const int choice = int(random() % 10);
        if (choice < 6) {
            const size_t size = choice == 0 ? 3 : choice == 1 ? 4 : 1;
            const size_t count = choice == 2 ? random() % 40'000 : random() % 64;
            const size_t n = rw->read(rw, got.data(), size, count);
            const Sint64 left = std::max<Sint64>(0, bytes.size() - position);
            const size_t whole = std::min<size_t>(count, size_t(left) / size);
            ASSERT_EQ(n, whole);
            ASSERT_EQ(QByteArray(got.constData(), int(n * size)), bytes.mid(int(position), int(n * size)));
            // A record cut by the end is read as far as it goes, as from a plain file.
            position = std::min<Sint64>(position + Sint64(count * size), std::max<Sint64>(position, bytes.size()));
        } else {
            const int whence = choice == 6 ? RW_SEEK_SET : choice == 7 ? RW_SEEK_END : RW_SEEK_CUR;
            const Sint64 offset = whence == RW_SEEK_SET   ? Sint64(random() % 110'000)
                                  : whence == RW_SEEK_END ? -Sint64(random() % 1000)
                                                          : Sint64(random() % 40'000) - 20'000;
            const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_END ? bytes.size() : position;
            const Sint64 result = rw->seek(rw, offset, whence);
            if (base + offset < 0) {
                ASSERT_EQ(result, -1);
            } else {
                ASSERT_EQ(result, base + offset);
                position = result;
            }
        }
        ASSERT_EQ(rw->seek(rw, 0, RW_SEEK_CUR), position);
    }
    EXPECT_EQ(rw->close(rw), 0);
}

// The descriptor may have been read before it is handed over: SDL starts where it stands.
TEST_F(SdlFile, StartsAtTheDescriptorsOffset)
{
    const QByteArray bytes = pattern(1000);
    SDL_RWops *rw = over(bytes, 300);
    ASSERT_NE(rw, nullptr);
    EXPECT_EQ(rw->seek(rw, 0, RW_SEEK_CUR), 300);
    char four[4];
    ASSERT_EQ(rw->read(rw, four, 1, 4), 4u);
    EXPECT_EQ(QByteArray(four, 4), bytes.mid(300, 4));
    rw->close(rw);
}
