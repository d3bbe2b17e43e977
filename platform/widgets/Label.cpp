/*
 * Draws a caption, and fits either the label to the text or the text to the label. With auto-size
 * on, a change of caption, wrap or font goes through fit(), which measures and resizes. With it
 * off, drawnFont() looks for a font size that fits when the label is painted, and keeps it until
 * the caption, wrap, font or label size changes. Both ways measure with the flags used for
 * drawing, less the horizontal alignment.
 */
#include "platform/widgets/Label.h"

#include <QEvent>
#include <QPainter>

namespace platform {

Label::Label(QWidget *parent) : ClickableWidget(parent) { setAutoFillBackground(false); }

void Label::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    m_drawnFont.reset();
    fit();
    update();
}

void Label::setTransparent(bool transparent)
{
    m_transparent = transparent;
    update();
}

void Label::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    m_drawnFont.reset();
    fit();
}

void Label::setWordWrap(bool wrap)
{
    m_wordWrap = wrap;
    m_drawnFont.reset();
    fit();
    update();
}

void Label::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QString Label::displayText(const QString &caption)
{
    QString out;
    out.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            // A lone "&" at the very end is dropped too; "&&&File" gives "&File", the first two
            // making the "&" that stays.
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&'))
                ++i; // "&&" draws one "&"
            else
                continue;
        }
        out += caption[i];
    }
    return out;
}

int Label::textFlags() const { return int(m_alignment) | Qt::TextShowMnemonic | (m_wordWrap ? Qt::TextWordWrap : 0); }

void Label::fit()
{
    if (!m_autoSize)
        return;
    if (!testAttribute(Qt::WA_WState_Polished)) {
        m_fitPending = true;
        return;
    }
    m_fitPending = false;
    if (m_wordWrap) { // the height depends on the width, which may change: not remembered
        resize(measure());
        return;
    }
    // An unused slot holds an invalid size, so its empty caption is not taken for a match with an
    // empty m_caption.
    for (const Fitted &f : m_fitted)
        if (f.size.isValid() && f.caption == m_caption) {
            resize(f.size);
            return;
        }
    const QSize size = measure();
    m_fitted[m_nextFitted] = {m_caption, size};
    // The slots are filled in turn: after captions A and B, a new C replaces A.
    m_nextFitted = 1 - m_nextFitted;
    resize(size);
}

QSize Label::measure() const
{
    const QFontMetrics fm(font());
    if (m_caption.isEmpty())
        return {m_wordWrap ? width() : 0, fm.height()}; // a wrapping label keeps its width
    const QRect bounds = fm.boundingRect(QRect(0, 0, m_wordWrap ? width() : 100000, 100000),
                                         textFlags() & ~Qt::AlignHorizontal_Mask, m_caption);
    return {m_wordWrap ? width() : bounds.width(), bounds.height()};
}

QFont Label::drawnFont() const
{
    if (m_autoSize || m_caption.isEmpty())
        return font();
    if (!m_drawnFont) {
        constexpr int kSmallest = 6; // below this a text is no longer read, whole or not
        QFont f = font();
        // An 11-pixel font whose text first fits at 9 is tried at 11, 10 and 9. At 6 the loop
        // ends, fitting or not; a point-sized font (pixelSize() is -1) never enters it.
        for (int px = f.pixelSize(); px > kSmallest && !fitsBox(f); --px)
            f.setPixelSize(px - 1);
        m_drawnFont = f;
    }
    return *m_drawnFont;
}

bool Label::fitsBox(const QFont &font) const
{
    if (font.pixelSize() <= 0)
        return true; // a point-sized font is none of the layouts'
    const QRect bounds = QFontMetrics(font).boundingRect(QRect(0, 0, m_wordWrap ? width() : 100000, 100000),
                                                         textFlags() & ~Qt::AlignHorizontal_Mask, m_caption);
    return bounds.width() <= width() && bounds.height() <= height();
}

void Label::forgetSizes()
{
    for (Fitted &f : m_fitted)
        f = Fitted();
}

bool Label::event(QEvent *event)
{
    // The base class goes first: polishing by the style may still change the font that fit()
    // measures with.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Polish && m_fitPending)
        fit();
    return handled;
}

void Label::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        // The remembered sizes belong to the old font and must go before fit(), which would reuse
        // them.
        m_drawnFont.reset();
        forgetSizes();
        fit();
    }
    QWidget::changeEvent(event);
}

void Label::resizeEvent(QResizeEvent *event)
{
    m_drawnFont.reset();
    QWidget::resizeEvent(event);
}

void Label::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_transparent)
        p.fillRect(rect(), palette().color(QPalette::Window));
    p.setFont(drawnFont());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), textFlags(), m_caption);
}

} // namespace platform
