#pragma once
// Small JPEG files made on the spot with libjpeg, and the surgery that damages them in
// exactly the ways the picture loader must survive.

#include <QByteArray>
#include <QImage>

namespace jpeg_fixtures {

enum class Coding { Baseline, Progressive, Grey, AdobeCmyk };

// Top half red, bottom half blue (CMYK: the same colours, stored inverted as Adobe does).
QImage twoBands(int width, int height);
QByteArray encode(const QImage &image, Coding coding = Coding::Baseline, int quality = 90);
// A baseline file of the same two bands at a size no test could hold as a QImage (a
// 108-megapixel photograph), written row by row.
QByteArray encodeBigTwoBands(int width, int height);

// Offset of the n-th (0-based) marker FF <code> in a file, -1 when there is none. Bytes
// inside segments and stuffed entropy data (FF 00) are skipped as a decoder would.
int markerAt(const QByteArray &jpeg, unsigned char code, int n = 0);

// The size a file's frame header claims, rewritten.
QByteArray withClaimedSize(QByteArray jpeg, int width, int height);
// A copy of the first scan header planted in the middle of the first scan's data.
QByteArray withScanHeaderMidScan(const QByteArray &jpeg);
// Cut off in the middle of the first scan's data.
QByteArray truncatedMidScan(const QByteArray &jpeg);
// A progressive file whose second scan asks for an impossible spectral range.
QByteArray withBadSecondScan(QByteArray jpeg);
// A progressive file with its last scan repeated until it has `scans` scans.
QByteArray withScans(const QByteArray &jpeg, int scans);

} // namespace jpeg_fixtures
