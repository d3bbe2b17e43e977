/*
 * Moves pixels from the program into X pixmaps and puts one pixmap at a time on a child window.
 * Whole pictures are drawn on canvas() and go out with sendCanvas(); parts go through write(), or
 * are drawn in place between partCanvas() and sendPart(). resize() comes first, since it makes the
 * pixmaps that the others write to, and show() or refresh() brings the result to the screen. The
 * server handles a connection's requests in order, so the reply to a later, trivial request proves
 * that it has read the shared memory sent before.
 */
#include "platform/widgets/ServerFrames.h"

#include "platform/widgets/X11Window.h"

#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace platform {

namespace {

xcb_connection_t *xcb(void *connection) { return static_cast<xcb_connection_t *>(connection); }

// Whether the server keeps pixels of `depth` as QImage::Format_RGB32 lays them out: one
// 32-bit word each, least significant byte first, rows on 32-bit boundaries.
bool takesRgb32(xcb_connection_t *c, uint8_t depth)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    if ((depth != 24 && depth != 32) || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == depth)
            return it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
    return false;
}

// Rows of a PutImage request: under the server's request limit, and under a few megabytes so
// that one upload does not hold the connection's buffer long.
int rowsPerRequest(xcb_connection_t *c, int width)
{
    // The server states its limit in units of four bytes, hence the times 4.
    const uint64_t limit = std::min<uint64_t>(uint64_t(xcb_get_maximum_request_length(c)) * 4, 4u << 20);
    const uint64_t header = 64; // the request's own fields, with room to spare
    // At 1920 pixels a row takes 7680 bytes, so the 4 MiB cap gives 546 rows. At least one row is
    // returned, or the loop in write() would never advance.
    return int(std::max<uint64_t>(1, (limit - header) / (uint64_t(width) * 4)));
}

} // namespace

std::unique_ptr<ServerFrames> ServerFrames::make(QWidget *window)
{
    xcb_connection_t *c = x11::connection();
    if (!c)
        return nullptr;
    const auto id = xcb_window_t(window->winId());
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    if (!geometry)
        return nullptr;
    // The pixmaps must have the window's own depth, both to serve as the child's background and to
    // be drawn to with the one graphics context.
    const uint8_t depth = geometry->depth;
    std::free(geometry);
    if (!takesRgb32(c, depth))
        return nullptr;
    return std::unique_ptr<ServerFrames>(new ServerFrames(c, id, depth));
}

ServerFrames::ServerFrames(void *connection, uint32_t window, uint8_t depth)
    : m_connection(connection), m_window(window), m_depth(depth)
{
    xcb_connection_t *c = xcb(connection);
    // The child starts unmapped at 1 by 1: resize() gives it its size and the first show() maps
    // it.
    m_child = xcb_generate_id(c);
    // No event mask: clicks, keys and the pointer's moves go on to the window beneath, which
    // Qt handles as if the child were not there. Its cursor is the window's.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, m_child, window, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    m_gc = xcb_generate_id(c);
    xcb_create_gc(c, m_gc, window, 0, nullptr);
}

ServerFrames::~ServerFrames()
{
    releaseCanvas();
    xcb_connection_t *c = xcb(m_connection);
    // A reply that was asked for and never fetched would stay queued in the connection, which is
    // Qt's and outlives this object.
    if (m_partsReadAsked)
        xcb_discard_reply(c, m_partsRead);
    unshare(m_partMemory);
    xcb_destroy_window(c, m_child);
    for (uint32_t pixmap : m_pixmaps)
        xcb_free_pixmap(c, pixmap);
    xcb_free_gc(c, m_gc);
    xcb_flush(c);
}

void ServerFrames::resize(QSize size, int count)
{
    if (size == m_size && count == this->count())
        return;
    xcb_connection_t *c = xcb(m_connection);
    if (size != m_size) {
        // The canvas has the old size; canvas() makes a new one when next asked.
        releaseCanvas();
        for (uint32_t pixmap : m_pixmaps)
            xcb_free_pixmap(c, pixmap);
        m_pixmaps.clear();
        m_size = size;
        // X refuses windows and pixmaps with a zero side, so an empty size still gets one pixel.
        const uint32_t extent[] = {uint32_t(std::max(1, size.width())), uint32_t(std::max(1, size.height()))};
        xcb_configure_window(c, m_child, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, extent);
    }
    while (this->count() > count) {
        xcb_free_pixmap(c, m_pixmaps.back());
        m_pixmaps.pop_back();
    }
    while (this->count() < count) {
        const uint32_t pixmap = xcb_generate_id(c);
        xcb_create_pixmap(c, m_depth, pixmap, m_window, uint16_t(std::max(1, size.width())),
                          uint16_t(std::max(1, size.height())));
        m_pixmaps.push_back(pixmap);
    }
    // The shown picture was among those dropped, so refresh() does nothing until the next show().
    if (m_shown >= count)
        m_shown = -1;
}

void ServerFrames::write(int frame, QPoint at, const QImage &pixels)
{
    Q_ASSERT(pixels.format() == QImage::Format_RGB32);
    const QRect area = writeArea(frame, at, pixels.size());
    if (area.isEmpty())
        return;
    // Rows sent straight from the image when they are whole, else from a copy of the part.
    const QImage part = area.size() == pixels.size() ? pixels : pixels.copy(area.translated(-at));
    constexpr int kSharedFrom = 16 * 1024; // bytes: below, the connection takes it at once
    // 64 by 64 pixels make exactly 16384 bytes and try the shared way; where that is refused, the
    // loop below sends the part instead.
    if (area.width() * area.height() * 4 >= kSharedFrom && writeShared(frame, area, part))
        return;
    xcb_connection_t *c = xcb(m_connection);
    const int rows = rowsPerRequest(c, area.width());
    for (int y = 0; y < area.height(); y += rows) {
        const int n = std::min(rows, area.height() - y);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_pixmaps[size_t(frame)], m_gc, uint16_t(area.width()), uint16_t(n),
                      int16_t(area.x()), int16_t(area.y() + y), 0, m_depth, uint32_t(n) * uint32_t(part.bytesPerLine()),
                      part.constScanLine(y));
    }
}

ServerFrames::Shared ServerFrames::share(size_t bytes)
{
    Shared shared;
    xcb_connection_t *c = xcb(m_connection);
    const xcb_query_extension_reply_t *shm = xcb_get_extension_data(c, &xcb_shm_id);
    if (m_sharingFailed || !shm || !shm->present)
        return shared;
    // A failure here is not remembered, unlike a refused attach, so a later call tries again.
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0)
        return shared;
    void *data = shmat(id, nullptr, 0);
    // Marked for removal at once: it goes when both sides have let go, even after a crash.
    shmctl(id, IPC_RMID, nullptr);
    if (data == reinterpret_cast<void *>(-1))
        return shared;
    const uint32_t segment = xcb_generate_id(c);
    // The checked form waits for the server's answer, so a refusal is known before any pixels are
    // put there. The last argument makes the server's mapping read-only.
    if (xcb_generic_error_t *error = xcb_request_check(c, xcb_shm_attach_checked(c, segment, uint32_t(id), 1))) {
        // The server cannot reach the program's memory (another machine): through the connection.
        std::free(error);
        shmdt(data);
        m_sharingFailed = true;
        return shared;
    }
    shared.id = id;
    shared.data = static_cast<uint8_t *>(data);
    shared.segment = segment;
    shared.bytes = bytes;
    return shared;
}

void ServerFrames::unshare(Shared &shared)
{
    if (!shared.data)
        return;
    // The server takes the detach after the puts sent earlier and has a mapping of its own, so the
    // program can drop its side without waiting.
    xcb_shm_detach(xcb(m_connection), shared.segment);
    xcb_flush(xcb(m_connection));
    shmdt(shared.data);
    shared = Shared();
}

// Draw through the returned reference: while a copy of the image exists, QImage detaches on
// writing, and the pixels would miss the shared memory that sendCanvas() sends. The reference's
// pixels last until releaseCanvas() or a resize() to another size.
QImage &ServerFrames::canvas()
{
    if (!m_canvas.isNull())
        return m_canvas;
    const int width = std::max(1, m_size.width()), height = std::max(1, m_size.height());
    m_canvasMemory = share(size_t(width) * size_t(height) * 4);
    m_canvas = m_canvasMemory.data ? QImage(m_canvasMemory.data, width, height, width * 4, QImage::Format_RGB32)
                                   : QImage(width, height, QImage::Format_RGB32);
    return m_canvas;
}

void ServerFrames::sendCanvas(int frame)
{
    if (m_canvas.isNull() || frame < 0 || frame >= count())
        return;
    if (!m_canvasMemory.data) {
        write(frame, QPoint(0, 0), m_canvas);
        return;
    }
    xcb_connection_t *c = xcb(m_connection);
    xcb_shm_put_image(c, m_pixmaps[size_t(frame)], m_gc, uint16_t(m_canvas.width()), uint16_t(m_canvas.height()), 0, 0,
                      uint16_t(m_canvas.width()), uint16_t(m_canvas.height()), 0, 0, m_depth, XCB_IMAGE_FORMAT_Z_PIXMAP,
                      0, m_canvasMemory.segment, 0);
    // The server has read the canvas once it answers a later request: the canvas may change.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

void ServerFrames::releaseCanvas()
{
    // The image goes first, because it may be a view of the memory released next.
    m_canvas = QImage();
    unshare(m_canvasMemory);
}

// All pictures' places lie in one segment, each m_partBytes long: with places of 20000 bytes,
// picture 2 starts at byte 40000.
uint8_t *ServerFrames::partPlace(int frame, size_t bytes)
{
    xcb_connection_t *c = xcb(m_connection);
    // A larger part or a changed number of pictures replaces the whole segment. Images handed out
    // by partCanvas() before then no longer point to valid memory, and their areas are emptied so
    // that sendPart() skips them.
    if (bytes > m_partBytes || m_partInUse.size() != m_pixmaps.size()) {
        if (m_partsReadAsked)
            std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus_cookie_t{m_partsRead}, nullptr));
        m_partsReadAsked = false;
        unshare(m_partMemory);
        // Kept even if sharing fails, so parts no larger than this don't ask again while the
        // number of pictures stays the same.
        m_partBytes = std::max(bytes, m_partBytes);
        m_partMemory = share(m_partBytes * m_pixmaps.size());
        m_partInUse.assign(m_pixmaps.size(), false);
        m_partAreas.assign(m_pixmaps.size(), QRect());
    }
    if (!m_partMemory.data)
        return nullptr; // the server cannot share memory: through the connection
    if (m_partInUse[size_t(frame)]) {
        // Sent with an earlier change: long read by now, so this seldom waits.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus_cookie_t{m_partsRead}, nullptr));
        m_partsReadAsked = false;
        // The awaited request followed the latest put of any picture, so its answer frees every
        // place, not just this one.
        m_partInUse.assign(m_partInUse.size(), false);
    }
    return m_partMemory.data + size_t(frame) * m_partBytes;
}

// Nothing is flushed here; the put may wait in the connection's buffer until show(), refresh() or
// a wait for a reply sends it.
void ServerFrames::putPart(int frame, const QRect &area)
{
    xcb_connection_t *c = xcb(m_connection);
    xcb_shm_put_image(c, m_pixmaps[size_t(frame)], m_gc, uint16_t(area.width()), uint16_t(area.height()), 0, 0,
                      uint16_t(area.width()), uint16_t(area.height()), int16_t(area.x()), int16_t(area.y()), m_depth,
                      XCB_IMAGE_FORMAT_Z_PIXMAP, 0, m_partMemory.segment, uint32_t(size_t(frame) * m_partBytes));
    m_partInUse[size_t(frame)] = true;
    // Only the newest request matters, as its answer covers all earlier puts; the older reply is
    // dropped unread.
    if (m_partsReadAsked)
        xcb_discard_reply(c, m_partsRead);
    m_partsRead = xcb_get_input_focus(c).sequence;
    m_partsReadAsked = true;
}

bool ServerFrames::writeShared(int frame, const QRect &area, const QImage &part)
{
    uint8_t *out = partPlace(frame, size_t(area.width()) * size_t(area.height()) * 4);
    if (!out)
        return false;
    const int rowBytes = area.width() * 4;
    // Packs the rows without gaps, as the put expects, whatever the source image's own stride.
    for (int y = 0; y < area.height(); ++y)
        std::copy_n(part.constScanLine(y), rowBytes, out + size_t(y) * size_t(rowBytes));
    putPart(frame, area);
    return true;
}

QImage ServerFrames::partCanvas(int frame, const QRect &area)
{
    // Unlike write(), this does not clip: an area partly outside the picture gets a null image.
    if (frame < 0 || frame >= count() || area.isEmpty() || !QRect(QPoint(0, 0), m_size).contains(area))
        return QImage();
    uint8_t *place = partPlace(frame, size_t(area.width()) * size_t(area.height()) * 4);
    if (!place)
        return QImage();
    // sendPart() takes the position from here. A second call for the same picture before sending
    // reuses the place and replaces the area.
    m_partAreas[size_t(frame)] = area;
    return QImage(place, area.width(), area.height(), area.width() * 4, QImage::Format_RGB32);
}

void ServerFrames::sendPart(int frame)
{
    // The areas can be fewer than the pictures after resize() has added some, since partPlace()
    // adjusts them only when next called.
    if (frame < 0 || frame >= count() || size_t(frame) >= m_partAreas.size() || m_partAreas[size_t(frame)].isEmpty())
        return;
    putPart(frame, m_partAreas[size_t(frame)]);
    // Emptied so that a repeated sendPart() sends nothing.
    m_partAreas[size_t(frame)] = QRect();
}

void ServerFrames::show(int frame)
{
    if (frame < 0 || frame >= count())
        return;
    xcb_connection_t *c = xcb(m_connection);
    if (m_shown < 0)
        xcb_map_window(c, m_child);
    m_shown = frame;
    const uint32_t background = m_pixmaps[size_t(frame)];
    xcb_change_window_attributes(c, m_child, XCB_CW_BACK_PIXMAP, &background);
    // A new background alone does not repaint the window; the clear draws it.
    xcb_clear_area(c, 0, m_child, 0, 0, 0, 0); // 0 by 0: the whole window
    xcb_flush(c);
}

void ServerFrames::refresh(const QRect &area)
{
    // An empty area must stop here, because X reads a zero width or height as reaching to the
    // window's edge.
    if (m_shown < 0 || area.isEmpty())
        return;
    xcb_connection_t *c = xcb(m_connection);
    xcb_clear_area(c, 0, m_child, int16_t(area.x()), int16_t(area.y()), uint16_t(area.width()),
                   uint16_t(area.height()));
    xcb_flush(c);
}

} // namespace platform
