// The gap between the end of one track and the first sound of the next, as the program
// plays a folder: the menu window's player on the real clock and media device, SDL's disk
// driver recording the output in real time. The player notices the end by polling once a
// second, so the expected gap of a track of length L is ceil(L) - L plus the open's latency.
//   bench_track_gap DESKTOP_DIR OUTPUT.raw   (the folder's MP3 files: tones with no silence)

#include "BenchServices.h"
#include "menu/MenuWindow.h"
#include "platform/application/Application.h"
#include "program/CreateProgramWindows.h"
#include "program/ProgramWindows.h"
#include "tests/support/Controls.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <cmath>
#include <cstdlib>

using testing_support::control;

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DESKTOP_DIR OUTPUT.raw\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", argv[2]);
    qunsetenv("SDL_DISKAUDIODELAY"); // real time
    Q_INIT_RESOURCE(resources);
    QApplication qt(argc, argv);
    ProgramWindows windows; // declared first: it must outlive the windows
    platform::Application app(bench::benchServices(nullptr, argv[1]));
    createProgramWindows(app, windows);

    const int tracks = control<platform::ListBox>(*windows.menu, "playList")->count();
    control<platform::ListBox>(*windows.menu, "playList")->setItemIndex(0);
    windows.menu->onTrackClicked();
    // Ends once the last track has ended and the player stopped.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (control<platform::ListBox>(*windows.menu, "playList")->itemIndex() == tracks - 1
            && !windows.menu->player()->tickTimer().enabled())
            QApplication::quit();
    });
    poll.start(50);
    QApplication::exec();
    app.destroyWindows();

    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray raw = file.readAll();
    const auto *s = reinterpret_cast<const qint16 *>(raw.constData());
    const qsizetype frames = raw.size() / 4;
    // Runs of sound separated by at least 20 ms of silence.
    const qsizetype minGap = 44100 / 50;
    std::vector<std::pair<qsizetype, qsizetype>> runs;
    qsizetype quiet = minGap;
    for (qsizetype i = 0; i < frames; ++i) {
        const bool loud = std::abs(s[2 * i]) > 64 || std::abs(s[2 * i + 1]) > 64;
        if (loud) {
            if (quiet >= minGap || runs.empty())
                runs.push_back({i, i});
            runs.back().second = i;
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    std::printf("track gap through the disk driver, %d tracks, %zu sounds heard:\n", tracks, runs.size());
    double sum = 0;
    for (size_t i = 0; i + 1 < runs.size(); ++i) {
        const double length = (runs[i].second - runs[i].first + 1) / 44.1;
        const double gap = (runs[i + 1].first - runs[i].second) / 44.1;
        const double expected = (std::ceil(length / 1000.0) - length / 1000.0) * 1000.0;
        sum += gap;
        std::printf("  after a %6.0f ms track: gap %6.0f ms (polling alone: %4.0f ms)\n", length, gap, expected);
    }
    if (runs.size() > 1)
        std::printf("  mean gap %6.0f ms; the one-second polling sets it: 0 to 1000 ms, 500 on average\n",
                    sum / double(runs.size() - 1));
    return 0;
}
