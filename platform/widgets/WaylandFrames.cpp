#include "platform/widgets/WaylandFrames.h"

#include "platform/widgets/WaylandClient.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <qpa/qplatformnativeinterface.h>

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

namespace {

// A second buffer lagging behind its picture by no more than this many rows' worth of
// pixels is ready to take a strip: bringing it up to date is a copy of a few strips.
constexpr int kReadyBehindRows = 64;

QPlatformNativeInterface *nativeInterface()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
               ? QGuiApplication::platformNativeInterface()
               : nullptr;
}

} // namespace

std::unique_ptr<WaylandFrames> WaylandFrames::make(QWidget *window)
{
    QPlatformNativeInterface *native = nativeInterface();
    if (!native || !wayland_client::load())
        return nullptr;
    auto *display = static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"));
    const qreal ratio = window->devicePixelRatioF();
    if (!display || ratio != std::floor(ratio))
        return nullptr;
    std::unique_ptr<WaylandFrames> frames(new WaylandFrames(window, display));
    if (!frames->bind())
        return nullptr;
    frames->m_scale = int(ratio);
    return frames;
}

WaylandFrames::WaylandFrames(QWidget *window, wl_display *display) : m_window(window), m_display(display)
{
    m_preparing.setInterval(0);
    QObject::connect(&m_preparing, &QTimer::timeout, [this] { prepareSecondBuffers(); });
}

bool WaylandFrames::bind()
{
    m_queue = wl_display_create_queue(m_display);
    // The registry, and all made from it, answer on this queue: Qt's is never dispatched here.
    auto *display = static_cast<wl_display *>(wl_proxy_create_wrapper(m_display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(display), m_queue);
    m_registry = wl_display_get_registry(display);
    wl_proxy_wrapper_destroy(display);
    static const wl_registry_listener listener = {
        &WaylandFrames::announced,
        [](void *, wl_registry *, uint32_t) {}, // a global gone: the compositor's own, never ours
    };
    wl_registry_add_listener(m_registry, &listener, this);
    if (wl_display_roundtrip_queue(m_display, m_queue) < 0)
        return false;
    return m_compositor && m_subcompositor && m_shm;
}

void WaylandFrames::announced(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    auto *self = static_cast<WaylandFrames *>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0 && !self->m_compositor) {
        // 3 sets a buffer's scale; 4 takes damage in the buffer's pixels.
        self->m_compositorVersion = std::min<uint32_t>(version, 4);
        self->m_compositor = static_cast<wl_compositor *>(
            wl_registry_bind(registry, name, &wl_compositor_interface, self->m_compositorVersion));
    } else if (std::strcmp(interface, wl_subcompositor_interface.name) == 0 && !self->m_subcompositor) {
        self->m_subcompositor =
            static_cast<wl_subcompositor *>(wl_registry_bind(registry, name, &wl_subcompositor_interface, 1));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0 && !self->m_shm) {
        self->m_shm = static_cast<wl_shm *>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    }
}

void WaylandFrames::released(void *data, wl_buffer *) { static_cast<Buffer *>(data)->held = false; }

WaylandFrames::~WaylandFrames()
{
    destroySurface();
    destroyBuffers();
    if (m_shm)
        wl_shm_destroy(m_shm);
    if (m_subcompositor)
        wl_subcompositor_destroy(m_subcompositor);
    if (m_compositor)
        wl_compositor_destroy(m_compositor);
    if (m_registry)
        wl_registry_destroy(m_registry);
    wl_display_flush(m_display);
    if (m_queue)
        wl_event_queue_destroy(m_queue);
}

bool WaylandFrames::ensureSurface()
{
    QWindow *window = m_window->windowHandle();
    QPlatformNativeInterface *native = nativeInterface();
    auto *parent =
        window && native ? static_cast<wl_surface *>(native->nativeResourceForWindow("surface", window)) : nullptr;
    if (!parent)
        return false;
    if (parent == m_parent && m_surface)
        return true;
    // Qt makes the window's surface anew when it is shown again: ours goes with the old one.
    destroySurface();
    m_parent = parent;
    m_surface = wl_compositor_create_surface(m_compositor);
    m_subsurface = wl_subcompositor_get_subsurface(m_subcompositor, m_surface, parent);
    // Its commits take effect at once, not with the window's next own commit.
    wl_subsurface_set_desync(m_subsurface);
    // Over the window's contents, inside any frame Qt draws itself around them.
    const QMargins frame = window->frameMargins();
    wl_subsurface_set_position(m_subsurface, frame.left(), frame.top());
    wl_region *none = wl_compositor_create_region(m_compositor);
    wl_surface_set_input_region(m_surface, none);
    wl_region_destroy(none);
    if (m_compositorVersion >= 3)
        wl_surface_set_buffer_scale(m_surface, m_scale);
    return true;
}

void WaylandFrames::destroySurface()
{
    if (m_subsurface)
        wl_subsurface_destroy(m_subsurface);
    if (m_surface)
        wl_surface_destroy(m_surface);
    m_subsurface = nullptr;
    m_surface = nullptr;
    m_parent = nullptr;
    m_opaqueSize = QSize();
}

void WaylandFrames::dispatchReleases()
{
    // Reads what waits on the connection without blocking, as Qt's own reading would: the
    // releases come to this queue, the rest to Qt's.
    while (wl_display_prepare_read_queue(m_display, m_queue) != 0)
        wl_display_dispatch_queue_pending(m_display, m_queue);
    wl_display_flush(m_display);
    pollfd ready = {wl_display_get_fd(m_display), POLLIN, 0};
    if (poll(&ready, 1, 0) > 0)
        wl_display_read_events(m_display);
    else
        wl_display_cancel_read(m_display);
    wl_display_dispatch_queue_pending(m_display, m_queue);
}

std::unique_ptr<WaylandFrames::Buffer> WaylandFrames::makeBuffer()
{
    const int stride = m_size.width() * 4;
    const size_t bytes = size_t(stride) * size_t(m_size.height());
    const int fd = memfd_create("mirvane-frame", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    void *data = MAP_FAILED;
    if (ftruncate(fd, off_t(bytes)) == 0)
        data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    auto buffer = std::make_unique<Buffer>();
    buffer->data = static_cast<uint8_t *>(data);
    buffer->bytes = bytes;
    // The compositor maps the memory itself: the pool and the descriptor can go at once.
    wl_shm_pool *pool = wl_shm_create_pool(m_shm, fd, int32_t(bytes));
    // Format_RGB32's 0xffRRGGBB words, least significant byte first.
    buffer->buffer =
        wl_shm_pool_create_buffer(pool, 0, m_size.width(), m_size.height(), stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    static const wl_buffer_listener listener = {&WaylandFrames::released};
    wl_buffer_add_listener(buffer->buffer, &listener, buffer.get());
    buffer->behind = QRegion(QRect(QPoint(0, 0), m_size));
    return buffer;
}

void WaylandFrames::destroyBuffers()
{
    for (Frame &frame : m_frames)
        for (std::unique_ptr<Buffer> &buffer : frame.buffers) {
            wl_buffer_destroy(buffer->buffer);
            munmap(buffer->data, buffer->bytes);
        }
    m_frames.clear();
}

void WaylandFrames::resize(QSize size, int count)
{
    size = size.expandedTo(QSize(1, 1));
    if (size == m_size && count == this->count())
        return;
    if (size != m_size) {
        releaseCanvas();
        destroyBuffers();
        m_size = size;
    }
    while (this->count() > count) {
        for (std::unique_ptr<Buffer> &buffer : m_frames.back().buffers) {
            wl_buffer_destroy(buffer->buffer);
            munmap(buffer->data, buffer->bytes);
        }
        m_frames.pop_back();
    }
    m_frames.resize(size_t(count));
    if (m_shown >= count)
        m_shown = -1;
}

WaylandFrames::Buffer *WaylandFrames::writable(Frame &frame)
{
    if (frame.buffers.empty()) {
        std::unique_ptr<Buffer> made = makeBuffer();
        if (!made)
            return nullptr;
        frame.buffers.push_back(std::move(made));
        return frame.buffers.back().get();
    }
    if (!frame.newest->held)
        return frame.newest;
    dispatchReleases();
    if (!frame.newest->held)
        return frame.newest;
    // The other one once it is filled ahead, brought up to date where it lags: the strips
    // written since.
    const qint64 readyBehind = qint64(m_size.width()) * kReadyBehindRows;
    for (std::unique_ptr<Buffer> &buffer : frame.buffers) {
        qint64 behind = 0;
        for (const QRect &r : buffer->behind)
            behind += qint64(r.width()) * r.height();
        if (buffer.get() != frame.newest && !buffer->held && behind <= readyBehind) {
            catchUp(*buffer, *frame.newest, buffer->behind);
            return buffer.get();
        }
    }
    // Not filled yet, just after the pictures were made, or held too: the one the compositor
    // holds, which it may show half-written for one frame.
    return frame.newest;
}

void WaylandFrames::catchUp(Buffer &buffer, const Buffer &newest, const QRegion &area)
{
    const int stride = m_size.width() * 4;
    const QRegion copied = area & buffer.behind & QRect(QPoint(0, 0), m_size);
    for (const QRect &r : copied)
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const size_t offset = size_t(y) * size_t(stride) + size_t(r.x()) * 4;
            std::memcpy(buffer.data + offset, newest.data + offset, size_t(r.width()) * 4);
        }
    buffer.behind -= copied;
}

void WaylandFrames::prepareSecondBuffers()
{
    // About a millisecond of page faults a turn at this machine's slowest.
    constexpr int kBandBytes = 64 * 1024;
    const int rows = std::max(1, kBandBytes / (m_size.width() * 4));
    for (Frame &frame : m_frames) {
        if (!frame.newest)
            continue;
        if (frame.buffers.size() < 2) {
            std::unique_ptr<Buffer> made = makeBuffer();
            if (!made)
                break;
            frame.buffers.push_back(std::move(made));
            return;
        }
        for (std::unique_ptr<Buffer> &buffer : frame.buffers)
            if (buffer.get() != frame.newest && !buffer->held && !buffer->behind.isEmpty()) {
                const int top = buffer->behind.boundingRect().top();
                catchUp(*buffer, *frame.newest, QRect(0, top, m_size.width(), rows));
                return;
            }
    }
    m_preparing.stop();
}

void WaylandFrames::write(int frame, QPoint at, const QImage &pixels)
{
    Q_ASSERT(pixels.format() == QImage::Format_RGB32);
    const QRect area = writeArea(frame, at, pixels.size());
    if (area.isEmpty())
        return;
    Frame &f = m_frames[size_t(frame)];
    Buffer *target = writable(f);
    if (!target)
        return;
    const int stride = m_size.width() * 4;
    const QPoint from = area.topLeft() - at;
    for (int y = 0; y < area.height(); ++y)
        std::memcpy(target->data + size_t(area.y() + y) * size_t(stride) + size_t(area.x()) * 4,
                    pixels.constScanLine(from.y() + y) + size_t(from.x()) * 4, size_t(area.width()) * 4);
    for (std::unique_ptr<Buffer> &buffer : f.buffers)
        if (buffer.get() != target)
            buffer->behind += area;
    target->behind -= area;
    f.newest = target;
    m_preparing.start(); // the other buffers brought up to date while the event loop is idle
}

QImage &WaylandFrames::canvas()
{
    if (m_canvas.isNull())
        m_canvas = QImage(m_size, QImage::Format_RGB32);
    return m_canvas;
}

void WaylandFrames::sendCanvas(int frame)
{
    if (!m_canvas.isNull())
        write(frame, QPoint(0, 0), m_canvas);
}

void WaylandFrames::releaseCanvas() { m_canvas = QImage(); }

void WaylandFrames::attach(Buffer &buffer, const QRect &damage)
{
    if (m_opaqueSize != m_size) {
        // Nothing beneath shows through: the compositor need not draw the window under it.
        wl_region *opaque = wl_compositor_create_region(m_compositor);
        wl_region_add(opaque, 0, 0, m_size.width() / m_scale, m_size.height() / m_scale);
        wl_surface_set_opaque_region(m_surface, opaque);
        wl_region_destroy(opaque);
        m_opaqueSize = m_size;
    }
    wl_surface_attach(m_surface, buffer.buffer, 0, 0);
    if (m_compositorVersion >= 4)
        wl_surface_damage_buffer(m_surface, damage.x(), damage.y(), damage.width(), damage.height());
    else // in the surface's coordinates, grown to whole ones
        wl_surface_damage(m_surface, damage.x() / m_scale, damage.y() / m_scale, (damage.width() + m_scale) / m_scale,
                          (damage.height() + m_scale) / m_scale);
    wl_surface_commit(m_surface);
    wl_display_flush(m_display);
    buffer.held = true;
}

void WaylandFrames::show(int frame)
{
    if (frame < 0 || frame >= count() || !m_frames[size_t(frame)].newest || !ensureSurface())
        return;
    m_shown = frame;
    attach(*m_frames[size_t(frame)].newest, QRect(0, 0, INT_MAX / 2, INT_MAX / 2));
}

void WaylandFrames::refresh(const QRect &area)
{
    if (m_shown < 0 || area.isEmpty() || !ensureSurface())
        return;
    Buffer *newest = m_frames[size_t(m_shown)].newest;
    if (newest)
        attach(*newest, area);
}

} // namespace platform
