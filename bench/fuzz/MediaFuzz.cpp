// libFuzzer target: arbitrary bytes as a track of the music player (the media device, through
// MediaDeviceControl) and as a mode's looping sound (the sound player, which reads
// plain WAV itself and hands anything else to SDL_mixer whole), on SDL's dummy audio driver.
// Besides crashes, sanitizer reports and hangs (libFuzzer's -timeout), it checks the
// contracts of platform/media/MediaDeviceControl.h and SdlMediaDevice.h: an open either succeeds or
// raises MediaDeviceError with a text and leaves nothing open; an open track has a length,
// its position stays within it, and a stopped track keeps its position. And no input leaves
// a file descriptor open.
//
// Per input the bytes go to one fresh file on a memory file system; SDL and the audio output
// are opened once for the whole run.

#include "platform/core/Error.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/MediaDeviceControl.h"
#include "platform/media/SdlLoopingSound.h"
#include "platform/media/SdlMediaDevice.h"
#include "testing/OpenDescriptors.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

using namespace platform;
using testing_support::openDescriptors;

namespace {

QByteArray s_folder;
QByteArray s_track; // "<folder>/input.mp3"
SdlMediaDevice *s_device = nullptr;
SdlLoopingSound *s_sound = nullptr;

// Long enough for the dummy driver's mixing thread to run now and then during a play (it
// mixes one 2048-frame buffer every 46 ms), short enough for a million inputs.
constexpr auto kPlayFor = std::chrono::milliseconds(1);

[[noreturn]] void failed(const char *what, const QString &detail = QString())
{
    std::fprintf(stderr, "invariant broken: %s %s\n", what, qPrintable(detail));
    std::abort();
}

void removeFolder()
{
    ::unlink(s_track.constData());
    ::rmdir(s_folder.constData());
}

// A new file each time (a new inode), so the sound player never takes it for the one it kept.
void writeTrack(const uint8_t *data, size_t size)
{
    ::unlink(s_track.constData());
    const int fd = ::open(s_track.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        failed("cannot write the input file", QString::fromLocal8Bit(s_track));
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            failed("cannot write the input file", QString::fromLocal8Bit(s_track));
        done += size_t(n);
    }
    ::close(fd);
}

void playTrack()
{
    MediaDeviceControl player(s_device);
    player.fileName = s_track;
    try {
        player.open();
    } catch (const MediaDeviceError &e) {
        if (e.message().isEmpty())
            failed("a failed open without a text");
        if (s_device->isOpen())
            failed("a failed open left the device open");
        return;
    }
    const qint32 length = player.length();
    if (length <= 0)
        failed("an open track without a length");
    if (player.position() != 0)
        failed("a track opened away from its start");
    player.play();
    std::this_thread::sleep_for(kPlayFor);
    const qint32 playing = player.position();
    if (playing < 0 || playing > length)
        failed("a position outside the track");
    player.stop();
    const qint32 stopped = player.position();
    if (stopped < 0 || stopped > length || player.position() != stopped)
        failed("a stopped track does not keep its position");
    // The player closes the device as it goes.
}

void loopSound()
{
    s_sound->playLooping(QFile::decodeName(s_track));
    // A decoder that never finishes is the fuzzer's timeout.
    while (s_sound->loading())
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    s_sound->playLooping(QString());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    QByteArray folder = qgetenv("MIRVANE_FUZZ_DIR");
    if (folder.isEmpty())
        folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    QByteArray pattern = folder + "/mirvane-media-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        std::perror("media fuzz: mkdtemp");
        std::exit(1);
    }
    s_folder = pattern;
    s_track = s_folder + "/input.mp3";
    std::atexit(removeFolder);
    if (!AudioOutput::ensureOpen()) {
        std::fprintf(stderr, "media fuzz: no audio output on the dummy driver: %s\n",
                     qPrintable(AudioOutput::failure()));
        std::exit(1);
    }
    // For the whole run: the sound player keeps its last sound, as the program's does.
    s_device = new SdlMediaDevice;
    s_sound = new SdlLoopingSound;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    writeTrack(data, size);
    playTrack();
    loopSound();
    // A descriptor left open is a leak the sanitizers do not see. The decoders' libraries may
    // open a few of their own the first time they are used, hence the slack.
    static const int allowed = openDescriptors() + 4;
    if (openDescriptors() > allowed)
        failed("descriptors left open", QString::number(openDescriptors()));
    return 0;
}
