#pragma once
// The one way this program opens a file it reads: only a regular file is read, and opening
// never waits. A named pipe would hold open() until a writer appears, a device such as
// /dev/zero never ends, a socket cannot be read at all, and the play list lists every kind of
// entry named "*.mp3"; so the file is opened with O_NONBLOCK (which makes open() of a pipe
// return at once) and fstat() then decides, on that very descriptor, whether it is read.
//
// Every reader (the settings file, tracks, mode sounds, pictures) goes through here, so the
// checks live in one place.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <sys/stat.h>

namespace platform {

class RegularFile {
public:
    // Opens path for reading; check isOpen(), and errorText() for why not.
    explicit RegularFile(const QByteArray &path);
    ~RegularFile();
    RegularFile(RegularFile &&other) noexcept;
    RegularFile &operator=(RegularFile &&) = delete;
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // The descriptor, in blocking mode again (a regular file never waits for a writer);
    // -1 when the file was refused.
    int descriptor() const { return m_fd; }
    // Hands the descriptor over to the caller, who closes it.
    int release();
    const struct stat &info() const { return m_info; }

    // The system's reason ("No such file or directory", "Is a directory") or "Not a regular
    // file" for a pipe, socket or device; empty while open.
    QString errorText() const;
    // The errno of the failure, 0 for a file that opened but is not regular.
    int error() const { return m_error; }

    // Reads the whole file, at most maxBytes. False on a read error or when the file holds
    // more than maxBytes (then *tooBig is set); what was read is in *bytes. *progress, when
    // given, follows the bytes read for another thread to watch.
    bool readAll(QByteArray *bytes, qint64 maxBytes, bool *tooBig = nullptr, std::atomic<qint64> *progress = nullptr);

private:
    int m_fd = -1;
    int m_error = 0;
    bool m_notRegular = false;
    struct stat m_info = {};
};

} // namespace platform
