#pragma once
// Where the program keeps its settings file and where it looks for the modes' pictures and
// sounds. Two layouts:
//   - a copy run from its build folder, or from any folder it was copied to, keeps the
//     settings file beside the executable;
//   - an installed copy (its executable in <prefix>/bin/, with <prefix>/share/<id>/ beside)
//     cannot write there and keeps it in $XDG_CONFIG_HOME/mirvane/ (~/.config/mirvane/).
// The mode files are looked for in the working directory first, then in the user's and the
// system's XDG data folders (.../mirvane/), then among the files shipped with the program.

#include <QString>
#include <QStringList>

namespace platform {

// The reverse-DNS name of the desktop entry, the metainfo and the installed data folder.
QString desktopId();

// The variables that decide the places, as the environment gives them (empty: unset).
struct PlaceEnvironment {
    QString home;
    QString configHome; // XDG_CONFIG_HOME
    QString dataHome;   // XDG_DATA_HOME
    QString dataDirs;   // XDG_DATA_DIRS
    QString cacheHome;  // XDG_CACHE_HOME
    static PlaceEnvironment current();
};

struct Places {
    // Where trance.ini lives, ending in "/"; empty when nothing is known (the program then
    // runs without a settings file).
    QString settingsFolder;
    // The settings folder of an installed copy may not exist yet: made at the first save.
    bool makeSettingsFolder = false;
    // Searched in this order after the working directory, each ending in "/".
    QStringList dataFolders;
};

// The places of a copy whose executable lies in `executableFolder` (ending in "/"; empty
// when the system does not say). Looks at the disk only to tell an installed copy.
Places findPlaces(const QString &executableFolder, const PlaceEnvironment &env);

// The file to open for a mode's file `name`: the name itself when the working directory holds
// a file of that name, else the first of `folders` holding one, else the name as given (so a
// missing file is reported under the name it was asked by). Folders and other non-files hold nothing.
QString findDataFile(const QString &name, const QStringList &folders);

// The program's folder for files it may lose at any time and makes again (the cover picture
// the desktop's media controls show): $XDG_CACHE_HOME/mirvane/ (~/.cache/mirvane/), ending in
// "/"; empty when nothing is known. Not made here.
QString cacheFolder(const PlaceEnvironment &env);

// Makes `folder` and its missing parents, private to the user as the XDG folders are.
// A failure is left to the write that follows, which reports it.
void makeFolder(const QString &folder);

} // namespace platform
