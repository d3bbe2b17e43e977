// What the overlay's blend costs on a real X server: the 60 ms mode ("Energy and
// cheerfulness") run with the overlay's tinted pictures kept by the X server (the program's
// way) on a desktop without a compositor, next to the reference: the window system's opacity
// blended by a compositor (xcompmgr, started and stopped by the benchmark). The two take
// turns, a few seconds each, so that a busy moment of the shared machine falls on both.
//
// Usage: overlay_bench [rounds, default 4] [seconds per turn, default 5] [X server pid]
//
// For each way: the time from a colour change's timer tick to the change asked of the X
// server (the program's way: the request sent; the reference: the overlay painted and its
// backing store handed over), mean and p99, and the paint alone (none in the program's way);
// the time from a text change's tick (digits, suggestion) to the overlay's pictures or its
// paint brought up to date over the text line; the mode start, from the click to the first
// tinted picture shown (where the program's way tints the whole screen twice and sends both;
// the reference: the overlay's first paint); the processor time of the
// program, and of the X server and the compositor, while the mode runs, in per cent of one
// core; the program's resident memory at the end of each turn, next to its memory at rest
// before the first mode. In every other round a second client of the X server reads a pixel
// of the screen back each millisecond (bench/ScreenReader.h): the time from a colour change's
// tick to the change seen on the screen, as a compositor's or the server's drawing put it
// there; those rounds are left out of the processor time and memory. The benchmark runs with
// the program's allocator settings (OVERLAY_BENCH_DEFAULT_MALLOC=1: glibc's own).
//
// On a Wayland session (QT_QPA_PLATFORM=wayland, bench/wayland-overlay.sh) no compositor
// blends a window's opacity: the program's way (its pictures in buffers attached in turn)
// is measured next to the program painting its tinted pictures itself, and the third
// argument is the compositor's pid.

#include "bench/BenchServices.h"
#include "bench/Figures.h"
#include "bench/ScreenReader.h"
#include "menu/MenuWindow.h"
#include "platform/application/Application.h"
#include "platform/widgets/TintedBackdrop.h"
#include "program/CreateProgramWindows.h"
#include "program/ProgramWindows.h"
#include "stimulation/FlickerOverlay.h"
#include "stimulation/PictureWindow.h"
#include "stimulation/StimulationSession.h"
#include "tests/support/Controls.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using testing_support::control;

using namespace platform;
using namespace bench;

namespace {

const Steady::time_point kStart = Steady::now();
double nowMs() { return msSince(kStart); }

// The real clock, with what each tick changed noted: when a tick turned the overlay's
// colour or the text line, the overlay's next paint is what the user waits for.
class StampingClock final : public Clock {
public:
    qint64 nowMs() const override { return m_inner.nowMs(); }
    TimerId startTimer(int intervalMs, std::function<void()> tick) override
    {
        return m_inner.startTimer(intervalMs, [this, tick = std::move(tick)] {
            const double at = ::nowMs();
            const bool watching = windows && windows->overlay->isVisible();
            const Colour colour = watching ? windows->overlay->colour() : 0;
            const QString text = watching ? windows->picture->suggestionLine->caption() : QString();
            tick();
            if (!watching)
                return;
            if (windows->overlay->colour() != colour)
                colourTicks.push_back(at);
            if (windows->overlay->colour() != colour && backdrop && backdrop->shownByServer()) {
                // Asked of the server inside the tick: nothing is painted after it.
                colourRequested.push_back(::nowMs() - at);
            } else if (windows->overlay->colour() != colour)
                colourTickAt = at;
            if (windows->picture->suggestionLine->caption() != text)
                textTickAt = at;
        });
    }
    void stopTimer(TimerId id) override { m_inner.stopTimer(id); }

    const ProgramWindows *windows = nullptr;
    const TintedBackdrop *backdrop = nullptr;
    std::vector<double> colourRequested;
    std::vector<double> colourTicks;           // of every tick that changed the colour, in either way
    double colourTickAt = -1, textTickAt = -1; // waiting for the overlay's paint, or -1

private:
    QtClock m_inner;
};

// Runs the overlay's update requests itself, timing each: the paint and the hand-over of the
// backing store to the X server happen inside it.
class PaintTimer final : public QObject {
public:
    PaintTimer(QWidget *overlay, StampingClock &clock) : m_overlay(overlay), m_clock(clock)
    {
        overlay->installEventFilter(this);
    }
    std::vector<double> colourToPainted, colourPaint, textToPainted;
    double startAt = -1, startToPainted = -1;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object != m_overlay)
            return false;
        // A start's first paint may come with the window's first exposure, not an update
        // request: its own paint event is timed.
        if (event->type() == QEvent::Paint && startAt >= 0 && !m_insidePaint && !shownByServer()) {
            m_insidePaint = true;
            static_cast<QObject *>(m_overlay)->event(event); // QObject::event is public
            m_insidePaint = false;
            startToPainted = nowMs() - startAt;
            startAt = -1;
            m_clock.colourTickAt = m_clock.textTickAt = -1;
            return true;
        }
        if (event->type() != QEvent::UpdateRequest || m_inside)
            return false;
        m_inside = true;
        const double before = nowMs();
        static_cast<QObject *>(m_overlay)->event(event);
        const double after = nowMs();
        m_inside = false;
        if (m_clock.colourTickAt >= 0) {
            colourToPainted.push_back(after - m_clock.colourTickAt);
            colourPaint.push_back(after - before);
            m_clock.colourTickAt = -1;
            m_clock.textTickAt = -1; // painted whole, the new text with it
        }
        if (m_clock.textTickAt >= 0) {
            textToPainted.push_back(after - m_clock.textTickAt);
            m_clock.textTickAt = -1;
        }
        return true;
    }

public:
    // The program's way: a change of the text line reaches the server's pictures.
    void framesChanged()
    {
        if (startAt >= 0) { // the start's pictures made and shown
            startToPainted = nowMs() - startAt;
            startAt = -1;
            m_clock.colourTickAt = m_clock.textTickAt = -1;
            return;
        }
        if (m_clock.textTickAt >= 0) {
            textToPainted.push_back(nowMs() - m_clock.textTickAt);
            m_clock.textTickAt = -1;
        }
    }

private:
    bool shownByServer() const { return m_clock.backdrop && m_clock.backdrop->shownByServer(); }
    QWidget *m_overlay;
    StampingClock &m_clock;
    bool m_inside = false, m_insidePaint = false;
};

// The resident memory of the program now, in MiB (/proc/self/status).
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The processor time of another process so far (user and system, /proc/PID/stat), 0 when
// there is none.
double cpuSecondsOf(qint64 pid)
{
    if (pid <= 0)
        return 0;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// The processor time so far of this process's threads, in seconds: the main thread, the sound
// (SDL's audio threads), and the rest.
struct ThreadTimes {
    double main = 0, sound = 0, rest = 0;
};
ThreadTimes threadTimes()
{
    ThreadTimes times;
    const QString self = QString::number(getpid());
    for (const QString &tid : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(tid));
        const QByteArray name = comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            continue;
        const double seconds = (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
        (tid == self ? times.main : name.startsWith("SDLAudio") ? times.sound : times.rest) += seconds;
    }
    return times;
}

// What the turns of one way measured.
struct Way {
    const char *name;
    FlickerOverlay::Translucency translucency;
    bool compositor;
    std::vector<double> colourToPainted, colourPaint, textToPainted, start, resident, colourToScreen;
    double cpu = 0, others = 0, wall = 0;
    ThreadTimes threads{};
    int unseen = 0; // colour changes the second client did not see before the next one
};

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 4;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 5;
    const qint64 xServer = argc > 3 ? std::atoll(argv[3]) : 0;
    // The program's own allocator settings (program/main.cpp): without them glibc serves the
    // screen-size pictures freed and made again at each start from a heap that keeps them.
    if (!qEnvironmentVariableIsSet("OVERLAY_BENCH_DEFAULT_MALLOC")) {
        mallopt(M_MMAP_THRESHOLD, 256 * 1024);
        mallopt(M_ARENA_MAX, 1);
    }
    Q_INIT_RESOURCE(resources);
    QApplication qt(argc, argv);
    auto clock = std::make_unique<StampingClock>();
    StampingClock *stamping = clock.get();
    ProgramWindows windows; // declared first: it must outlive the windows
    Application app(bench::benchServices(std::move(clock)));
    createProgramWindows(app, windows);
    control<QLineEdit>(*windows.menu, "suggestionEdit")->setText(QStringLiteral("Relax"));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    PaintTimer paints(windows.overlay, *stamping);
    auto *backdrop = windows.overlay->findChild<TintedBackdrop *>();
    stamping->backdrop = backdrop;
    if (backdrop)
        QObject::connect(backdrop, &TintedBackdrop::serverFramesChanged, [&paints] { paints.framesChanged(); });
    runFor(500);
    const double atRest = residentMiB();

    // A first start, unmeasured, makes the native windows and decodes the picture.
    emit control<platform::PanelButton>(*windows.menu, "energyButton")->clicked();
    runFor(1000);
    windows.stimulation->leave();
    runFor(300);

    Way ways[] = {{"server's pictures, no comp.", FlickerOverlay::Translucency::Painted, false, {}, {}, {}, {}, {}, {}},
                  {"window opacity, xcompmgr", FlickerOverlay::Translucency::Window, true, {}, {}, {}, {}, {}, {}}};
    // Every other round a second client reads the screen back; its reads cost the X server
    // and the benchmark's process, so the processor time and memory come from the others.
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (wayland) {
        ways[0].name = "buffers attached in turn";
        ways[1] = {"painted by the program", FlickerOverlay::Translucency::Painted, false, {}, {}, {}, {}, {}, {}};
    }
    for (int round = 0; round < rounds; ++round)
        for (Way &way : ways) {
            // On Wayland no X client can read the screen back.
            const bool readBack = !wayland && round % 2 == 1;
            QProcess compositor;
            if (way.compositor) {
                compositor.start(QStringLiteral("xcompmgr"), {});
                if (!compositor.waitForStarted()) {
                    std::fprintf(stderr, "xcompmgr did not start: no reference\n");
                    return 1;
                }
                runFor(500);
            }
            windows.overlay->setTranslucency(way.translucency);
            if (backdrop)
                backdrop->setServerAllowed(&way == &ways[0]);
            paints.colourToPainted.clear();
            paints.colourPaint.clear();
            paints.textToPainted.clear();
            stamping->colourRequested.clear();
            stamping->colourTicks.clear();
            stamping->windows = &windows;
            paints.startAt = nowMs();
            emit control<platform::PanelButton>(*windows.menu, "energyButton")->clicked();
            runFor(500);
            ScreenReader reader;
            // Away from the text line, inside the picture.
            if (readBack && !reader.start(screen.width() * 3 / 4, screen.height() * 3 / 4, kStart)) {
                std::fprintf(stderr, "no second connection to the X server: nothing read back\n");
                return 1;
            }
            const size_t ticksBefore = stamping->colourTicks.size();
            const double cpu0 = cpuSeconds();
            const ThreadTimes threads0 = threadTimes();
            const double others0 = cpuSecondsOf(xServer) + cpuSecondsOf(compositor.processId());
            const Steady::time_point w0 = Steady::now();
            runFor(seconds * 1000);
            if (readBack) {
                const std::vector<ScreenReader::Change> seen = reader.stop();
                int unseen = 0;
                const std::vector<double> ticks(stamping->colourTicks.begin() + long(ticksBefore),
                                                stamping->colourTicks.end());
                const std::vector<double> toScreen = tickToScreen(ticks, seen, unseen);
                way.colourToScreen.insert(way.colourToScreen.end(), toScreen.begin(), toScreen.end());
                way.unseen += unseen;
            } else {
                way.cpu += cpuSeconds() - cpu0;
                const ThreadTimes threads1 = threadTimes();
                way.threads.main += threads1.main - threads0.main;
                way.threads.sound += threads1.sound - threads0.sound;
                way.threads.rest += threads1.rest - threads0.rest;
                way.others += cpuSecondsOf(xServer) + cpuSecondsOf(compositor.processId()) - others0;
                way.wall += msSince(w0) / 1000;
                way.resident.push_back(residentMiB());
            }
            stamping->windows = nullptr;
            windows.stimulation->leave();
            way.start.push_back(paints.startToPainted);
            way.colourToPainted.insert(way.colourToPainted.end(), stamping->colourRequested.begin(),
                                       stamping->colourRequested.end());
            for (auto [from, to] : {std::pair{&paints.colourToPainted, &way.colourToPainted},
                                    std::pair{&paints.colourPaint, &way.colourPaint},
                                    std::pair{&paints.textToPainted, &way.textToPainted}})
                to->insert(to->end(), from->begin(), from->end());
            if (way.compositor) {
                compositor.terminate();
                compositor.waitForFinished();
            }
            runFor(300);
        }

    const QSize overlay = windows.overlay->size() * windows.overlay->devicePixelRatioF();
    std::printf("Overlay (%dx%d) of the 60 ms mode at %dx%d%s, %d turns of %d s per way: ms from the tick (mean, p99), "
                "CPU in %% "
                "of one core, resident MiB (at rest %.1f)\n",
                overlay.width(), overlay.height(), screen.width(), screen.height(), wayland ? " on Wayland" : "",
                rounds, seconds, atRest);
    std::printf("  %-28s %5s %15s %13s %5s %13s %13s %9s %9s %9s %5s %15s %6s\n", "way", "n", "colour->asked",
                "its paint", "n", "text->shown", "start", "program", wayland ? "compos." : "X+comp.", "resident", "n",
                "colour->screen", "unseen");
    for (const Way &w : ways)
        std::printf(
            "  %-28s %5zu %7.3f %7.3f %6.2f %6.2f %5zu %6.2f %6.2f %6.1f %6.1f %8.2f%% %8.2f%% %9.1f %5zu %7.2f "
            "%7.2f %6d\n",
            w.name, w.colourToPainted.size(), mean(w.colourToPainted), p99(w.colourToPainted), mean(w.colourPaint),
            p99(w.colourPaint), w.textToPainted.size(), mean(w.textToPainted), p99(w.textToPainted), mean(w.start),
            p99(w.start), w.wall > 0 ? 100 * w.cpu / w.wall : 0.0,
            xServer > 0 && w.wall > 0 ? 100 * w.others / w.wall : 0.0,
            w.resident.empty() ? 0.0 : *std::max_element(w.resident.begin(), w.resident.end()), w.colourToScreen.size(),
            mean(w.colourToScreen), p99(w.colourToScreen), w.unseen);
    // The reference's turns give the overlay a backing store of Qt's (it paints its colour),
    // which stays with it for the rest of the run: the program's way alone is its first turn.
    for (const Way &w : ways) {
        std::printf(
            "  %-28s program's CPU by thread: main %.2f%%, sound %.2f%%, others %.2f%%; resident by turn:", w.name,
            w.wall > 0 ? 100 * w.threads.main / w.wall : 0.0, w.wall > 0 ? 100 * w.threads.sound / w.wall : 0.0,
            w.wall > 0 ? 100 * w.threads.rest / w.wall : 0.0);
        for (double r : w.resident)
            std::printf(" %.1f", r);
        std::printf("\n");
    }
    return 0;
}
