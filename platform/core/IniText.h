#pragma once
// The rules of the settings (INI) file over its raw bytes, with no file involved: how a value
// is found and how one key is changed while every other byte of the file stays as it was.
//
// Reading: section and key names compare case-insensitively; blanks (spaces, tabs) around
// names and values are dropped; a value in matching double or single quotes loses them;
// lines whose first non-blank character is ";" are comments; only the first section of a
// name counts, and in it the first key of a name; CRLF, LF and CR all end a line; a UTF-8
// byte-order mark at the start is skipped. A line starting with "[" is a section heading
// when it has a "]" (its name runs to the first one); without it the line is neither a
// heading nor a key, so the keys after it stay in the section before. Any other line with a
// "=" is a key, named by the part before its first "="; a line without "=" is no key at all
// (its key reads as missing).
//
// Writing: an existing key's line is replaced; so is a line without "=" that holds just the
// key's name, when it comes before the key's line (see withValue). A new key goes after the
// last key of its section (straight after the heading when it has none); a new section goes
// at the end. Lines that are no key and no heading are kept like comments.
// New lines end the way the file's first line does (LF for a file without any line end).

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform::ini_text {

// The value as it is stored (quotes and blanks removed), nothing when section or key is missing.
std::optional<QByteArray> findValue(const QByteArray &file, const QByteArray &section, const QByteArray &key);

// The stored bytes as text: UTF-8 when they are valid UTF-8, otherwise Latin-1 (one character
// per byte), so that a file written in an 8-bit code page shows its letters as something
// other than replacement characters, and no two different values read as the same text.
QString decodedText(const QByteArray &stored);

// `text` cut to at most `maxLength` characters, counted as QString and the text box count
// them: in UTF-16 code units, so a character beyond the Basic Multilingual Plane (an emoji,
// four bytes in UTF-8) counts two. The cut never falls between those two halves; it keeps one
// unit fewer instead. Text read as Latin-1 holds one unit per byte, so it cuts anywhere.
QString cutText(const QString &text, qsizetype maxLength);

// The value as it must be written to read back as it is: in double quotes when it has blanks
// at either end (the reader drops them) or is itself enclosed in matching quotes (the reader
// removes one pair).
QByteArray quotedIfNeeded(const QByteArray &value);

// The file's bytes with section/key set to value. Line breaks inside the value would start
// new lines of the file (and could forge other keys), so they are written as spaces.
QByteArray withValue(const QByteArray &file, const QByteArray &section, const QByteArray &key, const QByteArray &value);

} // namespace platform::ini_text
