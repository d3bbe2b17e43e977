#include "platform/core/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

RegularFile::RegularFile(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        m_error = errno;
        return;
    }
    if (::fstat(fd, &m_info) != 0) {
        m_error = errno;
        ::close(fd);
        return;
    }
    if (!S_ISREG(m_info.st_mode)) {
        m_error = S_ISDIR(m_info.st_mode) ? EISDIR : 0;
        m_notRegular = m_error == 0;
        ::close(fd);
        return;
    }
    // Reads of a regular file never wait on O_NONBLOCK anyway; the flag goes so that the
    // descriptor behaves as any other once it is handed on (to SDL, for instance).
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    m_fd = fd;
}

RegularFile::~RegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

RegularFile::RegularFile(RegularFile &&other) noexcept
    : m_fd(other.m_fd), m_error(other.m_error), m_notRegular(other.m_notRegular), m_info(other.m_info)
{
    other.m_fd = -1;
}

int RegularFile::release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

QString RegularFile::errorText() const
{
    if (m_fd >= 0)
        return QString();
    if (m_notRegular)
        return QStringLiteral("Not a regular file");
    return QString::fromLocal8Bit(std::strerror(m_error));
}

bool RegularFile::readAll(QByteArray *bytes, qint64 maxBytes, bool *tooBig, std::atomic<qint64> *progress)
{
    bytes->clear();
    if (tooBig)
        *tooBig = false;
    if (m_fd < 0)
        return false;
    // The size fstat gave is only a first guess (the file may grow while it is read); at
    // most one byte past the limit is ever read, which tells a file that is too big.
    const qint64 expected = std::min<qint64>(m_info.st_size, maxBytes);
    bytes->reserve(qsizetype(expected) + 1);
    char buffer[65536];
    while (true) {
        const qint64 room = maxBytes + 1 - bytes->size();
        const ssize_t n = ::read(m_fd, buffer, size_t(std::min<qint64>(qint64(sizeof buffer), room)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_error = errno;
            return false;
        }
        if (n == 0)
            return true;
        bytes->append(buffer, qsizetype(n));
        if (progress)
            progress->store(bytes->size(), std::memory_order_relaxed);
        if (bytes->size() > maxBytes) {
            bytes->truncate(qsizetype(maxBytes));
            if (tooBig)
                *tooBig = true;
            return false;
        }
    }
}

} // namespace platform
