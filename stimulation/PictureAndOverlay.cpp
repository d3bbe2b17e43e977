#include "stimulation/PictureAndOverlay.h"

#include "platform/application/Application.h"
#include "platform/core/BoundedCall.h"
#include "platform/core/Guard.h"
#include "platform/media/JpegPicture.h"
#include "platform/widgets/WindowPlacement.h"
#include "platform/widgets/X11Window.h"
#include "stimulation/FlickerOverlay.h"
#include "stimulation/PictureWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

using namespace platform;

// Notes a stimulation window that turns minimised while shown: the desktop's doing ("show
// desktop", a minimise key), or the title window's minimise taking it along, which the
// check tells apart once the window manager has done all it does in one go.
namespace {
constexpr int kFocusSettleMs = 250;
// How long after the picture window asked for the focus it takes it back from another of the
// program's windows.
constexpr qint64 kRefocusWindowMs = 1500;
} // namespace

class PictureAndOverlay::Watch final : public QObject {
public:
    explicit Watch(PictureAndOverlay &view) : m_view(view) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A desktop that hides the overlay without minimising it (openbox's "show desktop")
        // and shows it again gives the focus to none of the program's windows: Escape would
        // no longer leave. The overlay asks for it back as it is seen again.
        if (event->type() == QEvent::Expose && watched == m_view.m_overlay.windowHandle()) {
            const bool exposed = static_cast<QWindow *>(watched)->isExposed();
            if (!exposed && m_view.m_overlay.isVisible() && !m_view.m_overlay.isMinimized())
                m_hiddenByDesktop = true;
            else if (exposed && m_hiddenByDesktop) {
                m_hiddenByDesktop = false;
                QTimer::singleShot(0, this, [this] {
                    if (m_view.m_overlay.isVisible())
                        m_view.m_overlay.activateWindow();
                });
            }
            return false;
        }
        if (event->type() == QEvent::WindowStateChange) {
            auto *window = qobject_cast<QWidget *>(watched); // not the overlay's native window
            if (window && window->isVisible() && window->isMinimized())
                QTimer::singleShot(kSettleMs, this, [this] { guarded([this] { m_view.checkTakenAway(); }); });
        }
        return false;
    }

private:
    static constexpr int kSettleMs = 300;
    PictureAndOverlay &m_view;
    bool m_hiddenByDesktop = false;
};

PictureAndOverlay::PictureAndOverlay(PictureWindow &picture, FlickerOverlay &overlay, AppWindow &origin)
    : m_picture(picture), m_overlay(overlay), m_origin(origin), m_watch(new Watch(*this))
{
    // Every connection below has the watch for its context: the view goes before the windows.
    m_picture.installEventFilter(m_watch);
    m_overlay.installEventFilter(m_watch);
    // Qt drops the mark at each mapping of the window, by a mode start or by the title
    // window's restore alike.
    QObject::connect(&m_overlay, &AppWindow::presented, m_watch, [this] {
        x11::setTransientFor(&m_overlay, &m_picture);
        m_overlay.windowHandle()->removeEventFilter(m_watch); // installed once
        m_overlay.windowHandle()->installEventFilter(m_watch);
        QTimer::singleShot(2 * kFocusSettleMs, m_watch, [this] { liftAbovePanels(); });
    });
    // Only the overlay takes the focus while it is up (see showWindows).
    m_picture.setAttribute(Qt::WA_ShowWithoutActivating);
    // Once the window manager has given the overlay the focus, it knows the overlay belongs
    // to the picture window: raising the picture window then raises the overlay above it.
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, m_watch, [this](QWindow *focus) {
        // xfwm4, slow to see the clicked overlay go, may hand its focus to another of the
        // program's windows after the picture window asked for it.
        if (focus && focus != m_picture.windowHandle() && m_picture.isVisible() && !m_overlay.isVisible()
            && m_pictureFocusAsked.isValid() && m_pictureFocusAsked.elapsed() < kRefocusWindowMs)
            m_picture.activateWindow();
        if (focus && focus == m_overlay.windowHandle() && m_picture.isVisible()) {
            m_picture.raise();
            // Without a window manager nothing keeps the overlay above its owner.
            m_overlay.raise();
            // Mapped without the focus over the menu window, the picture window is marked
            // as asking for attention by mutter and Marco; it has all it asks for.
            x11::withdrawAttentionRequest(&m_picture);
            QTimer::singleShot(kFocusSettleMs, m_watch, [this] { liftAbovePanels(); });
        }
    });
}

void PictureAndOverlay::showWindows()
{
    moveToScreenToCover();
    // Two full-screen windows of one program are stacked as the window manager likes: xfwm4
    // put the picture window on top at every start, however late the overlay was raised. A
    // window that belongs to another (transient for it) is kept above it by every EWMH window
    // manager, and raised with it. The focus goes to the overlay only: fluxbox keeps a
    // full-screen window above its toolbar only while it or a window of its own has the
    // focus, and xfwm4 moves a full-screen window that loses the focus down among the
    // ordinary windows, under its panel.
    m_picture.present(AppWindow::Focus::Leave);
    m_overlay.present(); // shown last, so it lies above the picture window; marked as the
                         // picture window's in the constructor's connection
}

QScreen *PictureAndOverlay::screenToCover() const { return monitorOf(&m_origin); }

void PictureAndOverlay::moveToScreenToCover()
{
    // Windows already shown stay where they are: they follow their own screen (ScreenCover).
    QScreen *screen = screenToCover();
    if (!screen)
        return;
    for (QWidget *window : {static_cast<QWidget *>(&m_picture), static_cast<QWidget *>(&m_overlay)}) {
        if (window->isVisible() || window->screen() == screen)
            continue;
        // Moved on its native window, made first if need be: QWidget::setScreen leaves a window
        // on its old screen, and Qt makes a window on its owner's. ScreenCover then fits it.
        window->winId();
        if (QWindow *native = window->windowHandle())
            native->setScreen(screen);
    }
}

void PictureAndOverlay::setOverlayOpacity(int alpha) { m_overlay.setAlphaBlend(alpha); }
void PictureAndOverlay::setOverlayColour(Colour colour) { m_overlay.setColour(colour); }
void PictureAndOverlay::showText(const QString &text) { m_picture.suggestionLine->setCaption(text); }
// All the modes' pictures are JPEG files. One whose file system does not answer within the
// wait is as a missing one: the window keeps the picture it has. What load() raises in time
// is raised here.
void PictureAndOverlay::loadPicture(const QString &file)
{
    const std::optional<std::shared_ptr<JpegPicture>> picture =
        callWithin<std::shared_ptr<JpegPicture>>(kFileSystemWait, [file] { return JpegPicture::load(file); });
    if (picture)
        m_picture.picture->setPicture(*picture);
}
void PictureAndOverlay::stretchPicture() { m_picture.picture->setMode(PictureView::Mode::Stretch); }
void PictureAndOverlay::hideOverlay() { m_overlay.close(); }
void PictureAndOverlay::hidePicture() { m_picture.close(); }

PictureAndOverlay::~PictureAndOverlay()
{
    m_picture.removeEventFilter(m_watch);
    m_overlay.removeEventFilter(m_watch);
    delete m_watch;
}

bool PictureAndOverlay::overlayShown() const { return m_overlay.isVisible(); }
bool PictureAndOverlay::pictureShown() const { return m_picture.isVisible(); }

void PictureAndOverlay::returnFocus()
{
    const auto ask = [this] {
        if (m_origin.isVisible() && !m_origin.isMinimized() && !m_origin.isActiveWindow() && !overlayShown()
            && !pictureShown())
            m_origin.activateWindow();
    };
    if (m_origin.isVisible() && !m_origin.isMinimized())
        m_origin.activateWindow();
    // xfwm4 may still take the hidden window for the focused one when it sees it go, and
    // give the focus to a window of its choice: asked again once it is done.
    QTimer::singleShot(kFocusSettleMs, m_watch, ask);
}

void PictureAndOverlay::checkTakenAway()
{
    // The title window's minimise hides the others itself and brings them back on restore.
    const AppWindow *main = Application::instance().mainWindow();
    if (main && main->isMinimized())
        return;
    const auto away = [](const QWidget &w) { return w.isVisible() && w.isMinimized(); };
    if ((away(m_picture) || away(m_overlay)) && m_takenAway)
        m_takenAway();
}

void PictureAndOverlay::liftAbovePanels()
{
    // xfwm4 lifts a focused full-screen window above its panels, and the windows that belong
    // to it with it, but it now and then leaves both stimulation windows among the ordinary
    // ones, under the panel, when the overlay takes the focus on the title window's restore.
    // The focus moving on to the picture window, their owner, lifts both; the overlay stays
    // above it and Escape leaves from either. Checked once the window manager has settled
    // after the overlay's show and after its focus.
    if (!m_overlay.isVisible() || !m_picture.isVisible() || m_overlay.isMinimized())
        return;
    const std::vector<WId> stacking = x11::clientStacking();
    const auto overlayAt = std::find(stacking.begin(), stacking.end(), m_overlay.winId());
    if (overlayAt != stacking.end() && overlayAt + 1 != stacking.end())
        m_picture.activateWindow();
}

void PictureAndOverlay::focusPicture()
{
    if (!m_picture.isVisible())
        return;
    m_picture.activateWindow();
    m_picture.setFocus(Qt::ActiveWindowFocusReason);
    m_pictureFocusAsked.start();
}
