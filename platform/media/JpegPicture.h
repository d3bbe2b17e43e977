#pragma once
// A JPEG picture on libjpeg-turbo. Loading reads the whole file and its header, so a bad
// file is refused at once; the pixels are decoded when the picture is first drawn, and only
// as finely as the target needs (libjpeg's DCT scaling), so a 12-megapixel photograph shown
// on a screen costs a fraction of a full decode.
//
// Contract:
//  - load() raises an Error "Cannot open file \"<full path>\". <system reason>" when
//    the file cannot be read, and an Error "JPEG error #<n>" with libjpeg's message number
//    for a fatal fault in the header (53: no start-of-image marker, 51: no image before the
//    end). A zero-byte file loads: it has no header to read yet, and its first drawing
//    reports 42.
//  - What decoding allocates is capped, not the pixel count: the decoded picture at the
//    scale drawn, plus the whole-picture coefficient buffers a progressive (or otherwise
//    multi-scan) file needs, stay within kMaxDecodeBytes. A file that cannot stay within it
//    even at 1/8 of its size (a decompression bomb claiming 65500 x 65500 pixels) is refused
//    at load with its own message; a big photograph is decoded as finely as the cap allows.
//    Progressive files of more than kMaxScans scans are refused too, rather than left to loop
//    without end.
//  - A fatal fault while decoding is raised from the first draw() only, after drawing what
//    was decoded (the rows so far, the rest white; nothing when the size is not known).
//    Later draws show that picture and raise nothing. Lesser damage is ignored.

#include "platform/media/Picture.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>

namespace platform {

class JpegPicture final : public Picture {
public:
    // A screen-sized decode of a 12000 x 9000 photograph takes a few MB; a 4K screen with a
    // 100-megapixel progressive photo about 150 MB. A bomb's smallest decode, 268 MB, is out.
    static constexpr qint64 kMaxDecodeBytes = 192 * 1024 * 1024;
    static constexpr int kMaxScans = 500;

    // A relative name is resolved from the working directory. The file is read with a
    // shared advisory lock (flock): a writer holding the exclusive lock makes it fail, which
    // is as close as Linux comes to "others' writing denied"; writers that take no lock are
    // not kept out.
    static std::shared_ptr<JpegPicture> load(const QString &fileName);
    // The same checks on bytes already in memory.
    static std::shared_ptr<JpegPicture> fromData(QByteArray data);

    QSize size() const override { return m_size; }
    void draw(QPainter &painter, const QRect &target) override;

    // What decoding at the given scale (in eighths) allocates, by the estimate the cap uses.
    qint64 decodeBytes(int eighths) const;

    // What the decoder produced so far (null before the first drawing or when nothing could
    // be decoded), and its scale in eighths of the full size.
    const QImage &decoded() const { return m_decoded; }
    int decodedEighths() const { return m_eighths; }

private:
    explicit JpegPicture(QByteArray data);
    void readHeader();
    // Decodes at the given scale into m_decoded; returns the message of a fatal fault.
    QString decode(int eighths);
    int eighthsFor(const QSize &devicePixels) const;

    QByteArray m_data;
    QSize m_size;
    qint64 m_coefficientBytes = 0; // whole-picture buffers of a multi-scan file
    bool m_tried = false;          // a first decode has run
    bool m_failed = false;         // ...and met a fatal fault: what it left is final
    QImage m_decoded;
    int m_eighths = 0;
    QImage m_scaled; // m_decoded scaled to the last target, so repaints are plain copies
};

} // namespace platform
