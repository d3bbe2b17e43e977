// The folder music player on its own, on the virtual clock with a test media device and a
// recording view: the Play/Stop button, the elapsed time, the advance, the remote controls
// and every failure. The menu window's widgets are PlayerWindowTest's.

#include "menu/FolderPlayer.h"
#include "platform/core/Guard.h"
#include "platform/core/VirtualClock.h"
#include "tests/support/FakeMediaDevice.h"
#include "tests/support/RecordingPlayerView.h"
#include "tests/support/TestServices.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kFileAccessError = QStringLiteral("Ошибка обращения к файлу");
const QString kTitle = QStringLiteral("Solenne");
// Never read: the test device opens any name.
const QByteArray kFolder = "/home/user/Desktop";

class Player : public ::testing::Test {
protected:
    // The list as the menu window fills it from a folder: these entries, the first selected
    // and named in the track name.
    void list(const QByteArray &folder, const QByteArrayList &names)
    {
        player.setFolder(folder + '/');
        view.entries = names;
        view.selectEntry(0);
        if (!names.isEmpty())
            view.trackName = view.entryText(0);
        player.listChanged();
    }
    void list(const QByteArrayList &names) { list(kFolder, names); }

    QByteArray track(const QByteArray &name) const { return kFolder + "//" + name; }
    void tick(int seconds = 1) { clock.advance(1000LL * seconds); }

    // What a user does, each as the window's guarded handler runs it.
    void clickEntry(int row)
    {
        view.selectEntry(row);
        platform::guarded([this] { player.playClickedEntry(); });
    }
    void clickButton()
    {
        platform::guarded([this] { player.toggle(); });
    }
    void setReplayAll(bool ticked)
    {
        view.replayAllTicked = ticked;
        player.listChanged();
    }
    QString caption() const { return view.caption; }
    QString elapsed() const { return view.elapsed; }

    platform::VirtualClock clock;
    testing_support::FakeMediaDevice media;
    testing_support::RecordingMessageDialog messages;
    testing_support::RecordingErrorSink errors;
    testing_support::RecordingPlayerView view;
    FolderPlayer player{clock, &media, messages, kTitle, view};
};

} // namespace

// Before any click nothing plays, the button reads "Play" and the tick is off.
TEST_F(Player, NothingPlaysAtFirst)
{
    list({"A.MP3", "b.mp3"});
    EXPECT_EQ(caption(), QStringLiteral("Play"));
    EXPECT_EQ(elapsed(), QStringLiteral("00:00"));
    EXPECT_EQ(player.state(), FolderPlayer::State::Idle);
    EXPECT_EQ(player.folder(), kFolder + "/");
    EXPECT_TRUE(media.calls.isEmpty());
    EXPECT_FALSE(player.tickTimer().enabled());
}

// With "Replay all" the entries play 1, 2, 3, 1, 2: each only once the device reports its
// position at the length, each from its own path (the file name's bytes as they are).
TEST_F(Player, AdvanceWithReplayAll)
{
    list({"a.mp3", "b&c.mp3", "d\xff.mp3"});
    setReplayAll(true);
    clickEntry(0);
    EXPECT_EQ(media.opened, QByteArrayList{track("a.mp3")});
    EXPECT_EQ(caption(), QStringLiteral("Stop"));

    for (const QByteArray next : {"b&c.mp3", "d\xff.mp3", "a.mp3", "b&c.mp3"}) {
        const auto before = media.calls.size();
        media.positionMs = media.lengthMs - 1;
        tick();
        EXPECT_EQ(media.calls.size(), before) << "advanced before the end";
        media.finishTrack();
        tick();
        EXPECT_EQ(media.calls.mid(before), (QByteArrayList{"stop", "open " + track(next), "play"}));
        EXPECT_EQ(view.entryName(view.selectedEntry()), next);
        EXPECT_EQ(view.trackName, QFile::decodeName(next));
        EXPECT_TRUE(media.playing());
    }
    EXPECT_TRUE(errors.messages.isEmpty());
    EXPECT_TRUE(messages.messages.isEmpty());
}

// Each tick asks the device for its position first, then for its length.
TEST_F(Player, AsksPositionBeforeLength)
{
    list({"a.mp3"});
    clickEntry(0);
    media.queries.clear();
    tick(3);
    EXPECT_EQ(media.queries, (QByteArrayList{"position", "length", "position", "length", "position", "length"}));
}

// Without "Replay all" playback ends after the last entry: the button still reads "Stop" and
// the time stays. One click turns it to "Play" (stopping the stopped device, no error); the
// next plays the last entry again.
TEST_F(Player, StopsAfterTheLastEntry)
{
    list({"a.mp3", "b.mp3"});
    clickEntry(1);
    tick(2);
    media.finishTrack();
    tick();
    EXPECT_EQ(media.opened, QByteArrayList{track("b.mp3")});
    EXPECT_EQ(caption(), QStringLiteral("Stop"));
    EXPECT_EQ(elapsed(), QStringLiteral("0:03"));
    tick(5);
    EXPECT_EQ(elapsed(), QStringLiteral("0:03"));

    clickButton();
    EXPECT_EQ(caption(), QStringLiteral("Play"));
    EXPECT_EQ(media.calls.back(), QByteArray("stop"));
    clickButton();
    EXPECT_EQ(media.opened, (QByteArrayList{track("b.mp3"), track("b.mp3")}));
    EXPECT_EQ(caption(), QStringLiteral("Stop"));
    EXPECT_TRUE(errors.messages.isEmpty());
}

// One entry with "Replay all" plays over and over.
TEST_F(Player, OneEntryRepeats)
{
    list({"only.mp3"});
    setReplayAll(true);
    clickEntry(0);
    for (int round = 0; round < 3; ++round) {
        media.finishTrack();
        tick();
    }
    EXPECT_EQ(media.opened, QByteArrayList(4, track("only.mp3")));
    EXPECT_TRUE(media.playing());
}

// "Stop" stops the device and the time; "Play" opens the selected entry again, from its
// start. The time shown stays until the first tick of the new play, which shows 0:01.
TEST_F(Player, StopThenPlayStartsAgain)
{
    list({"a.mp3", "b.mp3"});
    clickEntry(0);
    tick(2);
    clickButton();
    EXPECT_EQ(caption(), QStringLiteral("Play"));
    EXPECT_FALSE(media.playing());
    tick(3);
    EXPECT_EQ(elapsed(), QStringLiteral("0:02"));

    clickButton();
    EXPECT_EQ(media.opened, (QByteArrayList{track("a.mp3"), track("a.mp3")}));
    EXPECT_EQ(media.positionMs, 0);
    EXPECT_TRUE(media.playing());
    EXPECT_EQ(caption(), QStringLiteral("Stop"));
    EXPECT_EQ(elapsed(), QStringLiteral("0:02"));
    tick();
    EXPECT_EQ(elapsed(), QStringLiteral("0:01"));
}

// A track started while the timer runs gets its first tick at the end of the running second,
// and that tick shows 0:01; minutes count up past 59 seconds.
TEST_F(Player, ElapsedTime)
{
    list({"a.mp3", "b.mp3"});
    clickEntry(0);
    tick(5);
    clock.advance(500);
    clickEntry(1);
    EXPECT_EQ(elapsed(), QStringLiteral("0:05"));
    clock.advance(500);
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
    list({"a.mp3", "b.mp3"});
    media.failingPaths << track("b.mp3");
    clickEntry(0);
    tick(3);
    clickEntry(1);
    EXPECT_EQ(messages.messages, QStringList{kFileAccessError});
    EXPECT_EQ(messages.titles, QStringList{kTitle});
    EXPECT_EQ(view.trackName, QStringLiteral("b.mp3"));
    EXPECT_EQ(view.selectedEntry(), 1);
    EXPECT_FALSE(media.isOpen());
    tick(5);
    EXPECT_EQ(elapsed(), QStringLiteral("0:03"));
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(errors.messages.isEmpty());

    EXPECT_EQ(caption(), QStringLiteral("Stop"));
    clickButton();
    EXPECT_EQ(caption(), QStringLiteral("Play"));
    EXPECT_EQ(errors.messages, QStringList{"No MCI device open"});
}

// A failed open from the button: the message, and the caption turns to "Stop" all the same;
// the next click reports that no device is open.
TEST_F(Player, FailedOpenFromTheButton)
{
    list({"a.mp3"});
    media.failAllOpens = true;
    clickButton();
    EXPECT_EQ(messages.messages, QStringList{kFileAccessError});
    EXPECT_EQ(caption(), QStringLiteral("Stop"));
    tick(3);
    EXPECT_EQ(elapsed(), QStringLiteral("00:00"));
    clickButton();
    EXPECT_EQ(caption(), QStringLiteral("Play"));
    EXPECT_EQ(errors.messages, QStringList{"No MCI device open"});
}

// A failed open on the advance: the message once, the failed entry selected, playback ends
// there with the button reading "Stop".
TEST_F(Player, FailedOpenOnTheAdvance)
{
    list({"a.mp3", "b.mp3", "c.mp3"});
    media.failingPaths << track("b.mp3");
    clickEntry(0);
    media.finishTrack();
    tick();
    EXPECT_EQ(messages.messages, QStringList{kFileAccessError});
    EXPECT_EQ(view.selectedEntry(), 1);
    EXPECT_EQ(view.trackName, QStringLiteral("b.mp3"));
    tick(5);
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(elapsed(), QStringLiteral("0:01"));
    EXPECT_EQ(caption(), QStringLiteral("Stop"));
    EXPECT_TRUE(errors.messages.isEmpty());
}

// With an empty list "Play" reports the list's index error; nothing plays and the caption
// stays.
TEST_F(Player, EmptyList)
{
    list({});
    clickButton();
    EXPECT_EQ(errors.messages, QStringList{"List index out of bounds (-1)"});
    EXPECT_EQ(caption(), QStringLiteral("Play"));
    EXPECT_TRUE(media.calls.isEmpty());
}

// Another folder listed while a track plays leaves the track playing; the advance then works
// on the new list and folder.
TEST_F(Player, NewListWhilePlaying)
{
    const struct {
        const char *folder;
        QByteArrayList files; // as listed, in play order
        bool replayAll;
        QByteArray playsNext; // empty: nothing
        QStringList errors;
    } rows[] = {
        {"music", {"x.mp3", "y.mp3"}, false, "y.mp3", {}},
        {"one", {"z.mp3"}, true, "z.mp3", {}},
        {"empty", {}, true, {}, {"List index out of bounds (-1)"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.folder);
        const QByteArray folder = kFolder + '/' + row.folder;
        list({"a.mp3", "b.mp3"});
        errors.messages.clear();
        media.calls.clear();
        setReplayAll(row.replayAll);
        clickEntry(0);
        list(folder, row.files);
        EXPECT_EQ(player.folder(), folder + "/");
        EXPECT_EQ(media.calls, (QByteArrayList{"open " + track("a.mp3"), "play"})) << "the track plays on";
        media.finishTrack();
        tick();
        if (row.playsNext.isEmpty())
            EXPECT_EQ(media.calls.back(), QByteArray("stop"));
        else
            EXPECT_EQ(media.calls.mid(2), (QByteArrayList{"stop", "open " + folder + "//" + row.playsNext, "play"}));
        tick(2);
        EXPECT_EQ(errors.messages, row.errors);
    }
}

// The player's state follows what plays, and the button's caption follows the state: the
// two states that read "Stop" are told apart by whether anything plays.
TEST_F(Player, StateFollowsPlayback)
{
    using State = FolderPlayer::State;
    list({"a.mp3", "b.mp3"});
    EXPECT_EQ(player.state(), State::Idle);
    clickEntry(1);
    EXPECT_EQ(player.state(), State::Playing);
    media.finishTrack();
    tick();
    EXPECT_EQ(player.state(), State::Ended);
    EXPECT_EQ(caption(), QStringLiteral("Stop"));
    clickButton();
    EXPECT_EQ(player.state(), State::Idle);
    media.failAllOpens = true;
    clickButton();
    EXPECT_EQ(player.state(), State::Ended) << "a failed open from the button";
    EXPECT_EQ(caption(), QStringLiteral("Stop"));
}

// The remote controls act as the matching click: next and previous select the neighbouring
// entry and play it, wrapping only with "Replay all"; play and stop do nothing when the
// player already is as asked.
TEST_F(Player, RemoteControls)
{
    list({"a.mp3", "b.mp3", "c.mp3"});
    int changes = 0;
    player.setOnChange([&changes] { ++changes; });

    EXPECT_TRUE(player.canPlay());
    EXPECT_TRUE(player.canGoNext());
    EXPECT_FALSE(player.canGoPrevious());
    player.play();
    player.play();
    EXPECT_EQ(media.opened, QByteArrayList{track("a.mp3")});
    EXPECT_GT(changes, 0);

    player.next();
    player.next();
    EXPECT_EQ(view.trackName, QStringLiteral("c.mp3"));
    EXPECT_FALSE(player.canGoNext());
    player.next(); // the last entry, no "Replay all": nothing
    EXPECT_EQ(media.opened.size(), 3);
    setReplayAll(true);
    EXPECT_TRUE(player.canGoNext());
    player.next();
    EXPECT_EQ(media.opened.back(), track("a.mp3"));
    player.previous();
    EXPECT_EQ(media.opened.back(), track("c.mp3"));
    EXPECT_EQ(caption(), QStringLiteral("Stop"));

    // Counted moves open one track, at the entry that many clicks would reach.
    auto opens = media.opened.size();
    player.skip(-2); // "Replay all": c, b, a
    EXPECT_EQ(media.opened.size(), opens + 1);
    EXPECT_EQ(media.opened.back(), track("a.mp3"));
    player.skip(-4); // wraps: c, b, a, c
    EXPECT_EQ(media.opened.back(), track("c.mp3"));
    setReplayAll(false);
    player.skip(-5); // stops at the first entry
    EXPECT_EQ(media.opened.back(), track("a.mp3"));
    opens = media.opened.size();
    player.skip(-1);
    EXPECT_EQ(media.opened.size(), opens) << "no entry before the first: nothing";
    setReplayAll(true);

    player.stop();
    EXPECT_EQ(caption(), QStringLiteral("Play"));
    EXPECT_FALSE(media.playing());
    const auto calls = media.calls.size();
    player.stop();
    EXPECT_EQ(media.calls.size(), calls);
    EXPECT_TRUE(errors.messages.isEmpty());
}

// What the desktop is told of a track: the playing one with its length and tags, else the one
// a play would start; the path has one separator, whatever the opened file name has. The track
// name keeps the file name.
TEST_F(Player, CurrentTrack)
{
    list({"a.mp3", "b&c.mp3"});
    platform::TrackTags tags;
    tags.title = QStringLiteral("Evening");
    tags.artists = QStringList{QStringLiteral("Solenne")};
    tags.album = QStringLiteral("Calm");
    tags.trackNumber = 3;
    tags.cover = QByteArray("\xff\xd8\xff");
    media.tagsByPath.insert(track("b&c.mp3"), tags);
    FolderPlayer::Track track = player.currentTrack();
    EXPECT_EQ(track.index, 0);
    EXPECT_EQ(track.title, QStringLiteral("a.mp3"));
    EXPECT_EQ(track.path, kFolder + "/a.mp3");
    EXPECT_EQ(track.lengthMs, -1);

    clickEntry(1);
    media.positionMs = 1500;
    track = player.currentTrack();
    EXPECT_EQ(track.index, 1);
    EXPECT_EQ(track.title, QStringLiteral("b&c.mp3"));
    EXPECT_EQ(track.lengthMs, media.lengthMs);
    EXPECT_EQ(player.positionMs(), 1500);
    EXPECT_EQ(track.taggedTitle, QStringLiteral("Evening"));
    EXPECT_EQ(track.artists, tags.artists);
    EXPECT_EQ(track.album, QStringLiteral("Calm"));
    EXPECT_EQ(track.trackNumber, 3);
    EXPECT_EQ(track.cover, tags.cover);
    EXPECT_EQ(view.trackName, QStringLiteral("b&c.mp3"));

    clickButton(); // stopped, the file still open: still known with its length and tags
    EXPECT_EQ(player.currentTrack().lengthMs, media.lengthMs);
    EXPECT_EQ(player.currentTrack().taggedTitle, QStringLiteral("Evening"));
    view.selectEntry(0);
    track = player.currentTrack();
    EXPECT_EQ(track.title, QStringLiteral("a.mp3"));
    EXPECT_EQ(track.lengthMs, -1) << "another entry selected";
    EXPECT_TRUE(track.taggedTitle.isEmpty() && track.artists.isEmpty() && track.cover.isEmpty());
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
    list({"a.mp3", "b.mp3"});
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        messages.messages.clear();
        media.calls.clear();
        clickEntry(0); // a plays, its tick runs
        tick(2);
        media.latePaths << track("b.mp3");
        if (row.end == End::Fails)
            media.failingPaths << track("b.mp3");
        clickEntry(1);
        EXPECT_EQ(view.trackName, QStringLiteral("b.mp3"));
        EXPECT_TRUE(media.openPending());
        EXPECT_TRUE(player.isOpening()) << "the media controls' calls wait";
        EXPECT_FALSE(media.isOpen()) << "the track before is closed";
        EXPECT_TRUE(messages.messages.isEmpty());
        tick(2);
        EXPECT_EQ(elapsed(), QStringLiteral("0:02")) << "no tick while the open goes on";
        switch (row.end) {
        case End::Opens:
        case End::Fails:
            media.endLateOpen();
            break;
        case End::StopsAnswering:
            tick(FolderPlayer::kLateOpenMs / 1000);
            EXPECT_FALSE(media.openPending()) << "the late open is dropped";
            break;
        case End::ReadsSlowlyThenOpens:
            for (int period = 1; period <= 3; ++period) {
                media.lateProgress = period * 1000;
                tick(FolderPlayer::kLateOpenMs / 1000);
            }
            EXPECT_TRUE(messages.messages.isEmpty());
            media.endLateOpen();
            break;
        case End::StoppedMeanwhile:
            clickButton();
            EXPECT_FALSE(media.openPending());
            tick(FolderPlayer::kLateOpenMs / 1000);
            break;
        }
        EXPECT_EQ(messages.messages, row.messages);
        EXPECT_EQ(caption(), row.caption);
        EXPECT_EQ(media.playing(), row.plays);
        EXPECT_FALSE(player.isOpening());
        if (row.plays) {
            EXPECT_EQ(media.calls.mid(media.calls.size() - 2), (QByteArrayList{"open " + track("b.mp3"), "play"}));
            tick();
            EXPECT_EQ(elapsed(), QStringLiteral("0:01")) << "counted from the late start";
        }
        EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join(" | ").toStdString();
        media.latePaths.clear();
        media.failingPaths.clear();
        media.lateProgress = 0;
        if (caption() == QStringLiteral("Stop"))
            clickButton();
        errors.messages.clear();
    }
}

// A track that ends while the chosen folder's listing is late waits for it, then advances on
// the new list as at any end; nothing plays and nothing is reported meanwhile.
TEST_F(Player, EndWhileTheListingIsLate)
{
    list({"a.mp3", "b.mp3"});
    clickEntry(0);
    player.setListingPending(true);
    view.entries.clear(); // as a late listing leaves the list
    view.selected = -1;
    media.calls.clear();
    media.finishTrack();
    tick(3);
    EXPECT_EQ(media.calls, QByteArrayList{"stop"});
    EXPECT_EQ(caption(), QStringLiteral("Stop"));
    EXPECT_TRUE(errors.messages.isEmpty());

    player.setListingPending(false);
    list(kFolder + "/later", {"x.mp3", "y.mp3"});
    player.listingArrived();
    EXPECT_EQ(media.calls.mid(1), (QByteArrayList{"open " + kFolder + "/later//y.mp3", "play"}));
    EXPECT_EQ(player.state(), FolderPlayer::State::Playing);
    EXPECT_TRUE(errors.messages.isEmpty());
}
