/*
 * Makes JPEG test data in memory in two stages: encode and encodeBigTwoBands compress pixels with
 * libjpeg, and the editing functions then change the finished bytes. The editors find their places
 * with markerAt, which steps over whole segments by their stored length and through scan data byte
 * by byte. Each editor needs an input that holds the markers it looks for.
 */
#include "testing/JpegFixtures.h"

#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace jpeg_fixtures {

QImage twoBands(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The halving rounds down, so an odd height gives blue the extra row: of 5 rows, 0 and 1 are
    // red and 2 to 4 blue.
    for (int y = height / 2; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    return image;
}

QByteArray encode(const QImage &source, Coding coding, int quality)
{
    // RGB888 packs each pixel as three bytes in the order R, G, B, which the 3 * x indexing below
    // relies on.
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char *out = nullptr;
    unsigned long size = 0;
    // With out null, libjpeg allocates the buffer itself and grows it as needed; out and size are
    // final only after jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    const int components = coding == Coding::Grey ? 1 : coding == Coding::AdobeCmyk ? 4 : 3;
    cinfo.input_components = components;
    cinfo.in_color_space = coding == Coding::Grey ? JCS_GRAYSCALE : coding == Coding::AdobeCmyk ? JCS_CMYK : JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; they also reset the quality and
    // scan settings, so those calls come after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (coding == Coding::Progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(size_t(image.width()) * components);
    while (cinfo.next_scanline < cinfo.image_height) {
        const uchar *rgb = image.constScanLine(int(cinfo.next_scanline));
        for (int x = 0; x < image.width(); ++x) {
            const uchar r = rgb[3 * x], g = rgb[3 * x + 1], b = rgb[3 * x + 2];
            if (coding == Coding::Grey) {
                row[x] = uchar(qGray(r, g, b));
            } else if (coding == Coding::AdobeCmyk) {
                const int k = 255 - std::max({r, g, b});
                // Black has k = 255 and would divide by zero, so its inks are 0. For (128, 0, 0),
                // k is 127 and the inks are 0, 255, 255, stored as 255, 0, 0 and then 128 for k.
                const auto ink = [k](int v) { return k == 255 ? 0 : (255 - v - k) * 255 / (255 - k); };
                // Adobe stores 255 minus the ink.
                row[4 * x] = uchar(255 - ink(r));
                row[4 * x + 1] = uchar(255 - ink(g));
                row[4 * x + 2] = uchar(255 - ink(b));
                row[4 * x + 3] = uchar(255 - k);
            } else {
                row[3 * x] = r, row[3 * x + 1] = g, row[3 * x + 2] = b;
            }
        }
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // QByteArray copies the bytes, so the libjpeg buffer, which jpeg_destroy_compress leaves to
    // the caller, can be freed next.
    QByteArray bytes(reinterpret_cast<const char *>(out), int(size));
    free(out);
    return bytes;
}

QByteArray encodeBigTwoBands(int width, int height)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char *out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 50, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // The vectors start zeroed, so setting one channel is enough. These two rows serve the whole
    // height, and no full image is ever held.
    std::vector<unsigned char> red(size_t(width) * 3), blue(size_t(width) * 3);
    for (int x = 0; x < width; ++x) {
        red[3 * x] = 255;
        blue[3 * x + 2] = 255;
    }
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW p = cinfo.next_scanline < JDIMENSION(height / 2) ? red.data() : blue.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char *>(out), int(size));
    free(out);
    return bytes;
}

namespace {
uchar at(const QByteArray &b, int i) { return uchar(b[i]); }
// The length is big-endian and counts its own two bytes but not the marker: 00 11 is 17, so the
// next segment starts 19 bytes after this marker.
int segmentLength(const QByteArray &b, int marker) { return (at(b, marker + 2) << 8) | at(b, marker + 3); }
// These markers have no length field, so the two bytes after them must not be read as one.
bool standalone(uchar code) { return code == 0xD8 || code == 0xD9 || (code >= 0xD0 && code <= 0xD7) || code == 0x01; }
} // namespace

int markerAt(const QByteArray &jpeg, unsigned char code, int n)
{
    int i = 0;
    while (i + 1 < jpeg.size()) {
        if (at(jpeg, i) != 0xFF || at(jpeg, i + 1) == 0x00 || at(jpeg, i + 1) == 0xFF) {
            ++i; // entropy data, a stuffed FF 00, or fill bytes
            continue;
        }
        const uchar c = at(jpeg, i + 1);
        // n falls only on a match, as the code is compared first: with n = 1 the first match
        // lowers it to 0 and the second is returned.
        if (c == code && n-- == 0)
            return i;
        i += standalone(c) ? 2 : 2 + segmentLength(jpeg, i);
    }
    return -1;
}

QByteArray withClaimedSize(QByteArray jpeg, int width, int height)
{
    int sof = markerAt(jpeg, 0xC0);
    if (sof < 0)
        sof = markerAt(jpeg, 0xC2);
    // After the marker, the length and one precision byte come height and width, high byte first:
    // a height of 300 is written as 01 2C.
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

QByteArray withScanHeaderMidScan(const QByteArray &jpeg)
{
    const int sos = markerAt(jpeg, 0xDA);
    const int header = 2 + segmentLength(jpeg, sos);
    const int dataStart = sos + header;
    const int dataEnd = markerAt(jpeg, 0xD9);
    // Halfway from the first scan's data to the end marker, so only a file with a single scan is
    // sure to be split inside that data.
    const int middle = (dataStart + dataEnd) / 2;
    return jpeg.left(middle) + jpeg.mid(sos, header) + jpeg.mid(middle);
}

QByteArray truncatedMidScan(const QByteArray &jpeg)
{
    const int sos = markerAt(jpeg, 0xDA);
    return jpeg.left((sos + 2 + segmentLength(jpeg, sos) + markerAt(jpeg, 0xD9)) / 2);
}

QByteArray withBadSecondScan(QByteArray jpeg)
{
    const int sos = markerAt(jpeg, 0xDA, 1);
    const int components = at(jpeg, sos + 4);
    // The component count is followed by two bytes for each component, then the start of the
    // spectral range: with one component it is at sos + 7.
    const int ss = sos + 5 + 2 * components;
    jpeg[ss] = 0; // an AC scan starting at the DC coefficient
    return jpeg;
}

QByteArray withScans(const QByteArray &jpeg, int scans)
{
    int count = 0;
    while (markerAt(jpeg, 0xDA, count) >= 0)
        ++count;
    const int last = markerAt(jpeg, 0xDA, count - 1);
    const int eoi = markerAt(jpeg, 0xD9);
    const QByteArray scan = jpeg.mid(last, eoi - last);
    QByteArray out = jpeg.left(eoi);
    // A file with 10 scans and a target of 12 gains two copies; one that already has enough comes
    // back unchanged.
    for (int i = count; i < scans; ++i)
        out += scan;
    return out + jpeg.mid(eoi);
}

} // namespace jpeg_fixtures
