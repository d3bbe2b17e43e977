/*
 * Supplies seven captions as constant data and one function that turns an entry into a label.
 * TitleWindow walks the table by index and pairs each entry with its own label member and click
 * handler, so the order of the entries must match its list. Entries that stop after the font take
 * TitleCaption's defaults: transparent, auto-sized, top left, unwrapped.
 */
#include "windows/TitleCaptions.h"

using namespace platform;

namespace {

const Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignTop;
// Must stay above the table, which copies it: constants in one source file are initialised in the
// order they are defined.
const FontSpec kLinkFont{"Times New Roman", 21, QFont::Bold, QFont::StyleNormal, colours::lime};

} // namespace

// clang-format off
const TitleCaption kTitleCaptions[7] = {
    {"programName", {64, 40, 704, 137}, "Mirvane",
     {"Times New Roman", 96, QFont::Bold, QFont::StyleItalic, colours::aqua},
     Background::Transparent, Sizing::Fixed, kCentred, Wrap::Yes},
    {"makerName", {32, 152, 729, 84}, "Kordalis",
     {"Times New Roman", 75, QFont::Bold, QFont::StyleItalic, colours::white},
     Background::Transparent, Sizing::Fixed, kCentred},
    {"tagline", {134, 462, 528, 41}, "Manager energy, trance, maditation",
     {"Times New Roman", 35, QFont::Bold, QFont::StyleItalic, colours::lime}},
    {"studioLine", {192, 264, 469, 37}, "Studio Kordalis, Lake Vellmar",
     {"MS Sans Serif", 35, QFont::Bold, QFont::StyleItalic, colours::white}},
    // Designed 32, 512; 55 x 24: widened about the same centre, since Times New Roman's
    // bold "About" at this height is 56 pixels wide (Liberation Serif, which has its metrics).
    {"aboutLink", {31, 512, 57, 24}, "About", kLinkFont,
     Background::Transparent, Sizing::Fixed, Qt::AlignCenter, Wrap::No},
    {"menuLink", {352, 512, 51, 24}, "Menu", kLinkFont,
     Background::Transparent, Sizing::Auto, Qt::AlignLeft | Qt::AlignTop, Wrap::No},
    {"helpLink", {632, 512, 42, 24}, "Help", kLinkFont,
     Background::Transparent, Sizing::Auto, Qt::AlignLeft | Qt::AlignTop, Wrap::No},
};
// clang-format on

Label *makeCaptionLabel(QWidget *parent, const TitleCaption &c)
{
    // Decodes the UTF-8 bytes at each call, so the table itself holds no QString.
    return makeLabel(parent, c.name, c.place, QString::fromUtf8(c.text), c.font, c.background, c.sizing, c.alignment,
                     c.wrap);
}
