#include "stimulation/FlickerOverlay.h"

#include "platform/core/Guard.h"
#include "stimulation/StimulationSession.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

using namespace platform;

FlickerOverlay::FlickerOverlay(QWidget *owner, const ProgramWindows &windows) : AppWindow(owner), m_windows(windows)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    m_cover = new ScreenCover(this);
    // The overlay paints its colour itself (applyColour): a colour change of the flicker is
    // then one fill of the window, with no palette to copy and resolve.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FlickerOverlay::createControls()
{
    setCaption(QStringLiteral("Form5"));
    setWindowIcon(QIcon(QStringLiteral(":/window-icon.png")));
    setColour(colours::aqua);
    setDesignedGeometry(-4, -4, 800, 551);
    // Qt hands the opacity to the window system when the native window is made, at the
    // first showing. The designed colour key (fuchsia) is left out: the overlay only ever
    // paints aqua, red and green, so no pixel of it would turn transparent.
    setAlphaBlend(150);
}

void FlickerOverlay::setAlphaBlend(int value)
{
    m_alphaBlend = qBound(0, value, 255);
    setWindowOpacity(m_alphaBlend / 255.0);
    // Qt 6.4 sends a new opacity of a visible window to the X server only with its next
    // repaint, which would leave the old value on the screen until the first colour change.
    update();
}

void FlickerOverlay::placeForShow() { m_cover->cover(); }

void FlickerOverlay::applyColour() { update(); }

void FlickerOverlay::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), toQColor(colour()));
}

void FlickerOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        guarded([this] { onClicked(); });
}

void FlickerOverlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        guarded([this] {
            if (m_windows.stimulation)
                m_windows.stimulation->leave();
        });
    else
        AppWindow::keyPressEvent(event);
}

void FlickerOverlay::onClicked()
{
    if (m_windows.stimulation)
        m_windows.stimulation->overlayClicked();
    else
        dismiss();
}
