#include "platform/media/Id3Layout.h"

namespace platform {

namespace {

constexpr qsizetype kHeaderBytes = 10;
constexpr unsigned char kFooterPresent = 0x10;

} // namespace

qsizetype id3v2TagLength(const QByteArray &bytes, qsizetype at)
{
    if (bytes.size() - at < kHeaderBytes || bytes.mid(at, 3) != "ID3")
        return 0;
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[at + i]); };
    // Version and revision are never 0xff; the size is four 7-bit ("synchsafe") bytes.
    if (byte(3) == 0xff || byte(4) == 0xff)
        return 0;
    qsizetype size = 0;
    for (int i = 6; i < 10; ++i) {
        if (byte(i) & 0x80)
            return 0;
        size = (size << 7) | byte(i);
    }
    return kHeaderBytes + size + ((byte(5) & kFooterPresent) ? kHeaderBytes : 0);
}

namespace {

constexpr qsizetype kId3v1Bytes = 128;
constexpr qsizetype kApeFooterBytes = 32;
constexpr quint32 kApeHasHeader = 0x80000000u;
constexpr qsizetype kLyrics3FooterBytes = 15; // six digits of length and "LYRICS200"

quint32 littleEndian32(const QByteArray &bytes, qsizetype at)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The start of the one tag ending at `end`, or `end` when none ends there.
qsizetype tagEndingAt(const QByteArray &bytes, qsizetype end)
{
    if (end >= kId3v1Bytes && bytes.mid(end - kId3v1Bytes, 3) == "TAG")
        return end - kId3v1Bytes;
    if (end >= kApeFooterBytes && bytes.mid(end - kApeFooterBytes, 8) == "APETAGEX") {
        const qsizetype footer = end - kApeFooterBytes;
        // The length counts the items and the footer; a header before them is apart.
        const qint64 length = littleEndian32(bytes, footer + 12)
                              + ((littleEndian32(bytes, footer + 20) & kApeHasHeader) ? kApeFooterBytes : 0);
        return length >= kApeFooterBytes && length <= end ? end - length : footer;
    }
    if (end >= kLyrics3FooterBytes && bytes.mid(end - 9, 9) == "LYRICS200") {
        const qsizetype footer = end - kLyrics3FooterBytes;
        bool number = false;
        const qsizetype length = bytes.mid(footer, 6).toLongLong(&number);
        return number && length >= 11 && length <= footer && bytes.mid(footer - length, 11) == "LYRICSBEGIN"
                   ? footer - length
                   : footer;
    }
    return end;
}

} // namespace

qsizetype trailingTagsStart(const QByteArray &bytes)
{
    qsizetype end = bytes.size();
    for (qsizetype start = tagEndingAt(bytes, end); start < end; start = tagEndingAt(bytes, end))
        end = start;
    return end;
}

qsizetype leadingId3v2Length(const QByteArray &bytes)
{
    qsizetype end = 0;
    // A file edited by several taggers may carry more than one tag, one after the other.
    while (const qsizetype length = id3v2TagLength(bytes, end)) {
        if (length > bytes.size() - end)
            return 0;
        end += length;
    }
    return end;
}

} // namespace platform
