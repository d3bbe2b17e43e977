/*
 * Shows a shared Graphic in a widget and acts as a click target. Setting the picture or mode only
 * schedules a repaint; paintEvent then works out the target rectangle and lets the graphic draw
 * itself into it.
 */
#include "platform/Image.h"

#include "platform/Guard.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

void ImageGraphic::draw(QPainter &painter, const QRect &target)
{
    if (!m_image.isNull())
        painter.drawImage(target, m_image);
}

std::shared_ptr<Graphic> builtInPicture(const QString &resourcePath)
{
    return std::make_shared<ImageGraphic>(QImage(resourcePath));
}

Image::Image(QWidget *parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

void Image::setPicture(std::shared_ptr<Graphic> picture)
{
    m_picture = std::move(picture);
    update();
}

void Image::setMode(Mode mode)
{
    m_mode = mode;
    update();
}

void Image::paintEvent(QPaintEvent *)
{
    if (!m_picture)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize own = m_picture->size();
    QRect target;
    switch (m_mode) {
    case Mode::TopLeft: target = QRect(QPoint(0, 0), own); break;
    // A picture 100 wide in a widget 300 wide starts at x = 100; one 500 wide starts at -100 and
    // loses 100 at each side to the clip.
    case Mode::Center: target = QRect(QPoint((width() - own.width()) / 2, (height() - own.height()) / 2), own); break;
    case Mode::Stretch: target = rect(); break;
    }
    p.setClipRect(rect());
    guardedDeferred([&] { m_picture->draw(p, target); });
}

// Accepting the press makes Qt send the matching release here too.
void Image::mousePressEvent(QMouseEvent *event) { event->accept(); }

void Image::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the widget cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace platform
