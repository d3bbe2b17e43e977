/*
 * Answers from the screen and geometry Qt reports for the window.
 */
#include "platform/widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QWidget>

namespace platform {

QScreen *monitorOf(const QWidget *window)
{
    QScreen *screen = window ? window->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

// Unlike above, the window must not be null. A frame starting at x 10 around a client starting at
// x 14 gives a left margin of 4.
QMargins frameMargins(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

} // namespace platform
