// What the mixer's buffer size costs and buys, on SDL_mixer and SDL's dummy driver, in real
// time: for each size, the process's CPU with the output open and nothing playing, the same
// while an MP3 plays, mpg123 decoding the same seconds to its dummy output as the reference,
// and how long closing the output takes (SDL lets its audio thread finish its mix and then
// waits two more buffers for the sound to drain: the least a change of size costs, during
// which nothing is heard and the closing thread waits).
//   bench_mixer_buffer FILE.mp3 [SECONDS, default 10]

#include <SDL.h>
#include <SDL_mixer.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>

extern char **environ;

namespace {

double cpuSeconds()
{
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double cpuOver(double seconds)
{
    const double before = cpuSeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return cpuSeconds() - before;
}

double mpg123Cpu(const char *file, double seconds)
{
    // An MPEG-1 layer III frame is 1152 samples.
    const std::string frames = std::to_string(long(seconds * 44100 / 1152) + 1);
    const char *args[] = {"mpg123", "-q", "-o", "dummy", "-n", frames.c_str(), file, nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "mpg123", nullptr, nullptr, const_cast<char **>(args), environ) != 0)
        return -1;
    int status;
    rusage child;
    wait4(pid, &status, 0, &child);
    return child.ru_utime.tv_sec + child.ru_stime.tv_sec + (child.ru_utime.tv_usec + child.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE.mp3 [SECONDS]\n", argv[0]);
        return 2;
    }
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_Init(MIX_INIT_MP3) == 0) {
        std::fprintf(stderr, "no SDL audio: %s\n", SDL_GetError());
        return 1;
    }
    std::printf("The mixer's buffer, %.0f s each, CPU in percent of one core (SDL's dummy output):\n", seconds);
    std::printf("  %6s %10s %10s %10s %7s %10s\n", "frames", "nothing", "playing", "mpg123", "ratio", "close");
    for (const int frames : {2048, 4096, 8192, 16384}) {
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, frames) != 0) {
            std::fprintf(stderr, "cannot open the output: %s\n", Mix_GetError());
            return 1;
        }
        const double idle = cpuOver(seconds);
        Mix_Music *music = Mix_LoadMUS(argv[1]);
        if (!music || Mix_PlayMusic(music, 1) != 0) {
            std::fprintf(stderr, "cannot play %s: %s\n", argv[1], Mix_GetError());
            return 1;
        }
        const double playing = cpuOver(seconds);
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        const double reference = mpg123Cpu(argv[1], seconds);
        // Closed at a random point of its mix, as a click would come.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::rand() % 97));
        const auto closing = std::chrono::steady_clock::now();
        Mix_CloseAudio();
        const double closeMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - closing).count();
        std::printf("  %6d %9.2f%% %9.2f%% %9.2f%% %6.2fx %8.0f ms\n", frames, 100 * idle / seconds,
                    100 * playing / seconds, 100 * reference / seconds, reference > 0 ? playing / reference : 0.0,
                    closeMs);
    }
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
}
