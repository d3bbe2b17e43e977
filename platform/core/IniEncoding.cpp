/*
 * Converts between a file's bytes and the 8-bit text the INI rules work on, with UTF-8 as the
 * middle form for UTF-16 files. The first two bytes decide the encoding, which is kept in Text;
 * the way back and the value conversions branch on it, so a value must be converted with the
 * encoding of the text it belongs to. The UTF-16 paths meet in unitsToUtf8 and utf8ToUnits, which
 * must stay inverses: a change to one needs its match in the other.
 */
#include "platform/core/IniEncoding.h"

#include "platform/core/IniText.h"

#include <QtEndian>

namespace platform::ini_encoding {

namespace {

bool isHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// UTF-16 code units as UTF-8, where a surrogate without its partner is encoded on its own
// like any other unit below 0x10000 (so the way back gives the same units).
QByteArray unitsToUtf8(const char16_t *units, qsizetype count)
{
    QByteArray out;
    // A starting size, not a limit: a unit can take three bytes, and the array then grows.
    out.reserve(count * 3 / 2);
    for (qsizetype i = 0; i < count; ++i) {
        char32_t c = units[i];
        if (isHigh(units[i]) && i + 1 < count && isLow(units[i + 1])) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The low half is then skipped, as it is already used.
            c = 0x10000 + ((char32_t(units[i]) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // A lone surrogate ends up here too: D800 becomes ED A0 80.
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The way back. Text::bytes of a UTF-16 file holds only what unitsToUtf8 made and what a
// write put in (UTF-8 from valueBytes and ASCII); anything else, which cannot occur there,
// becomes U+FFFD rather than being guessed at.
std::u16string utf8ToUnits(const QByteArray &bytes)
{
    std::u16string out;
    out.reserve(size_t(bytes.size()));
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        int length = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            length = 1;
            // C0 and C1 are left out, since they could only start a longer form of an ASCII
            // character.
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
        }
        // Length is still 0 for a byte that cannot start a character, and a sequence cut off by
        // the end of the text fails here before any byte past it is read.
        bool ok = length > 0 && i + length <= n;
        for (int k = 1; ok && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            ok = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Indexed by length, the smallest value that needs that many bytes: E0 80 80 decodes to 0,
        // below 0x800, and is refused. Surrogate values are let through, or ED A0 80 could not
        // turn back into D800.
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        ok = ok && c >= least[length] && c <= 0x10FFFF;
        if (!ok) {
            out += u'\xFFFD';
            // Steps over one byte only, so that a good character right after a bad byte is still
            // read.
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            // The pair again: 0x1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give D83D and
            // whose lower ten, 0x200, give DE00.
            out += char16_t(0xD800 + ((c - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += char16_t(c);
        }
        i += length;
    }
    return out;
}

} // namespace

Text decoded(const QByteArray &file)
{
    Text text;
    const bool little = file.startsWith("\xFF\xFE");
    if (!little && !file.startsWith("\xFE\xFF")) {
        text.bytes = file;
        return text;
    }
    text.encoding = little ? Encoding::Utf16LittleEndian : Encoding::Utf16BigEndian;
    // Whole units after the two-byte mark: a file of 7 bytes has 2, and its last byte goes to
    // oddByte.
    const qsizetype count = (file.size() - 2) / 2;
    std::u16string units(size_t(count), u'\0');
    const uchar *data = reinterpret_cast<const uchar *>(file.constData()) + 2;
    for (qsizetype i = 0; i < count; ++i)
        units[size_t(i)] = little ? qFromLittleEndian<quint16>(data + 2 * i) : qFromBigEndian<quint16>(data + 2 * i);
    text.bytes = unitsToUtf8(units.data(), count);
    if (file.size() % 2 != 0)
        text.oddByte = file.right(1);
    return text;
}

QByteArray encoded(const Text &text)
{
    if (text.encoding == Encoding::EightBit)
        return text.bytes;
    const bool little = text.encoding == Encoding::Utf16LittleEndian;
    const std::u16string units = utf8ToUnits(text.bytes);
    QByteArray out(2 + 2 * qsizetype(units.size()), '\0');
    uchar *data = reinterpret_cast<uchar *>(out.data());
    // The mark is the unit FEFF written in the file's own byte order, which gives FF FE or FE FF,
    // just what decoded looks for.
    if (little)
        qToLittleEndian<quint16>(0xFEFF, data);
    else
        qToBigEndian<quint16>(0xFEFF, data);
    for (size_t i = 0; i < units.size(); ++i) {
        if (little)
            qToLittleEndian<quint16>(units[i], data + 2 + 2 * i);
        else
            qToBigEndian<quint16>(units[i], data + 2 + 2 * i);
    }
    return out + text.oddByte;
}

QString valueText(const QByteArray &stored, Encoding encoding)
{
    if (encoding == Encoding::EightBit)
        return ini_text::decodedText(stored);
    const std::u16string units = utf8ToUnits(stored);
    // Built from the units directly, because Qt's own UTF-8 decoder would replace a lone
    // surrogate.
    return QString(reinterpret_cast<const QChar *>(units.data()), qsizetype(units.size()));
}

QByteArray valueBytes(const QString &value, Encoding encoding)
{
    if (encoding == Encoding::EightBit)
        return value.toUtf8();
    // Not toUtf8() here, for the same reason: it would lose a lone surrogate that valueText had
    // kept.
    return unitsToUtf8(reinterpret_cast<const char16_t *>(value.utf16()), value.size());
}

} // namespace platform::ini_encoding
