#include "platform/core/IniFile.h"

#include "platform/core/Error.h"
#include "platform/core/IniEncoding.h"
#include "platform/core/IniText.h"
#include "platform/core/IntegerText.h"
#include "platform/core/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The file a write must replace: a symbolic link's final target, so the link stays a link.
QString finalTarget(const QString &fileName)
{
    QFileInfo info(fileName);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false; // a full disk or a size limit shows as a short write, then an error
        data += n;
        left -= n;
    }
    return true;
}

// Removes the temporary files that earlier saves of this file left behind when their process
// was killed mid-save: "<file>.<pid>-<n>.tmp" whose process no longer exists. A file whose
// process still runs (another copy of the program, saving right now) is never touched; a pid
// reused since by an unrelated process only keeps a stray file a little longer.
void removeStrayTemporaries(const QFileInfo &target)
{
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    const QByteArray prefix = QFile::encodeName(target.fileName()) + '.';
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(prefix) || !name.endsWith(".tmp"))
            continue;
        const QByteArray middle = name.mid(prefix.size(), name.size() - prefix.size() - 4);
        const qsizetype dash = middle.indexOf('-');
        bool pidOk = false, attemptOk = false;
        const qint64 pid = middle.left(dash).toLongLong(&pidOk);
        middle.mid(dash + 1).toInt(&attemptOk);
        if (dash <= 0 || !pidOk || !attemptOk || pid <= 0 || pid == ::getpid())
            continue;
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue; // alive, or not ours to judge
        ::unlink((folder + '/' + name).constData());
    }
    ::closedir(dir);
}

} // namespace

// Written by hand rather than with QSaveFile: Qt 6.4's QSaveFile commits a file cut short
// when the disk takes only part of it (a short write counts as success), which would turn a
// full disk into a truncated settings file.
bool replaceFile(const QString &fileName, const QByteArray &bytes)
{
    const QString target = finalTarget(fileName);
    const QByteArray targetPath = QFile::encodeName(target);
    struct stat old = {};
    const bool existed = ::stat(targetPath.constData(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode))
        return false;
    // A file made read-only keeps its settings, as the system's settings-file functions would
    // leave it; the rename would otherwise replace it regardless.
    if (existed && ::access(targetPath.constData(), W_OK) != 0)
        return false;

    // The temporary file lives beside the target: a rename within one file system is atomic.
    // Created like any new file (the umask applies), then given the old file's mode.
    const QFileInfo targetInfo(target);
    const QByteArray stem = QFile::encodeName(targetInfo.absoluteFilePath());
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = stem + '.' + QByteArray::number(qint64(::getpid())) + '-' + QByteArray::number(attempt) + ".tmp";
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    bool ok = true;
    if (existed) {
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
        if (ok && ::geteuid() == 0) {
            // Only root can give the file back to its owner; failing leaves root the owner
            // of a file that is still whole.
            const int chowned = ::fchown(fd, old.st_uid, old.st_gid);
            Q_UNUSED(chowned);
        }
    }
    ok = ok && writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.constData(), targetPath.constData()) == 0;
    if (!ok) {
        ::unlink(temp.constData());
        return false;
    }
    removeStrayTemporaries(targetInfo);
    return true;
}

IniFile IniFile::readOnce() const
{
    IniFile copy(m_fileName);
    copy.m_held = std::make_shared<const Contents>(read());
    return copy;
}

IniFile::Contents IniFile::contents() const { return m_held ? *m_held : read(); }

IniFile::Contents IniFile::read() const
{
    Contents c;
    RegularFile file(QFile::encodeName(m_fileName));
    if (!file.isOpen()) {
        // Missing: an empty file that the first write creates. Anything else that stands
        // there (a pipe, a device, a folder) reads as empty and is never written over.
        c.state = file.error() == ENOENT || file.error() == ENOTDIR ? State::Missing : State::Unusable;
        return c;
    }
    c.state = file.readAll(&c.bytes, kMaxFileBytes) ? State::Read : State::Unusable;
    if (c.state == State::Unusable)
        c.bytes.clear();
    return c;
}

std::optional<QString> IniFile::find(const QString &section, const QString &key) const
{
    const ini_encoding::Text text = ini_encoding::decoded(contents().bytes);
    const std::optional<QByteArray> value = ini_text::findValue(text.bytes, section.toUtf8(), key.toUtf8());
    if (!value)
        return std::nullopt;
    return ini_text::cutText(ini_encoding::valueText(*value, text.encoding), kMaxValueLength);
}

QString IniFile::readString(const QString &section, const QString &key, const QString &fallback) const
{
    return find(section, key).value_or(fallback);
}

qint32 IniFile::readInteger(const QString &section, const QString &key, qint32 fallback) const
{
    QString text = readString(section, key, QString());
    if (text.size() > 2 && text[0] == QLatin1Char('0') && (text[1] == QLatin1Char('x') || text[1] == QLatin1Char('X')))
        text = QLatin1Char('$') + text.mid(2);
    return tryParseInteger(text).value_or(fallback);
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    m_held.reset();
    const Contents old = contents();
    if (old.state == State::Unusable)
        throw Error(QStringLiteral("Unable to write to %1").arg(m_fileName));
    // The change is made on the text as it was read, and written back in the file's own
    // encoding: new lines in a UTF-16 file are UTF-16 too.
    ini_encoding::Text text = ini_encoding::decoded(old.bytes);
    const QByteArray stored = ini_text::quotedIfNeeded(ini_encoding::valueBytes(value, text.encoding));
    const QByteArray updated = ini_text::withValue(text.bytes, section.toUtf8(), key.toUtf8(), stored);
    if (old.state == State::Read && updated == text.bytes)
        return; // the same text already stands there
    text.bytes = updated;
    if (!replaceFile(m_fileName, ini_encoding::encoded(text)))
        throw Error(QStringLiteral("Unable to write to %1").arg(m_fileName));
}

void IniFile::writeInteger(const QString &section, const QString &key, qint32 value)
{
    writeString(section, key, integerText(value));
}

} // namespace platform
