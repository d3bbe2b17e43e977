// The folder music player through the real menu window, on the virtual clock with a test
// media device: the play list filled from the folder tree, the widgets showing what the
// player says, and the desktop's services following it. The player's own steps are PlayerTest's.

#include "menu/MenuWindow.h"
#include "program/CreateProgramWindows.h"
#include "program/ProgramWindows.h"
#include "tests/support/Controls.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestServices.h"
#include "windows/TitleWindow.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::control;

namespace {

const QString kFileAccessError = QStringLiteral("Ошибка обращения к файлу");

class PlayerWindow : public testing_support::AppTest {
protected:
    PlayerWindow()
    {
        desktop = m_dir.path();
        app().services().desktopFolder = desktop;
    }

    // Empty files do: the test device never reads them.
    void makeFiles(const QByteArray &folder, const QByteArrayList &names)
    {
        mkdir(folder.constData(), 0755);
        for (const QByteArray &name : names)
            close(open((folder + '/' + name).constData(), O_CREAT | O_WRONLY, 0644));
    }

    // Creates the program's windows, as at start, with these files on the desktop.
    void start(const QByteArrayList &desktopFiles)
    {
        makeFiles(desktop, desktopFiles);
        createProgramWindows(app(), windows);
        windows.menu->present();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.menu));
    }

    testing_support::FakeMediaDevice &media() { return *services.media; }
    QByteArray track(const QByteArray &name) const { return desktop + "//" + name; }
    void tick(int seconds = 1) { services.clock->advance(1000LL * seconds); }

    // What a user does.
    void clickEntry(int row)
    {
        platform::ListBox *list = control<platform::ListBox>(*windows.menu, "playList");
        list->scrollTo(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, 0)).center());
    }
    void clickButton()
    {
        QTest::mouseClick(control<platform::FlatButton>(*windows.menu, "playStopButton"), Qt::LeftButton, {},
                          QPoint(10, 10));
    }
    void selectFolder(const QByteArray &name)
    {
        platform::FolderTree *tree = control<platform::FolderTree>(*windows.menu, "folderTree");
        ASSERT_TRUE(QTest::qWaitFor([tree] { return !tree->folders()->reading(); }, 10000));
        const QModelIndex index = tree->folders()->child(tree->folders()->rootIndex(), name);
        ASSERT_TRUE(index.isValid()) << name.constData();
        tree->setCurrentIndex(index);
    }
    QString caption() const { return control<platform::FlatButton>(*windows.menu, "playStopButton")->caption(); }
    QString elapsed() const { return control<platform::Label>(*windows.menu, "elapsedTime")->caption(); }

    QByteArray desktop;

private:
    testing_support::TempFolder m_dir;
};

} // namespace

// While the menu window is created, the tree selects the desktop and the list holds its MP3
// files, sorted ignoring case, the first selected and named in the track name. Nothing plays.
TEST_F(PlayerWindow, StartListsTheDesktop)
{
    start({"b.mp3", "A.MP3", "notes.txt"});
    ASSERT_EQ(control<platform::ListBox>(*windows.menu, "playList")->count(), 2);
    EXPECT_EQ(control<platform::ListBox>(*windows.menu, "playList")->itemText(0), QStringLiteral("A.MP3"));
    EXPECT_EQ(control<platform::ListBox>(*windows.menu, "playList")->itemText(1), QStringLiteral("b.mp3"));
    EXPECT_EQ(control<platform::ListBox>(*windows.menu, "playList")->itemIndex(), 0);
    EXPECT_EQ(control<platform::Label>(*windows.menu, "trackName")->caption(), QStringLiteral("A.MP3"));
    EXPECT_EQ(windows.menu->currentFolder(), desktop + "/");
    EXPECT_EQ(caption(), QStringLiteral("Play"));
    EXPECT_EQ(elapsed(), QStringLiteral("00:00"));
    EXPECT_TRUE(media().calls.isEmpty());
    EXPECT_FALSE(windows.menu->player()->tickTimer().enabled());
}

// The widgets show what the player says, and the player reads "Replay all" from its box: a
// click plays the entry, the button turns, the time counts, and the end of the list wraps.
TEST_F(PlayerWindow, WidgetsShowWhatThePlayerSays)
{
    start({"a.mp3", "b.mp3"});
    control<QCheckBox>(*windows.menu, "replayAll")->setChecked(true);
    clickEntry(1);
    EXPECT_EQ(media().opened, QByteArrayList{track("b.mp3")});
    EXPECT_EQ(control<platform::Label>(*windows.menu, "trackName")->caption(), QStringLiteral("b.mp3"));
    EXPECT_EQ(caption(), QStringLiteral("Stop"));
    tick();
    EXPECT_EQ(elapsed(), QStringLiteral("0:01"));
    media().finishTrack();
    tick();
    EXPECT_EQ(media().opened.back(), track("a.mp3"));
    EXPECT_EQ(control<platform::ListBox>(*windows.menu, "playList")->itemIndex(), 0);
    EXPECT_EQ(control<platform::Label>(*windows.menu, "trackName")->caption(), QStringLiteral("a.mp3"));
    clickButton();
    EXPECT_EQ(caption(), QStringLiteral("Play"));
    EXPECT_TRUE(services.errors->messages.isEmpty());
}

// A right or middle click on another entry neither selects nor plays it: the entry selected,
// and so the one the advance goes on from, stays what the user sees.
TEST_F(PlayerWindow, OtherButtonsDoNotMoveTheCurrentTrack)
{
    start({"a.mp3", "b.mp3", "c.mp3"});
    clickEntry(0);
    platform::ListBox *list = control<platform::ListBox>(*windows.menu, "playList");
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton})
        QTest::mouseClick(list->viewport(), button, {}, list->visualRect(list->model()->index(2, 0)).center());
    EXPECT_EQ(list->itemIndex(), 0);
    media().finishTrack();
    tick();
    EXPECT_EQ(media().opened, (QByteArrayList{track("a.mp3"), track("b.mp3")}));
}

// With an empty list "Play" reports the list's index error; nothing plays and the caption
// stays.
TEST_F(PlayerWindow, EmptyList)
{
    start({"notes.txt"});
    EXPECT_EQ(control<platform::ListBox>(*windows.menu, "playList")->count(), 0);
    EXPECT_EQ(control<platform::Label>(*windows.menu, "trackName")->caption(), QStringLiteral("     "));
    clickButton();
    EXPECT_EQ(services.errors->messages, QStringList{"List index out of bounds (-1)"});
    EXPECT_EQ(caption(), QStringLiteral("Play"));
    EXPECT_TRUE(media().calls.isEmpty());
}

// Choosing another folder while a track plays lists that folder and leaves the track
// playing; the advance then works on the new list and folder.
TEST_F(PlayerWindow, FolderChangeWhilePlaying)
{
    const struct {
        const char *folder;
        QByteArrayList files;
        bool replayAll;
        QString firstShown;   // the track name after the change
        QByteArray playsNext; // empty: nothing
        QStringList errors;
    } rows[] = {
        {"music", {"y.mp3", "x.mp3"}, false, "x.mp3", "y.mp3", {}},
        {"one", {"z.mp3"}, true, "z.mp3", "z.mp3", {}},
        {"empty", {}, true, "a.mp3", {}, {"List index out of bounds (-1)"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.folder);
        const QByteArray folder = desktop + '/' + row.folder;
        makeFiles(folder, row.files);
    }
    start({"a.mp3", "b.mp3"});
    for (const auto &row : rows) {
        SCOPED_TRACE(row.folder);
        const QByteArray folder = desktop + '/' + row.folder;
        services.errors->messages.clear();
        media().calls.clear();
        control<QCheckBox>(*windows.menu, "replayAll")->setChecked(row.replayAll);
        clickEntry(0);
        selectFolder(row.folder);
        EXPECT_EQ(windows.menu->currentFolder(), folder + "/");
        EXPECT_EQ(media().calls, (QByteArrayList{"open " + track("a.mp3"), "play"})) << "the track plays on";
        EXPECT_EQ(control<platform::ListBox>(*windows.menu, "playList")->count(), row.files.size());
        EXPECT_EQ(control<platform::ListBox>(*windows.menu, "playList")->itemIndex(), row.files.isEmpty() ? -1 : 0);
        EXPECT_EQ(control<platform::Label>(*windows.menu, "trackName")->caption(), row.firstShown);
        media().finishTrack();
        tick();
        if (row.playsNext.isEmpty())
            EXPECT_EQ(media().calls.back(), QByteArray("stop"));
        else
            EXPECT_EQ(media().calls.mid(2), (QByteArrayList{"stop", "open " + folder + "//" + row.playsNext, "play"}));
        tick(2);
        EXPECT_EQ(services.errors->messages, row.errors);
        control<platform::FolderTree>(*windows.menu, "folderTree")
            ->selectRoot(); // back to the desktop for the next row
    }
}

// A list that runs out of space: "Unable to insert a line", the names so far stay, none is
// selected and the track name keeps its text.
TEST_F(PlayerWindow, ListOutOfSpace)
{
    makeFiles(desktop + "/more", {"m1.mp3", "m2.mp3", "m3.mp3"});
    start({"a.mp3"});
    control<platform::ListBox>(*windows.menu, "playList")->setCapacity(2);
    selectFolder("more");
    EXPECT_EQ(services.errors->messages, QStringList{"Unable to insert a line."});
    EXPECT_EQ(control<platform::ListBox>(*windows.menu, "playList")->count(), 2);
    EXPECT_EQ(control<platform::ListBox>(*windows.menu, "playList")->itemIndex(), -1);
    EXPECT_EQ(control<platform::Label>(*windows.menu, "trackName")->caption(), QStringLiteral("a.mp3"));
}

// The machine stays awake while a track plays and only then: the request goes at a stop, at
// the end of the list and at a failed open; the screen saver is left alone.
TEST_F(PlayerWindow, SleepHeldWhilePlaying)
{
    start({"a.mp3", "b.mp3"});
    EXPECT_FALSE(services.sleep->held);
    clickEntry(0);
    EXPECT_TRUE(services.sleep->held);
    media().finishTrack();
    tick(); // on to b.mp3
    EXPECT_TRUE(services.sleep->held);
    EXPECT_EQ(services.sleep->requests, 1) << "the advance keeps the request";
    media().finishTrack();
    tick(); // the end of the list
    EXPECT_FALSE(services.sleep->held);
    clickButton();
    clickButton();
    EXPECT_TRUE(services.sleep->held);
    clickButton();
    EXPECT_FALSE(services.sleep->held);
    media().failingPaths << track("a.mp3");
    clickEntry(1);
    clickEntry(0);
    EXPECT_FALSE(services.sleep->held) << "the failed open ended the playback";
    EXPECT_TRUE(services.screen->calls.isEmpty());
}

// The media controls get the player once the title window has painted, not before, and
// drive it as the clicks do.
TEST_F(PlayerWindow, MediaControlsServedAfterTheFirstFrame)
{
    start({"a.mp3", "b.mp3"});
    EXPECT_EQ(services.mediaControls->player, nullptr);
    windows.title->present();
    ASSERT_TRUE(QTest::qWaitFor([this] { return services.mediaControls->player != nullptr; }, 5000));
    platform::desktop::Remote &remote = *services.mediaControls->player;
    const int before = services.mediaControls->changes;
    remote.playPause();
    EXPECT_TRUE(remote.isPlaying());
    EXPECT_EQ(remote.track().title, QStringLiteral("a.mp3"));
    EXPECT_GT(services.mediaControls->changes, before);
    remote.skip(1);
    EXPECT_EQ(media().opened.back(), track("b.mp3"));
    remote.playPause();
    EXPECT_FALSE(remote.isPlaying());
    EXPECT_EQ(caption(), QStringLiteral("Play"));

    // "Replay all" lets next wrap past the last entry: the desktop is told.
    EXPECT_FALSE(remote.canGoNext());
    const int changes = services.mediaControls->changes;
    control<QCheckBox>(*windows.menu, "replayAll")->setChecked(true);
    EXPECT_TRUE(remote.canGoNext());
    EXPECT_GT(services.mediaControls->changes, changes);
}

// A track whose sound output is lost is shown to the desktop as held, and as playing once the
// sound is back, each told at the tick that sees it and once only.
TEST_F(PlayerWindow, MediaControlsToldWhileTheSoundIsAway)
{
    start({"a.mp3"});
    windows.title->present();
    ASSERT_TRUE(QTest::qWaitFor([this] { return services.mediaControls->player != nullptr; }, 5000));
    platform::desktop::Remote &remote = *services.mediaControls->player;
    remote.playPause();
    tick();
    EXPECT_FALSE(remote.isHeld());
    const struct {
        const char *name;
        bool away;
        bool held;
    } steps[] = {
        {"lost", true, true}, {"still lost", true, true}, {"back", false, false}, {"still back", false, false}};
    bool wasHeld = false;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        media().soundAway = step.away;
        const int before = services.mediaControls->changes;
        tick();
        EXPECT_TRUE(remote.isPlaying());
        EXPECT_EQ(remote.isHeld(), step.held);
        EXPECT_EQ(services.mediaControls->changes > before, step.held != wasHeld);
        wasHeld = step.held;
    }
    // Stopped, a track is not held, whatever its output.
    media().soundAway = true;
    remote.playPause();
    EXPECT_FALSE(remote.isHeld());
}
