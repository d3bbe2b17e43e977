#pragma once
// A text label. "&" in the caption is a mnemonic prefix: a single "&" is not drawn and
// underlines the next character, "&&" draws one "&". A transparent label paints no
// background, so its parent shows through; an opaque one paints its parent's colour.

#include "platform/widgets/ClickableWidget.h"

#include <optional>

namespace platform {

class Label : public ClickableWidget {
    Q_OBJECT
public:
    explicit Label(QWidget *parent);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    void setTransparent(bool transparent);
    // An auto-sized label fits itself to its text, its top-left corner staying put. It does
    // so once it is polished (first shown, or ensurePolished()): measuring needs the font's
    // engine, whose loading is much of what a start costs, and a hidden window's labels
    // need no size until the window is shown.
    void setAutoSize(bool autoSize);
    void setWordWrap(bool wrap);
    void setAlignment(Qt::Alignment alignment);

    // The font the caption is drawn in. A label of fixed size draws it in its own font when
    // the text fits its box, and otherwise a pixel at a time smaller until it does: where a
    // layout's designed family is missing and a wider one stands in, a text stays whole.
    QFont drawnFont() const;

    // The caption as a person reads it: prefixes resolved ("a&&b" -> "a&b", "&File" -> "File").
    static QString displayText(const QString &caption);

protected:
    bool event(QEvent *) override;
    void paintEvent(QPaintEvent *) override;
    void changeEvent(QEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    int textFlags() const;
    void fit();
    QSize measure() const;
    void forgetSizes();
    bool fitsBox(const QFont &font) const;

    QString m_caption;
    bool m_transparent = false;
    bool m_autoSize = true;
    bool m_wordWrap = false;
    bool m_fitPending = false; // a fit was asked for before the label was polished
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    // The sizes of the last two captions: a line that alternates between two texts (the
    // picture window's digits and suggestion) changes without laying its text out again.
    struct Fitted {
        QString caption;
        QSize size;
    };
    Fitted m_fitted[2];
    int m_nextFitted = 0;
    mutable std::optional<QFont> m_drawnFont; // measured when first drawn, until anything changes
};

} // namespace platform
