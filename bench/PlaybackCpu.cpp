// CPU and memory while a track plays through the media device (SDL's dummy driver, real
// time), with the position polled once a second as the player does, next to mpg123 decoding
// the same part of the same file to its dummy output. CPU in percent of one core over the
// seconds played; memory as resident set size, before the sound libraries are loaded, with
// the audio output open and nothing playing ("at rest"), and the most seen while playing.
// Before the track plays, the output is left open with nothing playing for up to 10 s: what
// SDL's audio thread costs by its wake-ups alone (a mix of silence every 4096 frames), the
// floor under any track.
//   bench_playback_cpu FILE.mp3 [SECONDS]   (default: the whole track)
// The process runs with glibc's allocator set as the program sets it (main.cpp).

#include "platform/media/AudioOutput.h"
#include "platform/media/SdlMediaDevice.h"

#include <QByteArray>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <malloc.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>

extern char **environ;

namespace {

double cpuSeconds(const rusage &u)
{
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// VmRSS of this process, in MiB.
double residentMiB()
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1)
            break;
    std::fclose(f);
    return kb / 1024.0;
}

// Each thread's time on a core so far, in seconds, by thread id, with its name.
struct ThreadTime {
    std::string name;
    double seconds;
};
std::map<std::string, ThreadTime> threadTimes()
{
    std::map<std::string, ThreadTime> times;
    DIR *tasks = opendir("/proc/self/task");
    while (dirent *entry = tasks ? readdir(tasks) : nullptr) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string dir = std::string("/proc/self/task/") + entry->d_name;
        char name[64] = "?";
        unsigned long long ns = 0;
        if (FILE *f = std::fopen((dir + "/comm").c_str(), "r")) {
            if (std::fscanf(f, "%63s", name) != 1)
                name[0] = 0;
            std::fclose(f);
        }
        if (FILE *f = std::fopen((dir + "/schedstat").c_str(), "r")) {
            if (std::fscanf(f, "%llu", &ns) != 1)
                ns = 0;
            std::fclose(f);
        }
        times[entry->d_name] = {name, ns / 1e9};
    }
    if (tasks)
        closedir(tasks);
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE.mp3 [SECONDS]\n", argv[0]);
        return 2;
    }
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_ARENA_MAX, 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const double beforeSound = residentMiB();
    platform::AudioOutput::ensureOpen();
    const double atRest = residentMiB();
    platform::SdlMediaDevice device;
    device.open(argv[1]);
    const double trackSeconds = device.length() / 1000.0;
    const double seconds = argc > 2 ? std::min(std::atof(argv[2]), trackSeconds) : trackSeconds;

    rusage before, after;
    const double restSeconds = std::min(seconds, 10.0);
    getrusage(RUSAGE_SELF, &before);
    std::this_thread::sleep_for(std::chrono::duration<double>(restSeconds));
    getrusage(RUSAGE_SELF, &after);
    const double atRestCpu = cpuSeconds(after) - cpuSeconds(before);

    const std::map<std::string, ThreadTime> threadsBefore = threadTimes();
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    device.play();
    double mostResident = residentMiB();
    const auto played = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    while (device.position() < device.length() && played() < seconds) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        mostResident = std::max(mostResident, residentMiB());
    }
    const double wall = played();
    getrusage(RUSAGE_SELF, &after);
    std::map<std::string, double> byName;
    for (const auto &[id, t] : threadTimes()) {
        const auto was = threadsBefore.find(id);
        byName[t.name] += t.seconds - (was == threadsBefore.end() ? 0 : was->second.seconds);
    }
    device.close();
    const double ours = cpuSeconds(after) - cpuSeconds(before);

    // The same seconds of the file: an MPEG-1 layer III frame is 1152 samples.
    const std::string frames = std::to_string(long(wall * 44100 / 1152) + 1);
    const char *args[] = {"mpg123", "-q", "-o", "dummy", "-n", frames.c_str(), argv[1], nullptr};
    pid_t pid;
    double theirs = -1;
    if (posix_spawnp(&pid, "mpg123", nullptr, nullptr, const_cast<char **>(args), environ) == 0) {
        int status;
        rusage child;
        wait4(pid, &status, 0, &child);
        theirs = cpuSeconds(child);
    }
    std::printf("CPU while %.1f s of a %.1f s track play (percent of one core over the seconds played):\n", wall,
                trackSeconds);
    std::printf("  media device (SDL_mixer, dummy output)  %6.2f %%  (%.3f s CPU)\n", 100 * ours / wall, ours);
    std::printf("  mpg123 -q -o dummy                      %6.2f %%  (%.3f s CPU)\n", 100 * theirs / wall, theirs);
    std::printf("  ratio                                   %6.2fx\n", theirs > 0 ? ours / theirs : 0.0);
    std::printf("  the output open, nothing playing        %6.2f %%  (%.3f s CPU in %.0f s)\n",
                100 * atRestCpu / restSeconds, atRestCpu, restSeconds);
    std::printf("  by thread:");
    for (const auto &[name, cpu] : byName)
        std::printf(" %s %.3f s", name.c_str(), cpu);
    std::printf("\n");
    std::printf("Resident memory: %.1f MiB before the sound libraries, %.1f MiB at rest with the output open, "
                "%.1f MiB at most while playing (+%.1f MiB)\n",
                beforeSound, atRest, mostResident, mostResident - atRest);
    return 0;
}
