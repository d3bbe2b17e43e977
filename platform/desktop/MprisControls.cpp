#include "platform/desktop/MprisControls.h"

#include "platform/core/Guard.h"
#include "platform/core/Places.h"
#include "platform/desktop/MprisAdaptors.h"
#include "platform/desktop/RemotePlayer.h"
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

MprisControls::MprisControls(const QString &coverFolder) : m_cover(coverFolder) {}

MprisControls::~MprisControls()
{
    if (m_bus) {
        m_bus->unregisterObject(kObjectPath);
        if (!m_busName.isEmpty())
            m_bus->unregisterService(m_busName);
    }
}

void MprisControls::serve(RemotePlayer &player)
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

void MprisControls::later(std::function<void(RemotePlayer &)> action)
{
    QTimer::singleShot(0, m_object.get(), [this, action = std::move(action)] {
        // A click would not reach the program's windows either.
        if (QGuiApplication::modalWindow())
            return;
        guarded([this, &action] { action(*m_player); });
    });
}

MprisRootAdaptor::MprisRootAdaptor(QObject *object, MprisControls &controls)
    : QDBusAbstractAdaptor(object), m_controls(controls)
{
}

QString MprisRootAdaptor::identity() const { return QStringLiteral("Mirvane"); }
QString MprisRootAdaptor::desktopEntry() const { return desktopId(); }
void MprisRootAdaptor::Raise()
{
    m_controls.later([](RemotePlayer &p) { p.raise(); });
}
void MprisRootAdaptor::Quit()
{
    m_controls.later([](RemotePlayer &p) { p.quit(); });
}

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

void MprisPlayerAdaptor::Play()
{
    m_controls.later([](RemotePlayer &p) { p.play(); });
}
// No pause: stopping is the nearest, and the next Play starts the track again.
void MprisPlayerAdaptor::Pause()
{
    m_controls.later([](RemotePlayer &p) { p.stop(); });
}
void MprisPlayerAdaptor::PlayPause()
{
    m_controls.later([](RemotePlayer &p) { p.playPause(); });
}
void MprisPlayerAdaptor::Stop()
{
    m_controls.later([](RemotePlayer &p) { p.stop(); });
}
void MprisPlayerAdaptor::Next()
{
    m_controls.later([](RemotePlayer &p) { p.next(); });
}
void MprisPlayerAdaptor::Previous()
{
    m_controls.later([](RemotePlayer &p) { p.previous(); });
}

} // namespace platform::desktop
