#pragma once
// What placing a window needs to know: the monitor it goes on, and the frame the window
// manager puts around it.

#include <QMargins>

class QScreen;
class QWidget;

namespace platform {

// The one rule for the monitor a window, box or mode opens on: that of the window it
// belongs to, the one it was opened from (Qt counts a window lying across two monitors on
// the one that holds its centre); the primary monitor when it belongs to none.
QScreen *monitorOf(const QWidget *window);

// The window manager's frame around a window, as it stands: none before the window manager
// has put one on (a window about to be shown has none yet), and none on platforms without
// frames.
QMargins frameMargins(const QWidget *window);

} // namespace platform
