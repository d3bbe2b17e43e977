// Starts a program and measures, on the X server, the time from exec until its window with
// a given title is mapped and until the first frame is painted into it (the first damage the
// X server reports on that window); then, a second later, the program's resident memory.
// With --cpu the program is killed at its first painted frame instead, and the CPU time of
// all its threads until then (those already ended too) is what its parent's wait4 reports.
//
// usage: startup_probe [--cpu] TITLE PROGRAM [ARGS...]
// prints: startup_ms=... mapped_ms=... rss_kb=...   (startup_ms: exec to first painted frame)
//    or:  startup_ms=... mapped_ms=... cpu_ms=...

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string windowName(xcb_connection_t *c, xcb_window_t w)
{
    auto cookie = xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, nullptr);
    std::string name;
    if (reply) {
        name.assign(static_cast<const char *>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
        free(reply);
    }
    return name;
}

long residentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    const bool cpu = argc > 1 && std::strcmp(argv[1], "--cpu") == 0;
    if (cpu) {
        --argc;
        ++argv;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_probe [--cpu] TITLE PROGRAM [ARGS...]\n");
        return 2;
    }
    const std::string title = argv[1];
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "startup_probe: no X display\n");
        return 2;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "startup_probe: the X server has no DAMAGE extension\n");
        return 2;
    }
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const auto start = std::chrono::steady_clock::now();
    const auto msSinceStart = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    // Every top-level window is watched from its creation, before anything can be drawn
    // into it; the title tells which one counts once it is mapped.
    double mappedMs = -1, paintedMs = -1;
    xcb_window_t titled = 0;
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const xcb_window_t w = reinterpret_cast<xcb_create_notify_event_t *>(event)->window;
            xcb_damage_create(c, xcb_generate_id(c), w, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(c);
        } else if (type == XCB_MAP_NOTIFY && !titled) {
            const xcb_window_t w = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
            if (windowName(c, w) == title) {
                titled = w;
                mappedMs = msSinceStart();
            }
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            const auto *notify = reinterpret_cast<xcb_damage_notify_event_t *>(event);
            if (titled && notify->drawable == titled) {
                paintedMs = msSinceStart();
                if (cpu)
                    kill(pid, SIGKILL); // its CPU time stops here
                free(event);
                break;
            }
        }
        free(event);
    }
    if (cpu) {
        rusage usage{};
        kill(pid, SIGKILL); // no frame came
        wait4(pid, nullptr, 0, &usage);
        xcb_disconnect(c);
        const auto ms = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
        std::printf("startup_ms=%.1f mapped_ms=%.1f cpu_ms=%.1f\n", paintedMs, mappedMs,
                    ms(usage.ru_utime) + ms(usage.ru_stime));
        return paintedMs < 0 ? 1 : 0;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long rss = residentKb(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(c);
    std::printf("startup_ms=%.1f mapped_ms=%.1f rss_kb=%ld\n", paintedMs, mappedMs, rss);
    return paintedMs < 0 ? 1 : 0;
}
