#include "menu/FolderPlayer.h"

#include "platform/application/Dialogs.h"
#include "platform/core/BoundedCall.h"
#include "platform/core/Error.h"
#include "platform/core/Guard.h"

using namespace platform;

namespace {

// The player's one message of its own, for a track that cannot be opened.
const QString kFileAccessError = QStringLiteral("Ошибка обращения к файлу");

// Minutes without leading zeros, seconds as two digits: 0:01, 1:00, 12:07.
QString elapsedText(int minutes, int seconds)
{
    return QStringLiteral("%1:%2").arg(minutes).arg(seconds, 2, 10, QLatin1Char('0'));
}

// The desktop shows a track by its tags where it has them; the track name keeps the file name.
FolderPlayer::Track withTags(FolderPlayer::Track track, const TrackTags &tags)
{
    track.taggedTitle = tags.title;
    track.artists = tags.artists;
    track.album = tags.album;
    track.trackNumber = tags.trackNumber;
    track.cover = tags.cover;
    return track;
}

} // namespace

FolderPlayer::FolderPlayer(Clock &clock, MediaDevice *device, MessageDialog &messages, const QString &title,
                           PlayerView &view)
    : m_view(view),
      m_messages(messages),
      m_title(title),
      m_tick(std::make_unique<Timer>(clock, handler(this, &FolderPlayer::tick))),
      m_lateOpenTimer(std::make_unique<Timer>(clock, handler(this, &FolderPlayer::lateOpenTick))),
      m_media(device)
{
    m_lateOpenTimer->setInterval(kLateOpenMs);
    m_view.showButtonCaption(QStringLiteral("Play")); // Idle
}

FolderPlayer::~FolderPlayer() = default;

void FolderPlayer::setState(State state)
{
    m_state = state;
    // The button plays only while it reads exactly "Play", which is only ever in Idle: the
    // two Stop states differ in what plays, not in what a click does.
    m_view.showButtonCaption(state == State::Idle ? QStringLiteral("Play") : QStringLiteral("Stop"));
    notify();
}

void FolderPlayer::notify()
{
    if (m_onChange)
        m_onChange();
}

void FolderPlayer::playClickedEntry()
{
    m_view.showTrackName(m_view.entryText(m_view.selectedEntry()));
    playSelected();
}

void FolderPlayer::playSelected()
{
    const int index = m_view.selectedEntry();
    // With nothing selected this raises the list's index error, and nothing changes.
    const QString title = m_view.entryText(index);
    m_view.showTrackName(title);
    const QByteArray name = m_view.entryName(index);
    // The device opens folder, "/" and name; the folder already ends in "/", so its file name
    // holds two, which the file system reads as one. That name is never shown: the desktop is
    // told `path`, with one.
    m_media.fileName = m_folder + '/' + name;
    const QByteArray path = m_folder + name;
    cancelLateOpen();
    m_advanceWaiting = false;
    const quint64 opening = ++m_opening;
    bool opened = false;
    try {
        opened = m_media.openWithin(kFileSystemWait, [this, opening](const QString &error) {
            guarded([&] { lateOpenEnded(opening, error); });
        });
    } catch (const MediaDeviceError &) {
        openFailed();
        return;
    }
    if (!opened) {
        // The track before is closed; the tick waits for this one, the window goes on.
        m_tick->setEnabled(false);
        m_playing = Track{};
        m_lateOpen = LateOpen{opening, index, title, path, 0};
        m_lateOpenTimer->setEnabled(true);
        return;
    }
    started(index, title, path);
}

void FolderPlayer::started(int index, const QString &title, const QByteArray &path)
{
    m_media.play();
    m_elapsedMinutes = 0;
    m_elapsedSeconds = 0;
    m_tick->setEnabled(true);
    m_playing = withTags(Track{index, title, path, -1}, m_media.tags());
    setState(State::Playing);
}

void FolderPlayer::openFailed()
{
    // The track that played before is closed now. A tick still running from it would
    // ask a closed device for its end, so it stops here; a button that read "Stop"
    // still does, and its next click ends the state.
    m_tick->setEnabled(false);
    m_playing = Track{};
    setState(m_state == State::Playing ? State::Ended : m_state);
    m_messages.show(m_title, kFileAccessError);
}

void FolderPlayer::lateOpenEnded(quint64 opening, const QString &error)
{
    if (!m_lateOpen || m_lateOpen->opening != opening)
        return;
    const LateOpen open = *m_lateOpen;
    m_lateOpen.reset();
    m_lateOpenTimer->setEnabled(false);
    if (error.isEmpty())
        started(open.index, open.title, open.path);
    else
        openFailed();
}

void FolderPlayer::lateOpenTick()
{
    if (!m_lateOpen) {
        m_lateOpenTimer->setEnabled(false);
        return;
    }
    // A share that answers slowly goes on; one that has read nothing for a whole period
    // has stopped answering.
    const qint64 progress = m_media.openProgress();
    if (progress > m_lateOpen->progress) {
        m_lateOpen->progress = progress;
        return;
    }
    cancelLateOpen();
    openFailed();
}

bool FolderPlayer::cancelLateOpen()
{
    if (!m_lateOpen)
        return false;
    m_lateOpen.reset();
    m_lateOpenTimer->setEnabled(false);
    m_media.close(); // what the worker still reads is dropped when it comes
    return true;
}

void FolderPlayer::listingArrived()
{
    if (!m_advanceWaiting)
        return;
    m_advanceWaiting = false;
    advanceTellingTheDesktop();
}

void FolderPlayer::toggle()
{
    if (m_state == State::Idle) {
        playSelected();
        // The caption reads "Stop" afterwards even when the file failed to open.
        if (m_state != State::Playing)
            setState(State::Ended);
    } else {
        stopFromButton();
    }
}

void FolderPlayer::stopFromButton()
{
    m_advanceWaiting = false;
    if (cancelLateOpen()) {
        // Nothing has played yet: there is nothing to stop.
        setState(State::Idle);
        return;
    }
    setState(State::Idle);
    // Raises "No MCI device open" after a failed open; the caption has turned all the same.
    m_media.stop();
    m_tick->setEnabled(false);
}

void FolderPlayer::tick()
{
    if (m_elapsedSeconds >= 59) {
        m_elapsedSeconds = 0;
        ++m_elapsedMinutes;
    } else {
        ++m_elapsedSeconds;
    }
    m_view.showElapsed(elapsedText(m_elapsedMinutes, m_elapsedSeconds));

    // The device reports the position equal to the length once its decoder has finished,
    // so this sees the end of every track, whatever length the file claimed. The position is
    // asked first, then the length, in two statements: the operands of "<" could be asked
    // in either order.
    const qint32 position = m_media.position();
    const qint32 length = m_media.length();
    // The desktop shows a track whose sound is away as paused, and playing again once it is back.
    if (m_media.outputAway() != m_outputAwayTold) {
        m_outputAwayTold = !m_outputAwayTold;
        notify();
    }
    if (position < length)
        return;

    m_tick->setEnabled(false);
    m_media.stop();
    // The button keeps "Stop" when nothing follows. The end is told only once it is known
    // that nothing plays on, so that what the desktop holds for the playback (the sleep
    // request) is kept across an advance.
    m_state = State::Ended;
    if (m_listingPending) {
        m_advanceWaiting = true; // listingArrived() goes on
        return;
    }
    advanceTellingTheDesktop();
}

void FolderPlayer::advanceTellingTheDesktop()
{
    // An advance that fails still changed the state the desktop shows.
    try {
        advance();
    } catch (...) {
        notify();
        throw;
    }
    if (m_state != State::Playing)
        notify();
}

void FolderPlayer::advance()
{
    const int index = m_view.selectedEntry();
    const int last = m_view.entryCount() - 1;
    if (index < last) {
        m_view.selectEntry(index + 1);
        playSelected();
    } else if (index == last && m_view.replayAll()) {
        m_view.selectEntry(0);
        playSelected();
    }
}

void FolderPlayer::play()
{
    if (m_state == State::Idle)
        toggle();
    else if (m_state == State::Ended)
        playSelected();
}

void FolderPlayer::stop()
{
    if (m_state != State::Idle)
        stopFromButton();
}

int FolderPlayer::neighbour(int from, int step) const
{
    const int count = m_view.entryCount();
    const int index = from + step;
    if (count == 0)
        return -1;
    if (index >= 0 && index < count)
        return index;
    if (!m_view.replayAll())
        return -1;
    return step > 0 ? 0 : count - 1;
}

void FolderPlayer::skip(int entries)
{
    const int step = entries > 0 ? +1 : -1;
    int index = m_view.selectedEntry();
    bool moved = false;
    for (int left = entries > 0 ? entries : -entries; left > 0; --left) {
        const int to = neighbour(index, step);
        if (to < 0)
            break;
        index = to;
        moved = true;
    }
    if (!moved)
        return;
    m_view.selectEntry(index);
    playClickedEntry();
}

bool FolderPlayer::canPlay() const { return m_view.selectedEntry() >= 0; }
bool FolderPlayer::canGoNext() const { return neighbour(m_view.selectedEntry(), +1) >= 0; }
bool FolderPlayer::canGoPrevious() const { return neighbour(m_view.selectedEntry(), -1) >= 0; }
int FolderPlayer::entryCount() const { return m_view.entryCount(); }

FolderPlayer::Track FolderPlayer::currentTrack() const
{
    Track track = m_playing;
    if (m_state != State::Playing || track.index < 0) {
        // What a play would start: the selected entry.
        const int index = m_view.selectedEntry();
        if (index < 0 || index >= m_view.entryCount())
            return Track{};
        track = Track{index, m_view.entryText(index), m_folder + m_view.entryName(index), -1};
        // Its length and tags are known while the device still has that file open (stopped,
        // or at the end of the list).
        if (m_playing.index < 0 || track.path != m_playing.path)
            return track;
        track = withTags(track, m_media.tags());
    }
    try {
        track.lengthMs = m_media.length();
    } catch (const Error &) {
        track.lengthMs = -1;
    }
    return track;
}

qint64 FolderPlayer::positionMs() const { return m_media.position(); }
