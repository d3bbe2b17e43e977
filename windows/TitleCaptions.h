#pragma once
// The title window's texts: fixed captions at fixed places over its picture. The window makes
// its labels from them; the build draws them into the copy of the picture its first frame is
// painted from (resources/FirstFrameCopy.cpp), with the same labels, so that frame needs no
// font at all.

#include "platform/widgets/Layout.h"

#include <iterator>

struct TitleCaption {
    const char *name;
    platform::Place place;
    const char *text; // UTF-8
    platform::FontSpec font;
    platform::Background background = platform::Background::Transparent;
    platform::Sizing sizing = platform::Sizing::Auto;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    platform::Wrap wrap = platform::Wrap::No;
};

// In this order: the program's name, the maker's, the tagline, the studio's line, then the
// links About, Menu and Help.
extern const TitleCaption kTitleCaptions[7];

// The caption's label in `parent`, as the window shows it.
platform::Label *makeCaptionLabel(QWidget *parent, const TitleCaption &caption);
