#include "tests/support/TestServices.h"

#include "program/CreateProgramWindows.h"
#include "program/ProgramWindows.h"

#include <QFile>
#include <QTemporaryDir>

namespace testing_support {

namespace {

// Puts a new stand-in into its slot of the services and hands back where the test finds it.
template <class StandIn, class Slot>
StandIn *install(Slot &slot)
{
    auto standIn = std::make_unique<StandIn>();
    StandIn *seen = standIn.get();
    slot = std::move(standIn);
    return seen;
}

} // namespace

platform::Services makeTestServices(TestServices &out)
{
    platform::Services s;
    out.clock = install<platform::VirtualClock>(s.clock);
    out.errors = install<RecordingErrorBox>(s.errorBox);
    out.messages = install<RecordingMessageDialog>(s.messageDialog);
    out.confirms = install<ScriptedConfirmDialog>(s.confirmDialog);
    out.media = install<FakeMediaDevice>(s.mediaDevice);
    out.sound = install<RecordingLoopingSound>(s.loopingSound);
    out.colourChooser = install<ScriptedColourChooser>(s.colourChooser);
    out.mediaControls = install<RecordingMediaControls>(s.mediaControls);
    out.sleep = install<RecordingInhibitor>(s.sleepInhibitor);
    out.screen = install<RecordingInhibitor>(s.screenInhibitor);
    // Never the user's own desktop: an empty folder of the test run's own.
    static QTemporaryDir desktop;
    s.desktopFolder = QFile::encodeName(desktop.path());
    out.settingsDir = std::make_shared<QTemporaryDir>();
    out.folder = out.settingsDir->path() + QLatin1Char('/');
    s.settingsFile = out.folder + QStringLiteral("trance.ini");
    return s;
}

AppTest::AppTest() : m_app(std::make_unique<platform::Application>(makeTestServices(services))) {}

AppTest::~AppTest() = default;

ProgramTest::ProgramTest() { createProgramWindows(app(), windows); }

} // namespace testing_support
