// The menu window's folder music player on the virtual clock with a test media device: the
// play list, the Play/Stop button, the elapsed time, the advance and every failure.

#include "menu/MenuWindow.h"
#include "program/ProgramWindows.h"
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

namespace {

const QString kFileAccessError = QStringLiteral("Ошибка обращения к файлу");

class Player : public testing_support::AppTest {
protected:
    Player()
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
        platform::ListBox *list = windows.menu->playList;
        list->scrollTo(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, 0)).center());
    }
    void clickButton() { QTest::mouseClick(windows.menu->playStopButton, Qt::LeftButton, {}, QPoint(10, 10)); }
    void selectFolder(const QByteArray &name)
    {
        platform::FolderTree *tree = windows.menu->folderTree;
        ASSERT_TRUE(QTest::qWaitFor([tree] { return !tree->folders()->reading(); }, 10000));
        const QModelIndex index = tree->folders()->child(tree->folders()->rootIndex(), name);
        ASSERT_TRUE(index.isValid()) << name.constData();
        tree->setCurrentIndex(index);
    }
    QString caption() const { return windows.menu->playStopButton->caption(); }
    QString elapsed() const { return windows.menu->elapsedTime->caption(); }

    QByteArray desktop;

private:
    testing_support::TempFolder m_dir;
};

} // namespace

// While the menu window is created, the tree selects the desktop and the list holds its MP3
// files, sorted ignoring case, the first selected and named in the track name. Nothing plays.
TEST_F(Player, StartListsTheDesktop)
{
    start({"b.mp3", "A.MP3", "notes.txt"});
    ASSERT_EQ(windows.menu->playList->count(), 2);
    EXPECT_EQ(windows.menu->playList->itemText(0), QStringLiteral("A.MP3"));
    EXPECT_EQ(windows.menu->playList->itemText(1), QStringLiteral("b.mp3"));
    EXPECT_EQ(windows.menu->playList->itemIndex(), 0);
    EXPECT_EQ(windows.menu->trackName->caption(), QStringLiteral("A.MP3"));
    EXPECT_EQ(windows.menu->currentFolder(), desktop + "/");
    EXPECT_EQ(caption(), QStringLiteral("Play"));
    EXPECT_EQ(elapsed(), QStringLiteral("00:00"));
    EXPECT_TRUE(media().calls.isEmpty());
    EXPECT_FALSE(windows.menu->player->tickTimer().enabled());
}

// With "Replay all" the entries play 1, 2, 3, 1, 2: each only once the device reports its
// position at the length, each from its own path (the file name's bytes as they are).
TEST_F(Player, AdvanceWithReplayAll)
{
    start({"a.mp3", "b&c.mp3", "d\xff.mp3"});
    windows.menu->replayAll->setChecked(true);
    clickEntry(0);
    EXPECT_EQ(media().opened, QByteArrayList{track("a.mp3")});
    EXPECT_EQ(caption(), QStringLiteral("Stop"));

    for (const QByteArray next : {"b&c.mp3", "d\xff.mp3", "a.mp3", "b&c.mp3"}) {
        const auto before = media().calls.size();
        media().positionMs = media().lengthMs - 1;
        tick();
        EXPECT_EQ(media().calls.size(), before) << "advanced before the end";
        media().finishTrack();
        tick();
        EXPECT_EQ(media().calls.mid(before), (QByteArrayList{"stop", "open " + track(next), "play"}));
        EXPECT_EQ(windows.menu->playList->itemName(windows.menu->playList->itemIndex()), next);
        EXPECT_EQ(windows.menu->trackName->caption(), QFile::decodeName(next));
        EXPECT_TRUE(media().playing());
    }
    EXPECT_TRUE(services.errors->messages.isEmpty());
    EXPECT_TRUE(services.messages->messages.isEmpty());
}

// Each tick asks the device for its position first, then for its length.
TEST_F(Player, AsksPositionBeforeLength)
{
    start({"a.mp3"});
    clickEntry(0);
    media().queries.clear();
    tick(3);
    EXPECT_EQ(media().queries, (QByteArrayList{"position", "length", "position", "length", "position", "length"}));
}

// A right or middle click on another entry neither selects nor plays it: the entry selected,
// and so the one the advance goes on from, stays what the user sees.
TEST_F(Player, OtherButtonsDoNotMoveTheCurrentTrack)
{
    start({"a.mp3", "b.mp3", "c.mp3"});
    clickEntry(0);
    platform::ListBox *list = windows.menu->playList;
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton})
        QTest::mouseClick(list->viewport(), button, {}, list->visualRect(list->model()->index(2, 0)).center());
    EXPECT_EQ(list->itemIndex(), 0);
    media().finishTrack();
    tick();
    EXPECT_EQ(media().opened, (QByteArrayList{track("a.mp3"), track("b.mp3")}));
}

// Without "Replay all" playback ends after the last entry: the button still reads "Stop" and
// the time stays. One click turns it to "Play" (stopping the stopped device, no error); the
// next plays the last entry again.
TEST_F(Player, StopsAfterTheLastEntry)
{
    start({"a.mp3", "b.mp3"});
    clickEntry(1);
    tick(2);
    media().finishTrack();
    tick();
    EXPECT_EQ(media().opened, QByteArrayList{track("b.mp3")});
    EXPECT_EQ(caption(), QStringLiteral("Stop"));
    EXPECT_EQ(elapsed(), QStringLiteral("0:03"));
    tick(5);
    EXPECT_EQ(elapsed(), QStringLiteral("0:03"));

    clickButton();
    EXPECT_EQ(caption(), QStringLiteral("Play"));
    EXPECT_EQ(media().calls.back(), QByteArray("stop"));
    clickButton();
    EXPECT_EQ(media().opened, (QByteArrayList{track("b.mp3"), track("b.mp3")}));
    EXPECT_EQ(caption(), QStringLiteral("Stop"));
    EXPECT_TRUE(services.errors->messages.isEmpty());
}

// One entry with "Replay all" plays over and over.
TEST_F(Player, OneEntryRepeats)
{
    start({"only.mp3"});
    windows.menu->replayAll->setChecked(true);
    clickEntry(0);
    for (int round = 0; round < 3; ++round) {
        media().finishTrack();
        tick();
    }
    EXPECT_EQ(media().opened, QByteArrayList(4, track("only.mp3")));
    EXPECT_TRUE(media().playing());
}

// "Stop" stops the device and the time; "Play" opens the selected entry again, from its
// start. The time shown stays until the first tick of the new play, which shows 0:01.
TEST_F(Player, StopThenPlayStartsAgain)
{
    start({"a.mp3", "b.mp3"});
    clickEntry(0);
    tick(2);
    clickButton();
    EXPECT_EQ(caption(), QStringLiteral("Play"));
    EXPECT_FALSE(media().playing());
    tick(3);
    EXPECT_EQ(elapsed(), QStringLiteral("0:02"));

    clickButton();
    EXPECT_EQ(media().opened, (QByteArrayList{track("a.mp3"), track("a.mp3")}));
    EXPECT_EQ(media().positionMs, 0);
    EXPECT_TRUE(media().playing());
    EXPECT_EQ(caption(), QStringLiteral("Stop"));
    EXPECT_EQ(elapsed(), QStringLiteral("0:02"));
    tick();
    EXPECT_EQ(elapsed(), QStringLiteral("0:01"));
}

// A track started while the timer runs gets its first tick at the end of the running second,
// and that tick shows 0:01; minutes count up past 59 seconds.
TEST_F(Player, ElapsedTime)
{
    start({"a.mp3", "b.mp3"});
    clickEntry(0);
    tick(5);
    services.clock->advance(500);
    clickEntry(1);
    EXPECT_EQ(elapsed(), QStringLiteral("0:05"));
    services.clock->advance(500);
    EXPECT_EQ(elapsed(), QStringLiteral("0:01"));

    const struct {
        int ticks;
        const char *shown;
    } rows[] = {{58, "0:59"}, {1, "1:00"}, {1, "1:01"}, {666, "12:07"}};
    for (const auto &row : rows) {
        tick(row.ticks);
        EXPECT_EQ(elapsed(), QString::fromLatin1(row.shown));
    }
}

// A track that cannot be opened, clicked in the list while another plays: the program's
// message once, the name in the track name, the time kept, the track before closed and the timer
// stopped, so no tick asks the closed device again. The button's next click turns it to
// "Play" and reports that no device is open.
TEST_F(Player, FailedOpenFromTheList)
{
    start({"a.mp3", "b.mp3"});
    media().failingPaths << track("b.mp3");
    clickEntry(0);
    tick(3);
    clickEntry(1);
    EXPECT_EQ(services.messages->messages, QStringList{kFileAccessError});
    EXPECT_EQ(services.messages->titles, QStringList{app().title()});
    EXPECT_EQ(windows.menu->trackName->caption(), QStringLiteral("b.mp3"));
    EXPECT_EQ(windows.menu->playList->itemIndex(), 1);
    EXPECT_FALSE(media().isOpen());
    tick(5);
    EXPECT_EQ(elapsed(), QStringLiteral("0:03"));
    EXPECT_EQ(services.messages->messages.size(), 1);
    EXPECT_TRUE(services.errors->messages.isEmpty());

    EXPECT_EQ(caption(), QStringLiteral("Stop"));
    clickButton();
    EXPECT_EQ(caption(), QStringLiteral("Play"));
    EXPECT_EQ(services.errors->messages, QStringList{"No MCI device open."});
}

// A failed open from the button: the message, and the caption turns to "Stop" all the same;
// the next click reports that no device is open.
TEST_F(Player, FailedOpenFromTheButton)
{
    start({"a.mp3"});
    media().failAllOpens = true;
    clickButton();
    EXPECT_EQ(services.messages->messages, QStringList{kFileAccessError});
    EXPECT_EQ(caption(), QStringLiteral("Stop"));
    tick(3);
    EXPECT_EQ(elapsed(), QStringLiteral("00:00"));
    clickButton();
    EXPECT_EQ(caption(), QStringLiteral("Play"));
    EXPECT_EQ(services.errors->messages, QStringList{"No MCI device open."});
}

// A failed open on the advance: the message once, the failed entry selected, playback ends
// there with the button reading "Stop".
TEST_F(Player, FailedOpenOnTheAdvance)
{
    start({"a.mp3", "b.mp3", "c.mp3"});
    media().failingPaths << track("b.mp3");
    clickEntry(0);
    media().finishTrack();
    tick();
    EXPECT_EQ(services.messages->messages, QStringList{kFileAccessError});
    EXPECT_EQ(windows.menu->playList->itemIndex(), 1);
    EXPECT_EQ(windows.menu->trackName->caption(), QStringLiteral("b.mp3"));
    tick(5);
    EXPECT_EQ(services.messages->messages.size(), 1);
    EXPECT_EQ(elapsed(), QStringLiteral("0:01"));
    EXPECT_EQ(caption(), QStringLiteral("Stop"));
    EXPECT_TRUE(services.errors->messages.isEmpty());
}

// With an empty list "Play" reports the list's index error; nothing plays and the caption
// stays.
TEST_F(Player, EmptyList)
{
    start({"notes.txt"});
    EXPECT_EQ(windows.menu->playList->count(), 0);
    EXPECT_EQ(windows.menu->trackName->caption(), QStringLiteral("     "));
    clickButton();
    EXPECT_EQ(services.errors->messages, QStringList{"List index out of bounds (-1)"});
    EXPECT_EQ(caption(), QStringLiteral("Play"));
    EXPECT_TRUE(media().calls.isEmpty());
}

// Choosing another folder while a track plays lists that folder and leaves the track
// playing; the advance then works on the new list and folder.
TEST_F(Player, FolderChangeWhilePlaying)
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
        windows.menu->replayAll->setChecked(row.replayAll);
        clickEntry(0);
        selectFolder(row.folder);
        EXPECT_EQ(windows.menu->currentFolder(), folder + "/");
        EXPECT_EQ(media().calls, (QByteArrayList{"open " + track("a.mp3"), "play"})) << "the track plays on";
        EXPECT_EQ(windows.menu->playList->count(), row.files.size());
        EXPECT_EQ(windows.menu->playList->itemIndex(), row.files.isEmpty() ? -1 : 0);
        EXPECT_EQ(windows.menu->trackName->caption(), row.firstShown);
        media().finishTrack();
        tick();
        if (row.playsNext.isEmpty())
            EXPECT_EQ(media().calls.back(), QByteArray("stop"));
        else
            EXPECT_EQ(media().calls.mid(2), (QByteArrayList{"stop", "open " + folder + "//" + row.playsNext, "play"}));
        tick(2);
        EXPECT_EQ(services.errors->messages, row.errors);
        windows.menu->folderTree->selectRoot(); // back to the desktop for the next row
    }
}

// A list that runs out of space: "Unable to insert a line", the names so far stay, none is
// selected and the track name keeps its text.
TEST_F(Player, ListOutOfSpace)
{
    makeFiles(desktop + "/more", {"m1.mp3", "m2.mp3", "m3.mp3"});
    start({"a.mp3"});
    windows.menu->playList->setCapacity(2);
    selectFolder("more");
    EXPECT_EQ(services.errors->messages, QStringList{"Unable to insert a line."});
    EXPECT_EQ(windows.menu->playList->count(), 2);
    EXPECT_EQ(windows.menu->playList->itemIndex(), -1);
    EXPECT_EQ(windows.menu->trackName->caption(), QStringLiteral("a.mp3"));
}

// The player's state follows what plays, and the button's caption follows the state: the
// two states that read "Stop" are told apart by whether anything plays.
TEST_F(Player, StateFollowsPlayback)
{
    using State = FolderPlayer::State;
    start({"a.mp3", "b.mp3"});
    FolderPlayer &player = *windows.menu->player;
    EXPECT_EQ(player.state(), State::Idle);
    clickEntry(1);
    EXPECT_EQ(player.state(), State::Playing);
    media().finishTrack();
    tick();
    EXPECT_EQ(player.state(), State::Ended);
    EXPECT_EQ(caption(), QStringLiteral("Stop"));
    clickButton();
    EXPECT_EQ(player.state(), State::Idle);
    media().failAllOpens = true;
    clickButton();
    EXPECT_EQ(player.state(), State::Ended) << "a failed open from the button";
    EXPECT_EQ(caption(), QStringLiteral("Stop"));
}

// The remote controls act as the matching click: next and previous select the neighbouring
// entry and play it, wrapping only with "Replay all"; play and stop do nothing when the
// player already is as asked.
TEST_F(Player, RemoteControls)
{
    start({"a.mp3", "b.mp3", "c.mp3"});
    FolderPlayer &player = *windows.menu->player;
    int changes = 0;
    player.setOnChange([&changes] { ++changes; });

    EXPECT_TRUE(player.canPlay());
    EXPECT_TRUE(player.canGoNext());
    EXPECT_FALSE(player.canGoPrevious());
    player.play();
    player.play();
    EXPECT_EQ(media().opened, QByteArrayList{track("a.mp3")});
    EXPECT_GT(changes, 0);

    player.next();
    player.next();
    EXPECT_EQ(windows.menu->trackName->caption(), QStringLiteral("c.mp3"));
    EXPECT_FALSE(player.canGoNext());
    player.next(); // the last entry, no "Replay all": nothing
    EXPECT_EQ(media().opened.size(), 3);
    windows.menu->replayAll->setChecked(true);
    EXPECT_TRUE(player.canGoNext());
    player.next();
    EXPECT_EQ(media().opened.back(), track("a.mp3"));
    player.previous();
    EXPECT_EQ(media().opened.back(), track("c.mp3"));
    EXPECT_EQ(caption(), QStringLiteral("Stop"));

    // Counted moves open one track, at the entry that many clicks would reach.
    auto opens = media().opened.size();
    player.skip(-2); // "Replay all": c, b, a
    EXPECT_EQ(media().opened.size(), opens + 1);
    EXPECT_EQ(media().opened.back(), track("a.mp3"));
    player.skip(-4); // wraps: c, b, a, c
    EXPECT_EQ(media().opened.back(), track("c.mp3"));
    windows.menu->replayAll->setChecked(false);
    player.skip(-5); // stops at the first entry
    EXPECT_EQ(media().opened.back(), track("a.mp3"));
    opens = media().opened.size();
    player.skip(-1);
    EXPECT_EQ(media().opened.size(), opens) << "no entry before the first: nothing";
    windows.menu->replayAll->setChecked(true);

    player.stop();
    EXPECT_EQ(caption(), QStringLiteral("Play"));
    EXPECT_FALSE(media().playing());
    const auto calls = media().calls.size();
    player.stop();
    EXPECT_EQ(media().calls.size(), calls);
    EXPECT_TRUE(services.errors->messages.isEmpty());
}

// What the desktop is told of a track: the playing one with its length and tags, else the one
// a play would start; the path has one separator, whatever the opened file name has. The track
// name keeps the file name.
TEST_F(Player, CurrentTrack)
{
    start({"a.mp3", "b&c.mp3"});
    FolderPlayer &player = *windows.menu->player;
    platform::TrackTags tags;
    tags.title = QStringLiteral("Evening");
    tags.artists = QStringList{QStringLiteral("Solenne")};
    tags.album = QStringLiteral("Calm");
    tags.trackNumber = 3;
    tags.cover = QByteArray("\xff\xd8\xff");
    media().tagsByPath.insert(track("b&c.mp3"), tags);
    FolderPlayer::Track track = player.currentTrack();
    EXPECT_EQ(track.index, 0);
    EXPECT_EQ(track.title, QStringLiteral("a.mp3"));
    EXPECT_EQ(track.path, desktop + "/a.mp3");
    EXPECT_EQ(track.lengthMs, -1);

    clickEntry(1);
    media().positionMs = 1500;
    track = player.currentTrack();
    EXPECT_EQ(track.index, 1);
    EXPECT_EQ(track.title, QStringLiteral("b&c.mp3"));
    EXPECT_EQ(track.lengthMs, media().lengthMs);
    EXPECT_EQ(player.positionMs(), 1500);
    EXPECT_EQ(track.taggedTitle, QStringLiteral("Evening"));
    EXPECT_EQ(track.artists, tags.artists);
    EXPECT_EQ(track.album, QStringLiteral("Calm"));
    EXPECT_EQ(track.trackNumber, 3);
    EXPECT_EQ(track.cover, tags.cover);
    EXPECT_EQ(windows.menu->trackName->caption(), QStringLiteral("b&c.mp3"));

    clickButton(); // stopped, the file still open: still known with its length and tags
    EXPECT_EQ(player.currentTrack().lengthMs, media().lengthMs);
    EXPECT_EQ(player.currentTrack().taggedTitle, QStringLiteral("Evening"));
    windows.menu->playList->setItemIndex(0);
    track = player.currentTrack();
    EXPECT_EQ(track.title, QStringLiteral("a.mp3"));
    EXPECT_EQ(track.lengthMs, -1) << "another entry selected";
    EXPECT_TRUE(track.taggedTitle.isEmpty() && track.artists.isEmpty() && track.cover.isEmpty());
}

// The machine stays awake while a track plays and only then: the request goes at a stop, at
// the end of the list and at a failed open; the screen saver is left alone.
TEST_F(Player, SleepHeldWhilePlaying)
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
TEST_F(Player, MediaControlsServedAfterTheFirstFrame)
{
    start({"a.mp3", "b.mp3"});
    EXPECT_EQ(services.mediaControls->player, nullptr);
    windows.title->present();
    ASSERT_TRUE(QTest::qWaitFor([this] { return services.mediaControls->player != nullptr; }, 5000));
    platform::desktop::RemotePlayer &remote = *services.mediaControls->player;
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
    windows.menu->replayAll->setChecked(true);
    EXPECT_TRUE(remote.canGoNext());
    EXPECT_GT(services.mediaControls->changes, changes);
}

// A track whose sound output is lost is shown to the desktop as held, and as playing once the
// sound is back, each told at the tick that sees it and once only.
TEST_F(Player, MediaControlsToldWhileTheSoundIsAway)
{
    start({"a.mp3"});
    windows.title->present();
    ASSERT_TRUE(QTest::qWaitFor([this] { return services.mediaControls->player != nullptr; }, 5000));
    platform::desktop::RemotePlayer &remote = *services.mediaControls->player;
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

// A track whose file system answers late: the name is shown and the window goes on; the
// track plays once it has opened, and the message comes when it fails or stops answering
// (a whole period without a byte read); a stop meanwhile drops it.
TEST_F(Player, LateOpen)
{
    enum class End { Opens, Fails, StopsAnswering, ReadsSlowlyThenOpens, StoppedMeanwhile };
    const struct {
        const char *name;
        End end;
        QString caption; // after the end
        QStringList messages;
        bool plays;
    } rows[] = {
        {"opens", End::Opens, "Stop", {}, true},
        {"fails", End::Fails, "Stop", {kFileAccessError}, false},
        {"stops answering", End::StopsAnswering, "Stop", {kFileAccessError}, false},
        {"reads slowly", End::ReadsSlowlyThenOpens, "Stop", {}, true},
        {"stopped meanwhile", End::StoppedMeanwhile, "Play", {}, false},
    };
    start({"a.mp3", "b.mp3"});
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        services.messages->messages.clear();
        media().calls.clear();
        clickEntry(0); // a plays, its tick runs
        tick(2);
        media().latePaths << track("b.mp3");
        if (row.end == End::Fails)
            media().failingPaths << track("b.mp3");
        clickEntry(1);
        EXPECT_EQ(windows.menu->trackName->caption(), QStringLiteral("b.mp3"));
        EXPECT_TRUE(media().openPending());
        EXPECT_TRUE(windows.menu->player->isOpening()) << "the media controls' calls wait";
        EXPECT_FALSE(media().isOpen()) << "the track before is closed";
        EXPECT_TRUE(services.messages->messages.isEmpty());
        tick(2);
        EXPECT_EQ(elapsed(), QStringLiteral("0:02")) << "no tick while the open goes on";
        switch (row.end) {
        case End::Opens:
        case End::Fails:
            media().endLateOpen();
            break;
        case End::StopsAnswering:
            tick(FolderPlayer::kLateOpenMs / 1000);
            EXPECT_FALSE(media().openPending()) << "the late open is dropped";
            break;
        case End::ReadsSlowlyThenOpens:
            for (int period = 1; period <= 3; ++period) {
                media().lateProgress = period * 1000;
                tick(FolderPlayer::kLateOpenMs / 1000);
            }
            EXPECT_TRUE(services.messages->messages.isEmpty());
            media().endLateOpen();
            break;
        case End::StoppedMeanwhile:
            clickButton();
            EXPECT_FALSE(media().openPending());
            tick(FolderPlayer::kLateOpenMs / 1000);
            break;
        }
        EXPECT_EQ(services.messages->messages, row.messages);
        EXPECT_EQ(caption(), row.caption);
        EXPECT_EQ(media().playing(), row.plays);
        EXPECT_FALSE(windows.menu->player->isOpening());
        if (row.plays) {
            EXPECT_EQ(media().calls.mid(media().calls.size() - 2), (QByteArrayList{"open " + track("b.mp3"), "play"}));
            tick();
            EXPECT_EQ(elapsed(), QStringLiteral("0:01")) << "counted from the late start";
        }
        EXPECT_TRUE(services.errors->messages.isEmpty()) << services.errors->messages.join(" | ").toStdString();
        media().latePaths.clear();
        media().failingPaths.clear();
        media().lateProgress = 0;
        if (caption() == QStringLiteral("Stop"))
            clickButton();
        services.errors->messages.clear();
    }
}

// A track that ends while the chosen folder's listing is late waits for it, then advances on
// the new list as at any end; nothing plays and nothing is reported meanwhile.
TEST_F(Player, EndWhileTheListingIsLate)
{
    makeFiles(desktop + "/later", {"y.mp3", "x.mp3"});
    start({"a.mp3", "b.mp3"});
    clickEntry(0);
    FolderPlayer &player = *windows.menu->player;
    player.setListingPending(true);
    windows.menu->playList->clear(); // as a late listing leaves it
    media().calls.clear();
    media().finishTrack();
    tick(3);
    EXPECT_EQ(media().calls, QByteArrayList{"stop"});
    EXPECT_EQ(caption(), QStringLiteral("Stop"));
    EXPECT_TRUE(services.errors->messages.isEmpty());

    player.setFolder(desktop + "/later/");
    windows.menu->listTracks(player.folder());
    player.setListingPending(false);
    player.listingArrived();
    EXPECT_EQ(media().calls.mid(1), (QByteArrayList{"open " + desktop + "/later//y.mp3", "play"}));
    EXPECT_EQ(player.state(), FolderPlayer::State::Playing);
    EXPECT_TRUE(services.errors->messages.isEmpty());
}
