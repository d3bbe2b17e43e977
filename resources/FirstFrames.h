#pragma once
// Pictures made at build time (resources/FirstFrameCopy.cpp) at the size a window paints its
// first frame at, as the pixels it paints.

#include <QImage>

// The title picture at the title window's designed client size, 790 x 543 pixels, in
// QImage::Format_RGB32 over the executable's read-only data (nothing is decoded or copied).
QImage titleFirstFrame();
