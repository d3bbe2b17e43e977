#pragma once
// What the desktop's media controls (media keys, panels, the lock screen, playerctl) see of
// the program's player and may ask of it. The program implements it; MediaControls serves it.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <utility>

namespace platform::desktop {

struct RemoteTrack {
    RemoteTrack() = default;
    RemoteTrack(int index, QString title, QByteArray path, qint64 lengthMs = -1)
        : index(index), title(std::move(title)), path(std::move(path)), lengthMs(lengthMs)
    {
    }

    int index = -1;       // its place in the play list; -1: there is no track
    QString title;        // the name the play list shows
    QByteArray path;      // the file's absolute path (file-system bytes)
    qint64 lengthMs = -1; // -1: not known yet
    // What the file's tags say, once it is open; empty (0) where they say nothing.
    QString taggedTitle;
    QStringList artists;
    QString album;
    int trackNumber = 0;
    QByteArray cover; // an embedded picture's bytes
};

class Remote {
public:
    virtual ~Remote() = default;

    virtual bool isPlaying() const = 0;
    // Playing, but the sound output is lost and the track holds its place until it is back.
    virtual bool isHeld() const { return false; }
    virtual RemoteTrack track() const = 0;
    virtual qint64 positionMs() const = 0;
    virtual bool canPlay() const = 0;
    virtual bool canGoNext() const = 0;
    virtual bool canGoPrevious() const = 0;
    // The play list's length: no count of Next or Previous calls goes further.
    virtual int entryCount() const = 0;
    // A track's open goes on (its file system is slow): what is asked meanwhile waits until
    // the open has ended, which the player tells as a change, so that at most one open is in
    // flight however many calls come.
    virtual bool isOpening() const = 0;

    // Each acts as the matching click would; errors go to the handler guard.
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual void playPause() = 0;
    // Moves `entries` entries on (back when negative) as that many Next or Previous clicks
    // would, and plays the entry reached: one track opened, not one per entry passed.
    virtual void skip(int entries) = 0;
    // Shows the player's window; ends the program as closing its main window does.
    virtual void raise() = 0;
    virtual void quit() = 0;
};

} // namespace platform::desktop
