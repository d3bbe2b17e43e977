#include "platform/desktop/CoverArtFile.h"

#include "platform/core/BoundedCall.h"
#include "platform/core/Places.h"

#include <QFile>
#include <QSaveFile>
#include <unistd.h>

namespace platform::desktop {

namespace {

// The tag's MIME type is often missing or wrong; the bytes say what the picture is, and a
// desktop that goes by the name finds the right one.
QString extensionOf(const QByteArray &picture)
{
    if (picture.startsWith("\x89PNG"))
        return QStringLiteral(".png");
    if (picture.startsWith("GIF8"))
        return QStringLiteral(".gif");
    return QStringLiteral(".jpg");
}

void removeFile(const QString &path)
{
    if (!path.isEmpty())
        ::unlink(QFile::encodeName(path).constData());
}

// Removes `path` on a worker; a file system that does not answer keeps it.
void removeWithin(const QString &path)
{
    if (!path.isEmpty())
        callWithin<bool>(kFileSystemWait, [path] {
            removeFile(path);
            return true;
        });
}

} // namespace

CoverArtFile::CoverArtFile(QString folder) : m_folder(std::move(folder)) {}

CoverArtFile::~CoverArtFile() { removeWithin(m_path); }

QString CoverArtFile::show(const QByteArray &picture)
{
    if (picture == m_picture)
        return m_path;
    m_picture = picture;
    const QString before = m_path;
    m_path.clear();
    if (picture.isEmpty() || m_folder.isEmpty()) {
        removeWithin(before);
        return QString();
    }
    // The process's id keeps two copies of the program apart in one cache folder.
    const QString path = m_folder + QStringLiteral("cover-%1-%2").arg(getpid()).arg(++m_written) + extensionOf(picture);
    const std::optional<bool> written = callWithin<bool>(
        kFileSystemWait,
        [before, path, folder = m_folder, picture] {
            removeFile(before);
            makeFolder(folder);
            // Whole or not at all: a panel may read it the moment it is told.
            QSaveFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(picture) == picture.size() && file.commit();
        },
        [path](bool written) {
            if (written)
                removeWithin(path); // too late: the track is shown without it
        });
    if (written && *written)
        m_path = path;
    return m_path;
}

} // namespace platform::desktop
