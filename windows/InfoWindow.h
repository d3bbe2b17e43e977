#pragma once
// What the three information windows share: their "Close" panel button, the menu window's
// colours they take on when shown, a client area that scrolls when the window is made
// smaller than its controls, and a first placement that stays on the screen.

#include "app/ProgramWindows.h"
#include "platform/widgets/AppWindow.h"
#include "platform/widgets/Colours.h"
#include "platform/widgets/PanelButton.h"

#include <QMargins>
#include <QPoint>
#include <QSize>

class QScrollArea;

// A "Close" button at (left, top) of parent.
platform::PanelButton *makeCloseButton(QWidget *parent, const char *name, int left, int top);

// The colours an information window takes on each time it is shown: the menu window's own
// and that of its first mode button.
struct MenuColours {
    platform::Colour window;
    platform::Colour firstButton;
};
MenuColours menuColours(const ProgramWindows &windows);

// Fills window with a scroll area whose scroll bars appear only when the window is smaller
// than `extent`; returns the widget the controls go on. It shows the window's colour.
QWidget *makeScrollingClient(platform::AppWindow *window, QSize extent);

// The window manager's frame around a window, judged by the title window, which has one by
// the time anything else opens; none before that (and on platforms without frames). A
// window about to be shown has no frame yet to measure.
QMargins windowManagerFrame();

// Moves and sizes window for its first showing: the designed outer top-left corner and client
// size, moved and shrunk as far as needed to keep the whole window, frame included, inside
// the work area of the title window's screen.
void placeInsideWorkArea(QWidget *window, QPoint designedTopLeft, QSize designedClient);
