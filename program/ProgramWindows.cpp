/*
 * Creates the windows in a fixed order and carries out what one window asks of another by calling
 * straight through the pointers in the set. Those calls test for no null, so the window asked must
 * already have been made.
 */
#include "program/ProgramWindows.h"

#include "menu/MenuWindow.h"
#include "platform/application/Application.h"
#include "stimulation/FlickerOverlay.h"
#include "stimulation/PictureWindow.h"
#include "windows/AboutBox.h"
#include "windows/HelpWindow.h"
#include "windows/LicenceWindow.h"
#include "windows/TitleWindow.h"

const char *const kApplicationTitle = "Mirvane \"Solenne\"";

void createProgramWindows(platform::Application &app, ProgramWindows &windows)
{
    app.setTitle(QString::fromUtf8(kApplicationTitle));
    app.createWindow(windows.title, windows);
    app.createWindow(windows.about, windows);
    app.createWindow(windows.picture, windows);
    app.createWindow(windows.overlay, windows);
    app.createWindow(windows.help, windows);
    app.createWindow(windows.menu, windows);
    // Read only now because the menu window supplies it: the windows made earlier find null here
    // during their own creation.
    windows.stimulation = windows.menu->stimulation();
    app.createWindow(windows.licence, windows);
}

void presentMenuWindow(const ProgramWindows &windows) { windows.menu->present(); }
void presentLicenceWindow(const ProgramWindows &windows) { windows.licence->present(); }
void closeTitleWindow(const ProgramWindows &windows) { windows.title->close(); }

MenuColours menuColours(const ProgramWindows &windows)
{
    return {windows.menu->colour(), windows.menu->tranceButton->colour()};
}
