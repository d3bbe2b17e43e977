#include "platform/widgets/Tint.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdint>

namespace platform {

void tintInto(QImage &target, QPoint at, const QImage &picture, QColor colour, int opacity)
{
    Q_ASSERT(target.format() == QImage::Format_RGB32);
    const QImage source = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                              ? picture
                              : picture.convertToFormat(QImage::Format_RGB32);
    const QRect area = QRect(at, source.size()) & target.rect();
    if (area.isEmpty())
        return;
    const uint32_t a = uint32_t(std::clamp(opacity, 0, 255));
    const uint32_t keep = 255 - a;
    const QRgb c = colour.rgb();
    // The colour's share of each channel, with the rounding half added, in the order the
    // channels lie in memory in a 32-bit pixel (blue, green, red, alpha: 0xAARRGGBB in a
    // little-endian word); the alpha byte comes out 255 whatever the picture's was.
    const uint32_t added[4] = {uint32_t(qBlue(c)) * a + 127, uint32_t(qGreen(c)) * a + 127, uint32_t(qRed(c)) * a + 127,
                               255 * 255 + 127};
    const uint32_t kept[4] = {keep, keep, keep, 0};
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the channel order above is the little-endian one");
    const int width = area.width();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uint8_t *in = source.constScanLine(y - at.y()) + 4 * (area.left() - at.x());
        uint8_t *out = target.scanLine(y) + 4 * area.left();
        // A plain loop over bytes with a division by a constant: the compiler turns it into
        // vector multiplies, a few milliseconds for a 4K screen.
        for (int x = 0; x < width; ++x)
            for (int ch = 0; ch < 4; ++ch)
                out[4 * x + ch] = uint8_t((in[4 * x + ch] * kept[ch] + added[ch]) / 255);
    }
}

QImage tinted(const QImage &picture, QColor colour, int opacity)
{
    QImage out(picture.size(), QImage::Format_RGB32);
    out.setDevicePixelRatio(picture.devicePixelRatio());
    tintInto(out, QPoint(0, 0), picture, colour, opacity);
    return out;
}

} // namespace platform
