#pragma once
// Pictures a window shows in turn, kept by the X server. A child window covers the window
// whole; a change of picture is its background pixmap swapped and cleared, which the server
// draws alone, and the server redraws it by itself after any exposure (a compositor started
// or stopped, a window gone from above it), so the program paints nothing for it. Each
// picture is sent once, and afterwards only the parts that change.
//
// Only on X11: make() answers null elsewhere (Wayland, the tests' offscreen platform) and
// when the server keeps the window's pixels in a layout other than a 32-bit little-endian
// word per pixel.

#include "platform/widgets/DisplayFrames.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <memory>
#include <vector>

class QWidget;

namespace platform {

class ServerFrames final : public DisplayFrames {
public:
    // For a top-level window (its native window is made if need be).
    static std::unique_ptr<ServerFrames> make(QWidget *window);
    ~ServerFrames() override; // the child window and the pictures go with it
    ServerFrames(const ServerFrames &) = delete;
    ServerFrames &operator=(const ServerFrames &) = delete;

    // `count` pictures of `size` (the window's native pixels), their pixels undefined until
    // written; the child window takes that size. Kept as they are when nothing changes.
    void resize(QSize size, int count) override;
    QSize size() const override { return m_size; }
    int count() const override { return int(m_pixmaps.size()); }

    // Writes `pixels` (QImage::Format_RGB32) into picture `frame` with their top-left corner
    // at `at`, clipped to the picture: for parts (a strip). A part of some size goes through
    // memory shared with the server, one place per picture, so that the connection never
    // holds a burst of pixels that a later request (a colour change) would wait behind.
    void write(int frame, QPoint at, const QImage &pixels) override;
    // The same for a part drawn straight into the memory shared with the server, with no
    // image of its own to make and copy: a place for `area` of picture `frame` (wholly inside
    // the pictures), to draw into and send with sendPart(frame). Null where memory is not
    // shared (use write()). The image is a view of that memory: do not keep it past sendPart.
    QImage partCanvas(int frame, const QRect &area) override;
    void sendPart(int frame) override;

    // A whole picture is drawn on a canvas of the pictures' size and sent with one request:
    // from memory shared with the server where it offers that (MIT-SHM), so the server copies
    // it without the pixels going through the connection. The canvas stays the program's
    // until release; each send waits until the server has its copy.
    QImage &canvas() override;
    void sendCanvas(int frame) override;
    void releaseCanvas() override;
    // Shows picture `frame`: two requests, sent at once.
    void show(int frame) override;
    // The picture shown, or -1.
    int shown() const override { return m_shown; }
    // Shows `area` of the shown picture again after a write into it.
    void refresh(const QRect &area) override;

private:
    ServerFrames(void *connection, uint32_t window, uint8_t depth);
    struct Shared {
        int id = -1;
        uint8_t *data = nullptr;
        uint32_t segment = 0; // the server's name for it
        size_t bytes = 0;
    };
    // Shared memory of `bytes` the server has attached, or an empty one where it cannot.
    Shared share(size_t bytes);
    void unshare(Shared &shared);
    bool writeShared(int frame, const QRect &area, const QImage &part);
    // The shared place of `frame` for a part of `bytes`, once the server has read what was
    // sent from it before; null where memory is not shared.
    uint8_t *partPlace(int frame, size_t bytes);
    void putPart(int frame, const QRect &area);
    void *m_connection; // xcb_connection_t, Qt's own
    uint32_t m_window;  // the window shown over
    uint32_t m_child = 0;
    uint32_t m_gc = 0;
    uint8_t m_depth;
    QSize m_size;
    std::vector<uint32_t> m_pixmaps;
    int m_shown = -1;
    QImage m_canvas;
    Shared m_canvasMemory;
    Shared m_partMemory;            // a place per picture for the parts written
    size_t m_partBytes = 0;         // of each place
    std::vector<bool> m_partInUse;  // sent since the last answer waited for
    std::vector<QRect> m_partAreas; // of the parts drawn into a place and not yet sent
    unsigned m_partsRead = 0;       // a request answered once the server has read them
    bool m_partsReadAsked = false;
    bool m_sharingFailed = false;
};

} // namespace platform
