#pragma once
// Pictures made at build time (resources/FirstFrameCopy.cpp) at the size a window paints its
// first frame at.

#include <QByteArray>

// The title picture at the title window's designed client size, 790 x 543 pixels, as a JPEG.
QByteArray titleFirstFrameJpeg();
