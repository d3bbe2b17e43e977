// The play list's file search: which entries of a folder "*.mp3" finds, byte for byte, and
// in which order.

#include "platform/core/FileSearch.h"

#include "testing/OpenDescriptors.h"
#include "tests/support/TempFolder.h"
#include <QDir>
#include <QFile>

#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::findFiles;

namespace {

using Names = std::vector<QByteArray>;

enum class Kind { File, Folder, DanglingLink };

struct Entry {
    QByteArray name;
    Kind kind = Kind::File;
};

void make(const QByteArray &folder, const Entry &e)
{
    const QByteArray path = folder + '/' + e.name;
    switch (e.kind) {
    case Kind::File:
        close(open(path.constData(), O_CREAT | O_WRONLY, 0644));
        break;
    case Kind::Folder:
        mkdir(path.constData(), 0755);
        break;
    case Kind::DanglingLink:
        ASSERT_EQ(symlink("nowhere", path.constData()), 0);
        break;
    }
}

// Runs f with the effective user "nobody" when running as root, whom permissions bind.
template <class F>
void asUnprivileged(F f)
{
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(seteuid(65534), 0);
    }
    f();
    if (root) {
        ASSERT_EQ(seteuid(0), 0);
    }
}

} // namespace

// Every kind of entry whose name ends in ".mp3" in any case is found: hidden files, folders,
// dangling symlinks, names with spaces, backslashes or bytes that are not UTF-8, the bare
// name ".mp3". Names that only contain ".mp3" are not.
TEST(FileSearch, FindsEveryMatchingEntryByteForByte)
{
    testing_support::TempFolder dir;
    const QByteArray folder = dir.path();
    // clang-format off
    const Entry entries[] = {
        {"b.MP3"},           {"A.mp3"},
        {"c.Mp3"},           {".hidden.mp3"},
        {"x.mp3", Kind::Folder},
        {"link.mp3", Kind::DanglingLink},
        {"with space.mp3"},  {"back\\slash.mp3"},
        {"bad \xff\xfe.mp3"}, {".mp3"},
        {"song.mp3.txt"},    {"mp3"},
        {"notes.txt"},       {"a.mp"},
        {"x.mp3x"},
    };
    // clang-format on
    for (const Entry &e : entries)
        make(folder, e);

    const Names expected = {".hidden.mp3",      ".mp3",  "A.mp3",    "b.MP3",          "back\\slash.mp3",
                            "bad \xff\xfe.mp3", "c.Mp3", "link.mp3", "with space.mp3", "x.mp3"};
    EXPECT_EQ(findFiles(folder + "/*.mp3"), expected);
    // The player's folder strings end in "/"; a doubled separator changes nothing.
    EXPECT_EQ(findFiles(folder + "//*.mp3"), expected);
}

// The play order is the folder tree's natural order: case ignored, numbers by their value,
// accented letters beside their plain ones. (Also run under LANG=C.UTF-8, where Qt's own
// collation would compare code points.)
TEST(FileSearch, PlayOrderIsNatural)
{
    testing_support::TempFolder dir;
    const Names shuffled = {
        "Zebra.mp3", "Track 10.mp3", "\xc3\x89t\xc3\xa9.mp3", "track 1.mp3", "Fox.mp3", "Track 2.mp3",
        "apple.mp3", "Eagle.mp3",    "10 Intro.mp3",          "9 Intro.mp3"};
    for (const QByteArray &name : shuffled)
        make(dir.path(), {name});
    const Names expected = {"9 Intro.mp3", "10 Intro.mp3", "apple.mp3",   "Eagle.mp3",    "\xc3\x89t\xc3\xa9.mp3",
                            "Fox.mp3",     "track 1.mp3",  "Track 2.mp3", "Track 10.mp3", "Zebra.mp3"};
    EXPECT_EQ(findFiles(dir.path() + "/*.mp3"), expected);
}

// Folders with nothing to find: empty, missing, unreadable, and a virtual folder's display
// name, which makes a relative pattern that finds nothing. None of them is an error.
TEST(FileSearch, FoldersWithNothingToFind)
{
    testing_support::TempFolder dir;
    const QByteArray base = dir.path();
    mkdir(base + "/empty", 0755);
    mkdir(base + "/locked", 0755);
    make(base + "/locked", {"a.mp3"});
    chmod(base + "/locked", 0);

    const QByteArray rows[] = {base + "/empty/*.mp3", base + "/missing/*.mp3", "Computer/*.mp3"};
    for (const QByteArray &pattern : rows)
        EXPECT_TRUE(findFiles(pattern).empty()) << pattern.constData();
    asUnprivileged([&] { EXPECT_TRUE(findFiles(base + "/locked/*.mp3").empty()); });
    chmod(base + "/locked", 0755);
}

// Nothing stays open after a search, so the listed folder can be moved or removed while
// the program runs.
TEST(FileSearch, HoldsNothingOpen)
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    make(folder, {"a.mp3"});
    const auto before = testing_support::openDescriptors();
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(findFiles(folder + "/*.mp3").size(), 1u);
    EXPECT_EQ(testing_support::openDescriptors(), before);
}

// The wildcards of a search pattern.
TEST(FileSearch, WildcardMatching)
{
    const struct {
        const char *name, *pattern;
        bool matches;
    } rows[] = {
        {"song.mp3", "*.mp3", true},
        {"SONG.MP3", "*.mp3", true},
        {".mp3", "*.mp3", true},
        {"song.mp3", "s?ng.MP3", true},
        {"song.mp", "*.mp3", false},
        {"song.mp3x", "*.mp3", false},
        {"a.mp3.mp3", "*.mp3", true},
        {"abc", "a*b*c", true},
        {"acb", "a*b*c", false},
        {"", "*", true},
        {"x", "", false},
    };
    for (const auto &row : rows)
        EXPECT_EQ(platform::matchesWildcard(row.name, row.pattern), row.matches) << row.name << " ~ " << row.pattern;
}
