#pragma once
// A picture an PictureView control draws. Some pictures decode lazily, on their first drawing,
// which is why drawing may raise (the PictureView reports it through the handler guard).

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <functional>
#include <memory>

class QPainter;

namespace platform {

class Picture {
public:
    virtual ~Picture() = default;
    virtual QSize size() const = 0;
    // Draws the picture scaled into target.
    virtual void draw(QPainter &painter, const QRect &target) = 0;
    // The picture is about to be drawn at this many device pixels: one that decodes lazily
    // may decode and scale it in the background meanwhile. Drawing gives the same pixels
    // either way.
    virtual void prepare(const QSize &pixels) { Q_UNUSED(pixels); }
    // A picture that may draw coarsely while it gets finer pixels ready in the background
    // calls this, from any thread, once they are there. Set it empty before what it calls
    // goes away.
    virtual void setRedrawRequest(std::function<void()> redraw) { Q_UNUSED(redraw); }
};

// A picture in memory. Drawing keeps the last scaled copy, so a window repainted many times a
// second at one size scales its picture once.
class MemoryPicture final : public Picture {
public:
    explicit MemoryPicture(QImage image) : m_image(std::move(image)) {}
    QSize size() const override { return m_image.size(); }
    void draw(QPainter &painter, const QRect &target) override;

private:
    QImage m_image;
    QPixmap m_scaled;
};

// A built-in picture by its resource path: its size is read from the header when first asked
// for, its pixels on first drawing (or in the background once prepared), so windows that are
// never shown cost no decoding at start, nor the image plugin that reads them. An empty
// picture if it is not there.
std::shared_ptr<Picture> builtInPicture(const QString &resourcePath);

} // namespace platform
