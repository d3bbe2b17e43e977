#pragma once
// What the folder tree reads from the file system, as plain functions that run on any thread:
// a folder's visible sub-folders in a file manager's order, the mounted volumes, and where
// the desktop and home folders are. Paths and names are the file system's bytes.

#include <QByteArray>
#include <atomic>
#include <vector>

namespace platform {

// The names of the sub-folders of path (symlinks to folders included, hidden ones left out),
// in natural order (NaturalOrder.h). A folder that cannot be read has none. Stops early,
// returning what it has, once cancel turns true.
std::vector<QByteArray> listSubFolders(const QByteArray &path, const std::atomic<bool> *cancel = nullptr);

// Mount points a user would call volumes (disks, USB sticks, network shares), "/" excluded,
// in natural order of their last component.
std::vector<QByteArray> mountedVolumes();

// Appends a name to a folder path with one "/" between them.
QByteArray joinPath(const QByteArray &folder, const QByteArray &name);

// The user's desktop folder (the XDG desktop directory), the home folder when there is none.
QByteArray standardDesktopFolder();
QByteArray homeFolder();

} // namespace platform
