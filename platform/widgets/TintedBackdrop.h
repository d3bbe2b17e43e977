#pragma once
// What a translucent window over another one shows, painted by the window itself as an
// opaque window: the pixels of the window beneath (the backdrop) tinted with the window's
// colour at its opacity. It looks the same whether a compositor runs or not, and on window
// systems that cannot make a window translucent.
//
// The tinted pictures are made ahead, one per colour the window is known to take (the one
// shown first at once, the others just after), so that a change of its colour is one copy
// of a ready picture; a change of the backdrop (a new
// picture, its text line, its size) tints again only the area the backdrop repainted.
//
// On X11 the tinted pictures live in the X server (ServerFrames), on Wayland in buffers the
// compositor reads (WaylandFrames), made once per change of the
// backdrop and sent once: a change of colour is then a request to the server to show the
// other one, and the window paints nothing itself (showColour). Elsewhere the window paints
// them (paint).

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <memory>
#include <vector>

class QPainter;
class QWidget;

namespace platform {

class DisplayFrames;

class TintedBackdrop : public QObject {
    Q_OBJECT
public:
    // Lives as a child of the window it paints for.
    explicit TintedBackdrop(QWidget *window);
    ~TintedBackdrop() override;

    // Starts following `backdrop` (its repaints, its children's): call when the window shows.
    void follow(QWidget *backdrop);
    // Stops following and gives the tinted pictures' memory back: call when the window hides.
    void release();

    // 0 (clear) to 255 (only the colour). A new value tints afresh at the next paint.
    void setOpacity(int opacity);
    // The colours tinted ahead whenever the backdrop changes; others are tinted when first
    // painted.
    void setColoursAhead(std::vector<QColor> colours);

    // Whether the display server (X11, Wayland) shows the window's pictures while it follows a
    // backdrop: the window then paints nothing and shows a colour with showColour().
    bool shownByServer() const { return bool(m_server); }
    // Whether the display server may show them, from the next follow(): off, the window
    // paints them itself, as where the server cannot (for measuring the one beside the other).
    void setServerAllowed(bool allowed) { m_serverAllowed = allowed; }
    // Has the server show the window in `colour` over the backdrop: one request to the
    // server. Pictures not yet made, or no longer fitting the window's size, are made once the
    // event loop is back, and shown then.
    void showColour(QColor colour);
    // Whether the server shows a picture now; until then the window paints its colour.
    bool serverShowing() const;

    // Paints `region` of the window in `colour` over the backdrop.
    void paint(QPainter &painter, const QRegion &region, QColor colour);

signals:
    // A change of the backdrop has reached the pictures the server shows.
    void serverFramesChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Tint {
        QRgb colour;
        QImage image; // the backdrop's size, in device pixels
    };
    void watch(QObject *object);
    void retintChanged();
    void retintAll(QColor first);
    void tintAhead();
    void clearTints();
    Tint &tintFor(QColor colour);
    // The backdrop's pixels in `area`; a part's are a view of memory reused by the next read.
    QImage backdropPixels(const QRect &area);
    // The same as the backdrop's last repaint left them in its backing store, as a view of it;
    // null where that store cannot be read so.
    QImage paintedPixels(const QRect &area);
    QPoint backdropOffset() const;
    // The server's pictures: the window's size in its pixels, the backdrop at its place.
    QSize windowDeviceSize() const;
    QRect backdropInWindowDevice() const;
    bool serverFramesCurrent() const;
    void queueRetint(const QRect &area);
    void makeServerFramesFrom(const QImage &backdrop);
    void tintServerFrame(int frame, const QImage &backdrop);
    // `painted`: every change in `area` came from the backdrop's own repaints.
    void retintServerFrames(const QRect &area, bool painted);

    QWidget *m_window;
    QPointer<QWidget> m_backdrop;
    int m_opacity = 255;
    std::vector<QColor> m_ahead;
    std::vector<Tint> m_tints;
    QImage m_untinted;              // the backdrop read whole, until the colours ahead are tinted from it
    QRegion m_changed;              // repainted by the backdrop since the last tint, in its coordinates
    bool m_unpaintedChange = false; // m_changed holds an area asked for, not repainted
    bool m_retintQueued = false;
    bool m_rendering = false;           // the backdrop's paints while it is read are no change
    std::vector<uint32_t> m_partPixels; // where parts of the backdrop are read

    bool m_serverAllowed = true;
    std::unique_ptr<DisplayFrames> m_server; // while following a backdrop on X11 or Wayland
    std::vector<QRgb> m_serverColours;       // of each server picture: the colours ahead, then one other
    std::vector<size_t> m_serverBands;       // hashes of the rows of the backdrop they show
    QRect m_serverBackdrop;                  // where the backdrop lay when they were made, or empty
    bool m_framesFit = false;                // serverFramesCurrent() held, and nothing has moved since
    QRgb m_shownColour = 0;
    bool m_colourShown = false;
};

} // namespace platform
