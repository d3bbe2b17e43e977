#pragma once
// Pictures made at build time (resources/FirstFrameCopy.cpp) at the size a window paints its
// first frame at, as the pixels it paints.

#include "platform/widgets/PrepaintedPieces.h"

#include <QImage>
#include <vector>

// The title picture at the title window's designed client size, 790 x 543 pixels, in
// QImage::Format_RGB32 over the executable's read-only data (nothing is decoded or copied).
QImage titleFirstFrame();
// The pieces of that picture under the title window's texts, with the texts drawn in as its
// labels draw them (at 96 dpi, in the fonts of the machine that built the program), at their
// places in the window.
std::vector<platform::PrepaintedPiece> titleFirstFrameTexts();
// Once nothing draws those pieces any more: the pages they are kept on are handed back (they
// would be read again from the executable, were they drawn after all).
void letGoOfTitleFirstFrameTexts();
