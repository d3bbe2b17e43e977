#pragma once
// Colour values as the program stores them: a signed 32-bit integer, 0x00BBGGRR for a
// plain colour (red in the low byte), 0xFF000000 plus an index for a system colour.

#include <QColor>
#include <QtGlobal>

namespace platform {

using TColor = qint32;

constexpr TColor clBlack = 0;
constexpr TColor clRed = 255;
constexpr TColor clGreen = 32768;
constexpr TColor clLime = 65280;
constexpr TColor clBlue = 16711680;
constexpr TColor clFuchsia = 16711935;
constexpr TColor clAqua = 16776960;
constexpr TColor clWhite = 16777215;
constexpr TColor clSkyBlue = 15780518;
constexpr TColor clBtnFace = -16777201;      // system colour 15
constexpr TColor clWindow = -16777211;       // system colour 5
constexpr TColor clWindowText = -16777208;   // system colour 8
constexpr TColor clMenuHighlight = -16777187; // system colour 29

constexpr bool isSystemColor(TColor c) { return (quint32(c) & 0xFF000000u) == 0xFF000000u; }

// A system colour resolves to the desktop palette's colour of the same role, as it is now.
QColor toQColor(TColor color);
// The plain colour value of an RGB colour (alpha dropped).
TColor fromQColor(const QColor &color);

} // namespace platform
