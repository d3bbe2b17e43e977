#pragma once
// The program's windows, as each of them reaches the others. The application object owns
// the windows themselves; this set only names them. It is filled in creation order, each
// pointer before its window's controls and creation handler run, so a window's own handlers
// can already reach it.

#include "platform/widgets/Colours.h"

#include <memory>

namespace platform {
class Application;
}

class TitleWindow;
class AboutBox;
class PictureWindow;
class FlickerOverlay;
class HelpWindow;
class MenuWindow;
class LicenceWindow;
class StimulationSession;
struct SettingsReadAhead;

struct ProgramWindows {
    TitleWindow *title = nullptr;
    AboutBox *about = nullptr;
    PictureWindow *picture = nullptr;
    FlickerOverlay *overlay = nullptr;
    HelpWindow *help = nullptr;
    MenuWindow *menu = nullptr;
    LicenceWindow *licence = nullptr;
    // Not a window: the stimulation modes that the menu window's buttons start and the two
    // stimulation windows leave. The menu window owns it (it lives as long as the menu's
    // controls); set once the menu window is made, null before.
    StimulationSession *stimulation = nullptr;
    // The menu window's settings as read before the title window showed, where the windows
    // after the title window are made after its first frame; null when the menu window reads
    // them itself as it is made.
    std::shared_ptr<const SettingsReadAhead> settingsReadAhead;
};

// Names the application and creates every window of the program once, hidden, in its fixed
// order; the title window, created first, is the main window. The windows keep a reference
// to `windows` for their whole life: it must outlive the application object's windows, so
// declare it before the application object.
void createProgramWindows(platform::Application &app, ProgramWindows &windows);
// The same, but only the title window is made at once: the others, which the first frame does
// not show, are made in their order from the event loop once the title window has painted its
// first frame, so that their controls do not delay it. The settings file is read before the
// title window shows, as the menu window would read it. Until then the others are null, and
// what would present one of them does nothing.
void createProgramWindowsAfterFirstFrame(platform::Application &app, ProgramWindows &windows);

// What a window asks of a window in another folder, answered here, where every window's class
// is known, so that windows/ and menu/ include none of each other's headers.
void presentMenuWindow(const ProgramWindows &windows);    // the title window's "Menu", the media controls' Raise
void presentLicenceWindow(const ProgramWindows &windows); // the menu window's "Licence"
// Closes the title window, the main window, as its own close button does: the program ends.
void closeTitleWindow(const ProgramWindows &windows);

// The colours an information window takes on each time it is shown: the menu window's own
// and that of its first mode button.
struct MenuColours {
    platform::Colour window;
    platform::Colour firstButton;
};
MenuColours menuColours(const ProgramWindows &windows);

// The application title: the task-bar name and the caption of the program's message boxes.
extern const char *const kApplicationTitle;
