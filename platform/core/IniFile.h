#pragma once
// The settings file: an INI file read and written key by key on its path. Nothing is kept
// between calls, so every read sees the file as it is on disk and every write is on disk
// when it returns.
//
// A write never changes the file in place: the new text goes to a temporary file in the
// same folder, which then replaces the old one in one rename. Whatever happens to the
// process, the file on disk is a whole old or a whole new version. A symbolic link is
// followed, and its target replaced.

#include <QString>
#include <QtGlobal>

namespace platform {

class IniFile {
public:
    explicit IniFile(QString fileName) : m_fileName(std::move(fileName)) {}

    const QString &fileName() const { return m_fileName; }

    // The stored text, cut to the reader's buffer of 2048 bytes with its terminator
    // (2047 bytes, never inside a UTF-8 character); `fallback` when the key is missing.
    // A missing or unreadable file reads as empty; reading never creates it.
    QString readString(const QString &section, const QString &key, const QString &fallback) const;

    // The stored text as an integer ("0x"/"0X" in front read as "$"); `fallback` when the key
    // is missing or its text is not an integer.
    qint32 readInteger(const QString &section, const QString &key, qint32 fallback) const;

    // Raise IniFileError "Unable to write to <file name>" when the file cannot be replaced;
    // the file on disk is then left as it was.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, qint32 value);

    static constexpr qsizetype kBufferBytes = 2048;

private:
    QByteArray contents(bool *exists = nullptr) const;

    QString m_fileName;
};

// Replaces the file (a symbolic link's target) with `bytes` through a temporary file in the
// same folder and one rename, keeping the old file's permissions. False when it cannot; the
// old file is then untouched and no temporary file is left. A successful replace also removes
// the temporary files of earlier saves whose process is gone (killed mid-save).
bool replaceFile(const QString &fileName, const QByteArray &bytes);

} // namespace platform
