/*
 * Finds the program's folder by reading a symbolic link and cutting the target after its last
 * slash. Each failure gives an empty string plus a reason, which the warning variant prints to
 * standard error.
 */
#include "platform/core/ExecutableFolder.h"

#include <QFile>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace platform {

QString executableFolder(QString *why, const QByteArray &link)
{
    char path[PATH_MAX];
    const ssize_t n = ::readlink(link.constData(), path, sizeof path);
    // readlink cuts a long target silently and adds no terminating zero, so a completely filled
    // buffer counts as too long and the length n is carried along.
    if (n <= 0 || size_t(n) >= sizeof path) {
        if (why)
            *why = n < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("path too long");
        return QString();
    }
    // The kernel appends " (deleted)" to the file name when the executable was replaced
    // while running; the folder part is unaffected.
    const QByteArray bytes(path, n);
    const qsizetype slash = bytes.lastIndexOf('/');
    if (slash < 0) {
        if (why)
            *why = QStringLiteral("not an absolute path");
        return QString();
    }
    // The slash is kept: "/opt/app/prog" gives "/opt/app/", and "/prog" gives "/".
    return QFile::decodeName(bytes.left(slash + 1));
}

QString executableFolderOrWarn(const QByteArray &link)
{
    QString why;
    const QString folder = executableFolder(&why, link);
    if (folder.isEmpty())
        std::fprintf(stderr,
                     "mirvane: cannot tell the program's own folder (%s: %s); running without a settings file\n",
                     link.constData(), qPrintable(why));
    return folder;
}

} // namespace platform
