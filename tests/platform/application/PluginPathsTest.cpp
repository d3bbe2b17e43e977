// Qt's plugin look-ups leave the executable's folder out, from the application object's
// making on, with Qt's own plugins still found and the user's QT_PLUGIN_PATH kept as it was.
// Its own main: the paths must be set before the application object is made. ctest runs it
// with QT_PLUGIN_PATH unset and set.

#include "platform/application/PluginPaths.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QLibraryInfo>
#include <gtest/gtest.h>
#include <optional>

namespace {
std::optional<QByteArray> usersPluginPath;
} // namespace

TEST(PluginPaths, LeaveOutTheExecutablesFolderOnly)
{
    const QStringList paths = QCoreApplication::libraryPaths();
    EXPECT_FALSE(paths.contains(QDir(QCoreApplication::applicationDirPath()).canonicalPath()))
        << paths.join(' ').toStdString();
    EXPECT_TRUE(paths.contains(QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath)).canonicalPath()))
        << paths.join(' ').toStdString();
    if (usersPluginPath) {
        for (const QByteArray &folder : usersPluginPath->split(':'))
            EXPECT_TRUE(paths.contains(QDir(QString::fromLocal8Bit(folder)).canonicalPath())) << folder.constData();
        EXPECT_EQ(qgetenv("QT_PLUGIN_PATH"), *usersPluginPath);
    } else {
        EXPECT_FALSE(qEnvironmentVariableIsSet("QT_PLUGIN_PATH"));
    }
    // A format Qt reads through one of its own plugins.
    EXPECT_TRUE(QImageReader::supportedImageFormats().contains("jpeg"));
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("QT_PLUGIN_PATH"))
        usersPluginPath = qgetenv("QT_PLUGIN_PATH");
    testing::InitGoogleTest(&argc, argv);
    platform::leaveExecutableFolderOutOfPluginPaths();
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
