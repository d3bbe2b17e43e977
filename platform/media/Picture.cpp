#include "platform/media/Picture.h"

#include <QImageReader>
#include <QPainter>
#include <future>
#include <optional>

namespace platform {

namespace {

// The picture as drawn into target: scaled smoothly once, at the device's pixel ratio.
QImage scaledImage(const QImage &image, const QSize &pixels);

QPixmap scaledFor(const QImage &image, const QSize &pixels, qreal ratio)
{
    QPixmap pixmap = QPixmap::fromImage(scaledImage(image, pixels));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

qreal ratioOf(QPainter &painter) { return painter.device() ? painter.device()->devicePixelRatioF() : 1.0; }

} // namespace

void MemoryPicture::draw(QPainter &painter, const QRect &target)
{
    if (m_image.isNull() || target.isEmpty())
        return;
    const qreal ratio = ratioOf(painter);
    const QSize pixels = (QSizeF(target.size()) * ratio).toSize();
    if (m_scaled.size() != pixels)
        m_scaled = scaledFor(m_image, pixels, ratio);
    painter.drawPixmap(target.topLeft(), m_scaled);
}

namespace {

QImage scaledImage(const QImage &image, const QSize &pixels)
{
    return image.size() == pixels ? image : image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Keeps only the scaled copy it draws, at three bytes a pixel (a JPEG has no more to keep):
// the title picture is the largest block of memory a fresh start holds. The pixels are decoded
// again, from the executable's own resources, only when the drawing size changes.
class BuiltInPicture final : public Picture {
public:
    explicit BuiltInPicture(const QString &path) : m_path(path) {}
    ~BuiltInPicture() override
    {
        if (m_prepared.valid())
            m_prepared.wait();
    }
    QSize size() const override
    {
        if (!m_size)
            m_size = QImageReader(m_path).size();
        return *m_size;
    }
    void draw(QPainter &painter, const QRect &target) override
    {
        if (!size().isValid() || target.isEmpty())
            return;
        const qreal ratio = ratioOf(painter);
        const QSize pixels = (QSizeF(target.size()) * ratio).toSize();
        if (m_scaled.size() != pixels && m_prepared.valid()) {
            QImage prepared = m_prepared.get();
            if (prepared.size() == pixels)
                m_scaled = std::move(prepared);
        }
        if (m_scaled.size() != pixels)
            m_scaled = packed(m_path, pixels);
        m_scaled.setDevicePixelRatio(ratio);
        painter.drawImage(target.topLeft(), m_scaled);
    }
    void prepare(const QSize &pixels) override
    {
        if (!size().isValid() || pixels.isEmpty() || m_scaled.size() == pixels || m_prepared.valid())
            return;
        // QImage decodes, scales and converts on any thread.
        m_prepared = std::async(std::launch::async, [path = m_path, pixels] { return packed(path, pixels); });
    }

private:
    static QImage packed(const QString &path, const QSize &pixels)
    {
        return scaledImage(QImage(path), pixels).convertToFormat(QImage::Format_RGB888);
    }

    QString m_path;
    mutable std::optional<QSize> m_size;
    QImage m_scaled;
    std::future<QImage> m_prepared;
};

} // namespace

std::shared_ptr<Picture> builtInPicture(const QString &resourcePath)
{
    return std::make_shared<BuiltInPicture>(resourcePath);
}

} // namespace platform
