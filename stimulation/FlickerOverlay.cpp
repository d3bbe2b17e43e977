#include "stimulation/FlickerOverlay.h"

#include "platform/widgets/BuiltInIcon.h"
#include "program/ProgramWindows.h"
#include "stimulation/PictureWindow.h"
#include "stimulation/StimulationSession.h"

#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>

using namespace platform;

FlickerOverlay::FlickerOverlay(QWidget *owner, const ProgramWindows &windows) : StimulationWindow(owner, windows)
{
    // The overlay paints itself whole (applyColour): a colour change of the flicker is then
    // one copy of a picture tinted ahead, with no background to fill first and no palette
    // to copy and resolve.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_backdrop = new TintedBackdrop(this);
    m_backdrop->setColoursAhead({toQColor(colours::red), toQColor(colours::green)});
}

void FlickerOverlay::createControls()
{
    setWindowTitle(QStringLiteral("Form5"));
    setWindowIcon(builtInIcon(QStringLiteral(":/window-icon.png")));
    setColour(colours::aqua);
    setDesignedGeometry(-4, -4, 800, 551);
    // The designed colour key (fuchsia) is left out: the overlay only ever paints aqua, red
    // and green over the picture, so no pixel of it would turn transparent.
    setAlphaBlend(150);
}

void FlickerOverlay::setAlphaBlend(int value)
{
    m_alphaBlend = qBound(0, value, 255);
    m_backdrop->setOpacity(m_alphaBlend);
    // Only ever asked of a window system that can: Qt's Wayland platform warns at every call.
    if (m_translucency == Translucency::Window)
        setWindowOpacity(m_alphaBlend / 255.0);
    // Qt 6.4 sends a new opacity of a visible window to the X server only with its next
    // repaint, which would leave the old value on the screen until the first colour change.
    update();
}

void FlickerOverlay::setTranslucency(Translucency translucency)
{
    m_translucency = translucency;
    if (translucency == Translucency::Painted) {
        if (windowOpacity() != 1.0)
            setWindowOpacity(1.0);
    } else {
        m_backdrop->release();
        setWindowOpacity(m_alphaBlend / 255.0);
    }
    update();
}

void FlickerOverlay::showEvent(QShowEvent *event)
{
    StimulationWindow::showEvent(event);
    // What lies beneath while a mode runs is the picture window, shown just before (or
    // brought back with it, after the title window's minimise).
    if (m_translucency == Translucency::Painted) {
        m_backdrop->follow(m_windows.picture);
        // Where the server shows the pictures, they are made as the event loop comes back.
        if (m_backdrop->shownByServer())
            m_backdrop->showColour(toQColor(colour()));
    }
}

void FlickerOverlay::hideEvent(QHideEvent *event)
{
    StimulationWindow::hideEvent(event);
    // A full-screen tint or two are some megabytes: given back when the mode ends.
    if (!isVisible())
        m_backdrop->release();
}

void FlickerOverlay::applyColour()
{
    if (m_translucency == Translucency::Painted && m_backdrop->shownByServer())
        m_backdrop->showColour(toQColor(colour()));
    // The window's own paint shows until the server's pictures are up.
    if (m_translucency == Translucency::Window || !m_backdrop->serverShowing())
        update();
}

void FlickerOverlay::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    if (m_translucency == Translucency::Painted && m_backdrop->shownByServer()) {
        // The server's picture covers the window once it is up; until then the plain colour.
        if (!m_backdrop->serverShowing())
            p.fillRect(event->rect(), toQColor(colour()));
        return;
    }
    if (m_translucency == Translucency::Painted)
        m_backdrop->paint(p, event->region(), toQColor(colour()));
    else
        p.fillRect(event->rect(), toQColor(colour()));
}

void FlickerOverlay::onClicked()
{
    if (m_windows.stimulation)
        m_windows.stimulation->overlayClicked();
    else
        close();
}
