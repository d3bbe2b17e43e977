#pragma once
// A temporary folder that is removed whatever names it holds: QTemporaryDir cannot remove
// entries whose names are not valid UTF-8, nor look into folders without permissions.

#include <QFile>
#include <QTemporaryDir>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

class TempFolder {
public:
    TempFolder() : m_path(QFile::encodeName(m_dir.path())) {}
    ~TempFolder()
    {
        // Permissions first (top-down), then removal (bottom-up).
        const auto unlock = [](const char *p, const struct stat *, int type, FTW *) {
            if (type == FTW_D || type == FTW_DNR)
                chmod(p, 0755);
            return 0;
        };
        const auto removeOne = [](const char *p, const struct stat *, int, FTW *) {
            remove(p);
            return 0;
        };
        nftw(m_path.constData(), unlock, 16, FTW_PHYS);
        nftw(m_path.constData(), removeOne, 16, FTW_DEPTH | FTW_PHYS);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    // The folder's path as file-system bytes, and as text.
    const QByteArray &path() const { return m_path; }
    QString text() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
};

} // namespace testing_support
