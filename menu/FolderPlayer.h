#pragma once
// The folder music player: the selected entry of the play list played through the media
// device control, the one-second tick that counts the elapsed time and notices a track's
// end, and the advance to the next entry (back to the first with "Replay all").
//
// Its state is its own, and the Play/Stop button's caption follows it:
//   Idle     nothing plays; the button reads "Play" (at start, and after a stop)
//   Playing  a track plays and the tick runs; the button reads "Stop"
//   Ended    nothing plays, yet the button still reads "Stop": the list ended without
//            "Replay all", or a track failed to open after a play; one click ends the state
// The player does not own the view it drives (PlayerView): the list's entries and selection
// are the view's, and the player reads them as it needs them.

#include "menu/PlayerView.h"
#include "platform/core/Timer.h"
#include "platform/desktop/Remote.h"
#include "platform/media/MediaDeviceControl.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Clock;
class MediaDevice;
class MessageDialog;
} // namespace platform

class FolderPlayer {
public:
    enum class State { Idle, Playing, Ended };

    // What a track is known as while it plays, or before it plays: its path has folder and
    // name with one separator between them.
    using Track = platform::desktop::RemoteTrack;

    FolderPlayer(platform::Clock &clock, platform::MediaDevice *device, platform::MessageDialog &messages,
                 const QString &title, PlayerView &view);
    ~FolderPlayer();
    FolderPlayer(const FolderPlayer &) = delete;
    FolderPlayer &operator=(const FolderPlayer &) = delete;

    State state() const { return m_state; }

    // The listed folder's path ending in "/" (file-system bytes), from which tracks are found.
    const QByteArray &folder() const { return m_folder; }
    void setFolder(const QByteArray &folder) { m_folder = folder; }
    // The list was filled anew (a folder was selected), or "Replay all" changed: what can be
    // played next has changed.
    void listChanged() { notify(); }
    // The chosen folder's listing is late (its file system does not answer): a track's end
    // meanwhile waits for it before it advances. listingArrived() after the list is filled.
    void setListingPending(bool pending) { m_listingPending = pending; }
    void listingArrived();

    // The user's ways in: an entry chosen in the list, and the Play/Stop button.
    void playClickedEntry();
    void toggle();
    // Plays the selected entry from its start: its name in the track name, its file opened,
    // the elapsed count zeroed and the tick enabled (a tick already running goes on with its
    // second). A file that cannot be opened is the player's own message. A file whose file
    // system does not answer at once goes on opening while the window carries on, and plays
    // when it has opened; one that fails, or stops answering for kLateOpenMs, is the message.
    void playSelected();

    // How long a late open may go without reading a byte before it counts as failed.
    static constexpr int kLateOpenMs = 5000;

    // The desktop's remote controls, each as the matching click would act. play() and stop()
    // do nothing when the player is already as asked; next() and previous() select the
    // neighbouring entry and play it, wrapping only as "Replay all" wraps. skip(n) is n of
    // them (back when negative) with one track opened, at the entry reached; nothing when
    // there is not even one to move to.
    void play();
    void stop();
    void next() { skip(+1); }
    void previous() { skip(-1); }
    void skip(int entries);
    bool canPlay() const;
    bool canGoNext() const;
    bool canGoPrevious() const;
    int entryCount() const;
    // A late open goes on.
    bool isOpening() const { return m_lateOpen.has_value(); }

    // The track playing, else the one a play would start.
    Track currentTrack() const;
    // Where the playing track is, in milliseconds (0 with nothing open).
    qint64 positionMs() const;
    // The sound output is lost and the open track held (MediaDeviceControl::outputAway); a change is
    // told (the change callback) at the next tick.
    bool outputAway() const { return m_media.outputAway(); }

    // Called after every change a remote control may show: the state, the track, the list.
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

    platform::Timer &tickTimer() { return *m_tick; }
    platform::Timer &lateOpenTimer() { return *m_lateOpenTimer; }

private:
    // A track whose open goes on in the background.
    struct LateOpen {
        quint64 opening;
        int index;
        QString title;
        QByteArray path;
        qint64 progress;
    };
    void started(int index, const QString &title, const QByteArray &path);
    void openFailed();
    void lateOpenEnded(quint64 opening, const QString &error);
    void lateOpenTick();
    // Drops an open still going on; true if there was one.
    bool cancelLateOpen();
    void tick();
    // After a track's end: the next entry, or the first again with "Replay all".
    void advance();
    void advanceTellingTheDesktop();
    void setState(State state);
    void notify();
    void stopFromButton();
    // The entry after (+1) or before (-1) `from`, wrapping only with "Replay all"; -1 when
    // there is none.
    int neighbour(int from, int step) const;

    PlayerView &m_view;
    platform::MessageDialog &m_messages;
    QString m_title;
    std::unique_ptr<platform::Timer> m_tick;
    std::unique_ptr<platform::Timer> m_lateOpenTimer;
    platform::MediaDeviceControl m_media;
    State m_state = State::Idle;
    QByteArray m_folder;
    Track m_playing; // the track last opened, while it stays open
    std::optional<LateOpen> m_lateOpen;
    quint64 m_opening = 0; // counts the opens: a late outcome is taken only for the last one
    bool m_listingPending = false;
    bool m_advanceWaiting = false; // a track ended while the listing was late
    bool m_outputAwayTold = false;
    int m_elapsedMinutes = 0;
    int m_elapsedSeconds = 0;
    std::function<void()> m_onChange;
};
