#pragma once
// The settings file's text in memory: made from the file's bytes, read and changed key by key
// by the INI rules (IniText) in the file's own encoding (IniEncoding), and turned back into
// the file's bytes. A save reads the file once, makes every change here and writes the result
// once, so no other process can slip a version in between two of its keys.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "platform/core/IniEncoding.h"

namespace platform {

class IniDocument {
public:
    // A missing or empty file: no keys, 8-bit text.
    IniDocument() = default;
    explicit IniDocument(const QByteArray &fileBytes);

    // As IniFile::find, readString and readInteger say.
    std::optional<QString> find(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &fallback) const;
    qint32 readInteger(const QString &section, const QString &key, qint32 fallback) const;

    // As IniFile::writeString says, on the text in memory.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, qint32 value);

    // The file's bytes for the text as it now stands, in the encoding the file was read in.
    QByteArray fileBytes() const { return ini_encoding::encoded(m_text); }
    // Whether any write changed the text since it was read.
    bool changed() const { return m_changed; }

private:
    ini_encoding::Text m_text;
    bool m_changed = false;
};

} // namespace platform
