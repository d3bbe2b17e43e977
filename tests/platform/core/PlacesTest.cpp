// Where a copy keeps its settings and looks for the mode files, over the layouts it can be
// run from and the XDG variables it can meet.

#include "platform/core/Places.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Readable lists in failure messages.
std::string str(const QStringList &l) { return l.join(QStringLiteral(" | ")).toStdString(); }

// Layouts on disk under one temporary folder: an installed prefix, a build folder, a copy in
// a bin folder of its own, and a prefix whose data folder is a plain file.
class PlacesTest : public ::testing::Test {
protected:
    PlacesTest()
    {
        const QString id = desktopId();
        QDir(root()).mkpath(QStringLiteral("usr/bin"));
        QDir(root()).mkpath(QStringLiteral("usr/share/") + id);
        QDir(root()).mkpath(QStringLiteral("build/share/") + id);
        QDir(root()).mkpath(QStringLiteral("home/bin"));
        QDir(root()).mkpath(QStringLiteral("odd/bin"));
        QFile(root() + QStringLiteral("odd/share")).open(QIODevice::WriteOnly); // share is no folder
        QDir(root()).mkpath(QStringLiteral("odd2/bin"));
        QDir(root()).mkpath(QStringLiteral("odd2/share"));
        QFile(root() + QStringLiteral("odd2/share/") + id).open(QIODevice::WriteOnly);
    }
    QString root() const { return m_dir.path() + QLatin1Char('/'); }

private:
    QTemporaryDir m_dir;
};

struct Case {
    const char *what;
    const char *exe; // under the temporary root; "-" for an unknown executable folder
    PlaceEnvironment env;
    const char *settings; // "@" stands for the temporary root
    bool made;
    QStringList data; // "@" for the root, "#" for the desktop id
};

QString expand(const char *text, const QString &root)
{
    QString s = QString::fromUtf8(text);
    s.replace(QLatin1Char('@'), root);
    s.replace(QLatin1Char('#'), desktopId());
    return s;
}

const PlaceEnvironment kHomeOnly{QStringLiteral("/home/u"), {}, {}, {}, {}};
const QStringList kDefaultUserAndSystem{"/home/u/.local/share/mirvane/", "/usr/local/share/mirvane/",
                                        "/usr/share/mirvane/"};

} // namespace

// The layouts: installed copies keep their settings in the user's XDG config folder (made at
// the first save), any other copy beside itself; the mode files come from the user's data
// folder, each system data folder, then the program's own shipped files.
TEST_F(PlacesTest, LayoutsAndEnvironment)
{
    // clang-format off
    const Case cases[] = {
        {"build folder", "build/", kHomeOnly, "@build/", false,
         kDefaultUserAndSystem + QStringList{"@build/share/#/"}},
        {"installed, defaults", "usr/bin/", kHomeOnly, "/home/u/.config/mirvane/", true,
         kDefaultUserAndSystem + QStringList{"@usr/share/#/"}},
        {"installed, XDG folders set", "usr/bin/",
         {QStringLiteral("/home/u"), QStringLiteral("/cfg"), QStringLiteral("/data/"), QStringLiteral("/a:/b/"), {}},
         "/cfg/mirvane/", true, {"/data/mirvane/", "/a/mirvane/", "/b/mirvane/", "@usr/share/#/"}},
        {"relative and empty XDG entries are ignored", "usr/bin/",
         {QStringLiteral("/home/u"), QStringLiteral("cfg"), QStringLiteral("data"), QStringLiteral("rel::/c:/c/"), {}},
         "/home/u/.config/mirvane/", true, {"/home/u/.local/share/mirvane/", "/c/mirvane/", "@usr/share/#/"}},
        {"a copy in a bin folder without the data folder", "home/bin/", kHomeOnly, "@home/bin/", false,
         kDefaultUserAndSystem + QStringList{"@home/bin/share/#/"}},
        {"share is a file", "odd/bin/", kHomeOnly, "@odd/bin/", false,
         kDefaultUserAndSystem + QStringList{"@odd/bin/share/#/"}},
        {"the data folder is a file", "odd2/bin/", kHomeOnly, "@odd2/bin/", false,
         kDefaultUserAndSystem + QStringList{"@odd2/bin/share/#/"}},
        {"installed without a home folder", "usr/bin/", {}, "@usr/bin/", false,
         {"/usr/local/share/mirvane/", "/usr/share/mirvane/", "@usr/share/#/"}},
        {"installed, no home but XDG_CONFIG_HOME", "usr/bin/", {{}, QStringLiteral("/cfg/"), {}, {}, {}}, "/cfg/mirvane/",
         true, {"/usr/local/share/mirvane/", "/usr/share/mirvane/", "@usr/share/#/"}},
        {"unknown executable folder", "-", kHomeOnly, "", false, kDefaultUserAndSystem},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString exe = qstrcmp(c.exe, "-") == 0 ? QString() : root() + QString::fromUtf8(c.exe);
        const Places places = findPlaces(exe, c.env);
        EXPECT_EQ(places.settingsFolder.toStdString(), expand(c.settings, root()).toStdString());
        EXPECT_EQ(places.makeSettingsFolder, c.made);
        QStringList data;
        for (const QString &d : c.data)
            data << expand(d.toUtf8().constData(), root());
        EXPECT_EQ(str(places.dataFolders), str(data));
    }
}

// The cache folder: XDG_CACHE_HOME when absolute, else under the home folder, else none.
TEST(CacheFolder, FromTheEnvironment)
{
    const struct {
        const char *cacheHome;
        const char *home;
        const char *folder;
    } rows[] = {
        {"", "/home/u", "/home/u/.cache/mirvane/"},
        {"/cache", "/home/u", "/cache/mirvane/"},
        {"/cache/", "", "/cache/mirvane/"},
        {"relative", "/home/u", "/home/u/.cache/mirvane/"},
        {"", "", ""},
    };
    for (const auto &row : rows) {
        PlaceEnvironment env;
        env.home = QString::fromUtf8(row.home);
        env.cacheHome = QString::fromUtf8(row.cacheHome);
        EXPECT_EQ(cacheFolder(env).toStdString(), std::string(row.folder)) << row.cacheHome << " " << row.home;
    }
}

// Per file, the working directory first (the bare name, as ever), then the first folder that
// holds a file of that name; a folder of that name holds nothing; a name found nowhere is
// returned as it is, so it is missing exactly as before.
TEST_F(PlacesTest, FirstFolderHoldingTheFileWins)
{
    const QString old = QDir::currentPath();
    QDir(root()).mkpath(QStringLiteral("cwd"));
    QDir(root()).mkpath(QStringLiteral("a/2.wav"));
    QDir(root()).mkpath(QStringLiteral("b"));
    for (const char *file : {"cwd/1.wav", "a/1.wav", "b/1.wav", "b/2.wav", "b/3.jpg"})
        QFile(root() + QLatin1String(file)).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QDir::setCurrent(root() + QStringLiteral("cwd")));
    const QStringList folders{root() + QStringLiteral("a/"), root() + QStringLiteral("b/")};
    EXPECT_EQ(findDataFile(QStringLiteral("1.wav"), folders), QStringLiteral("1.wav"));
    EXPECT_EQ(findDataFile(QStringLiteral("2.wav"), folders), root() + QStringLiteral("b/2.wav"));
    EXPECT_EQ(findDataFile(QStringLiteral("3.jpg"), folders), root() + QStringLiteral("b/3.jpg"));
    EXPECT_EQ(findDataFile(QStringLiteral("3.wav"), folders), QStringLiteral("3.wav"));
    EXPECT_EQ(findDataFile(QStringLiteral("3.wav"), {}), QStringLiteral("3.wav"));
    EXPECT_EQ(findDataFile(QString(), folders), QString());
    QDir::setCurrent(old);
}
