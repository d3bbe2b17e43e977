#pragma once
#include "platform/widgets/Colours.h"

#include <QFont>

namespace platform {

// A designed font: the character height in pixels at 96 dpi (Qt's pixel size is the same
// measure, and device-pixel scaling takes care of other screens).
struct FontSpec {
    const char *family = "MS Sans Serif";
    int height = 11;
    bool bold = false;
    bool italic = false;
    Colour color = colours::windowText;
};

QFont makeFont(const FontSpec &spec);

// Sets a widget's font and text colour from a designed font.
void applyFont(QWidget *widget, const FontSpec &spec);

} // namespace platform
