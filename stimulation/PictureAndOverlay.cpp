#include "stimulation/PictureAndOverlay.h"

#include "platform/core/BoundedCall.h"
#include "platform/media/JpegPicture.h"
#include "stimulation/FlickerOverlay.h"
#include "stimulation/PictureWindow.h"

using namespace platform;

void PictureAndOverlay::showWindows()
{
    // Only the overlay takes the focus: an activation of the picture window that the window
    // manager carries out after the overlay is up would raise the picture above it.
    m_picture.present(AppWindow::Focus::Leave);
    m_overlay.present(); // shown last, so it lies above the picture window
}

void PictureAndOverlay::setOverlayOpacity(int alpha) { m_overlay.setAlphaBlend(alpha); }
void PictureAndOverlay::setOverlayColour(Colour colour) { m_overlay.setColour(colour); }
void PictureAndOverlay::showText(const QString &text) { m_picture.suggestionLine->setCaption(text); }
// All the modes' pictures are JPEG files. One whose file system does not answer within the
// wait is as a missing one: the window keeps the picture it has. What load() raises in time
// is raised here.
void PictureAndOverlay::loadPicture(const QString &file)
{
    const std::optional<std::shared_ptr<JpegPicture>> picture = callWithin<std::shared_ptr<JpegPicture>>(
        kFileSystemWait, [file] { return JpegPicture::load(file); });
    if (picture)
        m_picture.picture->setPicture(*picture);
}
void PictureAndOverlay::stretchPicture() { m_picture.picture->setMode(PictureView::Mode::Stretch); }
void PictureAndOverlay::hideOverlay() { m_overlay.dismiss(); }
void PictureAndOverlay::hidePicture() { m_picture.dismiss(); }

void PictureAndOverlay::focusPicture()
{
    if (m_picture.isVisible()) {
        m_picture.activateWindow();
        m_picture.setFocus(Qt::ActiveWindowFocusReason);
    }
}
