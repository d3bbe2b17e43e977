#pragma once
// An exclusive lock between processes (flock(2)) on a lock file, held for the object's life.
// Two copies of the program that save one settings file take it in turn, so their saves
// never interleave.
//
// The lock file is made when missing and never removed: a process that removed it while
// another waited on it would let a third lock a new file of the same name, and two saves
// would run at once again. It stays empty.

#include <QByteArray>
#include <QString>

namespace platform {

class ExclusiveFileLock {
public:
    // Waits, as long as it takes, until no other process holds the lock on `path` (the caller
    // bounds the wait by running this on a worker: BoundedCall.h). Check held(): false when
    // the lock file cannot be made or opened (a read-only or missing folder), and then
    // errorText() says why.
    explicit ExclusiveFileLock(const QString &path);
    ~ExclusiveFileLock();
    ExclusiveFileLock(const ExclusiveFileLock &) = delete;
    ExclusiveFileLock &operator=(const ExclusiveFileLock &) = delete;

    bool held() const { return m_fd >= 0; }
    QString errorText() const;

private:
    int m_fd = -1;
    int m_error = 0;
};

} // namespace platform
