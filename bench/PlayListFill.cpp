// Filling the play list from a folder of 20,000 entries, 10,000 of them MP3 names, next to
// `find DIR -maxdepth 1 -iname '*.mp3'` on the same folder in the same run.
//   bench_playlist_fill [DIR]   (without DIR a folder is made and removed again)

#include "BenchServices.h"
#include "menu/MenuWindow.h"
#include "platform/application/Application.h"
#include "platform/core/FileSearch.h"
#include "program/CreateProgramWindows.h"
#include "program/ProgramWindows.h"
#include "tests/support/Controls.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

using testing_support::control;

namespace {

// Odd, so that the median is one of the measured values: index 15 / 2 = 7 has seven runs on each
// side.
constexpr int kRuns = 15;

// Sorts its own copy, so the caller's runs keep their order. The vector must not be empty, as the
// middle element is read unchecked.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void makeFolder(const QByteArray &dir)
{
    // Even numbers take the first three endings in turn, odd ones the last two: 0 gives .mp3, 2
    // .MP3, 4 .Mp3, 1 .txt, 3 .jpg, 7 .jpg again.
    const char *extensions[] = {".mp3", ".MP3", ".Mp3", ".txt", ".jpg"};
    for (int i = 0; i < 20000; ++i) {
        // Half MP3 names in mixed case, half other files.
        const char *ext = i % 2 == 0 ? extensions[(i / 2) % 3] : extensions[3 + (i / 2) % 2];
        const QByteArray name = dir + "/Track " + QByteArray::number(i).rightJustified(5, '0') + ext;
        // Created empty: only the names matter to the search.
        close(open(name.constData(), O_CREAT | O_WRONLY, 0644));
    }
}

// Wall time in milliseconds from starting the process to its exit, process creation included; -1
// when it cannot be started.
double runFind(const QByteArray &dir)
{
    const char *argv[] = {"find", dir.constData(), "-maxdepth", "1", "-iname", "*.mp3", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opened in the child as its standard output, so the thousands of names found do not land
    // among the figures.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    QElapsedTimer t;
    t.start();
    pid_t pid;
    if (posix_spawnp(&pid, "find", &actions, nullptr, const_cast<char **>(argv), environ) != 0)
        return -1;
    int status;
    waitpid(pid, &status, 0);
    const double ms = t.nsecsElapsed() / 1e6;
    posix_spawn_file_actions_destroy(&actions);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is constructed, which is when Qt picks its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Q_INIT_RESOURCE(resources);
    QApplication qt(argc, argv);
    QTemporaryDir temp;
    QByteArray dir = argc > 1 ? QByteArray(argv[1]) : QFile::encodeName(temp.path()) + "/music";
    if (argc <= 1) {
        QDir().mkpath(QFile::decodeName(dir));
        makeFolder(dir);
    }
    const QByteArray emptyDesktop = QFile::encodeName(temp.path()) + "/desktop";
    QDir().mkpath(QFile::decodeName(emptyDesktop));

    ProgramWindows windows; // declared first: it must outlive the windows

    platform::Application app(bench::benchServices(nullptr, emptyDesktop));
    createProgramWindows(app, windows);

    std::vector<double> fill, search, find;
    int listed = 0;
    // The three measurements take turns within each run, so a slow spell of the machine does not
    // fall on one of them alone.
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        const auto names = platform::findFiles(dir + "/*.mp3");
        search.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        windows.menu->listTracks(dir + "/");
        fill.push_back(t.nsecsElapsed() / 1e6);
        // Read after the fill time is stored, so counting the rows is not timed.
        listed = control<platform::ListBox>(*windows.menu, "playList")->count();
        find.push_back(runFind(dir));
    }
    std::printf("play list fill, folder of 20000 entries (%d MP3 listed), median of %d runs:\n", listed, kRuns);
    std::printf("  PlayList (search + list)           %7.2f ms\n", median(fill));
    std::printf("  file search alone                  %7.2f ms\n", median(search));
    std::printf("  find -maxdepth 1 -iname '*.mp3'    %7.2f ms\n", median(find));
    std::printf("  ratio PlayList / find              %7.2f   (goal: within 2x)\n", median(fill) / median(find));
    return 0;
}
