#include "platform/media/JpegPicture.h"

#include "platform/core/Error.h"
#include "platform/core/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPaintDevice>
#include <QPainter>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <jpeglib.h>

#include <jerror.h>

namespace platform {

namespace {

// Beyond any JPEG the decoding cap lets through; keeps a stray huge file from filling memory.
constexpr qint64 kMaxFileBytes = qint64(1) << 30;

// libjpeg-turbo writes B, G, R, 0xFF per pixel, which is QImage::Format_RGB32 in memory.
constexpr J_COLOR_SPACE kRgb32Space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// libjpeg reports a fatal fault through error_exit, whose default ends the process. Ours
// jumps back to the function that started the work. Those functions create no C++ object
// with a destructor after their setjmp and hand their results out through pointers, so the
// jump leaves nothing half-made behind.
struct Failure {
    jpeg_error_mgr manager; // first: libjpeg hands this pointer back as cinfo->err
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    int code;          // libjpeg's message number
    bool tooManyScans; // stopped by our own scan limit instead
};

[[noreturn]] void jumpOut(j_common_ptr cinfo)
{
    auto *failure = reinterpret_cast<Failure *>(cinfo->err);
    failure->code = cinfo->err->msg_code;
    std::longjmp(failure->jump, 1);
}

// Warnings are lesser damage: the picture is drawn as far as it decodes, without a word.
void ignoreWarning(j_common_ptr, int) {}
void printNothing(j_common_ptr) {}

// A progressive file can carry any number of scans, each a pass over the whole picture.
void limitScans(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > JpegPicture::kMaxScans) {
        auto *failure = reinterpret_cast<Failure *>(cinfo->err);
        failure->tooManyScans = true;
        std::longjmp(failure->jump, 1);
    }
}

jpeg_error_mgr *prepare(Failure *failure)
{
    std::memset(failure, 0, sizeof *failure);
    jpeg_std_error(&failure->manager);
    failure->manager.error_exit = jumpOut;
    failure->manager.emit_message = ignoreWarning;
    failure->manager.output_message = printNothing;
    failure->progress.progress_monitor = limitScans;
    return &failure->manager;
}

void useData(j_decompress_ptr cinfo, const QByteArray &data)
{
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char *>(data.constData()), (unsigned long)data.size());
}

struct HeaderJob {
    const QByteArray *data;
    int width, height;
    qint64 coefficientBytes; // what a multi-scan file keeps for the whole picture
    int code;                // 0 when the header was read
};

// A progressive file, or a sequential one with a scan per component, is decoded from
// coefficient buffers for the whole picture, whatever the output scale: libjpeg asks for one
// per component, padded to its sampling factors, of 64 coefficients of 2 bytes per block.
qint64 coefficientBytesOf(const jpeg_decompress_struct &cinfo)
{
    if (!cinfo.progressive_mode && cinfo.comps_in_scan >= cinfo.num_components)
        return 0;
    qint64 bytes = 0;
    for (int i = 0; i < cinfo.num_components; ++i) {
        const jpeg_component_info &c = cinfo.comp_info[i];
        const qint64 h = std::max(1, c.h_samp_factor), v = std::max(1, c.v_samp_factor);
        const qint64 across = (qint64(c.width_in_blocks) + h - 1) / h * h;
        const qint64 down = (qint64(c.height_in_blocks) + v - 1) / v * v;
        bytes += across * down * qint64(sizeof(JBLOCK));
    }
    return bytes;
}

void runHeader(HeaderJob *job)
{
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    Failure failure;
    cinfo.err = prepare(&failure);
    if (setjmp(failure.jump)) {
        job->code = failure.code;
        jpeg_destroy_decompress(&cinfo);
        return;
    }
    jpeg_create_decompress(&cinfo);
    useData(&cinfo, *job->data);
    jpeg_read_header(&cinfo, TRUE);
    job->width = int(cinfo.image_width);
    job->height = int(cinfo.image_height);
    job->coefficientBytes = coefficientBytesOf(cinfo);
    job->code = 0;
    jpeg_destroy_decompress(&cinfo);
}

// Adobe writes CMYK inverted; libjpeg hands it over as stored.
void cmykToRgb32(const JSAMPLE *in, uchar *out, int width, bool inverted)
{
    auto *px = reinterpret_cast<QRgb *>(out);
    for (int x = 0; x < width; ++x, in += 4) {
        int c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) {
            c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        }
        px[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

struct DecodeJob {
    const QByteArray *data;
    int eighths;
    qint64 decoderBytes; // what libjpeg may take for itself beyond the picture
    QImage *image;       // white at its final size once that is known, then filled row by row
    int code;
    bool tooManyScans;
    bool outOfMemory;
    bool complete;
};

void runDecode(DecodeJob *job)
{
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    Failure failure;
    cinfo.err = prepare(&failure);
    if (setjmp(failure.jump)) {
        job->code = failure.code;
        job->tooManyScans = failure.tooManyScans;
        jpeg_destroy_decompress(&cinfo);
        return;
    }
    jpeg_create_decompress(&cinfo);
    // libjpeg refuses (rather than allocates) whole-picture buffers beyond this, should a
    // file need more than its header let the estimate see.
    cinfo.mem->max_memory_to_use = long(std::max<qint64>(job->decoderBytes, 1));
    cinfo.progress = &failure.progress;
    useData(&cinfo, *job->data);
    jpeg_read_header(&cinfo, TRUE);
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : kRgb32Space;
    cinfo.scale_num = unsigned(job->eighths);
    cinfo.scale_denom = 8;
    jpeg_calc_output_dimensions(&cinfo);
    // Made before the scans are read: a progressive file is read whole before its first
    // row comes out, and a fault there must still leave a white picture of the right size.
    *job->image = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    if (job->image->isNull()) {
        job->outOfMemory = true;
        jpeg_destroy_decompress(&cinfo);
        return;
    }
    job->image->fill(Qt::white);
    jpeg_start_decompress(&cinfo);
    JSAMPARRAY cmykRow = cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                           cinfo.output_width * 4, 1)
                              : nullptr;
    while (cinfo.output_scanline < cinfo.output_height) {
        uchar *line = job->image->scanLine(int(cinfo.output_scanline));
        if (cmyk) {
            if (jpeg_read_scanlines(&cinfo, cmykRow, 1) == 1)
                cmykToRgb32(cmykRow[0], line, int(cinfo.output_width), cinfo.saw_Adobe_marker);
        } else {
            JSAMPROW row = line;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
    }
    jpeg_finish_decompress(&cinfo);
    job->complete = true;
    jpeg_destroy_decompress(&cinfo);
}

QString errorNumber(int code) { return QStringLiteral("JPEG error #%1").arg(code); }

[[noreturn]] void cannotOpen(const QString &fileName, const QString &reason)
{
    throw Error(QStringLiteral("Cannot open file \"%1\". %2")
                    .arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()), reason));
}

[[noreturn]] void cannotOpen(const QString &fileName, int error)
{
    cannotOpen(fileName, QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

JpegPicture::JpegPicture(QByteArray data) : m_data(std::move(data)) {}

std::shared_ptr<JpegPicture> JpegPicture::load(const QString &fileName)
{
    // A pipe, a device or a folder named "1.jpg" is refused without waiting (RegularFile).
    RegularFile file(QFile::encodeName(fileName));
    if (!file.isOpen())
        cannotOpen(fileName, file.errorText());
    if (::flock(file.descriptor(), LOCK_SH | LOCK_NB) != 0)
        cannotOpen(fileName, errno);
    if (file.info().st_size > kMaxFileBytes)
        cannotOpen(fileName, EFBIG);
    QByteArray data;
    bool tooBig = false;
    if (!file.readAll(&data, kMaxFileBytes, &tooBig))
        cannotOpen(fileName, tooBig ? EFBIG : file.error());
    return fromData(std::move(data));
}

std::shared_ptr<JpegPicture> JpegPicture::fromData(QByteArray data)
{
    std::shared_ptr<JpegPicture> picture(new JpegPicture(std::move(data)));
    picture->readHeader();
    return picture;
}

void JpegPicture::readHeader()
{
    // A zero-byte file has nothing to read yet; libjpeg reports it at the first drawing.
    if (m_data.isEmpty())
        return;
    HeaderJob job{&m_data, 0, 0, 0, 0};
    runHeader(&job);
    if (job.code != 0)
        throw Error(errorNumber(job.code));
    m_size = QSize(job.width, job.height);
    m_coefficientBytes = job.coefficientBytes;
    if (decodeBytes(1) > kMaxDecodeBytes)
        throw Error(QStringLiteral("JPEG picture too large: %1 x %2 pixels need %3 MB to decode (at most %4 MB)")
                        .arg(job.width)
                        .arg(job.height)
                        .arg((decodeBytes(1) + (1 << 20) - 1) >> 20)
                        .arg(kMaxDecodeBytes >> 20));
}

qint64 JpegPicture::decodeBytes(int eighths) const
{
    // libjpeg's output size for M/8 is the full size times M/8, rounded up; 4 bytes a pixel.
    const qint64 w = (qint64(m_size.width()) * eighths + 7) / 8;
    const qint64 h = (qint64(m_size.height()) * eighths + 7) / 8;
    return m_coefficientBytes + w * h * 4;
}

int JpegPicture::eighthsFor(const QSize &devicePixels) const
{
    if (m_size.isEmpty())
        return 8;
    // The coarsest scale that still covers the target, or the finest the cap allows.
    int m = 1;
    while (m < 8) {
        const qint64 w = (qint64(m_size.width()) * m + 7) / 8;
        const qint64 h = (qint64(m_size.height()) * m + 7) / 8;
        if (w >= devicePixels.width() && h >= devicePixels.height())
            break;
        ++m;
    }
    while (m > 1 && decodeBytes(m) > kMaxDecodeBytes)
        --m;
    return m;
}

QString JpegPicture::decode(int eighths)
{
    const qint64 pictureBytes = decodeBytes(eighths) - m_coefficientBytes;
    DecodeJob job{&m_data, eighths, kMaxDecodeBytes - pictureBytes, &m_decoded, 0, false, false, false};
    runDecode(&job);
    m_eighths = eighths;
    m_scaled = QImage();
    if (job.complete)
        return QString();
    if (job.tooManyScans)
        return QStringLiteral("JPEG picture with more than %1 scans").arg(kMaxScans);
    if (job.outOfMemory || job.code == JERR_NO_BACKING_STORE)
        return QStringLiteral("Not enough memory for a JPEG picture of %1 x %2 pixels")
            .arg(m_size.width())
            .arg(m_size.height());
    return errorNumber(job.code);
}

void JpegPicture::draw(QPainter &painter, const QRect &target)
{
    if (target.isEmpty())
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize device = (QSizeF(target.size()) * ratio).toSize();

    QString fault;
    if (!m_tried) {
        m_tried = true;
        fault = decode(eighthsFor(device));
        m_failed = !fault.isEmpty();
    } else if (!m_failed && eighthsFor(device) > m_eighths) {
        // The target grew past what was decoded; the file decoded cleanly before, so a
        // fault now would be new and is reported like a first one.
        fault = decode(eighthsFor(device));
        m_failed = !fault.isEmpty();
    }

    if (!m_decoded.isNull()) {
        if (m_decoded.size() == device) {
            painter.drawImage(QRectF(target), m_decoded);
        } else {
            if (m_scaled.size() != device)
                m_scaled = m_decoded.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            painter.drawImage(QRectF(target), m_scaled);
        }
    }
    if (!fault.isEmpty())
        throw Error(fault);
}

} // namespace platform
