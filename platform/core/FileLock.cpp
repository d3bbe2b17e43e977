#include "platform/core/FileLock.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

ExclusiveFileLock::ExclusiveFileLock(const QString &path)
{
    // Anyone who may write the settings file may make its lock file: the umask applies, as
    // to the settings file itself.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        m_error = errno;
        return;
    }
    int locked;
    do
        locked = ::flock(fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        m_error = errno;
        ::close(fd);
        return;
    }
    m_fd = fd;
}

ExclusiveFileLock::~ExclusiveFileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the last descriptor of the open file releases the lock
}

QString ExclusiveFileLock::errorText() const
{
    return m_error ? QString::fromLocal8Bit(std::strerror(m_error)) : QString();
}

} // namespace platform
