#pragma once
// The program's windows, as each of them reaches the others. The application object owns
// the windows themselves; this set only names them. It is filled in creation order, each
// pointer before its window's controls and creation handler run, so a window's own handlers
// can already reach it.
//
// Nothing here knows a window's class: what a window asks of one in another folder is
// answered through `requests`, which the place that makes the windows fills
// (program/CreateProgramWindows.cpp). So the windows' folders include this set, and the set
// includes none of them.

#include "platform/widgets/Colours.h"

#include <functional>
#include <memory>

class TitleWindow;
class AboutBox;
class PictureWindow;
class FlickerOverlay;
class HelpWindow;
class MenuWindow;
class LicenceWindow;
class StimulationSession;
struct SettingsReadAhead;

// The colours an information window takes on each time it is shown: the menu window's own
// and that of its first mode button.
struct MenuColours {
    platform::Colour window;
    platform::Colour firstButton;
};

struct ProgramWindows {
    TitleWindow *title = nullptr;
    AboutBox *about = nullptr;
    PictureWindow *picture = nullptr;
    FlickerOverlay *overlay = nullptr;
    HelpWindow *help = nullptr;
    MenuWindow *menu = nullptr;
    LicenceWindow *licence = nullptr;
    // Not a window: the stimulation modes that the menu window's buttons start and the two
    // stimulation windows leave. Made with the menu window and handed to it, which owns it
    // (it lives as long as the menu's controls); null before.
    StimulationSession *stimulation = nullptr;
    // The menu window's settings as read before the title window showed, where the windows
    // after the title window are made after its first frame; null when the menu window reads
    // them itself as it is made.
    std::shared_ptr<const SettingsReadAhead> settingsReadAhead;

    struct Requests {
        std::function<void()> presentMenu;
        std::function<void()> presentLicence;
        std::function<void()> closeTitle;
        std::function<MenuColours()> menuColours;
    };
    // Set with the title window, before any window is made.
    Requests requests;
};

// What a window asks of a window in another folder.
// The title window's "Menu", the media controls' Raise; nothing before the menu window exists.
inline void presentMenuWindow(const ProgramWindows &windows) { windows.requests.presentMenu(); }
// The menu window's "Licence".
inline void presentLicenceWindow(const ProgramWindows &windows) { windows.requests.presentLicence(); }
// Closes the title window, the main window, as its own close button does: the program ends.
inline void closeTitleWindow(const ProgramWindows &windows) { windows.requests.closeTitle(); }
inline MenuColours menuColours(const ProgramWindows &windows) { return windows.requests.menuColours(); }
