#pragma once
// Fixed layouts as tables, one row per control, close to how a form designer records them.
// Rows point at the window's members, so a misspelt control is a compile error.

#include "platform/core/Guard.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/PanelButton.h"

#include <QRect>
#include <initializer_list>

namespace platform {

// Left, top, width, height at 96 dpi; width 0 for a label that sizes itself.
struct Place {
    int left, top, width = 0, height = 0;
};

enum class Sizing { Auto, Fixed };
// A transparent label lets its parent show through; an opaque one paints its parent's colour.
enum class Background { Transparent, Opaque };
// Whether a label's text is wrapped at word breaks to the label's width.
enum class Wrap { No, Yes };

template <class W>
struct LabelRow {
    Label *W::*member;
    const char *name;
    Place place;
    QString caption;
    FontSpec font;
    Background background = Background::Transparent;
    Sizing sizing = Sizing::Auto;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    Wrap wrap = Wrap::No;
    void (W::*onClick)() = nullptr;
};

template <class W>
struct PanelRow {
    PanelButton *W::*member;
    const char *name;
    Place place;
    QString caption;
    Colour colour;
    PanelButton::Border border;
    FontSpec font;
    void (W::*onClick)() = nullptr;
};

// One label of a layout, as a row of buildLabels makes it (without its click handler).
inline Label *makeLabel(QWidget *parent, const char *name, const Place &place, const QString &caption,
                        const FontSpec &font, Background background, Sizing sizing, Qt::Alignment alignment, Wrap wrap)
{
    auto *label = new Label(parent);
    label->setObjectName(QString::fromLatin1(name));
    applyFont(label, font);
    label->move(place.left, place.top);
    if (sizing == Sizing::Fixed || wrap == Wrap::Yes)
        label->resize(place.width, place.height);
    label->setAutoSize(sizing == Sizing::Auto);
    label->setWordWrap(wrap == Wrap::Yes);
    label->setAlignment(alignment);
    label->setTransparent(background == Background::Transparent);
    label->setCaption(caption);
    return label;
}

template <class W>
void buildLabels(W *window, QWidget *parent, std::initializer_list<LabelRow<W>> rows)
{
    for (const LabelRow<W> &row : rows) {
        Label *label = makeLabel(parent, row.name, row.place, row.caption, row.font, row.background, row.sizing,
                                 row.alignment, row.wrap);
        if (row.onClick)
            QObject::connect(label, &Label::clicked, window, handler(window, row.onClick));
        window->*row.member = label;
    }
}

template <class W>
void buildPanels(W *window, QWidget *parent, std::initializer_list<PanelRow<W>> rows)
{
    for (const PanelRow<W> &row : rows) {
        auto *panel = new PanelButton(parent);
        panel->setObjectName(QString::fromLatin1(row.name));
        panel->setGeometry(row.place.left, row.place.top, row.place.width, row.place.height);
        panel->setCaption(row.caption);
        panel->setColour(row.colour);
        panel->setBorder(row.border);
        applyFont(panel, row.font);
        if (row.onClick)
            QObject::connect(panel, &PanelButton::clicked, window, handler(window, row.onClick));
        window->*row.member = panel;
    }
}

} // namespace platform
