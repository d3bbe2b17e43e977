// The player on a private session bus as an MPRIS media player, read and driven by a client
// connection of the test's own: the name, both interfaces' properties, the calls run from the
// event loop in the guard and not while a modal box is open, and PropertiesChanged.

#include "platform/core/Error.h"
#include "platform/core/ErrorSink.h"
#include "platform/core/Places.h"
#include "platform/core/VirtualClock.h"
#include "platform/desktop/MprisControls.h"
#include "tests/platform/desktop/PrivateBus.h"
#include "tests/support/RecordingRemote.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

using platform::desktop::MprisControls;
using platform::desktop::RemoteTrack;
using testing_support::RecordingRemote;

namespace {

class RecordingSink final : public platform::ErrorSink {
public:
    void report(const QString &message) override { messages << message; }
    QStringList messages;
};

// Receives the signals the player sends.
class SignalLog : public QObject {
    Q_OBJECT
public slots:
    void propertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated)
    {
        Q_UNUSED(invalidated);
        interfaces << interface;
        changes << changed;
    }

    void seeked(qlonglong position) { seekedTo << position; }

public:
    QStringList interfaces;
    QList<QVariantMap> changes;
    QList<qlonglong> seekedTo;
};

const QString kName = QStringLiteral("org.mpris.MediaPlayer2.mirvane");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

class Mpris : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testing_support::privateBusesRunning())
            GTEST_SKIP() << testing_support::privateBusProblem().toStdString();
        platform::installErrorSink(&sink);
        client = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(testing_support::sessionBusAddress(), QStringLiteral("mpris-client")));
        ASSERT_TRUE(client->isConnected());
    }
    void TearDown() override
    {
        platform::installErrorSink(nullptr);
        client.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("mpris-client"));
    }

    // Asks without blocking: the service answers from this very thread's event loop.
    QDBusMessage ask(const QDBusMessage &message)
    {
        QDBusPendingCall call = client->asyncCall(message);
        EXPECT_TRUE(QTest::qWaitFor([&call] { return call.isFinished(); }, 5000));
        return call.reply();
    }
    QVariant property(const QString &interface, const QString &name, const QString &service = kName)
    {
        QDBusMessage get = QDBusMessage::createMethodCall(
            service, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << interface << name;
        const QDBusMessage reply = ask(get);
        if (reply.type() != QDBusMessage::ReplyMessage)
            return QVariant(QStringLiteral("error: ") + reply.errorMessage());
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }
    QDBusMessage call(const QString &interface, const QString &method)
    {
        return ask(QDBusMessage::createMethodCall(kName, kPath, interface, method));
    }

    RecordingSink sink;
    std::unique_ptr<QDBusConnection> client;
    // Moved on only past the spacing between two actions.
    platform::VirtualClock clock;
};

} // namespace

TEST_F(Mpris, Properties)
{
    RecordingRemote player;
    MprisControls controls(clock);
    controls.serve(player);
    EXPECT_EQ(controls.busName(), kName);

    EXPECT_EQ(property(kRoot, "Identity").toString(), QStringLiteral("Mirvane"));
    EXPECT_EQ(property(kRoot, "DesktopEntry").toString(), platform::desktopId());
    for (const char *yes : {"CanQuit", "CanRaise"})
        EXPECT_TRUE(property(kRoot, yes).toBool()) << yes;
    for (const char *no : {"HasTrackList", "Fullscreen", "CanSetFullscreen"})
        EXPECT_FALSE(property(kRoot, no).toBool()) << no;
    // OpenUri opens nothing, so nothing is offered to it.
    for (const char *none : {"SupportedUriSchemes", "SupportedMimeTypes"})
        EXPECT_EQ(property(kRoot, none).toStringList(), QStringList()) << none;

    EXPECT_EQ(property(kPlayer, "PlaybackStatus").toString(), QStringLiteral("Stopped"));
    EXPECT_EQ(property(kPlayer, "Position").toLongLong(), 2500000);
    const struct {
        const char *name;
        bool value;
    } flags[] = {{"CanPlay", true},        {"CanPause", true}, {"CanGoNext", true},
                 {"CanGoPrevious", false}, {"CanSeek", false}, {"CanControl", true}};
    for (const auto &flag : flags)
        EXPECT_EQ(property(kPlayer, flag.name).toBool(), flag.value) << flag.name;

    // The metadata map arrives as a D-Bus argument; a plain Get gives it back as one.
    const QVariant raw = property(kPlayer, "Metadata");
    const QVariantMap metadata = qdbus_cast<QVariantMap>(raw);
    EXPECT_EQ(metadata.value("xesam:title").toString(), QStringLiteral("b&c.mp3"));
    EXPECT_EQ(metadata.value("xesam:url").toString(), QStringLiteral("file:///music/b%26c%20%FF.mp3"));
    EXPECT_FALSE(metadata.contains("mpris:length")) << "not known yet";
    EXPECT_TRUE(
        qdbus_cast<QDBusObjectPath>(metadata.value("mpris:trackid")).path().startsWith("/org/mirvane/Mirvane/track/"));

    player.playing = true;
    player.current.lengthMs = 61000;
    EXPECT_EQ(property(kPlayer, "PlaybackStatus").toString(), QStringLiteral("Playing"));
    EXPECT_EQ(qdbus_cast<QVariantMap>(property(kPlayer, "Metadata")).value("mpris:length").toLongLong(), 61000000);

    player.current = RemoteTrack{};
    EXPECT_EQ(qdbus_cast<QDBusObjectPath>(qdbus_cast<QVariantMap>(property(kPlayer, "Metadata")).value("mpris:trackid"))
                  .path(),
              QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
    EXPECT_FALSE(property(kPlayer, "CanPlay").toBool());
}

// Each method is answered, then acts from the event loop as its click would; Pause stops.
// What an action raises reaches the error box's channel.
TEST_F(Mpris, CallsActFromTheEventLoop)
{
    RecordingRemote player;
    MprisControls controls(clock);
    controls.serve(player);
    const struct {
        QString interface;
        const char *method;
        const char *acts;
    } rows[] = {
        {kPlayer, "Play", "play"},           {kPlayer, "Pause", "stop"},  {kPlayer, "Stop", "stop"},
        {kPlayer, "PlayPause", "playPause"}, {kPlayer, "Next", "skip 1"}, {kPlayer, "Previous", "skip -1"},
        {kRoot, "Raise", "raise"},           {kRoot, "Quit", "quit"},
    };
    for (const auto &row : rows) {
        player.calls.clear();
        clock.advance(MprisControls::kActSpacingMs);
        EXPECT_EQ(call(row.interface, row.method).type(), QDBusMessage::ReplyMessage) << row.method;
        EXPECT_TRUE(QTest::qWaitFor([&player] { return !player.calls.isEmpty(); }, 2000)) << row.method;
        EXPECT_EQ(player.calls, QStringList{row.acts}) << row.method;
    }

    player.failWith = QStringLiteral("No MCI device open");
    clock.advance(MprisControls::kActSpacingMs);
    call(kPlayer, "Stop");
    EXPECT_TRUE(QTest::qWaitFor([this] { return !sink.messages.isEmpty(); }, 2000));
    EXPECT_EQ(sink.messages, QStringList{"No MCI device open"});
}

// While a modal box is open the calls are answered and do nothing, as a click would.
TEST_F(Mpris, ModalBoxIgnoresCalls)
{
    RecordingRemote player;
    MprisControls controls(clock);
    controls.serve(player);
    QDialog box;
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(call(kPlayer, "PlayPause").type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(call(kRoot, "Quit").type(), QDBusMessage::ReplyMessage);
    QCoreApplication::processEvents();
    EXPECT_TRUE(player.calls.isEmpty());
    box.hide();
    call(kPlayer, "PlayPause");
    EXPECT_TRUE(QTest::qWaitFor([&player] { return !player.calls.isEmpty(); }, 2000));
    EXPECT_EQ(player.calls, QStringList{"playPause"});
}

// A flood of calls (Play, Next, PlayPause, as a stuck key or a misbehaving client sends
// them) is answered call by call and acted on folded: the player sees a handful of actions,
// the moves bounded by the list's length, ending with the last call's meaning.
TEST_F(Mpris, FloodIsFolded)
{
    RecordingRemote player;
    MprisControls controls(clock);
    controls.serve(player);
    const char *const methods[] = {"Play", "Next", "PlayPause"};
    // In waves of 100 calls awaiting their answers, the most the bus lets one client have.
    for (int wave = 0; wave < 30; ++wave) {
        clock.advance(MprisControls::kActSpacingMs / 10);
        QList<QDBusPendingCall> answers;
        for (int i = 0; i < 100; ++i)
            answers << client->asyncCall(QDBusMessage::createMethodCall(kName, kPath, kPlayer, methods[i % 3]));
        ASSERT_TRUE(QTest::qWaitFor(
            [&answers] { return std::all_of(answers.begin(), answers.end(), [](auto &a) { return a.isFinished(); }); },
            20000));
        for (const QDBusPendingCall &answer : answers)
            ASSERT_FALSE(answer.isError()) << answer.error().message().toStdString();
    }
    call(kRoot, "Identity"); // a round trip: the last call's action has had its turn
    QCoreApplication::processEvents();
    ASSERT_FALSE(player.calls.isEmpty());
    clock.advance(MprisControls::kActSpacingMs);
    ASSERT_TRUE(QTest::qWaitFor([&player] { return player.calls.constLast() == "play"; }, 2000))
        << player.calls.join(' ').toStdString();
    // 3 spacings of calls, and the one after: three actions at the start and after each.
    EXPECT_LE(player.calls.size(), 3 * 5) << player.calls.join(' ').toStdString();
    for (const QString &action : player.calls)
        EXPECT_TRUE(QStringList({"play", "playPause", "skip 1", "skip 2", "skip 3"}).contains(action))
            << action.toStdString();
}

// Calls that come within one turn of the event loop are one action of each kind; those that
// come after it wait for the spacing to end, and are one action again.
TEST_F(Mpris, CallsOfOneTurnActOnce)
{
    RecordingRemote player;
    MprisControls controls(clock);
    controls.serve(player);
    const platform::desktop::RemoteCall flood[] = {platform::desktop::RemoteCall::Play,
                                                   platform::desktop::RemoteCall::Next,
                                                   platform::desktop::RemoteCall::PlayPause};
    for (int i = 0; i < 30000; ++i)
        controls.ask(flood[i % 3]);
    EXPECT_TRUE(QTest::qWaitFor([&player] { return player.calls.size() == 3; }, 2000));
    QCoreApplication::processEvents();
    EXPECT_EQ(player.calls, (QStringList{"play", "skip 3", "playPause"}));

    player.calls.clear();
    clock.advance(MprisControls::kActSpacingMs / 2);
    controls.ask(platform::desktop::RemoteCall::Next);
    QCoreApplication::processEvents();
    controls.ask(platform::desktop::RemoteCall::Next);
    clock.advance(MprisControls::kActSpacingMs / 2 - 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(player.calls.isEmpty());
    clock.advance(1);
    EXPECT_EQ(player.calls, QStringList{"skip 2"});
    controls.ask(platform::desktop::RemoteCall::Stop);
    clock.advance(MprisControls::kActSpacingMs);
    EXPECT_EQ(player.calls, (QStringList{"skip 2", "stop"}));
}

// While a track's open is in flight the calls are answered and wait, folded; they act once
// the player tells that the open has ended.
TEST_F(Mpris, CallsWaitForAnOpenInFlight)
{
    RecordingRemote player;
    player.opening = true;
    MprisControls controls(clock);
    controls.serve(player);
    for (const char *method : {"Next", "Next", "Stop", "Play"})
        EXPECT_EQ(call(kPlayer, method).type(), QDBusMessage::ReplyMessage) << method;
    call(kRoot, "Identity");
    QCoreApplication::processEvents();
    EXPECT_TRUE(player.calls.isEmpty());
    player.opening = false;
    controls.changed();
    EXPECT_TRUE(QTest::qWaitFor([&player] { return !player.calls.isEmpty(); }, 2000));
    EXPECT_EQ(player.calls, (QStringList{"skip 2", "play"}));
}

// Changes are told once per turn of the event loop, only those that changed, and never the
// position.
TEST_F(Mpris, PropertiesChanged)
{
    RecordingRemote player;
    MprisControls controls(clock);
    controls.serve(player);
    SignalLog log;
    ASSERT_TRUE(client->connect(QString(), kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                QStringLiteral("PropertiesChanged"), &log,
                                SLOT(propertiesChanged(QString, QVariantMap, QStringList))));
    call(kRoot, "Identity"); // a round trip: the match rule is in place

    player.playing = true;
    controls.changed();
    player.current.title = QStringLiteral("next.mp3");
    player.current.path = "/music/next.mp3";
    controls.changed();
    ASSERT_TRUE(QTest::qWaitFor([&log] { return !log.changes.isEmpty(); }, 2000));
    EXPECT_EQ(log.interfaces, QStringList{kPlayer});
    const QVariantMap changed = log.changes.constFirst();
    EXPECT_EQ(QStringList(changed.keys()), (QStringList{"Metadata", "PlaybackStatus"}));
    EXPECT_EQ(changed.value("PlaybackStatus").toString(), QStringLiteral("Playing"));
    EXPECT_EQ(qdbus_cast<QVariantMap>(changed.value("Metadata")).value("xesam:title").toString(),
              QStringLiteral("next.mp3"));

    player.current = RemoteTrack{};
    controls.changed();
    ASSERT_TRUE(QTest::qWaitFor([&log] { return log.changes.size() == 2; }, 2000));
    EXPECT_EQ(QStringList(log.changes[1].keys()), (QStringList{"CanPlay", "Metadata"}))
        << "still playing, so CanPause stays";
}

// A track held while the sound output is away shows as paused; when it goes on, Playing again
// and Seeked with where it goes on from, which no other change of state sends.
TEST_F(Mpris, HeldWhileTheSoundIsAway)
{
    RecordingRemote player;
    player.playing = true;
    MprisControls controls(clock);
    controls.serve(player);
    SignalLog log;
    ASSERT_TRUE(client->connect(QString(), kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                QStringLiteral("PropertiesChanged"), &log,
                                SLOT(propertiesChanged(QString, QVariantMap, QStringList))));
    ASSERT_TRUE(client->connect(QString(), kPath, kPlayer, QStringLiteral("Seeked"), &log, SLOT(seeked(qlonglong))));
    call(kRoot, "Identity"); // a round trip: the match rules are in place

    const struct {
        const char *name;
        bool playing, held;
        const char *status;
        bool seeked;
    } steps[] = {
        {"the sound goes away", true, true, "Paused", false}, {"it is back", true, false, "Playing", true},
        {"away again", true, true, "Paused", false},          {"stopped while away", false, false, "Stopped", false},
        {"played again", true, false, "Playing", false},
    };
    int told = 0, seeks = 0;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        player.playing = step.playing;
        player.held = step.held;
        controls.changed();
        ASSERT_TRUE(QTest::qWaitFor([&] { return log.changes.size() > told; }, 2000));
        EXPECT_EQ(log.changes[told++].value("PlaybackStatus").toString(), QLatin1String(step.status));
        EXPECT_EQ(property(kPlayer, "PlaybackStatus").toString(), QLatin1String(step.status));
        // A Seeked sent with the change comes before the answer to the round trip above.
        if (step.seeked) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return log.seekedTo.size() == seeks + 1; }, 2000));
            EXPECT_EQ(log.seekedTo.constLast(), 2'500'000);
            ++seeks;
        }
        EXPECT_EQ(log.seekedTo.size(), seeks);
    }
}

// A track is shown by its tags where it has them, the file name standing in for a missing
// title; its cover is a file in the cache folder, named anew for each picture, and removed
// once another picture, none, or no track is shown, and when the controls go.
TEST_F(Mpris, TrackShownByItsTags)
{
    QTemporaryDir cache;
    const QString folder = cache.path() + QStringLiteral("/mirvane/"); // made at the first write
    const auto coverFiles = [&folder] { return QDir(folder).entryList(QDir::Files); };
    const auto fileOf = [](const QVariantMap &metadata) {
        return QUrl(metadata.value("mpris:artUrl").toString()).toLocalFile();
    };
    const auto contents = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    };
    RecordingRemote player;
    player.current.taggedTitle = QStringLiteral("Тихий вечер");
    player.current.artists = QStringList{QStringLiteral("One"), QStringLiteral("Two")};
    player.current.album = QStringLiteral("Evening Calm");
    player.current.trackNumber = 3;
    player.current.cover = QByteArray("\xff\xd8\xff\xe0 a picture");
    {
        MprisControls controls(clock, folder);
        controls.serve(player);
        QVariantMap metadata = qdbus_cast<QVariantMap>(property(kPlayer, "Metadata"));
        EXPECT_EQ(metadata.value("xesam:title").toString(), QStringLiteral("Тихий вечер"));
        EXPECT_EQ(metadata.value("xesam:artist").toStringList(), player.current.artists);
        EXPECT_EQ(metadata.value("xesam:album").toString(), QStringLiteral("Evening Calm"));
        EXPECT_EQ(metadata.value("xesam:trackNumber").toInt(), 3);
        const QString first = fileOf(metadata);
        EXPECT_TRUE(first.startsWith(folder) && first.endsWith(".jpg")) << first.toStdString();
        EXPECT_EQ(contents(first), player.current.cover);
        EXPECT_EQ(qdbus_cast<QVariantMap>(property(kPlayer, "Metadata")).value("mpris:artUrl"),
                  metadata.value("mpris:artUrl"))
            << "the same picture keeps its file";

        SignalLog log;
        ASSERT_TRUE(client->connect(QString(), kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("PropertiesChanged"), &log,
                                    SLOT(propertiesChanged(QString, QVariantMap, QStringList))));
        call(kRoot, "Identity"); // a round trip: the match rule is in place
        player.current.cover = QByteArray("\x89PNG another picture");
        controls.changed();
        ASSERT_TRUE(QTest::qWaitFor([&log] { return !log.changes.isEmpty(); }, 2000));
        metadata = qdbus_cast<QVariantMap>(log.changes.constFirst().value("Metadata"));
        const QString second = fileOf(metadata);
        EXPECT_TRUE(second.endsWith(".png")) << second.toStdString();
        EXPECT_EQ(contents(second), player.current.cover);
        EXPECT_EQ(coverFiles(), QStringList{QFileInfo(second).fileName()}) << "the first one is removed";

        player.current.cover.clear();
        player.current.taggedTitle.clear();
        player.current.artists.clear();
        metadata = qdbus_cast<QVariantMap>(property(kPlayer, "Metadata"));
        EXPECT_EQ(metadata.value("xesam:title").toString(), QStringLiteral("b&c.mp3"));
        EXPECT_FALSE(metadata.contains("xesam:artist"));
        EXPECT_FALSE(metadata.contains("mpris:artUrl"));
        EXPECT_EQ(coverFiles(), QStringList());

        player.current.cover = QByteArray("\xff\xd8\xff\xe0 a picture");
        EXPECT_FALSE(fileOf(qdbus_cast<QVariantMap>(property(kPlayer, "Metadata"))).isEmpty());
        EXPECT_EQ(coverFiles().size(), 1);
        player.current.index = -1;
        EXPECT_FALSE(qdbus_cast<QVariantMap>(property(kPlayer, "Metadata")).contains("mpris:artUrl"));
        EXPECT_EQ(coverFiles(), QStringList()) << "no track, no picture";
        player.current.index = 0;
        EXPECT_FALSE(fileOf(qdbus_cast<QVariantMap>(property(kPlayer, "Metadata"))).isEmpty());
    }
    EXPECT_EQ(coverFiles(), QStringList()) << "removed at the end";
}

// A second copy of the program keeps the first one's name free: it adds its process id.
TEST_F(Mpris, SecondCopyTakesAnInstanceName)
{
    ASSERT_TRUE(client->registerService(kName));
    RecordingRemote player;
    MprisControls controls(clock);
    controls.serve(player);
    EXPECT_EQ(controls.busName(), QStringLiteral("%1.instance%2").arg(kName).arg(getpid()));
    EXPECT_EQ(property(kRoot, "Identity", controls.busName()).toString(), QStringLiteral("Mirvane"));
    client->unregisterService(kName);
}

#include "MprisTest.moc"
