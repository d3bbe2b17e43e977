// The program's start: the application object, the windows in their order, the event loop.

#include "platform/application/Application.h"
#include "platform/application/PluginPaths.h"
#include "platform/core/Places.h"
#include "platform/widgets/BuiltInIcon.h"
#include "program/CommandLine.h"
#include "program/CreateProgramWindows.h"
#include "program/ProgramWindows.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

namespace {

// Qt aborts with a long trace when there is no display; a user deserves one clear line. A
// platform or display named on the command line is Qt's to open, as it is in the environment.
bool haveDisplay(const platform::StartOptions &options)
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || options.displayNamed)
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char **argv)
{
    const platform::StartOptions options = readStartOptions(argc, argv);
    if (options.request != platform::StartOptions::Request::Start)
        return answerRequest(options);
    if (!haveDisplay(options)) {
        std::fprintf(stderr,
                     "mirvane: no graphical display found (DISPLAY is not set); start it from a desktop session.\n");
        return 2;
    }
    // A Wayland compositor chooses where windows go, so the designed places and the title
    // window's growth to the work area only hold on X11: on a Wayland session prefer XWayland
    // when it is there and the user has not chosen a platform. Without it the program runs on
    // Qt's Wayland platform (qt6-wayland), which the modes look the same on.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    // Every mode start decodes and scales pictures of a megabyte or more and frees the old
    // ones. glibc would raise its mmap threshold to the largest block freed and serve the
    // next such blocks from the heap, which fragments and never shrinks over a session; a
    // fixed threshold keeps them mapped apart and given back whole when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // The few helper threads (the title picture's other sizes, a sound's decoder) allocate little and
    // briefly; an arena of their own each would keep its pages for the rest of the run.
    // Neither call costs the start anything measurable: builds with either, both or none
    // started alike, in time, CPU and memory (bench/startup.sh, docs/benchmarks.md).
    mallopt(M_ARENA_MAX, 1);

    // Before the first other thread: this sets the environment for a moment, and a getenv()
    // on another thread meanwhile could read a freed block.
    platform::leaveExecutableFolderOutOfPluginPaths();
    Q_INIT_RESOURCE(resources);
    QApplication::setDesktopFileName(platform::desktopId()); // groups the windows with the launcher
    // A window given its native window early (to move it to another screen before its show)
    // would otherwise make every control of its owner window native too.
    QApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QApplication qt(argc, argv);
    QApplication::setWindowIcon(platform::builtInIcon(QStringLiteral(":/app-icon.png")));

    ProgramWindows windows; // declared first: it must outlive the windows

    platform::Application app(platform::Services::real(options));
    createProgramWindowsAfterFirstFrame(app, windows);
    return app.run();
}
