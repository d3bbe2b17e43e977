/*
 * Draws a shared picture and repaints whenever the picture asks for it. setPicture() links the two
 * through a redraw request, which is withdrawn before the view lets go of a picture; setMode()
 * alone decides where paintEvent places it.
 */
#include "platform/widgets/PictureView.h"

#include "platform/core/Guard.h"

#include <QPainter>

namespace platform {

PictureView::PictureView(QWidget *parent) : ClickableWidget(parent) {}

PictureView::~PictureView()
{
    // The picture is shared and may outlive the view, whose address the request holds.
    if (m_picture)
        m_picture->setRedrawRequest(nullptr);
}

void PictureView::setPicture(std::shared_ptr<Picture> picture)
{
    if (m_picture)
        m_picture->setRedrawRequest(nullptr);
    m_picture = std::move(picture);
    // Posted to the view's thread; cleared before the view goes away, so the view is there.
    if (m_picture) {
        const auto redraw = [this] { update(); };
        m_picture->setRedrawRequest([this, redraw] { QMetaObject::invokeMethod(this, redraw, Qt::QueuedConnection); });
    }
    update();
}

void PictureView::setMode(Mode mode)
{
    m_mode = mode;
    update();
}

void PictureView::prepareFirstDrawing()
{
    if (!m_picture)
        return;
    const QSize own = m_mode == Mode::Stretch ? size() : m_picture->size();
    // In device pixels: 200 by 100 at a ratio of 1.5 prepares 300 by 150.
    m_picture->prepare((QSizeF(own) * devicePixelRatioF()).toSize());
}

void PictureView::paintEvent(QPaintEvent *)
{
    if (!m_picture)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize own = m_picture->size();
    QRect target;
    switch (m_mode) {
    case Mode::TopLeft:
        target = QRect(QPoint(0, 0), own);
        break;
    case Mode::Center:
        // A larger picture gets a negative offset: 140 wide in 100 starts at -20, cut equally on
        // both sides.
        target = QRect(QPoint((width() - own.width()) / 2, (height() - own.height()) / 2), own);
        break;
    case Mode::Stretch:
        target = rect();
        break;
    }
    p.setClipRect(rect());
    guardedDeferred([&] { m_picture->draw(p, target); });
}

} // namespace platform
