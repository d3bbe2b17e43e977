// Flicker and text timing of the three modes with the real clock, on a real X server, what a
// phase change costs between its tick and the end of its paint, and the processor time a
// running mode costs.
//
// Usage: flicker_bench [seconds per mode and timing, default 30] [seconds of the CPU run, default 10]
//
// The real windows run on the real clock, wrapped so that every tick is stamped with a
// steady clock and the overlay's colour and the text line are looked at after it. Each mode
// runs three times in turn: with the program's timing (a handed-over period counts from the
// time its tick was due), with the rule of a period counted from the moment its handler ran
// (HandOver::FromRealTime, a switch on the same clock), and with a plain restarted-timer clock
// (RestartedTimerClock.h: a precise QTimer restarted at every hand-over). From the stamps come the long-run mean
// half-period (the slope of the times of the returns to red against their number, halved) and each phase's length
// against nominal; the per-phase table also shows what a coarse timer that fires only on a 64 Hz tick makes of the
// nominal length (it rounds up to a multiple of 15.625 ms).

#include "bench/BenchServices.h"
#include "bench/CallCounters.h"
#include "bench/Figures.h"
#include "bench/RestartedTimerClock.h"
#include "menu/MenuWindow.h"
#include "platform/application/Application.h"
#include "program/CreateProgramWindows.h"
#include "program/ProgramWindows.h"
#include "stimulation/FlickerOverlay.h"
#include "stimulation/PictureWindow.h"
#include "tests/support/Controls.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

using testing_support::control;

using namespace platform;
using namespace bench;

namespace {

// What one tick did: when it began (ms since the run's start) and what its handler cost.
struct Tick {
    double atMs;
    bench::CallCounts calls;
};

// How the timers of one run are timed.
enum class Timing {
    Program,         // the program's clock and rule: a handed-over period counts from the tick's due time
    FromCallRule,    // the program's clock switched to HandOver::FromRealTime: from the moment of the call
    RestartedTimers, // RestartedTimerClock: a precise QTimer restarted from the moment of the call
};

// The real clock with a hook around every tick, over the program's clock or the restarted-timer
// one. The wrapped ticks wait in a table reserved up front, so that the wrapper itself
// allocates nothing when timers start and stop on the program's clock.
class RecordingClock final : public Clock {
public:
    RecordingClock() { m_slots.reserve(64); }
    qint64 nowMs() const override { return current().nowMs(); }
    TimerId startTimer(int intervalMs, std::function<void()> tick) override
    {
        size_t slot = 0;
        while (slot < m_slots.size() && m_slots[slot].id != 0)
            ++slot;
        if (slot == m_slots.size())
            m_slots.push_back({});
        Slot &s = m_slots[slot];
        s.tick = std::move(tick);
        s.clock = &current();
        s.id = s.clock->startTimer(intervalMs, [this, slot] { run(slot); });
        return s.id == 0 ? 0 : TimerId(slot + 1);
    }
    void stopTimer(TimerId id) override
    {
        if (id <= 0 || size_t(id) > m_slots.size() || m_slots[id - 1].id == 0)
            return;
        Slot &s = m_slots[id - 1];
        s.clock->stopTimer(s.id);
        s.id = 0;
    }
    void setTiming(Timing timing)
    {
        m_timing = timing;
        m_program.setHandOver(timing == Timing::Program ? HandOver::FromDueTime : HandOver::FromRealTime);
    }

    std::function<void()> beforeTick;
    std::function<void(const Tick &)> afterTick;
    Steady::time_point t0 = Steady::now();

private:
    struct Slot {
        TimerId id = 0; // the inner clock's, 0 when free
        Clock *clock = nullptr;
        std::function<void()> tick;
    };
    Clock &current() { return m_timing == Timing::RestartedTimers ? static_cast<Clock &>(m_restarted) : m_program; }
    const Clock &current() const { return const_cast<RecordingClock *>(this)->current(); }
    void run(size_t slot)
    {
        // A copy: the handler may stop its own timer and start another in the same slot.
        const std::function<void()> tick = m_slots[slot].tick;
        const double at = msSince(t0);
        if (beforeTick)
            beforeTick();
        const bench::CallCounts before = bench::counted();
        tick();
        const bench::CallCounts calls = bench::counted() - before;
        if (afterTick)
            afterTick({at, calls});
    }

    Timing m_timing = Timing::Program;
    QtClock m_program;
    bench::RestartedTimerClock m_restarted;
    std::vector<Slot> m_slots;
};

// The paints of the overlay after a colour change: when its paint event arrives (its
// background is filled by then), when the event loop is idle again (the backing store has
// been flushed to the X server), and what they cost.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget *overlay) : m_overlay(overlay)
    {
        qApp->installEventFilter(this);
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                [this] { idle(); });
    }
    // A colour change's tick began at atMs.
    void colourChanged(double atMs)
    {
        m_tickAt = atMs;
        m_waiting = true;
    }
    Steady::time_point t0;
    bool counting = false; // paints are counted only while this is on
    int overlayPaints = 0, otherPaints = 0;
    double overlayArea = 0, otherArea = 0; // painted pixels
    std::vector<double> toPainted, toFlushed;
    std::vector<bench::CallCounts> paintCalls;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest && object == m_overlay && m_waiting) {
            m_painting = true;
            m_before = bench::counted();
        } else if (event->type() == QEvent::Paint && object->isWidgetType() && counting) {
            const QRegion region = static_cast<QPaintEvent *>(event)->region();
            double area = 0;
            for (const QRect &r : region)
                area += double(r.width()) * r.height();
            if (object == m_overlay) {
                ++overlayPaints;
                overlayArea += area;
                if (m_painting && m_paintedAt < 0)
                    m_paintedAt = msSince(t0);
            } else {
                ++otherPaints;
                otherArea += area;
            }
        }
        return false;
    }

private:
    void idle()
    {
        if (!m_painting)
            return;
        paintCalls.push_back(bench::counted() - m_before);
        if (m_paintedAt >= 0) {
            toPainted.push_back(m_paintedAt - m_tickAt);
            toFlushed.push_back(msSince(t0) - m_tickAt);
        }
        m_painting = m_waiting = false;
        m_paintedAt = -1;
    }

    QWidget *m_overlay;
    double m_tickAt = 0, m_paintedAt = -1;
    bool m_waiting = false, m_painting = false;
    bench::CallCounts m_before;
};

struct Change {
    double atMs;
    QString value;
};

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double referenceError(int nominal)
{
    const double tick = 15.625;
    return std::ceil(nominal / tick) * tick - nominal;
}

// Lengths of the phases that showed `value`, minus nominal. The first entry is the state
// the start left, not the beginning of a phase: a cycle that kept its period (the text
// cycle, whose interval every mode shares) goes on from where it was.
std::vector<double> phaseErrors(const std::vector<Change> &changes, const QString &value, int nominal)
{
    std::vector<double> out;
    for (size_t i = 1; i + 1 < changes.size(); ++i)
        if (changes[i].value == value)
            out.push_back(changes[i + 1].atMs - changes[i].atMs - nominal);
    return out;
}

// The long-run period of a cycle: the slope of a least-squares line through the times of its
// changes to `value` against their number. The start's own delay and the lateness of single
// ticks (and any catching up after them) hardly move it; what a stall loses for good does.
// Returns 0 with fewer than two such changes.
double longRunPeriod(const std::vector<Change> &changes, const QString &value)
{
    std::vector<double> at;
    for (size_t i = 1; i < changes.size(); ++i)
        if (changes[i].value == value)
            at.push_back(changes[i].atMs);
    const size_t n = at.size();
    if (n < 2)
        return 0;
    const double meanIndex = (n - 1) / 2.0, meanAt = mean(at);
    double sxy = 0, sxx = 0;
    for (size_t i = 0; i < n; ++i) {
        sxy += (i - meanIndex) * (at[i] - meanAt);
        sxx += (i - meanIndex) * (i - meanIndex);
    }
    return sxy / sxx;
}

struct Run {
    std::vector<Change> colours, texts;
};

const QString kRed = QStringLiteral("red"), kGreen = QStringLiteral("green"), kSuggestion = QStringLiteral("Relax");

// The runs of one mode, one per Timing.
using Runs = Run[3];

void printLongRun(const char *mode, int half, const Runs &runs)
{
    // The flicker turns red once every two half-periods, green first; the text cycle's
    // period ends when the digit row comes back after the flash.
    const struct {
        const char *cycle;
        int nominal;
        const std::vector<Change> Run::*changes;
        QString value;
    } rows[] = {{"flicker", half, &Run::colours, kRed}, {"text", 450, &Run::texts, kDigitRow}};
    for (const auto &r : rows) {
        std::printf("%-24s %-8s %4d ms", mode, r.cycle, r.nominal);
        for (const Run &run : runs) {
            double v = longRunPeriod(run.*r.changes, r.value);
            if (r.changes == &Run::colours)
                v /= 2; // from red to red is two half-periods
            std::printf("   %9.4f ms %+8.4f %%", v, v > 0 ? 100 * (v - r.nominal) / r.nominal : 0);
        }
        std::printf("\n");
    }
}

void printPhases(const char *mode, const char *phase, int nominal, const std::vector<double> (&errors)[3])
{
    const std::vector<double> &e = errors[0];
    std::printf("%-24s %-11s %4d ms %5zu %+7.2f %+7.2f %+7.2f %+7.2f   %+7.2f %+7.2f   %+7.2f %+7.2f   %+6.1f\n", mode,
                phase, nominal, e.size(), mean(e), p99(e), e.empty() ? 0 : *std::min_element(e.begin(), e.end()),
                e.empty() ? 0 : *std::max_element(e.begin(), e.end()), mean(errors[1]), p99(errors[1]), mean(errors[2]),
                p99(errors[2]), referenceError(nominal));
}

} // namespace

int main(int argc, char **argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    const int cpuRun = argc > 2 ? std::atoi(argv[2]) : 10;
    Q_INIT_RESOURCE(resources);
    QApplication qt(argc, argv);
    bench::countThisThread();
    auto clock = std::make_unique<RecordingClock>();
    RecordingClock *recording = clock.get();
    ProgramWindows windows; // declared first: it must outlive the windows
    Application app(bench::benchServices(std::move(clock)));
    createProgramWindows(app, windows);
    control<QLineEdit>(*windows.menu, "suggestionEdit")->setText(kSuggestion);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    PaintWatch paints(windows.overlay);

    Run *run = nullptr;
    bool measureCosts = false; // only on the program's rule: the reference is for timing
    std::vector<bench::CallCounts> colourTickCalls, textTickCalls;
    Colour colourBefore = 0;
    QString textBefore;
    auto colourName = [&] { return windows.overlay->colour() == colours::red ? kRed : kGreen; };
    recording->beforeTick = [&] {
        colourBefore = windows.overlay->colour();
        textBefore = windows.picture->suggestionLine->caption();
    };
    recording->afterTick = [&](const Tick &tick) {
        if (!run)
            return;
        if (windows.overlay->colour() != colourBefore) {
            run->colours.push_back({tick.atMs, colourName()});
            if (measureCosts) {
                colourTickCalls.push_back(tick.calls);
                paints.colourChanged(tick.atMs);
            }
        }
        if (windows.picture->suggestionLine->caption() != textBefore) {
            run->texts.push_back({tick.atMs, windows.picture->suggestionLine->caption()});
            if (measureCosts)
                textTickCalls.push_back(tick.calls);
        }
    };

    const struct {
        PanelButton *button;
        const char *name;
        int half;
    } modes[] = {{control<platform::PanelButton>(*windows.menu, "tranceButton"), "Trance relaxation", 225},
                 {control<platform::PanelButton>(*windows.menu, "energyButton"), "Energy and cheerfulness", 60},
                 {control<platform::PanelButton>(*windows.menu, "meditationButton"), "Meditation and creativ", 125}};
    const Timing timings[] = {Timing::Program, Timing::FromCallRule, Timing::RestartedTimers};
    Runs runs[3];
    int colourChanges = 0, textChanges = 0;
    // The windows' first showing (native windows made, the picture decoded and scaled to the
    // screen) holds up the first ticks of whatever mode comes first: let it happen unmeasured.
    emit control<platform::PanelButton>(*windows.menu, "energyButton")->clicked();
    runFor(1000);
    windows.stimulation->leave();
    // Each mode in turn under each timing, so that a busy moment of the machine falls on all
    // of them alike. Every run starts with the cycles stopped, as at the program's start.
    for (int m = 0; m < 3; ++m)
        for (int t = 0; t < 3; ++t) {
            Run &r = runs[m][t];
            const bool isProgram = timings[t] == Timing::Program;
            windows.stimulation->stopCycles();
            recording->setTiming(timings[t]);
            recording->t0 = paints.t0 = Steady::now();
            run = &r;
            measureCosts = paints.counting = isProgram;
            emit modes[m].button->clicked();
            r.colours.push_back({0, colourName()});
            r.texts.push_back({0, windows.picture->suggestionLine->caption()});
            runFor(seconds * 1000);
            run = nullptr;
            measureCosts = paints.counting = false;
            windows.stimulation->leave();
            if (isProgram) {
                colourChanges += int(r.colours.size()) - 1;
                textChanges += int(r.texts.size()) - 1;
            }
        }
    recording->setTiming(Timing::Program);
    recording->beforeTick = nullptr;
    recording->afterTick = nullptr;

    std::printf("Long-run rate over %d s per mode and timing, real clock, screen %dx%d; changes stamped at their "
                "tick\n",
                seconds, screen.width(), screen.height());
    std::printf("%-24s %-8s %7s   %-24s   %-24s   %-24s\n", "mode", "cycle", "nominal", "program (from due time)",
                "call-time rule (switch)", "restarted timers");
    for (int m = 0; m < 3; ++m)
        printLongRun(modes[m].name, modes[m].half, runs[m]);

    std::printf(
        "\nPhase length minus nominal, ms: the program (n, mean, p99, min, max), the call-time rule on the same clock "
        "and the restarted timers (mean, p99), a 15.6 ms timer\n");
    std::printf("%-24s %-11s %7s %5s %7s %7s %7s %7s   %7s %7s   %7s %7s   %6s\n", "mode", "phase", "nominal", "n",
                "mean", "p99", "min", "max", "rule", "p99", "timers", "p99", "15.6ms");
    for (int m = 0; m < 3; ++m) {
        const struct {
            const char *phase;
            const std::vector<Change> Run::*changes;
            QString value;
            int nominal;
        } phases[] = {{"red", &Run::colours, kRed, modes[m].half},
                      {"green", &Run::colours, kGreen, modes[m].half},
                      {"digits", &Run::texts, kDigitRow, 400},
                      {"suggestion", &Run::texts, kSuggestion, 50}};
        for (const auto &p : phases) {
            std::vector<double> errors[3];
            for (int t = 0; t < 3; ++t)
                errors[t] = phaseErrors(runs[m][t].*p.changes, p.value, p.nominal);
            printPhases(modes[m].name, p.phase, p.nominal, errors);
        }
    }

    auto callsRow = [](const char *what, const std::vector<bench::CallCounts> &calls) {
        std::uint64_t allocations = 0, allocationsMax = 0, files = 0;
        for (const bench::CallCounts &c : calls) {
            allocations += c.allocations;
            allocationsMax = std::max(allocationsMax, c.allocations);
            files += c.fileCalls;
        }
        std::printf("  %-44s %6zu  %8.2f %6llu  %10llu\n", what, calls.size(),
                    calls.empty() ? 0.0 : double(allocations) / calls.size(), (unsigned long long)allocationsMax,
                    (unsigned long long)files);
    };
    std::printf("\nWhat a phase change costs (program's rule, all modes): heap allocations and file-system calls "
                "of the main thread\n");
    std::printf("  %-44s %6s  %8s %6s  %10s\n", "", "n", "allocs", "max", "file calls");
    callsRow("colour change: the timer's handler", colourTickCalls);
    callsRow("colour change: the overlay's paint and flush", paints.paintCalls);
    callsRow("text change: the timer's handler", textTickCalls);
    std::printf("  overlay paints per colour change: %.2f, each %.0f px (the screen is %d px); other windows' paints "
                "per text change: %.2f, each %.0f px\n",
                colourChanges ? double(paints.overlayPaints) / colourChanges : 0,
                paints.overlayPaints ? paints.overlayArea / paints.overlayPaints : 0, screen.width() * screen.height(),
                textChanges ? double(paints.otherPaints) / textChanges : 0,
                paints.otherPaints ? paints.otherArea / paints.otherPaints : 0);
    std::printf("  tick to the overlay painted: mean %.2f ms, p99 %.2f ms; to the backing store flushed: mean %.2f ms, "
                "p99 %.2f ms (%zu changes)\n",
                mean(paints.toPainted), p99(paints.toPainted), mean(paints.toFlushed), p99(paints.toFlushed),
                paints.toFlushed.size());

    emit control<platform::PanelButton>(*windows.menu, "energyButton")->clicked();
    runFor(500);
    const double cpu0 = cpuSeconds();
    const Steady::time_point w0 = Steady::now();
    runFor(cpuRun * 1000);
    const double cpu = cpuSeconds() - cpu0, wall = msSince(w0) / 1000;
    std::printf("\nCPU of the whole process while \"Energy and cheerfulness\" (60 ms) runs at %dx%d: %.2f%% of one "
                "core (%.2f s over %.1f s; goal under 5%%)\n",
                screen.width(), screen.height(), 100 * cpu / wall, cpu, wall);
    windows.stimulation->leave();
    return 0;
}
