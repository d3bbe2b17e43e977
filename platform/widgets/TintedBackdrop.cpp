#include "platform/widgets/TintedBackdrop.h"

#include "platform/widgets/ServerFrames.h"
#include "platform/widgets/Tint.h"
#include "platform/widgets/WaylandFrames.h"

#include <QBackingStore>
#include <QChildEvent>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// An area of widget pixels as device pixels, grown to whole ones.
QRect toDevice(const QRect &area, qreal ratio)
{
    if (ratio == 1)
        return area;
    return QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio).toAlignedRect();
}

// Whether an event to the window or its backdrop may change where the server's pictures must
// lie or how big they must be: until one comes, pictures found to fit still fit.
bool movesPictures(QEvent::Type type)
{
    switch (type) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
    case QEvent::WindowStateChange:
    case QEvent::ScreenChangeInternal:
    case QEvent::PlatformSurface:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
        return true;
    default:
        return false;
    }
}

} // namespace

TintedBackdrop::TintedBackdrop(QWidget *window) : QObject(window), m_window(window)
{
    // A new size of the window (its screen's) makes the server's pictures again.
    window->installEventFilter(this);
}

TintedBackdrop::~TintedBackdrop() = default;

void TintedBackdrop::follow(QWidget *backdrop)
{
    if (backdrop == m_backdrop)
        return;
    release();
    m_backdrop = backdrop;
    if (backdrop) {
        watch(backdrop);
        if (m_serverAllowed) {
            m_server = ServerFrames::make(m_window);
            if (!m_server)
                m_server = WaylandFrames::make(m_window);
        }
    }
}

void TintedBackdrop::watch(QObject *object)
{
    object->installEventFilter(this);
    for (QWidget *child : object->findChildren<QWidget *>())
        child->installEventFilter(this);
}

void TintedBackdrop::release()
{
    if (m_backdrop) {
        m_backdrop->removeEventFilter(this);
        for (QWidget *child : m_backdrop->findChildren<QWidget *>())
            child->removeEventFilter(this);
    }
    m_backdrop = nullptr;
    clearTints();
    m_tints.shrink_to_fit();
    std::vector<uint32_t>().swap(m_partPixels);
    m_server.reset();
    m_serverColours.clear();
    m_framesFit = false;
    m_colourShown = false;
}

void TintedBackdrop::setOpacity(int opacity)
{
    opacity = std::clamp(opacity, 0, 255);
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    clearTints();
    if (m_server && m_backdrop)
        queueRetint(m_backdrop->rect());
}

void TintedBackdrop::setColoursAhead(std::vector<QColor> colours)
{
    m_ahead = std::move(colours);
    clearTints();
    if (m_server && m_backdrop)
        queueRetint(m_backdrop->rect());
}

bool TintedBackdrop::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_window || watched == m_backdrop) && movesPictures(event->type()))
        m_framesFit = false;
    if (watched == m_window) {
        if (event->type() == QEvent::Resize && m_server && m_backdrop && !serverFramesCurrent())
            queueRetint(m_backdrop->rect()); // made again whole: the size no longer fits
        return false;
    }
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (QObject *child = static_cast<QChildEvent *>(event)->child(); child->isWidgetType())
            watch(child);
        break;
    case QEvent::Paint:
        // Read once the backdrop's repaint is over, which may paint more of its controls.
        if (!m_rendering && m_backdrop) {
            auto *widget = static_cast<QWidget *>(watched);
            const QPoint at = widget == m_backdrop ? QPoint(0, 0) : widget->mapTo(m_backdrop, QPoint(0, 0));
            m_changed += static_cast<QPaintEvent *>(event)->region().translated(at);
            if (!m_retintQueued) {
                m_retintQueued = true;
                QMetaObject::invokeMethod(this, &TintedBackdrop::retintChanged, Qt::QueuedConnection);
            }
        }
        break;
    default:
        break;
    }
    return false;
}

void TintedBackdrop::retintChanged()
{
    m_retintQueued = false;
    if (!m_backdrop || m_changed.isEmpty())
        return;
    const QRect area = m_changed.boundingRect() & m_backdrop->rect();
    const bool painted = !m_unpaintedChange;
    m_changed = QRegion();
    m_unpaintedChange = false;
    if (area.isEmpty())
        return;
    if (m_server) {
        retintServerFrames(area, painted);
        return;
    }
    const qreal ratio = m_backdrop->devicePixelRatioF();
    const QSize size = toDevice(m_backdrop->rect(), ratio).size();
    const bool current = !m_tints.empty() && std::all_of(m_tints.begin(), m_tints.end(), [&](const Tint &t) {
        return t.image.size() == size;
    });
    if (!current) {
        // Tinted afresh, whole, at the next paint.
        clearTints();
        m_window->update();
        return;
    }
    tintAhead(); // from the picture as it was, then changed below with the others
    const QImage pixels = backdropPixels(area);
    const QPoint at = toDevice(area, ratio).topLeft();
    for (Tint &t : m_tints)
        tintInto(t.image, at, pixels, QColor::fromRgb(t.colour), m_opacity);
    m_window->update(area.translated(-backdropOffset()));
}

void TintedBackdrop::retintAll(QColor first)
{
    clearTints();
    // The colour to paint now first; the others once the event loop is idle again, well
    // before the next colour change, so that a start waits for one tint only.
    m_untinted = backdropPixels(m_backdrop->rect());
    m_tints.push_back({first.rgb(), tinted(m_untinted, first, m_opacity)});
    QMetaObject::invokeMethod(this, &TintedBackdrop::tintAhead, Qt::QueuedConnection);
}

void TintedBackdrop::tintAhead()
{
    if (m_untinted.isNull())
        return;
    for (const QColor &c : m_ahead)
        if (std::none_of(m_tints.begin(), m_tints.end(), [&](const Tint &t) { return t.colour == c.rgb(); }))
            m_tints.push_back({c.rgb(), tinted(m_untinted, c, m_opacity)});
    m_untinted = QImage();
}

void TintedBackdrop::clearTints()
{
    m_tints.clear();
    m_untinted = QImage();
    m_changed = QRegion();
    m_unpaintedChange = false;
    m_serverBackdrop = QRect();
    m_framesFit = false;
}

TintedBackdrop::Tint &TintedBackdrop::tintFor(QColor colour)
{
    const QRgb rgb = colour.rgb();
    auto find = [&] {
        return std::find_if(m_tints.begin(), m_tints.end(), [&](const Tint &t) { return t.colour == rgb; });
    };
    if (m_tints.empty())
        retintAll(colour);
    if (auto it = find(); it != m_tints.end())
        return *it;
    tintAhead(); // asked for before the event loop came to it
    if (auto it = find(); it != m_tints.end())
        return *it;
    // A colour not made ahead: tinted now, in place of an earlier one of its kind.
    if (m_tints.size() > m_ahead.size())
        m_tints.pop_back();
    m_tints.push_back({rgb, tinted(backdropPixels(m_backdrop->rect()), colour, m_opacity)});
    return m_tints.back();
}

QImage TintedBackdrop::paintedPixels(const QRect &area)
{
    // Only what the window's own repaint has just put there: its backing store holds the
    // pixels as painted, so the text line's strip is not drawn a second time to be tinted.
    if (!m_backdrop->isWindow())
        return QImage();
    QBackingStore *store = m_backdrop->backingStore();
    QPaintDevice *device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return QImage();
    const auto *painted = static_cast<const QImage *>(device);
    const qreal ratio = m_backdrop->devicePixelRatioF();
    const QRect at = toDevice(area, ratio);
    // Qt keeps an opaque window's pixels premultiplied, which for opaque ones is the same
    // memory as without alpha.
    const bool words =
        painted->format() == QImage::Format_RGB32 || painted->format() == QImage::Format_ARGB32_Premultiplied;
    if (!words || painted->size() != toDevice(m_backdrop->rect(), ratio).size() || !painted->rect().contains(at))
        return QImage();
    // A view of the rows, read at once, before anything paints again.
    QImage view(painted->constScanLine(at.y()) + 4 * at.x(), at.width(), at.height(), painted->bytesPerLine(),
                QImage::Format_RGB32);
    view.setDevicePixelRatio(ratio);
    return view;
}

QImage TintedBackdrop::backdropPixels(const QRect &area)
{
    const qreal ratio = m_backdrop->devicePixelRatioF();
    const QSize size = toDevice(QRect(QPoint(0, 0), area.size()), ratio).size();
    QImage pixels;
    if (area != m_backdrop->rect()) {
        // A part (the text line, read at every change of its text) is read into memory kept
        // for it, not mapped, faulted in and unmapped again each time.
        const size_t words = size_t(size.width()) * size_t(size.height());
        if (m_partPixels.size() < words)
            m_partPixels.resize(words);
        pixels = QImage(reinterpret_cast<uchar *>(m_partPixels.data()), size.width(), size.height(), size.width() * 4,
                        QImage::Format_RGB32);
    } else
        pixels = QImage(size, QImage::Format_RGB32);
    pixels.setDevicePixelRatio(ratio);
    pixels.fill(Qt::black);
    m_rendering = true;
    m_backdrop->render(&pixels, QPoint(0, 0), QRegion(area));
    m_rendering = false;
    return pixels;
}

QPoint TintedBackdrop::backdropOffset() const
{
    return m_backdrop->mapToGlobal(QPoint(0, 0)) - m_window->mapToGlobal(QPoint(0, 0));
}

QSize TintedBackdrop::windowDeviceSize() const
{
    return toDevice(m_window->rect(), m_window->devicePixelRatioF()).size();
}

QRect TintedBackdrop::backdropInWindowDevice() const
{
    const qreal ratio = m_backdrop->devicePixelRatioF();
    const QPoint offset = backdropOffset();
    return QRect(QPoint(qRound(offset.x() * ratio), qRound(offset.y() * ratio)),
                 toDevice(m_backdrop->rect(), ratio).size());
}

bool TintedBackdrop::serverFramesCurrent() const
{
    return !m_serverBackdrop.isEmpty() && m_server->size() == windowDeviceSize()
           && m_serverBackdrop == backdropInWindowDevice();
}

void TintedBackdrop::showColour(QColor colour)
{
    if (!m_server || !m_backdrop)
        return;
    m_shownColour = colour.rgb();
    m_colourShown = true;
    // Checked once after each move or resize, not at every change of colour: finding where
    // the windows lie is most of what a change costs the program.
    if (!m_framesFit && serverFramesCurrent())
        m_framesFit = true;
    if (!m_framesFit) {
        // Made once the event loop is back, so that what a mode's start changes in the same
        // go (its opacity, its picture, its text) is read and sent once; the window shows
        // its plain colour until then.
        queueRetint(m_backdrop->rect());
        return;
    }
    auto it = std::find(m_serverColours.begin(), m_serverColours.end(), m_shownColour);
    if (it == m_serverColours.end()) {
        // A colour not made ahead: made now, in the one place kept for such a colour.
        m_serverColours.resize(m_ahead.size() + 1);
        m_serverColours.back() = m_shownColour;
        m_server->resize(windowDeviceSize(), int(m_serverColours.size()));
        tintServerFrame(int(m_serverColours.size()) - 1, backdropPixels(m_backdrop->rect()));
        m_server->releaseCanvas();
        it = m_serverColours.end() - 1;
    }
    m_server->show(int(it - m_serverColours.begin()));
}

bool TintedBackdrop::serverShowing() const { return m_server && m_server->shown() >= 0; }

void TintedBackdrop::queueRetint(const QRect &area)
{
    m_changed += area;
    m_unpaintedChange = true;
    if (!m_retintQueued) {
        m_retintQueued = true;
        QMetaObject::invokeMethod(this, &TintedBackdrop::retintChanged, Qt::QueuedConnection);
    }
}

namespace {

constexpr int kBandRows = 16;

// A hash of each band of rows of `pixels`, to tell which rows a repaint changed.
std::vector<size_t> bandHashes(const QImage &pixels)
{
    std::vector<size_t> hashes;
    for (int y = 0; y < pixels.height(); y += kBandRows) {
        const int rows = std::min(kBandRows, pixels.height() - y);
        hashes.push_back(qHashBits(pixels.constScanLine(y), size_t(rows) * size_t(pixels.bytesPerLine())));
    }
    return hashes;
}

} // namespace

void TintedBackdrop::makeServerFramesFrom(const QImage &pixels)
{
    m_changed = QRegion(); // read whole below
    m_unpaintedChange = false;
    m_framesFit = false;
    m_serverColours.clear();
    for (const QColor &c : m_ahead)
        m_serverColours.push_back(c.rgb());
    if (m_colourShown
        && std::find(m_serverColours.begin(), m_serverColours.end(), m_shownColour) == m_serverColours.end())
        m_serverColours.push_back(m_shownColour);
    m_server->resize(windowDeviceSize(), int(m_serverColours.size()));
    for (int frame = 0; frame < int(m_serverColours.size()); ++frame)
        tintServerFrame(frame, pixels);
    m_server->releaseCanvas();
    m_serverBackdrop = backdropInWindowDevice();
    m_serverBands = bandHashes(pixels);
}

void TintedBackdrop::tintServerFrame(int frame, const QImage &backdrop)
{
    const QColor colour = QColor::fromRgb(m_serverColours[size_t(frame)]);
    QImage &canvas = m_server->canvas();
    const QRect at = backdropInWindowDevice();
    if (!at.contains(canvas.rect()))
        canvas.fill(colour); // only the colour shows outside the backdrop
    tintInto(canvas, at.topLeft(), backdrop, colour, m_opacity);
    m_server->sendCanvas(frame);
}

void TintedBackdrop::retintServerFrames(const QRect &area, bool painted)
{
    if (!serverFramesCurrent()) {
        makeServerFramesFrom(backdropPixels(m_backdrop->rect()));
        if (m_colourShown)
            showColour(QColor::fromRgb(m_shownColour));
        emit serverFramesChanged();
        return;
    }
    QImage pixels = painted ? paintedPixels(area) : QImage();
    if (pixels.isNull())
        pixels = backdropPixels(area);
    QRect device = toDevice(area, m_backdrop->devicePixelRatioF());
    if (device.size() == m_serverBackdrop.size()) {
        // A repaint of the whole backdrop (the first once it is mapped, a new picture) is
        // sent for the rows that changed only.
        const std::vector<size_t> bands = bandHashes(pixels);
        size_t first = 0, last = bands.size();
        while (first < bands.size() && first < m_serverBands.size() && bands[first] == m_serverBands[first])
            ++first;
        while (last > first && last <= m_serverBands.size() && bands[last - 1] == m_serverBands[last - 1])
            --last;
        m_serverBands = bands;
        if (first >= last)
            return;
        const int top = int(first) * kBandRows, bottom = std::min(int(last) * kBandRows, pixels.height());
        pixels = pixels.copy(0, top, pixels.width(), bottom - top);
        device = QRect(0, top, pixels.width(), bottom - top);
    }
    device.translate(m_serverBackdrop.topLeft());
    for (int frame = 0; frame < int(m_serverColours.size()); ++frame) {
        const QColor colour = QColor::fromRgb(m_serverColours[size_t(frame)]);
        // Tinted straight into the memory the server reads it from, where it shares some.
        if (QImage place = m_server->partCanvas(frame, device); !place.isNull()) {
            tintInto(place, QPoint(0, 0), pixels, colour, m_opacity);
            m_server->sendPart(frame);
        } else
            m_server->write(frame, device.topLeft(), tinted(pixels, colour, m_opacity));
    }
    m_server->refresh(device);
    emit serverFramesChanged();
}

void TintedBackdrop::paint(QPainter &painter, const QRegion &region, QColor colour)
{
    if (!m_backdrop) {
        for (const QRect &r : region)
            painter.fillRect(r, colour);
        return;
    }
    const Tint &tint = tintFor(colour);
    const qreal ratio = tint.image.devicePixelRatio();
    // Where the backdrop lies in the window's coordinates; outside it only the colour shows.
    const QRect backdrop = m_backdrop->rect().translated(backdropOffset());
    for (const QRect &r : region) {
        const QRect shown = r & backdrop;
        if (!shown.isEmpty()) {
            const QRect source = shown.translated(-backdrop.topLeft());
            painter.drawImage(shown, tint.image, toDevice(source, ratio));
        }
        for (const QRect &rest : QRegion(r) - QRegion(shown))
            painter.fillRect(rest, colour);
    }
}

} // namespace platform
