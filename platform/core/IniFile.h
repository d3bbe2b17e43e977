#pragma once
// The settings file: an INI file read and written on its path. Nothing is kept between
// calls, so every read sees the file as it is on disk and every write is on disk when it
// returns.
//
// Every write runs under an exclusive lock on a lock file beside the file (lockFileName),
// from its read of the file to its replacement: two processes that save one file take turns,
// and each one's changes go into the file as the one before left it. No section or foreign
// line is lost between them, and of two saves of a key the later one stands.
//
// A write never changes the file in place: the new text goes to a temporary file in the
// same folder, which then replaces the old one in one rename. Whatever happens to the
// process, the file on disk is a whole old or a whole new version. A symbolic link is
// followed, and its target replaced.

#include "platform/core/IniDocument.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace platform {

class IniFile {
public:
    explicit IniFile(QString fileName) : m_fileName(std::move(fileName)) {}

    const QString &fileName() const { return m_fileName; }
    // The lock file of the writes: hidden, beside the file (beside a symbolic link, not its
    // target: the copies that share a folder share it), ".<file name>.lock".
    QString lockFileName() const;

    // The file as it stands, read once, as the readers below read it.
    IniDocument read() const;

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

    // Several changes as one write: waits for the lock, reads the file under it, lets `edit`
    // change the text (reading it too: what stands there now), and replaces the file once
    // when the text changed, before the lock is let go. `stillWanted`, asked once the file is
    // read, can call the write off (a caller that stopped waiting for it): nothing is written.
    // Raises as writeString does, also when the lock file cannot be made. The wait for the
    // lock is not bounded here: a caller that must not wait runs this on a worker.
    void update(const std::function<void(IniDocument &)> &edit, const std::function<bool()> &stillWanted = {});

    // A longer value is saved whole but read back cut: the text box shows a suggestion of
    // this many characters at most.
    static constexpr qsizetype kMaxValueLength = 2047;
    // The file is read whole at every call, nine times at start. The program's own keys take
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

    QString m_fileName;
};

// Replaces the file (a symbolic link's target) with `bytes` through a temporary file in the
// same folder and one rename, keeping the old file's permissions. False when it cannot; the
// old file is then untouched and no temporary file is left. A successful replace also removes
// the temporary files of earlier saves whose process is gone (killed mid-save).
bool replaceFile(const QString &fileName, const QByteArray &bytes);

} // namespace platform
