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

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <vector>

class QPainter;
class QWidget;

namespace platform {

class TintedBackdrop : public QObject {
    Q_OBJECT
public:
    // Lives as a child of the window it paints for.
    explicit TintedBackdrop(QWidget *window);

    // Starts following `backdrop` (its repaints, its children's): call when the window shows.
    void follow(QWidget *backdrop);
    // Stops following and gives the tinted pictures' memory back: call when the window hides.
    void release();

    // 0 (clear) to 255 (only the colour). A new value tints afresh at the next paint.
    void setOpacity(int opacity);
    // The colours tinted ahead whenever the backdrop changes; others are tinted when first
    // painted.
    void setColoursAhead(std::vector<QColor> colours);

    // Paints `region` of the window in `colour` over the backdrop.
    void paint(QPainter &painter, const QRegion &region, QColor colour);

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
    QImage backdropPixels(const QRect &area);
    QPoint backdropOffset() const;

    QWidget *m_window;
    QPointer<QWidget> m_backdrop;
    int m_opacity = 255;
    std::vector<QColor> m_ahead;
    std::vector<Tint> m_tints;
    QImage m_untinted; // the backdrop read whole, until the colours ahead are tinted from it
    QRegion m_changed; // repainted by the backdrop since the last tint, in its coordinates
    bool m_retintQueued = false;
    bool m_rendering = false; // the backdrop's paints while it is read are no change
};

} // namespace platform
