#pragma once
// Colour values as the program stores them: a signed 32-bit integer, 0x00BBGGRR for a
// plain colour (red in the low byte), 0xFF000000 plus an index for a system colour.

#include <QColor>
#include <QtGlobal>

namespace platform {

using Colour = qint32;

// The named colours of the windows. The system ones keep the stored encoding, so a settings
// file holds the same numbers whatever the desktop's palette is.
namespace colours {
constexpr Colour black = 0;
constexpr Colour red = 255;
constexpr Colour green = 32768;
constexpr Colour lime = 65280;
constexpr Colour blue = 16711680;
constexpr Colour fuchsia = 16711935;
constexpr Colour aqua = 16776960;
constexpr Colour white = 16777215;
constexpr Colour skyBlue = 15780518;
constexpr Colour buttonFace = -16777201;    // system colour 15
constexpr Colour window = -16777211;        // system colour 5
constexpr Colour windowText = -16777208;    // system colour 8
constexpr Colour menuHighlight = -16777187; // system colour 29
} // namespace colours

constexpr bool isSystemColour(Colour c) { return (quint32(c) & 0xFF000000u) == 0xFF000000u; }

// A system colour resolves to the desktop palette's colour of the same role, as it is now.
QColor toQColor(Colour colour);
// The plain colour value of an RGB colour (alpha dropped).
Colour fromQColor(const QColor &colour);

} // namespace platform
