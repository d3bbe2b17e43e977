#include "tests/support/TestServices.h"

#include "app/ProgramWindows.h"

#include <QFile>
#include <QTemporaryDir>

namespace testing_support {

platform::Services makeTestServices(TestServices &out)
{
    platform::Services s;
    auto clock = std::make_unique<platform::VirtualClock>();
    auto errors = std::make_unique<RecordingErrorBox>();
    auto messages = std::make_unique<RecordingMessageDialog>();
    out.clock = clock.get();
    out.errors = errors.get();
    out.messages = messages.get();
    auto confirms = std::make_unique<ScriptedConfirmDialog>();
    out.confirms = confirms.get();
    s.confirmDialog = std::move(confirms);
    auto media = std::make_unique<FakeMediaDevice>();
    out.media = media.get();
    s.mediaDevice = std::move(media);
    // Never the user's own desktop: an empty folder of the test run's own.
    static QTemporaryDir desktop;
    s.desktopFolder = QFile::encodeName(desktop.path());
    auto sound = std::make_unique<RecordingSoundPlayer>();
    out.sound = sound.get();
    s.soundPlayer = std::move(sound);
    auto colors = std::make_unique<ScriptedColourChooser>();
    out.colors = colors.get();
    s.colourChooser = std::move(colors);
    auto controls = std::make_unique<RecordingMediaControls>();
    out.mediaControls = controls.get();
    s.mediaControls = std::move(controls);
    auto sleep = std::make_unique<RecordingInhibitor>();
    out.sleep = sleep.get();
    s.sleepInhibitor = std::move(sleep);
    auto screen = std::make_unique<RecordingInhibitor>();
    out.screen = screen.get();
    s.screenInhibitor = std::move(screen);
    out.programDir = std::make_shared<QTemporaryDir>();
    out.folder = out.programDir->path() + QLatin1Char('/');
    s.programFolder = out.folder;
    s.clock = std::move(clock);
    s.errorBox = std::move(errors);
    s.messageDialog = std::move(messages);
    return s;
}

AppTest::AppTest() : m_app(std::make_unique<platform::Application>(makeTestServices(services))) {}

AppTest::~AppTest() = default;

ProgramTest::ProgramTest() { createProgramWindows(app(), windows); }

} // namespace testing_support
