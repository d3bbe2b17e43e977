/*
 * Gathers the folders a tree can show, through the C directory and mount-table calls, so that
 * names stay raw bytes from the system to the caller. Sub-folders are picked by the directory
 * entry's type, with stat asked only where the type does not settle it; mount points are filtered
 * by source, type and place, and each is then checked with stat. Both lists end in the natural
 * sort. The functions share no changing state.
 */
#include "platform/core/FolderListing.h"

#include "platform/core/NaturalOrder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <dirent.h>
#include <mntent.h>
#include <set>
#include <sys/stat.h>

namespace platform {

namespace {

bool isFolder(const QByteArray &folder, const dirent *entry)
{
    if (entry->d_type == DT_DIR)
        return true;
    // A link's type says nothing about its target, and some file systems report no type at all, so
    // just these two go on to stat. It follows links: a link to a folder counts, and a dangling
    // one makes stat fail and does not.
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
        return false;
    struct stat info;
    return stat(joinPath(folder, QByteArray(entry->d_name)).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

QByteArray lastComponent(const QByteArray &path)
{
    const int slash = path.lastIndexOf('/');
    return slash < 0 ? path : path.mid(slash + 1);
}

} // namespace

QByteArray joinPath(const QByteArray &folder, const QByteArray &name)
{
    // The root already ends in "/": "/" and "home" give "/home", not "//home".
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

std::vector<QByteArray> listSubFolders(const QByteArray &path, const std::atomic<bool> *cancel)
{
    std::vector<QByteArray> names;
    DIR *dir = opendir(path.constData());
    if (!dir)
        return names;
    while (const dirent *entry = readdir(dir)) {
        // Leaves the loop rather than the function, so that the folder is still closed and the
        // names found so far are sorted.
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
        if (entry->d_name[0] == '.') // hidden, and "." and ".."
            continue;
        if (isFolder(path, entry))
            names.emplace_back(entry->d_name);
    }
    closedir(dir);
    sortNaturally(names);
    return names;
}

std::vector<QByteArray> mountedVolumes()
{
    static const std::set<QByteArray> networkTypes{"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs"};
    std::vector<QByteArray> mounts;
    FILE *table = setmntent("/proc/self/mounts", "r");
    if (!table)
        return mounts;
    std::set<QByteArray> seen;
    mntent entry;
    char buffer[4096];
    while (getmntent_r(table, &entry, buffer, sizeof buffer)) {
        // Copied at once: the entry's strings point into buffer, which the next getmntent_r call
        // overwrites.
        const QByteArray source(entry.mnt_fsname), dir(entry.mnt_dir), type(entry.mnt_type);
        // A share's source looks like "nas:/music" rather than a device path, so shares are known
        // by their type instead.
        const bool disk = source.startsWith("/dev/") && type != "swap";
        if (!disk && !networkTypes.count(type))
            continue;
        if (dir == "/" || dir.startsWith("/boot") || dir == "/efi" || !dir.startsWith('/'))
            continue;
        struct stat info; // containers bind-mount single files from their disk
        if (stat(dir.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
            continue;
        // A folder mounted over twice stands in the table twice; the first entry is kept.
        if (seen.insert(dir).second)
            mounts.push_back(dir);
    }
    endmntent(table);
    // In the order of what the tree shows, the last component.
    std::vector<QString> shown;
    // One label for each mount, in the same order, made before mounts is moved from:
    // "/media/ann/usb" is sorted as "usb".
    for (const QByteArray &m : mounts)
        shown.push_back(QFile::decodeName(lastComponent(m)));
    return inNaturalOrder(std::move(mounts), shown);
}

QByteArray homeFolder()
{
    const QByteArray home = qgetenv("HOME");
    return home.isEmpty() ? QFile::encodeName(QDir::homePath()) : home;
}

QByteArray standardDesktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir())
        return QFile::encodeName(desktop);
    return homeFolder();
}

} // namespace platform
