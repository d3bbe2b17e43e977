#pragma once
// Whether a save is held up behind a lock a test holds: the kernel lists every process that
// waits for a flock in /proc/locks ("-> FLOCK ... <major>:<minor>:<inode>"), so a test can wait
// for the save to be there, rather than for a time it hopes is long enough.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace testing_support {

inline bool someoneWaitsForLock(const QString &lockFile)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(lockFile).constData(), &info) != 0)
        return false;
    const QByteArray id = QByteArray::number(major(info.st_dev), 16).rightJustified(2, '0') + ':'
                          + QByteArray::number(minor(info.st_dev), 16).rightJustified(2, '0') + ':'
                          + QByteArray::number(qulonglong(info.st_ino));
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 6 && fields[1] == "->" && fields[2] == "FLOCK" && fields[6] == id)
            return true;
    }
    return false;
}

// Waits until someone waits for the lock; false when nobody has after a generous while.
inline bool waitForLockWaiter(const QString &lockFile)
{
    QElapsedTimer waited;
    waited.start();
    while (!someoneWaitsForLock(lockFile)) {
        if (waited.elapsed() > 20000)
            return false;
        QThread::msleep(5);
    }
    return true;
}

} // namespace testing_support
