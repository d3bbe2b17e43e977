#pragma once
// One colour laid over a picture at an opacity, the way a compositor lays a translucent
// window of that colour over what lies beneath it: each channel becomes
// picture × (255 − opacity) / 255 + colour × opacity / 255, rounded to the nearest value.

#include <QColor>
#include <QImage>
#include <QPoint>

namespace platform {

// Tints `picture` (any format; its alpha is ignored, it is taken as opaque) into `target`
// (an opaque 32-bit image, QImage::Format_RGB32) with its top-left corner at `at`, clipped to
// the target. Opacity 0 copies the picture, 255 fills with the colour; values outside are
// held to that range.
void tintInto(QImage &target, QPoint at, const QImage &picture, QColor colour, int opacity);

// The whole picture tinted, as a new opaque image of the picture's size.
QImage tinted(const QImage &picture, QColor colour, int opacity);

} // namespace platform
