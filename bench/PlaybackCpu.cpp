// CPU use while a track plays through the media device (SDL's dummy driver, real time), with
// the position polled once a second as the player does, next to mpg123 decoding the same
// file to its dummy output. In percent of one core over the track's duration.
//   bench_playback_cpu FILE.mp3

#include "platform/media/SdlMediaDevice.h"

#include <QByteArray>
#include <chrono>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>

extern char **environ;

namespace {

double cpuSeconds(const rusage &u)
{
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE.mp3\n", argv[0]);
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::SdlMediaDevice device;
    device.open(argv[1]);
    const double trackSeconds = device.length() / 1000.0;

    rusage before, after;
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    device.play();
    while (device.position() < device.length())
        std::this_thread::sleep_for(std::chrono::seconds(1));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    getrusage(RUSAGE_SELF, &after);
    device.close();
    const double ours = cpuSeconds(after) - cpuSeconds(before);

    const char *args[] = {"mpg123", "-q", "-o", "dummy", argv[1], nullptr};
    pid_t pid;
    double theirs = -1;
    if (posix_spawnp(&pid, "mpg123", nullptr, nullptr, const_cast<char **>(args), environ) == 0) {
        int status;
        rusage child;
        wait4(pid, &status, 0, &child);
        theirs = cpuSeconds(child);
    }
    std::printf("CPU while a %.1f s track plays (percent of one core over the track's duration):\n", trackSeconds);
    std::printf("  media device (SDL_mixer, dummy output, %.1f s wall)  %6.2f %%  (%.3f s CPU)\n", wall,
                100 * ours / trackSeconds, ours);
    std::printf("  mpg123 -q -o dummy                                 %6.2f %%  (%.3f s CPU)\n",
                100 * theirs / trackSeconds, theirs);
    return 0;
}
