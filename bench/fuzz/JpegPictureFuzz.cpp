// libFuzzer target: a JPEG picture loaded from arbitrary bytes, then drawn small, larger (a
// finer decode of the same file) and small again, as a window that is resized draws it.
// Besides crashes, sanitizer reports and allocations past the fuzzer's malloc limit (a
// decompression bomb the caps let through), it checks the picture's contract
// (platform/media/JpegPicture.h): every fault carries one of its messages, a fatal decoding
// fault is raised by one drawing only, and what was decoded has the size of its scale.

#include "platform/core/Error.h"
#include "platform/media/JpegPicture.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace platform;

namespace {

[[noreturn]] void failed(const char *what, const QString &detail = QString())
{
    std::fprintf(stderr, "invariant broken: %s %s\n", what, qPrintable(detail));
    std::abort();
}

// The messages load() and draw() raise for bytes in memory.
bool documented(const QString &message)
{
    static const QRegularExpression kMessages(
        QStringLiteral("\\AJPEG error #\\d+\\z"
                       "|\\AJPEG picture too large: \\d+ x \\d+ pixels need \\d+ MB to decode \\(at most \\d+ MB\\)\\z"
                       "|\\AJPEG picture with more than \\d+ scans\\z"
                       "|\\ANot enough memory for a JPEG picture of \\d+ x \\d+ pixels\\z"));
    return kMessages.match(message).hasMatch();
}

void checkDecoded(const JpegPicture &picture)
{
    if (picture.decoded().isNull())
        return;
    const int m = picture.decodedEighths();
    if (m < 1 || m > 8)
        failed("a scale outside 1/8 .. 8/8");
    const QSize full = picture.size();
    const QSize expected((qint64(full.width()) * m + 7) / 8, (qint64(full.height()) * m + 7) / 8);
    if (picture.decoded().size() != expected)
        failed("the decoded picture is not the size of its scale");
    if (picture.decodeBytes(m) > JpegPicture::kMaxDecodeBytes)
        failed("a decode past the cap");
}

// Drawn up to 1600 x 1200 pixels. A few bytes can claim a picture of 100 megapixels, which
// decodes within the cap but takes the decoder a tenth of a second, most of it clearing
// memory: the fuzzer would spend its time there. Bigger claims are only loaded, where the cap
// refuses what it must; the unit tests draw a 108-megapixel photograph.
constexpr qint64 kMaxDrawnPixels = 2'000'000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::shared_ptr<JpegPicture> picture;
    try {
        picture = JpegPicture::fromData(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const Error &e) {
        if (!documented(e.message()))
            failed("load raised an undocumented message:", e.message());
        return 0;
    }
    if (picture->size().isEmpty() && size > 0)
        failed("a picture loaded without a size");
    if (qint64(picture->size().width()) * picture->size().height() > kMaxDrawnPixels)
        return 0;

    // Small, then large enough to need a finer decode, then small again. Both are smaller than
    // the seeds' pictures, so decoding is scaled; what a screen-sized target adds is Qt's own
    // scaling, which would only make each input slower.
    QImage canvas(48, 36, QImage::Format_RGB32);
    QPainter painter(&canvas);
    const QRect targets[] = {QRect(0, 0, 16, 12), QRect(0, 0, 48, 36), QRect(4, 4, 16, 12)};
    int faults = 0;
    for (const QRect &target : targets) {
        try {
            picture->draw(painter, target);
        } catch (const Error &e) {
            if (!documented(e.message()))
                failed("draw raised an undocumented message:", e.message());
            ++faults;
        }
        checkDecoded(*picture);
    }
    if (faults > 1)
        failed("a decoding fault was raised more than once");
    return 0;
}
