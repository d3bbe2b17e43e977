#pragma once
// Where the keyboard focus goes when one of the program's boxes closes: to the window in
// front (Application::frontWindow), the overlay or the picture window while a mode runs, so that
// Escape leaves the mode at once after any box. X11 window managers give the focus of a
// closed box to a window of their own choice: openbox, to the title window under the mode,
// which does nothing with Escape while the flicker goes on.

namespace platform {

class AppWindow;

// Called once the box has closed, with the window that was in front as it opened. Activates
// that window, or the one in front now if it went while the box was up, when it is shown
// and not minimised, and for a short while takes the focus back for it from the program's
// other windows that were up, should the window manager hand it to one of them as it
// settles; a window the program shows itself in that time keeps it. The window in front
// is taken as the box opened because the window manager's choice, once Qt has seen it,
// counts as bringing that window to the front.
void focusFrontWindowAfterBox(AppWindow *frontAsOpened);

} // namespace platform
