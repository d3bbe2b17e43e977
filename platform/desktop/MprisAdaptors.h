/*
 * Both adaptors are children of one plain QObject that MprisControls::serve creates, registers and
 * owns. The getters answer at once, either with a constant or from the player's present state,
 * while the slots with a body hand a RemoteCall to MprisControls::ask and return before the player
 * has acted. Neither class keeps state of its own. Change notices are built in
 * MprisControls::tellChanges, so a property that starts to vary has to be compared there as well.
 */
#pragma once
// The two MPRIS 2.2 interfaces as Qt exports them: each property and method forwards to
// MprisControls, which reads the player and runs what a call asks from the event loop.

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

namespace platform::desktop {

class MprisControls;

class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool Fullscreen READ fullscreen)
    Q_PROPERTY(bool CanSetFullscreen READ canSetFullscreen)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
    // `object` becomes the parent: it deletes the adaptor, which therefore has to come from the
    // heap, and Qt finds the interface through it.
    MprisRootAdaptor(QObject *object, MprisControls &controls);

    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    bool fullscreen() const { return false; }
    bool canSetFullscreen() const { return false; }
    bool hasTrackList() const { return false; }
    QString identity() const;
    QString desktopEntry() const;
    // What OpenUri would open: nothing, as the player plays its chosen folder only.
    QStringList supportedUriSchemes() const { return {}; }
    QStringList supportedMimeTypes() const { return {}; }

public slots:
    void Raise();
    void Quit();

private:
    // Stays valid because MprisControls owns the parent object, and so this adaptor.
    MprisControls &m_controls;
};

class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(double Volume READ volume)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)
public:
    MprisPlayerAdaptor(QObject *object, MprisControls &controls);

    QString playbackStatus() const;
    // Also read for MinimumRate and MaximumRate, so the range a client sees is the single value
    // 1.0.
    double rate() const { return 1.0; }
    double volume() const { return 1.0; }
    QVariantMap metadata() const;
    // In microseconds, from the player's milliseconds: 1500 ms is reported as 1500000. serve()
    // sets the player before it registers the object, so the getters use it unchecked.
    qlonglong position() const;
    bool canGoNext() const;
    bool canGoPrevious() const;
    bool canPlay() const;
    // Also true while stopped if the player can play.
    bool canPause() const;
    bool canSeek() const { return false; }
    bool canControl() const { return true; }

public slots:
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next();
    void Previous();
    // Without seeking these do nothing, as MPRIS has it for CanSeek false.
    void Seek(qlonglong) {}
    void SetPosition(const QDBusObjectPath &, qlonglong) {}
    void OpenUri(const QString &) {}

signals:
    // Declared here for introspection; tellChanges sends the signal as a message of its own, when
    // a held track goes on.
    void Seeked(qlonglong position);

private:
    MprisControls &m_controls;
};

} // namespace platform::desktop
