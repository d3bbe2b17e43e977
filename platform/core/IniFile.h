#pragma once
// The settings file: an INI file read and written key by key on its path. Nothing is kept
// between calls, so every read sees the file as it is on disk and every write is on disk
// when it returns; but a copy made by readOnce() answers its reads from one reading.
//
// A write never changes the file in place: the new text goes to a temporary file in the
// same folder, which then replaces the old one in one rename. Whatever happens to the
// process, the file on disk is a whole old or a whole new version. A symbolic link is
// followed, and its target replaced.

#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

namespace platform {

class IniFile {
public:
    explicit IniFile(QString fileName) : m_fileName(std::move(fileName)) {}

    const QString &fileName() const { return m_fileName; }

    // The same file, read now, once: the copy answers every read from that reading (a start
    // reads ten keys and opens the file once). A write through the copy reads the file anew,
    // as any write does, and the copy's reads then see the file again.
    IniFile readOnce() const;

    // The stored text, cut to its first kMaxValueLength characters (ini_text::cutText says
    // how they are counted); `fallback` when the key is missing.
    // Text that is not UTF-8 (a file written in an 8-bit code page) comes back as Latin-1,
    // one character per byte, so nothing turns into replacement characters. Whether it is
    // UTF-8 is told from the whole stored value, before the cut. A file that starts with a
    // UTF-16 byte-order mark is read as UTF-16, and written back so (ini_encoding).
    // A missing or unreadable file reads as empty; so does anything that is not a regular
    // file (a pipe, a device, a folder) and a file over kMaxFileBytes. Reading never creates
    // the file and never waits.
    QString readString(const QString &section, const QString &key, const QString &fallback) const;
    // The same, nothing when the key is missing.
    std::optional<QString> find(const QString &section, const QString &key) const;

    // The stored text as an integer ("0x"/"0X" in front read as "$"); `fallback` when the key
    // is missing or its text is not an integer.
    qint32 readInteger(const QString &section, const QString &key, qint32 fallback) const;

    // Raise an Error "Unable to write to <file name>" when the file cannot be replaced,
    // or when what stands there could not be read (not a regular file, too big, unreadable):
    // the file on disk is then left as it was. A value with blanks at either end, or in
    // quotes of its own, is written in double quotes, so that it reads back as it was.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, qint32 value);

    // A longer value is saved whole but read back cut: the text box shows a suggestion of
    // this many characters at most.
    static constexpr qsizetype kMaxValueLength = 2047;
    // The file is read whole at every call, or once for a copy made by readOnce(). The program's own keys take
    // a few hundred bytes and a suggestion a few KB, so even a file kept by hand with
    // comments stays far below this; the cap bounds start-up time and memory against a
    // huge file standing there by mistake.
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

private:
    enum class State { Missing, Read, Unusable };
    struct Contents {
        State state = State::Missing;
        QByteArray bytes;
    };
    Contents contents() const;
    Contents read() const;

    QString m_fileName;
    std::shared_ptr<const Contents> m_held; // what readOnce() read
};

// Replaces the file (a symbolic link's target) with `bytes` through a temporary file in the
// same folder and one rename, keeping the old file's permissions. False when it cannot; the
// old file is then untouched and no temporary file is left. A successful replace also removes
// the temporary files of earlier saves whose process is gone (killed mid-save).
bool replaceFile(const QString &fileName, const QByteArray &bytes);

} // namespace platform
