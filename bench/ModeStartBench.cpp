// The mode start with a long sound: the time from the click on "Trance relaxation" to the
// first red frame of the overlay, with a 10-minute 48 kHz WAV as "1.wav" next to the same with
// a one-second WAV (goal: within 5 ms of each other), and the time until the long sound is
// heard (goal: within 200 ms). Real windows, real clock, real SDL sound on its dummy driver.
//
// Usage: mode_start_bench WORK_FOLDER [starts per file, default 5]
// The folder receives long/1.wav (115 MB) and short/1.wav; each start alternates between them,
// so every start decodes its sound afresh. A last row starts the long file twice in a row:
// the second start finds it still decoded.

#include "bench/BenchServices.h"
#include "menu/MenuWindow.h"
#include "platform/application/Application.h"
#include "program/CreateProgramWindows.h"
#include "program/ProgramWindows.h"
#include "stimulation/FlickerOverlay.h"
#include "tests/support/Controls.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using testing_support::control;

using namespace platform;

namespace {

// A 16-bit stereo sine tone at 48 kHz, written in pieces.
void writeWav(const QString &path, int seconds)
{
    constexpr int rate = 48000, channels = 2;
    const quint32 frames = quint32(rate) * quint32(seconds);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QDataStream out(&f);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + frames * 4);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(channels) << quint32(rate) << quint32(rate * 4) << quint16(4)
        << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(frames * 4);
    QByteArray second(rate * 4, Qt::Uninitialized);
    auto *s = reinterpret_cast<qint16 *>(second.data());
    for (int i = 0; i < rate; ++i)
        s[2 * i] = s[2 * i + 1] = qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
    for (int i = 0; i < seconds; ++i)
        f.write(second);
}

// Notes the first paint of the overlay after arm().
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget *w) { w->installEventFilter(this); }
    void arm(const QElapsedTimer *since)
    {
        m_since = since;
        paintedAtMs = -1;
    }
    double paintedAtMs = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_since && paintedAtMs < 0)
            paintedAtMs = m_since->nsecsElapsed() / 1e6;
        return false;
    }

private:
    const QElapsedTimer *m_since = nullptr;
};

struct Start {
    double handlerMs, frameMs, heardMs;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double worst(const std::vector<double> &v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: mode_start_bench WORK_FOLDER [starts per file]\n");
        return 2;
    }
    const QString work = QString::fromLocal8Bit(argv[1]);
    const int starts = argc > 2 ? std::atoi(argv[2]) : 5;
    QDir().mkpath(work + "/long");
    QDir().mkpath(work + "/short");
    writeWav(work + "/long/1.wav", 600);
    writeWav(work + "/short/1.wav", 1);

    Q_INIT_RESOURCE(resources);
    QApplication qt(argc, argv);
    ProgramWindows windows; // declared first: it must outlive the windows
    Application app(bench::benchServices());
    createProgramWindows(app, windows);
    auto *player = static_cast<SdlLoopingSound *>(app.services().loopingSound.get());
    PaintWatch watch(windows.overlay);

    const auto start = [&](const QString &folder) {
        QDir::setCurrent(folder);
        QElapsedTimer t;
        t.start();
        watch.arm(&t);
        emit control<platform::PanelButton>(*windows.menu, "tranceButton")->clicked();
        Start s{t.nsecsElapsed() / 1e6, -1, -1};
        while ((watch.paintedAtMs < 0 || s.heardMs < 0) && t.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (s.heardMs < 0 && player->heard())
                s.heardMs = t.nsecsElapsed() / 1e6;
        }
        s.frameMs = watch.paintedAtMs;
        windows.stimulation->leave();
        runFor(300);
        return s;
    };

    start(work + "/short"); // the first start loads SDL and opens the device: not counted
    std::vector<double> frame[2], handler[2], heard[2];
    for (int i = 0; i < starts; ++i) {
        for (int which = 0; which < 2; ++which) {
            const Start s = start(work + (which == 0 ? "/long" : "/short"));
            frame[which].push_back(s.frameMs);
            handler[which].push_back(s.handlerMs);
            heard[which].push_back(s.heardMs);
        }
    }
    start(work + "/long");
    const Start again = start(work + "/long");

    std::printf("Mode start (\"Trance relaxation\"), %d starts per file, each decoding its sound afresh; ms, median "
                "(worst)\n",
                starts);
    std::printf("%-34s %20s %20s %12s\n", "", "10-minute 48 kHz WAV", "one-second WAV", "difference");
    const auto row = [](const char *what, const std::vector<double> &a, const std::vector<double> &b) {
        std::printf("%-34s %11.1f (%6.1f) %11.1f (%6.1f) %+12.1f\n", what, median(a), worst(a), median(b), worst(b),
                    median(a) - median(b));
    };
    row("click handler returns", handler[0], handler[1]);
    row("click to first red frame", frame[0], frame[1]);
    row("click to sound heard", heard[0], heard[1]);
    std::printf("goals: first red frame within 5 ms of the one-second WAV's; long sound heard within 200 ms\n");
    std::printf("long WAV started again at once (kept decoded): frame %.1f ms, heard %.1f ms\n", again.frameMs,
                again.heardMs);
    return 0;
}
