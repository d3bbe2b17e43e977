#include "stimulation/FlickerOverlay.h"

#include "platform/app/Application.h"
#include "platform/core/Guard.h"
#include "platform/media/SoundPlayer.h"
#include "stimulation/PictureWindow.h"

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
        guarded([this] { leaveStimulation(m_windows); });
    else
        AppWindow::keyPressEvent(event);
}

void FlickerOverlay::onClicked()
{
    dismiss();
    playLoopingSound(QString());
    // The window manager would hand the focus to whichever window it likes (the menu, most
    // often), and Escape would then no longer leave the picture window now on top.
    if (PictureWindow *picture = m_windows.picture; picture->isVisible()) {
        picture->activateWindow();
        picture->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void playLoopingSound(const QString &name)
{
    if (SoundPlayer *player = Application::instance().services().soundPlayer.get())
        player->playLooping(name);
}

void leaveStimulation(const ProgramWindows &windows)
{
    windows.overlay->dismiss();
    windows.picture->dismiss();
    playLoopingSound(QString());
}
