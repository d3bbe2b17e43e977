#pragma once
// Keeps a borderless window over the whole of its screen: full-screen and above other
// windows for a window manager (so panels, docks and notifications stay under it), and at the
// screen's geometry for a bare X server, which places windows where asked but knows no
// states. While the window is shown it follows its screen's size changes and a move to
// another screen.

#include <QMetaObject>
#include <QObject>

class QScreen;
class QWidget;

namespace platform {

class ScreenCover : public QObject {
    Q_OBJECT
public:
    // Call from the window's constructor: the stay-on-top hint must be set before the native
    // window exists. The cover lives as a child of the window.
    explicit ScreenCover(QWidget *window);

    // Call each time before the window is shown.
    void cover();

private:
    void fit();
    void watch(QScreen *screen);

    QWidget *m_window;
    QMetaObject::Connection m_screenGeometry;
    QMetaObject::Connection m_screenChange;
};

} // namespace platform
