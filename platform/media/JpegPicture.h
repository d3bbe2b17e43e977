#pragma once
// A JPEG picture on libjpeg-turbo. Loading reads the whole file and its header, so a bad
// file is refused at once; the pixels are decoded when the picture is first drawn, and only
// as finely as the target needs (libjpeg's DCT scaling), so a 12-megapixel photograph shown
// on a screen costs a fraction of a full decode.
//
// Contract:
//  - load() raises FileOpenError "Cannot open file \"<full path>\". <system reason>" when
//    the file cannot be read, and JpegError "JPEG error #<n>" with libjpeg's message number
//    for a fatal fault in the header (53: no start-of-image marker, 51: no image before the
//    end). A zero-byte file loads: it has no header to read yet, and its first drawing
//    reports 42.
//  - Pictures over kMaxPixels, and progressive files of more than kMaxScans scans, are
//    refused with their own message rather than left to allocate or loop without end.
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
    static constexpr qint64 kMaxPixels = 100'000'000;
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
    bool m_tried = false;  // a first decode has run
    bool m_failed = false; // ...and met a fatal fault: what it left is final
    QImage m_decoded;
    int m_eighths = 0;
    QImage m_scaled; // m_decoded scaled to the last target, so repaints are plain copies
};

} // namespace platform
