#pragma once
// The player on the session bus as an MPRIS 2.2 media player
// (org.mpris.MediaPlayer2.mirvane, with .instance<pid> when another copy has that name):
// the desktop's media keys, panels and playerctl read its state and track and drive it.
//
// A call is answered at once; what it asks runs on a later turn of the event loop inside
// the handler guard, as a click would, and not at all while a modal box of the program is
// open. Calls that come faster than the player acts are folded (PendingRemoteCalls) and
// acted on together from one zero-timer, after the window's own events of that turn, and
// not while a track's open is in flight; after an action the next comes kActSpacingMs later
// at the soonest, so that a flood opens a few tracks a second, not one per turn.
//
// There is no pause: Pause stops (the next Play starts the track again), and CanPause
// follows CanPlay, so that the panels' play/pause button and PlayPause work. The one Paused
// shown is a track held while the sound output is lost (Remote::isHeld), which goes on
// by itself when the sound is back: then Playing, and Seeked with where it goes on from.
//
// A track is shown by its tags where the file has them (title, artists, album, number, and
// its embedded cover as a file in `coverFolder`: CoverArtFile), else by its file name.

#include "platform/core/Timer.h"
#include "platform/desktop/CoverArtFile.h"
#include "platform/desktop/MediaControls.h"
#include "platform/desktop/PendingRemoteCalls.h"

#include <QDBusConnection>
#include <QObject>
#include <QTimer>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace platform::desktop {

class Remote;

class MprisControls final : public MediaControls {
public:
    // `coverFolder`: where the shown track's cover picture is written (ending in "/"); empty:
    // no cover is shown.
    explicit MprisControls(Clock &clock, const QString &coverFolder = QString());

    // Well under the quarter of a second from which a user notices a wait, and longer than a
    // held key's repeat.
    static constexpr int kActSpacingMs = 100;
    ~MprisControls() override;

    void serve(Remote &player) override;
    void changed() override;

    // The bus name it holds; empty until served.
    QString busName() const { return m_busName; }

    // What the adaptors read and ask.
    Remote &player() const { return *m_player; }
    // Writes the track's cover file when the track shown changes.
    QVariantMap metadata();
    QString playbackStatus() const;
    bool canPause() const;
    // Folds the call into those pending; they run from the event loop, each in the guard,
    // unless a modal box is open then.
    void ask(RemoteCall call);

private:
    struct Shown;
    Shown shown();
    void tellChanges();
    void actLater();
    void act();

    Remote *m_player = nullptr;
    std::optional<QDBusConnection> m_bus;
    std::unique_ptr<QObject> m_object; // carries the two adaptors
    QString m_busName;
    std::unique_ptr<Shown> m_told; // what the desktop was told last
    bool m_changePending = false;
    CoverArtFile m_cover;
    Clock &m_clock;
    PendingRemoteCalls m_pending;
    QTimer m_actTimer;    // the next turn of the event loop
    Timer m_spacingTimer; // the end of the spacing after an action
    qint64 m_actedAtMs = -kActSpacingMs;
};

} // namespace platform::desktop
