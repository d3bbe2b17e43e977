#include "platform/core/IniText.h"

#include <QString>
#include <QStringDecoder>
#include <vector>

namespace platform::ini_text {

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A slice of the file: [begin, end) without blanks at either side.
struct Span {
    qsizetype begin = 0, end = 0;
    bool empty() const { return begin >= end; }
};

// Bare: a line without "=". It is no key, so a read passes over it, but its text is the key
// name a hand-editor meant; a write of that name takes the line over (see withValue).
// Other: a "[" without "]", neither a heading nor a key; like a comment, it is only kept.
enum class Kind { Blank, Comment, Section, Key, Bare, Other };

struct Line {
    qsizetype begin = 0; // first byte of the line (after a byte-order mark on the first line)
    qsizetype end = 0;   // end of its text, before the line end
    qsizetype next = 0;  // start of the following line
    Kind kind = Kind::Blank;
    Span name;  // section or key name, the whole text of a bare line
    Span value; // key value
};

Span trimmed(const QByteArray &bytes, qsizetype begin, qsizetype end)
{
    while (begin < end && isBlank(bytes[begin]))
        ++begin;
    while (end > begin && isBlank(bytes[end - 1]))
        --end;
    return {begin, end};
}

void classify(const QByteArray &bytes, Line &line)
{
    const Span text = trimmed(bytes, line.begin, line.end);
    if (text.empty()) {
        line.kind = Kind::Blank;
    } else if (bytes[text.begin] == ';') {
        line.kind = Kind::Comment;
    } else if (bytes[text.begin] == '[') {
        qsizetype close = text.begin + 1;
        while (close < text.end && bytes[close] != ']')
            ++close;
        line.kind = close < text.end ? Kind::Section : Kind::Other;
        line.name = trimmed(bytes, text.begin + 1, close);
    } else {
        qsizetype eq = text.begin;
        while (eq < text.end && bytes[eq] != '=')
            ++eq;
        if (eq == text.end) {
            line.kind = Kind::Bare;
            line.name = text;
        } else {
            line.kind = Kind::Key;
            line.name = trimmed(bytes, text.begin, eq);
            line.value = trimmed(bytes, eq + 1, text.end);
        }
    }
}

std::vector<Line> splitLines(const QByteArray &bytes)
{
    std::vector<Line> lines;
    const qsizetype n = bytes.size();
    qsizetype pos = bytes.startsWith(kBom) ? kBom.size() : 0;
    while (pos < n) {
        Line line;
        line.begin = pos;
        qsizetype i = pos;
        while (i < n && bytes[i] != '\n' && bytes[i] != '\r')
            ++i;
        line.end = i;
        if (i < n && bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            i += 2;
        else if (i < n)
            i += 1;
        line.next = i;
        classify(bytes, line);
        lines.push_back(line);
        pos = i;
    }
    return lines;
}

// The first line end of the file, the style new lines follow.
QByteArray lineEndOf(const QByteArray &bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n')
            return QByteArrayLiteral("\n");
        if (bytes[i] == '\r')
            return i + 1 < bytes.size() && bytes[i + 1] == '\n' ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\r");
    }
    return QByteArrayLiteral("\n");
}

bool sameName(const QByteArray &bytes, Span span, const QByteArray &name)
{
    const QByteArray stored = bytes.mid(span.begin, span.end - span.begin);
    if (stored.size() == name.size() && qstrnicmp(stored.constData(), name.constData(), name.size()) == 0)
        return true; // the common, ASCII case without decoding
    return QString::fromUtf8(stored).compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0;
}

QByteArray unquoted(QByteArray value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// Where a key lives: the index of its section's heading, of the key's own line, of the first
// bare line of its name, and of the section's last key line; -1 for what is not there.
struct Place {
    qsizetype section = -1, key = -1, bare = -1, lastKey = -1;
};

Place locate(const QByteArray &bytes, const std::vector<Line> &lines, const QByteArray &section, const QByteArray &key)
{
    Place place;
    const qsizetype count = qsizetype(lines.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (lines[i].kind == Kind::Section && sameName(bytes, lines[i].name, section)) {
            place.section = i;
            break;
        }
    }
    if (place.section < 0)
        return place;
    for (qsizetype i = place.section + 1; i < count && lines[i].kind != Kind::Section; ++i) {
        if (lines[i].kind == Kind::Bare && place.bare < 0 && sameName(bytes, lines[i].name, key))
            place.bare = i;
        if (lines[i].kind != Kind::Key)
            continue;
        place.lastKey = i;
        if (place.key < 0 && sameName(bytes, lines[i].name, key))
            place.key = i;
    }
    return place;
}

} // namespace

std::optional<QByteArray> findValue(const QByteArray &file, const QByteArray &section, const QByteArray &key)
{
    const std::vector<Line> lines = splitLines(file);
    const Place place = locate(file, lines, section, key);
    if (place.key < 0)
        return std::nullopt;
    const Span v = lines[place.key].value;
    return unquoted(file.mid(v.begin, v.end - v.begin));
}

QString decodedText(const QByteArray &stored)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(stored);
    return utf8.hasError() ? QString::fromLatin1(stored) : text;
}

QString cutText(const QString &text, qsizetype maxLength)
{
    if (text.size() <= maxLength)
        return text;
    qsizetype cut = maxLength;
    if (cut > 0 && text[cut - 1].isHighSurrogate() && text[cut].isLowSurrogate())
        --cut;
    return text.left(cut);
}

QByteArray quotedIfNeeded(const QByteArray &value)
{
    if (value.isEmpty())
        return value;
    // Line breaks are written as spaces (withValue), so they count as blanks here.
    const auto blankish = [](char c) { return isBlank(c) || c == '\r' || c == '\n'; };
    const char first = value.front(), last = value.back();
    const bool quoted = value.size() >= 2 && (first == '"' || first == '\'') && last == first;
    if (blankish(first) || blankish(last) || quoted)
        return '"' + value + '"';
    return value;
}

QByteArray withValue(const QByteArray &file, const QByteArray &section, const QByteArray &key, const QByteArray &value)
{
    QByteArray clean = value;
    clean.replace('\r', ' ').replace('\n', ' ');
    const std::vector<Line> lines = splitLines(file);
    const Place place = locate(file, lines, section, key);
    const QByteArray eol = lineEndOf(file);

    // A bare line of the key's name before its first key line is where a hand-editor meant the
    // key to be. Left there, a reader that takes such a line for a key with an empty value (as
    // this file's older readers did) would find it first, so the write takes that line over;
    // the key line after it, if any, stays as a later duplicate that no reader looks at.
    qsizetype target = place.key;
    if (place.bare >= 0 && (target < 0 || place.bare < target))
        target = place.bare;
    if (target >= 0) {
        const Line &line = lines[target];
        const QByteArray storedName = file.mid(line.name.begin, line.name.end - line.name.begin);
        QByteArray out = file;
        out.replace(line.begin, line.end - line.begin, storedName + '=' + clean);
        return out;
    }

    QByteArray added;
    qsizetype at = file.size();
    if (place.section >= 0) {
        const Line &after = lines[place.lastKey >= 0 ? place.lastKey : place.section];
        at = after.next;
        added = key + '=' + clean + eol;
    } else {
        added = '[' + section + ']' + eol + key + '=' + clean + eol;
    }
    // Something goes after the file's last line: that line needs a line end of its own first.
    if (at == file.size() && !lines.empty() && lines.back().next == lines.back().end)
        added.prepend(eol);
    QByteArray out = file;
    out.insert(at, added);
    return out;
}

} // namespace platform::ini_text
