#include "platform/media/PresizedPicture.h"

#include "platform/media/JpegPicture.h"

#include <QPainter>
#include <QResource>

namespace platform {

namespace {

// The resource's bytes where the executable keeps them (a JPEG is stored uncompressed).
QByteArray resourceBytes(const QString &path) { return QResource(path).uncompressedData(); }

qreal ratioOf(QPainter &painter) { return painter.device() ? painter.device()->devicePixelRatioF() : 1.0; }

} // namespace

PresizedPicture::PresizedPicture(const QString &resourcePath, QImage copy)
    : m_path(resourcePath), m_copy(std::move(copy))
{
    // Reads the header alone: the bytes are not copied.
    const QByteArray full = resourceBytes(resourcePath);
    if (!full.isEmpty())
        m_size = JpegPicture::fromData(full)->size();
}

PresizedPicture::~PresizedPicture()
{
    std::future<void> worker;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_redraw = nullptr;
        worker = std::move(m_worker);
    }
    if (worker.valid())
        worker.wait();
}

void PresizedPicture::setRedrawRequest(std::function<void()> redraw)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_redraw = std::move(redraw);
}

void PresizedPicture::draw(QPainter &painter, const QRect &target)
{
    if (!m_size.isValid() || target.isEmpty())
        return;
    const qreal ratio = ratioOf(painter);
    const QSize pixels = (QSizeF(target.size()) * ratio).toSize();
    if (pixels == m_copy.size()) {
        QImage copy = m_copy; // shares the pixels
        copy.setDevicePixelRatio(ratio);
        painter.drawImage(target.topLeft(), copy); // of one format and size: a plain copy
        return;
    }
    QImage made;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_made.size() == pixels)
            made = m_made;
        else {
            want(pixels);
            m_drewCoarsely = true;
        }
    }
    if (!made.isNull()) {
        made.setDevicePixelRatio(ratio);
        painter.drawImage(target.topLeft(), made);
        return;
    }
    // For a frame or two, until the worker is done: not worth a smooth scaling here.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(target), m_copy);
    painter.restore();
}

void PresizedPicture::prepare(const QSize &pixels)
{
    if (!m_size.isValid() || pixels.isEmpty() || pixels == m_copy.size())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_made.size() != pixels)
        want(pixels);
}

void PresizedPicture::want(const QSize &pixels)
{
    m_wanted = pixels;
    if (m_working)
        return; // it takes the new size when it is done with the one it makes
    m_working = true;
    if (m_worker.valid())
        m_worker.wait(); // done but for its return: it has cleared m_working
    m_worker = std::async(std::launch::async, [this] { work(); });
}

void PresizedPicture::work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (m_made.size() != m_wanted) {
        const QSize pixels = m_wanted;
        lock.unlock();
        // A picture of its own for each size: the full decode it keeps is let go at once.
        QImage made(pixels, QImage::Format_RGB32);
        made.fill(Qt::white);
        try {
            QPainter painter(&made);
            JpegPicture::fromData(resourceBytes(m_path))->draw(painter, made.rect());
        } catch (const std::exception &) {
            // A fault in the built-in picture: what was decoded, the rest white, as drawn.
        }
        lock.lock();
        m_made = std::move(made);
        if (m_drewCoarsely && m_made.size() == m_wanted && m_redraw) {
            m_drewCoarsely = false;
            m_redraw();
        }
    }
    m_working = false;
}

} // namespace platform
