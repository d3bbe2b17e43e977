#include "platform/desktop/MprisControls.h"

#include "platform/core/Guard.h"
#include "platform/core/Places.h"
#include "platform/desktop/MprisAdaptors.h"
#include "platform/desktop/Remote.h"
#include "platform/desktop/SessionBus.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <unistd.h>

namespace platform::desktop {

namespace {

const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kBusName = QStringLiteral("org.mpris.MediaPlayer2.mirvane");
const QString kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

// Same file, same id: a panel tells a new track from the one it shows by this.
QString trackId(const RemoteTrack &track)
{
    return QStringLiteral("/org/mirvane/Mirvane/track/%1").arg(qHash(track.path), 0, 16);
}

QString fileUrl(const QByteArray &path)
{
    // The bytes as the file system has them: a name need not be valid UTF-8.
    return QStringLiteral("file://") + QString::fromLatin1(path.toPercentEncoding("/"));
}

} // namespace

// The properties PropertiesChanged reports, as last told.
struct MprisControls::Shown {
    QString status;
    QVariantMap metadata;
    QString trackKey; // what the metadata shows, as text: compared instead of the map's variants
    bool canPlay = false;
    bool canPause = false;
    bool canGoNext = false;
    bool canGoPrevious = false;
};

MprisControls::MprisControls(Clock &clock, const QString &coverFolder)
    : m_cover(coverFolder), m_clock(clock), m_spacingTimer(clock)
{
    m_spacingTimer.setOnTimer([this] {
        m_spacingTimer.setEnabled(false);
        act();
    });
    // One zero-timer for all the calls pending, which takes its turn among the window's own
    // events, not an event posted per call, which would queue ahead of them.
    m_actTimer.setSingleShot(true);
    m_actTimer.setInterval(0);
    QObject::connect(&m_actTimer, &QTimer::timeout, [this] { act(); });
}

MprisControls::~MprisControls()
{
    if (m_bus) {
        m_bus->unregisterObject(kObjectPath);
        if (!m_busName.isEmpty())
            m_bus->unregisterService(m_busName);
    }
}

void MprisControls::serve(Remote &player)
{
    if (m_player)
        return;
    m_player = &player;
    m_bus = sessionBus();
    if (!m_bus)
        return;
    m_object = std::make_unique<QObject>();
    new MprisRootAdaptor(m_object.get(), *this);
    new MprisPlayerAdaptor(m_object.get(), *this);
    if (!m_bus->registerObject(kObjectPath, m_object.get(), QDBusConnection::ExportAdaptors)) {
        warnOnce("the media player object cannot be registered on the session bus");
        return;
    }
    // Another copy of the program keeps the plain name; this one adds its process id, as
    // MPRIS has it for a second instance.
    QDBusConnectionInterface *names = m_bus->interface();
    for (const QString &name : {kBusName, kBusName + QStringLiteral(".instance%1").arg(getpid())}) {
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = names->registerService(
            name, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
        if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
            m_busName = name;
            break;
        }
    }
    if (m_busName.isEmpty())
        warnOnce("the media player's name cannot be registered on the session bus");
    m_told = std::make_unique<Shown>(shown());
}

void MprisControls::changed()
{
    // The end of a track's open is a change: calls that waited for it go on.
    if (!m_pending.isEmpty())
        actLater();
    if (!m_told || m_changePending)
        return;
    m_changePending = true;
    QTimer::singleShot(0, m_object.get(), [this] {
        m_changePending = false;
        tellChanges();
    });
}

QString MprisControls::playbackStatus() const
{
    if (!m_player->isPlaying())
        return QStringLiteral("Stopped");
    return m_player->isHeld() ? QStringLiteral("Paused") : QStringLiteral("Playing");
}

bool MprisControls::canPause() const { return m_player->isPlaying() || m_player->canPlay(); }

QVariantMap MprisControls::metadata()
{
    const RemoteTrack track = m_player->track();
    QVariantMap map;
    // The picture goes with the track: none shown is none kept.
    const QString cover = m_cover.show(track.index < 0 ? QByteArray() : track.cover);
    if (track.index < 0) {
        map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(kNoTrack)));
        return map;
    }
    map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackId(track))));
    map.insert(QStringLiteral("xesam:title"), track.taggedTitle.isEmpty() ? track.title : track.taggedTitle);
    map.insert(QStringLiteral("xesam:url"), fileUrl(track.path));
    if (track.lengthMs >= 0)
        map.insert(QStringLiteral("mpris:length"), qlonglong(track.lengthMs) * 1000);
    if (!track.artists.isEmpty())
        map.insert(QStringLiteral("xesam:artist"), track.artists);
    if (!track.album.isEmpty())
        map.insert(QStringLiteral("xesam:album"), track.album);
    if (track.trackNumber > 0)
        map.insert(QStringLiteral("xesam:trackNumber"), track.trackNumber);
    if (!cover.isEmpty())
        map.insert(QStringLiteral("mpris:artUrl"), fileUrl(QFile::encodeName(cover)));
    return map;
}

MprisControls::Shown MprisControls::shown()
{
    Shown now;
    now.status = playbackStatus();
    now.metadata = metadata();
    const RemoteTrack track = m_player->track();
    // The cover's file name stands for the picture.
    now.trackKey = track.index < 0 ? QString()
                                   : QStringList{trackId(track),
                                                 track.title,
                                                 track.taggedTitle,
                                                 track.artists.join(QLatin1Char('\t')),
                                                 track.album,
                                                 QString::number(track.trackNumber),
                                                 QString::number(track.lengthMs),
                                                 now.metadata.value(QStringLiteral("mpris:artUrl")).toString()}
                                         .join(QLatin1Char('\n'));
    now.canPlay = m_player->canPlay();
    now.canPause = canPause();
    now.canGoNext = m_player->canGoNext();
    now.canGoPrevious = m_player->canGoPrevious();
    return now;
}

void MprisControls::tellChanges()
{
    const Shown now = shown();
    QVariantMap changes;
    if (now.status != m_told->status)
        changes.insert(QStringLiteral("PlaybackStatus"), now.status);
    if (now.trackKey != m_told->trackKey)
        changes.insert(QStringLiteral("Metadata"), now.metadata);
    const struct {
        const char *name;
        bool now, told;
    } flags[] = {
        {"CanPlay", now.canPlay, m_told->canPlay},
        {"CanPause", now.canPause, m_told->canPause},
        {"CanGoNext", now.canGoNext, m_told->canGoNext},
        {"CanGoPrevious", now.canGoPrevious, m_told->canGoPrevious},
    };
    for (const auto &flag : flags)
        if (flag.now != flag.told)
            changes.insert(QString::fromLatin1(flag.name), flag.now);
    // A track held while its sound was away goes on from where it was held: a panel that
    // counts the position on by itself from the last Playing is told where that is.
    const bool resumed = m_told->status == QLatin1String("Paused") && now.status == QLatin1String("Playing");
    *m_told = now;
    if (changes.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << kPlayerInterface << changes << QStringList();
    m_bus->send(signal);
    if (resumed) {
        QDBusMessage seeked = QDBusMessage::createSignal(kObjectPath, kPlayerInterface, QStringLiteral("Seeked"));
        seeked << qlonglong(m_player->positionMs()) * 1000;
        m_bus->send(seeked);
    }
}

void MprisControls::ask(RemoteCall call)
{
    if (!m_player)
        return;
    m_pending.add(call, m_player->entryCount());
    // Called from the bus's delivery: a timer the clock refuses is the error box's, not Qt's.
    guarded([this] { actLater(); });
}

void MprisControls::actLater()
{
    if (m_actTimer.isActive() || m_spacingTimer.enabled() || m_player->isOpening())
        return;
    const qint64 since = m_clock.nowMs() - m_actedAtMs;
    if (since >= kActSpacingMs) {
        m_actTimer.start();
        return;
    }
    m_spacingTimer.setInterval(int(kActSpacingMs - since));
    m_spacingTimer.setEnabled(true);
}

void MprisControls::act()
{
    // A click would not reach the program's windows either.
    if (QGuiApplication::modalWindow()) {
        m_pending.clear();
        return;
    }
    if (m_player->isOpening())
        return; // changed() comes when the open ends
    if (m_pending.isEmpty())
        return;
    m_actedAtMs = m_clock.nowMs();
    m_pending.actOn(*m_player, [](const std::function<void()> &action) { guarded(action); });
}

MprisRootAdaptor::MprisRootAdaptor(QObject *object, MprisControls &controls)
    : QDBusAbstractAdaptor(object), m_controls(controls)
{
}

QString MprisRootAdaptor::identity() const { return QStringLiteral("Mirvane"); }
QString MprisRootAdaptor::desktopEntry() const { return desktopId(); }
void MprisRootAdaptor::Raise() { m_controls.ask(RemoteCall::Raise); }
void MprisRootAdaptor::Quit() { m_controls.ask(RemoteCall::Quit); }

MprisPlayerAdaptor::MprisPlayerAdaptor(QObject *object, MprisControls &controls)
    : QDBusAbstractAdaptor(object), m_controls(controls)
{
}

QString MprisPlayerAdaptor::playbackStatus() const { return m_controls.playbackStatus(); }
QVariantMap MprisPlayerAdaptor::metadata() const { return m_controls.metadata(); }
qlonglong MprisPlayerAdaptor::position() const { return m_controls.player().positionMs() * 1000; }
bool MprisPlayerAdaptor::canGoNext() const { return m_controls.player().canGoNext(); }
bool MprisPlayerAdaptor::canGoPrevious() const { return m_controls.player().canGoPrevious(); }
bool MprisPlayerAdaptor::canPlay() const { return m_controls.player().canPlay(); }
bool MprisPlayerAdaptor::canPause() const { return m_controls.canPause(); }

void MprisPlayerAdaptor::Play() { m_controls.ask(RemoteCall::Play); }
// No pause: stopping is the nearest, and the next Play starts the track again.
void MprisPlayerAdaptor::Pause() { m_controls.ask(RemoteCall::Stop); }
void MprisPlayerAdaptor::PlayPause() { m_controls.ask(RemoteCall::PlayPause); }
void MprisPlayerAdaptor::Stop() { m_controls.ask(RemoteCall::Stop); }
void MprisPlayerAdaptor::Next() { m_controls.ask(RemoteCall::Next); }
void MprisPlayerAdaptor::Previous() { m_controls.ask(RemoteCall::Previous); }

} // namespace platform::desktop
