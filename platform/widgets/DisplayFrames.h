#pragma once
// Pictures a window shows in turn, kept where the display server reads them: a change of
// picture is a request to the server, and the server redraws the window by itself, so that
// the program paints nothing for it. Each picture is written once, and afterwards only the
// parts that change. One implementation a window system: ServerFrames (X11), WaylandFrames.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace platform {

class DisplayFrames {
public:
    virtual ~DisplayFrames() = default;

    // `count` pictures of `size` (the window's native pixels), their pixels undefined until
    // written. Kept as they are when nothing changes.
    virtual void resize(QSize size, int count) = 0;
    virtual QSize size() const = 0;
    virtual int count() const = 0;

    // Writes `pixels` (QImage::Format_RGB32) into picture `frame` with their top-left corner
    // at `at`, clipped to the picture: for parts (a strip).
    virtual void write(int frame, QPoint at, const QImage &pixels) = 0;
    // The same for a part drawn straight into the memory the server reads, with no image of
    // its own to make and copy: a place for `area` of picture `frame` (wholly inside the
    // pictures), to draw into and send with sendPart(frame). Null where no such memory is at
    // hand (then use write()). The image is a view of that memory: not kept past sendPart.
    virtual QImage partCanvas(int /*frame*/, const QRect & /*area*/) { return {}; }
    virtual void sendPart(int /*frame*/) {}

    // A whole picture is drawn on a canvas of the pictures' size and sent with sendCanvas;
    // the canvas stays the program's until releaseCanvas.
    virtual QImage &canvas() = 0;
    virtual void sendCanvas(int frame) = 0;
    virtual void releaseCanvas() = 0;
    // Shows picture `frame`: the requests are sent at once.
    virtual void show(int frame) = 0;
    // The picture shown, or -1.
    virtual int shown() const = 0;
    // Shows `area` of the shown picture again after a write into it.
    virtual void refresh(const QRect &area) = 0;

protected:
    // What a write of `pixels` at `at` covers of picture `frame`: empty where there is no such
    // picture or the write falls outside it.
    QRect writeArea(int frame, QPoint at, QSize pixels) const
    {
        if (frame < 0 || frame >= count())
            return {};
        return QRect(at, pixels) & QRect(QPoint(0, 0), size());
    }
};

} // namespace platform
