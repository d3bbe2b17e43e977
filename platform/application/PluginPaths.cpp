#include "platform/application/PluginPaths.h"

#include "platform/core/ExecutableFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace platform {

void leaveExecutableFolderOutOfPluginPaths()
{
    QString folder = executableFolder();
    if (folder.size() > 1)
        folder.chop(1); // the trailing "/"
    if (folder.isEmpty())
        return;
    // Qt adds the executable's folder as it makes the application object. Paths set before
    // that count as changes to the list Qt had then, and are replayed on the list it makes:
    // a folder left out of them is left out of it, but only a folder the earlier list held.
    // That list holds the executable's folder only when QT_PLUGIN_PATH names it, so it is
    // named there while the list is made, and the user's own value is put back at once.
    const bool wasSet = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");
    const QByteArray users = qgetenv("QT_PLUGIN_PATH");
    qputenv("QT_PLUGIN_PATH", QFile::encodeName(folder) + (users.isEmpty() ? QByteArray() : ':' + users));
    QStringList paths = QCoreApplication::libraryPaths();
    if (wasSet)
        qputenv("QT_PLUGIN_PATH", users);
    else
        qunsetenv("QT_PLUGIN_PATH");
    const QString canonical = QDir(folder).canonicalPath();
    if (canonical.isEmpty() || !paths.contains(canonical))
        return;
    paths.removeAll(canonical);
    QCoreApplication::setLibraryPaths(paths);
}

} // namespace platform
