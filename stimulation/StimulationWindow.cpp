/*
 * Routes the Qt events of a mode's windows: placement goes to the ScreenCover, a released left
 * button to the subclass's onClicked and Escape to the session, the last two through guarded.
 */
#include "stimulation/StimulationWindow.h"

#include "platform/core/Guard.h"
#include "program/ProgramWindows.h"
#include "stimulation/StimulationSession.h"

#include <QKeyEvent>
#include <QMouseEvent>

using namespace platform;

StimulationWindow::StimulationWindow(QWidget *owner, const ProgramWindows &windows)
    : AppWindow(owner), m_windows(windows)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    m_cover = new ScreenCover(this);
}

void StimulationWindow::placeForShow() { m_cover->cover(); }

void StimulationWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        guarded([this] { onClicked(); });
}

void StimulationWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        guarded([this] {
            // Looked up at each key press through the reference, so Escape does nothing while no
            // session is set.
            if (m_windows.stimulation)
                m_windows.stimulation->leave();
        });
    else
        AppWindow::keyPressEvent(event);
}
