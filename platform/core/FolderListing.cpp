#include "platform/core/FolderListing.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <algorithm>
#include <dirent.h>
#include <mntent.h>
#include <numeric>
#include <set>
#include <sys/stat.h>

namespace platform {

namespace {

bool isFolder(const QByteArray &folder, const dirent *entry)
{
    if (entry->d_type == DT_DIR)
        return true;
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
        return false;
    struct stat info;
    return stat(joinPath(folder, QByteArray(entry->d_name)).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

QCollator fileManagerCollator()
{
    // In the C locale Qt compares code points; a file manager's order needs real collation.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// The order of the shown texts under a file manager's collation; the bytes break ties.
std::vector<QByteArray> inNaturalOrder(std::vector<QByteArray> items, const std::vector<QString> &shown)
{
    const QCollator collator = fileManagerCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(shown.size());
    for (const QString &text : shown)
        keys.push_back(collator.sortKey(text));
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int byKey = keys[a].compare(keys[b]);
        return byKey != 0 ? byKey < 0 : items[a] < items[b];
    });
    std::vector<QByteArray> sorted;
    sorted.reserve(items.size());
    for (size_t i : order)
        sorted.push_back(std::move(items[i]));
    return sorted;
}

QByteArray lastComponent(const QByteArray &path)
{
    const int slash = path.lastIndexOf('/');
    return slash < 0 ? path : path.mid(slash + 1);
}

} // namespace

QByteArray joinPath(const QByteArray &folder, const QByteArray &name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

void sortFolderNames(std::vector<QByteArray> &names)
{
    std::vector<QString> shown;
    shown.reserve(names.size());
    for (const QByteArray &name : names)
        shown.push_back(QFile::decodeName(name));
    names = inNaturalOrder(std::move(names), shown);
}

std::vector<QByteArray> listSubFolders(const QByteArray &path, const std::atomic<bool> *cancel)
{
    std::vector<QByteArray> names;
    DIR *dir = opendir(path.constData());
    if (!dir)
        return names;
    while (const dirent *entry = readdir(dir)) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
        if (entry->d_name[0] == '.') // hidden, and "." and ".."
            continue;
        if (isFolder(path, entry))
            names.emplace_back(entry->d_name);
    }
    closedir(dir);
    sortFolderNames(names);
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
        const QByteArray source(entry.mnt_fsname), dir(entry.mnt_dir), type(entry.mnt_type);
        const bool disk = source.startsWith("/dev/") && type != "swap";
        if (!disk && !networkTypes.count(type))
            continue;
        if (dir == "/" || dir.startsWith("/boot") || dir == "/efi" || !dir.startsWith('/'))
            continue;
        struct stat info; // containers bind-mount single files from their disk
        if (stat(dir.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
            continue;
        if (seen.insert(dir).second)
            mounts.push_back(dir);
    }
    endmntent(table);
    // In the order of what the tree shows, the last component.
    std::vector<QString> shown;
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
