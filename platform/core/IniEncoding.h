#pragma once
// The settings file's encoding. Most files are 8-bit text (UTF-8, or a code page), which the
// INI rules (IniText) read as they are. Some Windows editors save UTF-16 with a byte-order
// mark instead; such a file is turned into 8-bit text for the rules and back into UTF-16
// when it is saved, so that a file never ends up holding two encodings.
//
// The way there and back keeps every byte: each UTF-16 code unit becomes UTF-8, a surrogate
// without its partner included (as the three bytes UTF-8 would give it), and the last byte
// of a file of odd size is kept aside and written back after the text.

#include <QByteArray>
#include <QString>

namespace platform::ini_encoding {

enum class Encoding { EightBit, Utf16LittleEndian, Utf16BigEndian };

struct Text {
    Encoding encoding = Encoding::EightBit;
    QByteArray bytes;   // what the INI rules read: the file itself, or its UTF-16 in UTF-8
    QByteArray oddByte; // a UTF-16 file's last byte when its size is odd
};

// UTF-16 when the file starts with its byte-order mark (FF FE or FE FF), else the bytes as
// they are.
Text decoded(const QByteArray &file);

// The file's bytes for `text`: encoded(decoded(f)) == f for every f.
QByteArray encoded(const Text &text);

// A value found in Text::bytes as text. In 8-bit text: UTF-8, or Latin-1 when it is not valid
// UTF-8 (ini_text::decodedText). From a UTF-16 file: its code units as they were.
QString valueText(const QByteArray &stored, Encoding encoding);

// `value` as it goes into Text::bytes of that encoding.
QByteArray valueBytes(const QString &value, Encoding encoding);

} // namespace platform::ini_encoding
