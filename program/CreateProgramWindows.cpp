#include "program/CreateProgramWindows.h"

#include "menu/MenuWindow.h"
#include "menu/SettingsReadAhead.h"
#include "platform/application/Application.h"
#include "platform/core/Guard.h"
#include "program/MenuParts.h"
#include "program/ProgramWindows.h"
#include "stimulation/FlickerOverlay.h"
#include "stimulation/PictureWindow.h"
#include "windows/AboutBox.h"
#include "windows/HelpWindow.h"
#include "windows/LicenceWindow.h"
#include "windows/TitleWindow.h"

const char *const kApplicationTitle = "Mirvane \"Solenne\"";

namespace {

// The windows' requests of one another, answered here where every window's class is known.
void answerRequests(ProgramWindows &windows)
{
    windows.requests.presentMenu = [&windows] {
        if (windows.menu)
            windows.menu->present();
    };
    windows.requests.presentLicence = [&windows] { windows.licence->present(); };
    windows.requests.closeTitle = [&windows] { windows.title->close(); };
    windows.requests.menuColours = [&windows] {
        return MenuColours{windows.menu->colour(), windows.menu->firstModeButtonColour()};
    };
}

void createWindowsAfterTitle(platform::Application &app, ProgramWindows &windows)
{
    app.createWindow(windows.about, windows);
    app.createWindow(windows.picture, windows);
    app.createWindow(windows.overlay, windows);
    app.createWindow(windows.help, windows);
    app.createWindow(windows.menu, windows);
    createMenuParts(windows);
    app.createWindow(windows.licence, windows);
}

} // namespace

void createProgramWindows(platform::Application &app, ProgramWindows &windows)
{
    app.setTitle(QString::fromUtf8(kApplicationTitle));
    answerRequests(windows);
    app.createWindow(windows.title, windows);
    createWindowsAfterTitle(app, windows);
}

void createProgramWindowsAfterFirstFrame(platform::Application &app, ProgramWindows &windows)
{
    app.setTitle(QString::fromUtf8(kApplicationTitle));
    answerRequests(windows);
    app.createWindow(windows.title, windows, TitleWindow::Texts::PrepaintedUntilFirstFrame);
    windows.settingsReadAhead = std::make_shared<const SettingsReadAhead>(readSettingsAhead());
    // The menu window counts the start and saves it at the end; a run that ends before it is
    // made (by a signal, or closed at once) counts it here, as the title window goes last.
    QObject::connect(windows.title, &QObject::destroyed, [&windows] {
        if (!windows.menu)
            platform::guarded([&windows] { saveStartCountAhead(*windows.settingsReadAhead); });
    });
    app.afterFirstFrame([&app, &windows] {
        windows.title->takeOverTexts();
        createWindowsAfterTitle(app, windows);
    });
}
