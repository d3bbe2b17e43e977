#pragma once

namespace platform {
class Application;
}

// Names the application and creates every window of the program once, hidden, in its fixed
// order; the title window, created first, is the main window.
void createProgramWindows(platform::Application &app);

// The application title: the task-bar name and the caption of the program's message boxes.
extern const char *const kApplicationTitle;
