#pragma once
#include "platform/widgets/Colours.h"

#include <QFont>

namespace platform {

// A designed font: the character height in pixels at 96 dpi (Qt's pixel size is the same
// measure, and device-pixel scaling takes care of other screens).
struct FontSpec {
    const char *family = "MS Sans Serif";
    int height = 11;
    QFont::Weight weight = QFont::Normal;
    QFont::Style style = QFont::StyleNormal;
    Colour colour = colours::windowText;
};

// The font in the installed family the designed one stands for where that is installed (the
// substitutions below are then not needed to find it), otherwise by the designed name.
QFont makeFont(const FontSpec &spec);

// Sets a widget's font and text colour from a designed font.
void applyFont(QWidget *widget, const FontSpec &spec);

// The layouts name the families they were drawn for ("MS Sans Serif", "Times New Roman",
// "Arial"); these are the installed families with the metrics the layouts were measured
// with, which the package depends on. Without this, fontconfig's fallback for a name it does
// not know is whatever the machine happens to have, and fixed boxes cut their texts.
// Installed once the application object exists; a missing family falls back to fontconfig's
// choice, and labels of fixed size then shrink their text to fit (Label).
struct DesignedFamily {
    const char *designed;
    const char *installed;
};
extern const DesignedFamily kDesignedFamilies[3];
void useDesignedFamilies();

} // namespace platform
