#pragma once
// The one place that makes the program's windows and knows every window's class.

namespace platform {
class Application;
}

struct ProgramWindows;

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

// The application title: the task-bar name and the caption of the program's message boxes.
extern const char *const kApplicationTitle;
