// What a desktop can hold under the names the program reads: a named pipe, a folder, a link to
// /dev/zero, a socket. Every reader refuses each of them at once, as its own failure (the
// settings read as empty, a track fails to open, a mode sound is silent, a picture cannot be
// opened), instead of waiting for a writer that never comes or reading without end. Each
// read runs on a worker thread against a one-second deadline, so a reader that blocks fails
// the test rather than hanging it.

#include "platform/core/Error.h"
#include "platform/core/IniFile.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/JpegPicture.h"
#include "platform/media/SdlLoopingSound.h"
#include "platform/media/SdlMediaDevice.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace platform;

namespace {

enum class Kind { NamedPipe, Folder, LinkToDevZero, Socket };

struct SpecialFile {
    const char *what;
    Kind kind;
};

const SpecialFile kSpecialFiles[] = {
    {"named pipe", Kind::NamedPipe},
    {"folder", Kind::Folder},
    {"link to /dev/zero", Kind::LinkToDevZero},
    {"socket", Kind::Socket},
};

// Makes the special file; a socket stays bound (and its descriptor open) until the returned
// descriptor is closed.
int make(const QByteArray &path, Kind kind)
{
    switch (kind) {
    case Kind::NamedPipe:
        EXPECT_EQ(::mkfifo(path.constData(), 0644), 0);
        return -1;
    case Kind::Folder:
        EXPECT_EQ(::mkdir(path.constData(), 0755), 0);
        return -1;
    case Kind::LinkToDevZero:
        EXPECT_EQ(::symlink("/dev/zero", path.constData()), 0);
        return -1;
    case Kind::Socket: {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.constData());
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        return fd;
    }
    }
    return -1;
}

mode_t typeOf(const QByteArray &path)
{
    struct stat info = {};
    ::lstat(path.constData(), &info);
    return info.st_mode & S_IFMT;
}

// One reader of the program: the name it reads, and what it makes of the file (empty when it
// gave its own failure, otherwise what went wrong).
struct Reader {
    const char *what;
    const char *name;
    std::function<std::string(const QByteArray &path)> read;
};

template <class E, class F>
std::string raises(F f)
{
    try {
        f();
    } catch (const E &) {
        return {};
    }
    return "nothing raised";
}

const Reader kReaders[] = {
    {"settings file", "trance.ini",
     [](const QByteArray &path) -> std::string {
         IniFile ini(QFile::decodeName(path));
         if (ini.readString("tool", "edit1", "<default>") != QStringLiteral("<default>"))
             return "read something";
         const mode_t before = typeOf(path);
         const std::string write = raises<Error>([&] { ini.writeString("tool", "edit1", "x"); });
         if (!write.empty())
             return "writing over it: " + write;
         return typeOf(path) == before ? std::string() : "replaced by a file";
     }},
    {"track", "song.mp3",
     [](const QByteArray &path) {
         SdlMediaDevice device;
         std::string result = raises<MediaDeviceError>([&] { device.open(path); });
         return result.empty() && device.isOpen() ? std::string("open") : result;
     }},
    {"mode sound", "2.wav",
     [](const QByteArray &path) {
         SdlLoopingSound player;
         player.playLooping(QFile::decodeName(path));
         return player.playing() ? std::string("playing") : std::string();
     }},
    {"picture", "1.jpg",
     [](const QByteArray &path) { return raises<Error>([&] { JpegPicture::load(QFile::decodeName(path)); }); }},
};

} // namespace

TEST(SpecialFiles, EveryReaderRefusesAtOnce)
{
    const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
    qputenv("SDL_AUDIODRIVER", "dummy");
    for (const SpecialFile &file : kSpecialFiles) {
        for (const Reader &reader : kReaders) {
            SCOPED_TRACE(std::string(reader.what) + " on a " + file.what);
            testing_support::TempFolder dir;
            const QByteArray path = dir.path() + '/' + reader.name;
            const int socket = make(path, file.kind);

            auto done = std::make_shared<std::promise<std::string>>();
            std::future<std::string> result = done->get_future();
            std::thread([done, &reader, path] { done->set_value(reader.read(path)); }).detach();
            if (result.wait_for(std::chrono::seconds(1)) != std::future_status::ready) {
                ADD_FAILURE() << "still reading after a second";
                // A writer lets a reader stuck on the pipe go on; one reading /dev/zero without
                // end cannot be stopped, and the test binary cannot carry on beside it.
                const int writer = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0)
                    ::close(writer);
                if (result.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
                    std::fprintf(stderr, "%s on a %s never returned; stopping\n", reader.what, file.what);
                    std::_Exit(1);
                }
            }
            EXPECT_EQ(result.get(), "");
            if (socket >= 0)
                ::close(socket);
        }
    }
    AudioOutput::shutdown();
    qputenv("SDL_AUDIODRIVER", driver);
}
