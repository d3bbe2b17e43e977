#include "platform/core/ProgramFolder.h"

#include <QFile>
#include <climits>
#include <unistd.h>

namespace platform {

QString executableFolder()
{
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
    if (n <= 0 || size_t(n) >= sizeof path)
        return QString();
    // The kernel appends " (deleted)" to the file name when the executable was replaced
    // while running; the folder part is unaffected.
    const QByteArray bytes(path, n);
    const qsizetype slash = bytes.lastIndexOf('/');
    if (slash < 0)
        return QString();
    return QFile::decodeName(bytes.left(slash + 1));
}

} // namespace platform
