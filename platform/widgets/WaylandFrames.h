#pragma once
// Pictures a window shows in turn on a Wayland session, in buffers of memory shared with the
// compositor, attached in turn to a surface of the program's own that covers the window (a
// subsurface of the window's, taking no input, so that clicks and keys go to the window
// beneath as if it were not there). A change of picture is one attach and commit: the
// compositor redraws the window by itself and the program paints nothing.
//
// The compositor may read a buffer from its attach until it releases it: a write into a
// picture whose buffer it still holds goes into a second buffer of that picture, brought up to
// date from the first, so that the compositor does not show a half-written strip. The second
// buffers are made once the pictures are, and filled a few rows at a time while the event loop
// is idle: the first touch of new shared memory is slow (tens of milliseconds for a full screen
// here), and neither a text change's strip nor a colour change's tick should wait behind it.
// Until a second buffer is filled (a fraction of a second after the pictures are made), a strip
// goes into the buffer the compositor holds, which may show it half-written for one frame.
//
// Its requests and events go through a queue of its own on Qt's connection, so that Qt's
// own queue is never dispatched here. make() answers null off Wayland, when the compositor
// lacks a global it needs (a compositor, subsurfaces, shared memory) and at a scale that is
// not a whole number.

#include "platform/widgets/DisplayFrames.h"

#include <QRegion>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <vector>

class QWidget;
struct wl_buffer;
struct wl_compositor;
struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct wl_shm;
struct wl_subcompositor;
struct wl_subsurface;
struct wl_surface;

namespace platform {

class WaylandFrames final : public DisplayFrames {
public:
    // For a top-level window (its native window is made if need be).
    static std::unique_ptr<WaylandFrames> make(QWidget *window);
    ~WaylandFrames() override; // the surface and the buffers go with it
    WaylandFrames(const WaylandFrames &) = delete;
    WaylandFrames &operator=(const WaylandFrames &) = delete;

    void resize(QSize size, int count) override;
    QSize size() const override { return m_size; }
    int count() const override { return int(m_frames.size()); }
    void write(int frame, QPoint at, const QImage &pixels) override;
    // A canvas in the program's memory: each send copies it into a buffer of that picture.
    QImage &canvas() override;
    void sendCanvas(int frame) override;
    void releaseCanvas() override;
    void show(int frame) override;
    int shown() const override { return m_shown; }
    void refresh(const QRect &area) override;

private:
    struct Buffer {
        wl_buffer *buffer = nullptr;
        uint8_t *data = nullptr;
        size_t bytes = 0;
        bool held = false; // attached and not yet released by the compositor
        QRegion behind;    // where it lags behind its picture's newest pixels
    };
    struct Frame {
        std::vector<std::unique_ptr<Buffer>> buffers;
        Buffer *newest = nullptr; // holds the picture's newest pixels, or null before a write
    };
    WaylandFrames(QWidget *window, wl_display *display);
    bool bind();
    static void announced(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version);
    static void released(void *data, wl_buffer *buffer);
    bool ensureSurface();
    void destroySurface();
    void dispatchReleases();
    std::unique_ptr<Buffer> makeBuffer();
    void destroyBuffers();
    Buffer *writable(Frame &frame);
    void catchUp(Buffer &buffer, const Buffer &newest, const QRegion &area);
    void prepareSecondBuffers();
    void attach(Buffer &buffer, const QRect &damage);

    QWidget *m_window;
    wl_display *m_display;
    wl_event_queue *m_queue = nullptr;
    wl_registry *m_registry = nullptr;
    wl_compositor *m_compositor = nullptr;
    uint32_t m_compositorVersion = 0;
    wl_subcompositor *m_subcompositor = nullptr;
    wl_shm *m_shm = nullptr;
    wl_surface *m_parent = nullptr; // Qt's surface of the window, which ours is placed in
    wl_surface *m_surface = nullptr;
    wl_subsurface *m_subsurface = nullptr;
    int m_scale = 1;
    QSize m_size;
    QSize m_opaqueSize; // of the opaque region the surface has, or empty
    std::vector<Frame> m_frames;
    int m_shown = -1;
    QImage m_canvas;
    QTimer m_preparing; // fills the second buffers, a band of rows at each turn of the event loop
};

} // namespace platform
