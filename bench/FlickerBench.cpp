// Flicker and text timing of the three modes with the real clock, on a real X server, and
// the processor time a running mode costs.
//
// Usage: flicker_bench [seconds per mode, default 10] [seconds of the CPU run, default 10]
//
// The real windows run on the real (Qt precise timer) clock, wrapped so that after every
// tick the overlay's colour and the text line are looked at; each change is stamped with a
// steady clock. Every phase (red, green, digits, suggestion) is then compared with its
// nominal length. The reference column is what a message timer of 15.6 ms granularity
// makes of the same nominal length (it rounds up to a multiple of 15.625 ms).

#include "app/ProgramWindows.h"
#include "bench/BenchServices.h"
#include "menu/MenuWindow.h"
#include "platform/app/Application.h"
#include "stimulation/FlickerOverlay.h"
#include "stimulation/PictureWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

using namespace platform;
using Steady = std::chrono::steady_clock;

namespace {

// The real clock, with a hook after every tick.
class RecordingClock final : public Clock {
public:
    qint64 nowMs() const override { return m_inner.nowMs(); }
    TimerId startTimer(int intervalMs, std::function<void()> tick) override
    {
        return m_inner.startTimer(intervalMs, [this, tick = std::move(tick)] {
            tick();
            if (afterTick)
                afterTick();
        });
    }
    void stopTimer(TimerId id) override { m_inner.stopTimer(id); }
    std::function<void()> afterTick;

private:
    QtClock m_inner;
};

struct Change {
    double atMs;
    QString value;
};

double msSince(Steady::time_point t0) { return std::chrono::duration<double, std::milli>(Steady::now() - t0).count(); }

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
std::vector<double> errors(const std::vector<Change> &changes, const QString &value, int nominal)
{
    std::vector<double> out;
    for (size_t i = 1; i + 1 < changes.size(); ++i)
        if (changes[i].value == value)
            out.push_back(changes[i + 1].atMs - changes[i].atMs - nominal);
    return out;
}

void printRow(const char *mode, const char *phase, int nominal, std::vector<double> e)
{
    if (e.empty()) {
        std::printf("%-24s %-11s %5d ms   (no complete phase)\n", mode, phase, nominal);
        return;
    }
    std::sort(e.begin(), e.end());
    double sum = 0;
    for (double x : e)
        sum += x;
    const double p99 = e[size_t(std::ceil(0.99 * e.size())) - 1];
    std::printf("%-24s %-11s %5d ms %5zu %+9.2f %+9.2f %+9.2f %+9.2f   %+6.1f ms\n", mode, phase, nominal, e.size(),
                sum / e.size(), p99, e.front(), e.back(), referenceError(nominal));
}

double cpuSeconds()
{
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    const int cpuRun = argc > 2 ? std::atoi(argv[2]) : 10;
    Q_INIT_RESOURCE(resources);
    QApplication qt(argc, argv);
    auto clock = std::make_unique<RecordingClock>();
    RecordingClock *recording = clock.get();
    ProgramWindows windows; // declared first: it must outlive the windows
    Application app(bench::benchServices(std::move(clock)));
    createProgramWindows(app, windows);
    windows.menu->suggestionEdit->setText(QStringLiteral("Relax"));
    const QSize screen = QGuiApplication::primaryScreen()->size();

    std::vector<Change> colours, texts;
    Steady::time_point t0 = Steady::now();
    auto note = [&] {
        const QString colour = windows.overlay->colour() == colours::red ? QStringLiteral("red") : QStringLiteral("green");
        if (colours.empty() || colours.back().value != colour)
            colours.push_back({msSince(t0), colour});
        const QString text = windows.picture->suggestionLine->caption();
        if (texts.empty() || texts.back().value != text)
            texts.push_back({msSince(t0), text});
    };
    recording->afterTick = note;

    std::printf("Flicker and text phases, real clock, %d s per mode, screen %dx%d (errors in ms: phase length "
                "minus nominal)\n",
                seconds, screen.width(), screen.height());
    std::printf("%-24s %-11s %8s %5s %9s %9s %9s %9s   %s\n", "mode", "phase", "nominal", "n", "mean", "p99", "min",
                "max", "15.6 ms timer");
    const struct {
        PanelButton *button;
        const char *name;
        int half;
    } modes[] = {{windows.menu->tranceButton, "Trance relaxation", 225},
                 {windows.menu->energyButton, "Energy and cheerfulness", 60},
                 {windows.menu->meditationButton, "Meditation and creativ", 125}};
    for (const auto &m : modes) {
        colours.clear();
        texts.clear();
        t0 = Steady::now();
        emit m.button->clicked();
        note();
        runFor(seconds * 1000);
        printRow(m.name, "red", m.half, errors(colours, QStringLiteral("red"), m.half));
        printRow(m.name, "green", m.half, errors(colours, QStringLiteral("green"), m.half));
        printRow(m.name, "digits", 400, errors(texts, kDigitRow, 400));
        printRow(m.name, "suggestion", 50, errors(texts, QStringLiteral("Relax"), 50));
        leaveStimulation(windows);
    }

    recording->afterTick = nullptr;
    emit windows.menu->energyButton->clicked();
    runFor(500);
    const double cpu0 = cpuSeconds();
    const Steady::time_point w0 = Steady::now();
    runFor(cpuRun * 1000);
    const double cpu = cpuSeconds() - cpu0, wall = msSince(w0) / 1000;
    std::printf("\nCPU of the whole process while \"Energy and cheerfulness\" (60 ms) runs at %dx%d: %.2f%% of one "
                "core (%.2f s over %.1f s; goal under 5%%)\n",
                screen.width(), screen.height(), 100 * cpu / wall, cpu, wall);
    leaveStimulation(windows);
    return 0;
}
