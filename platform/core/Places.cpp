#include "platform/core/Places.h"

#include <QFile>
#include <QFileInfo>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The folder name of the program's own places under the XDG folders.
const QString kXdgName = QStringLiteral("mirvane/");

QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// XDG variables hold absolute paths; a relative one is invalid and ignored.
bool usable(const QString &path) { return path.startsWith(QLatin1Char('/')); }

// The XDG base folder: the variable when usable, else the default under the home folder;
// empty when neither is known.
QString baseFolder(const QString &variable, const QString &home, const char *fallback)
{
    if (usable(variable))
        return withSlash(variable);
    if (usable(home))
        return withSlash(home) + QLatin1String(fallback);
    return QString();
}

// "<prefix>/" of an installed copy, or empty: the executable's folder is called bin and the
// program's data folder stands beside it. Any prefix counts, so an unpacked package does too.
QString installPrefix(const QString &executableFolder)
{
    const QString folder = withSlash(executableFolder);
    if (!folder.endsWith(QLatin1String("/bin/")))
        return QString();
    const QString prefix = folder.left(folder.size() - 4);
    return QFileInfo(prefix + QLatin1String("share/") + desktopId()).isDir() ? prefix : QString();
}

} // namespace

QString desktopId() { return QStringLiteral(MIRVANE_DESKTOP_ID); }

PlaceEnvironment PlaceEnvironment::current()
{
    PlaceEnvironment env;
    env.home = qEnvironmentVariable("HOME");
    if (env.home.isEmpty()) {
        if (const passwd *user = getpwuid(getuid()))
            env.home = QFile::decodeName(user->pw_dir);
    }
    env.configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    env.dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    env.dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    env.cacheHome = qEnvironmentVariable("XDG_CACHE_HOME");
    return env;
}

QString cacheFolder(const PlaceEnvironment &env)
{
    const QString cacheHome = baseFolder(env.cacheHome, env.home, ".cache/");
    return cacheHome.isEmpty() ? QString() : cacheHome + kXdgName;
}

Places findPlaces(const QString &executableFolder, const PlaceEnvironment &env)
{
    Places places;
    const QString prefix = executableFolder.isEmpty() ? QString() : installPrefix(executableFolder);
    const QString configHome = baseFolder(env.configHome, env.home, ".config/");
    if (!prefix.isEmpty() && !configHome.isEmpty()) {
        places.settingsFolder = configHome + kXdgName;
        places.makeSettingsFolder = true;
    } else {
        // Without a home folder an installed copy has nowhere better: the save then fails
        // with its usual message.
        places.settingsFolder = executableFolder.isEmpty() ? QString() : withSlash(executableFolder);
    }

    const QString dataHome = baseFolder(env.dataHome, env.home, ".local/share/");
    if (!dataHome.isEmpty())
        places.dataFolders << dataHome + kXdgName;
    const QString dataDirs = env.dataDirs.isEmpty() ? QStringLiteral("/usr/local/share/:/usr/share/") : env.dataDirs;
    for (const QString &dir : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (usable(dir))
            places.dataFolders << withSlash(dir) + kXdgName;
    }
    // The files shipped with the program: installed under the prefix, or, for a copy, in
    // share/<id>/ beside the executable (where the build folder has them).
    QString shipped = prefix;
    if (shipped.isEmpty() && !executableFolder.isEmpty())
        shipped = withSlash(executableFolder);
    if (!shipped.isEmpty())
        places.dataFolders << shipped + QLatin1String("share/") + desktopId() + QLatin1Char('/');
    places.dataFolders.removeDuplicates();
    return places;
}

QString findDataFile(const QString &name, const QStringList &folders)
{
    if (name.isEmpty() || QFileInfo(name).isFile())
        return name;
    for (const QString &folder : folders) {
        const QString path = folder + name;
        if (QFileInfo(path).isFile())
            return path;
    }
    return name;
}

void makeFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(withSlash(folder));
    for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1))
        ::mkdir(path.left(slash).constData(), 0700); // an existing part fails harmlessly
}

} // namespace platform
