// libFuzzer target: the settings file's reader and writer over arbitrary file bytes, and the
// integer conversion over arbitrary text. Besides crashes and sanitizer reports it checks
// that the writer and the reader agree: a value written reads back as written, and every
// key of the other sections reads as it did before the write; and a file's encoding is
// undone without losing a byte.

#include "platform/core/IniEncoding.h"
#include "platform/core/IniText.h"
#include "platform/core/IntegerText.h"

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

using namespace platform;

namespace {

struct Name {
    const char *section, *key;
};

// The program's own keys, and two odd names.
// clang-format off
const Name kNames[] = {
    {"tool", "edit1"},          {"tool", "label7"},          {"Form7", "Color"},         {"Form7Panel1.", "Color"},
    {"Form7Panel2.", "Color"},  {"Form7Panel3.", "Color"},   {"Form7Panel9.", "Color"},  {"Form7Panel10.", "Color"},
    {"Form7Panel11.", "Color"}, {"\xD0\xA1\xD0\xBF", "\xC3\xA9"}, {"a b", "k;"},
};
// clang-format on
constexpr int kNameCount = int(sizeof kNames / sizeof kNames[0]);

[[noreturn]] void failed(const char *what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

bool validUtf8(const QByteArray &b) { return QString::fromUtf8(b).toUtf8() == b; }

// An independent reading of the integer rules, on std::string and strtoull.
std::optional<qint32> referenceInt(const std::string &s)
{
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    int base = 10;
    if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        base = 16;
        ++i;
    } else if (s.compare(i, 2, "0x") == 0) {
        base = 16;
        i += 2;
    }
    const std::string digits = s.substr(i);
    if (digits.empty())
        return std::nullopt;
    for (char c : digits)
        if (!(base == 16 ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c))))
            return std::nullopt;
    errno = 0;
    const unsigned long long v = std::strtoull(digits.c_str(), nullptr, base);
    if (errno == ERANGE)
        return std::nullopt;
    const unsigned long long limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    if (v > limit)
        return std::nullopt;
    const quint32 bits = negative ? 0u - quint32(v) : quint32(v);
    return qint32(bits);
}

void checkInteger(const QByteArray &bytes)
{
    const QString text = QString::fromLatin1(bytes.left(64));
    const std::optional<qint32> v = tryParseInteger(text);
    if (v != referenceInt(text.toStdString()))
        failed("the conversion disagrees with the reference");
    if (v && tryParseInteger(integerText(*v)) != v)
        failed("a written integer does not read back");
}

void checkIniText(const QByteArray &file, uint8_t choice, const QByteArray &valueSource)
{
    for (const Name &n : kNames) {
        if (const std::optional<QByteArray> v = ini_text::findValue(file, n.section, n.key)) {
            const QString text = ini_text::decodedText(*v);
            const QString cut = ini_text::cutText(text, 2047);
            if (cut.size() > 2047 || !text.startsWith(cut) || (text.size() > 2047 && cut.size() < 2046))
                failed("a cut text is not the first 2047 characters");
            if (!cut.isEmpty() && cut.back().isHighSurrogate())
                failed("a cut split a character");
            if (validUtf8(*v) && !v->startsWith(cut.toUtf8()))
                failed("a cut UTF-8 text is not a prefix of the stored bytes");
        }
    }

    // Any printable value, quotes and blanks at its ends included: written as the settings
    // file writes it (quoted where the reader would take something off), it reads back as is.
    QByteArray value;
    for (char c : valueSource)
        if ((c >= 0x20 && c < 0x7F) || c == '\t')
            value += c;
    const Name &target = kNames[choice % kNameCount];
    const QByteArray written = ini_text::withValue(file, target.section, target.key, ini_text::quotedIfNeeded(value));
    const std::optional<QByteArray> back = ini_text::findValue(written, target.section, target.key);
    if (!back || *back != value)
        failed("a written value does not read back");
    for (const Name &other : kNames) {
        if (QByteArray(other.section).compare(target.section, Qt::CaseInsensitive) == 0)
            continue;
        if (ini_text::findValue(file, other.section, other.key)
            != ini_text::findValue(written, other.section, other.key))
            failed("a write changed a key of another section");
    }
    if (file.startsWith("\xEF\xBB\xBF") && !written.startsWith("\xEF\xBB\xBF"))
        failed("a write lost the byte-order mark");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the key to write, the next 32 bytes give its value, and all of
    // the input is the file (and the text to convert).
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkInteger(bytes);
    checkInteger(bytes.mid(1));
    checkIniText(bytes, data[0], bytes.mid(1, 32));
    if (ini_encoding::encoded(ini_encoding::decoded(bytes)) != bytes)
        failed("a file's encoding does not come back byte for byte");
    // The same bytes as a UTF-16 file, with its mark, in both byte orders.
    for (const char *mark : {"\xFF\xFE", "\xFE\xFF"}) {
        const QByteArray file = QByteArray(mark) + bytes;
        if (ini_encoding::encoded(ini_encoding::decoded(file)) != file)
            failed("a UTF-16 file does not come back byte for byte");
    }
    return 0;
}
