// The folder music player: the play list, the playSelectedTrack/Stop button and the one-second timer.

#include "menu/MenuWindow.h"

#include "platform/app/Application.h"
#include "platform/app/Dialogs.h"
#include "platform/core/Error.h"
#include "platform/core/FileSearch.h"

using namespace platform;

namespace {

// The player's one message of its own, for a track that cannot be opened.
const QString kFileAccessError = QStringLiteral("Ошибка обращения к файлу");

// Minutes without leading zeros, seconds as two digits: 0:01, 1:00, 12:07.
QString elapsedText(int minutes, int seconds)
{
    return QStringLiteral("%1:%2").arg(minutes).arg(seconds, 2, 10, QLatin1Char('0'));
}

} // namespace

void MenuWindow::onFolderChanged()
{
    m_currentFolder = folderTree->selectedPath() + '/';
    listTracks(m_currentFolder);
    if (playList->count() > 0) {
        playList->setItemIndex(0);
        trackName->setCaption(playList->itemText(0));
    }
}

void MenuWindow::listTracks(const QByteArray &folder)
{
    playList->clear();
    // Raises "Unable to insert a line" when the list is full; the names added so far stay and
    // none is selected.
    playList->addItems(findFiles(folder + "*.mp3"));
    if (playList->count() > 0)
        playList->setItemIndex(0);
}

void MenuWindow::onTrackClicked()
{
    trackName->setCaption(playList->itemText(playList->itemIndex()));
    playSelectedTrack();
}

void MenuWindow::playSelectedTrack()
{
    const int index = playList->itemIndex();
    trackName->setCaption(playList->itemText(index));
    mediaPlayer->fileName = m_currentFolder + '/' + playList->itemName(index);
    try {
        mediaPlayer->open();
    } catch (const MediaDeviceError &) {
        // The track that played before is closed now. A timer still running from it would
        // ask a closed device for its end on the next tick, so it stops here; the playSelectedTrack/Stop
        // button still reads "Stop" and its next click ends the state.
        playerTimer->setEnabled(false);
        Application &app = Application::instance();
        app.services().messageDialog->show(app.title(), kFileAccessError);
        return;
    }
    mediaPlayer->play();
    m_elapsedMinutes = 0;
    m_elapsedSeconds = 0;
    playerTimer->setEnabled(true);
    playStopButton->setCaption(QStringLiteral("Stop"));
}

void MenuWindow::onPlayStopClicked()
{
    if (playStopButton->caption() == QLatin1String("Play")) {
        playSelectedTrack();
        playStopButton->setCaption(QStringLiteral("Stop"));
    } else {
        playStopButton->setCaption(QStringLiteral("Play"));
        mediaPlayer->stop();
        playerTimer->setEnabled(false);
    }
}

void MenuWindow::onPlayerTick()
{
    if (m_elapsedSeconds >= 59) {
        m_elapsedSeconds = 0;
        ++m_elapsedMinutes;
    } else {
        ++m_elapsedSeconds;
    }
    elapsedTime->setCaption(elapsedText(m_elapsedMinutes, m_elapsedSeconds));

    // The device reports the position equal to the length once its decoder has finished,
    // so this sees the end of every track, whatever length the file claimed. The position is
    // asked first, then the length, in two statements: the operands of "<" could be asked
    // in either order.
    const qint32 position = mediaPlayer->position();
    const qint32 length = mediaPlayer->length();
    if (position < length)
        return;

    playerTimer->setEnabled(false);
    mediaPlayer->stop();
    const int index = playList->itemIndex();
    const int last = playList->count() - 1;
    if (index < last) {
        playList->setItemIndex(index + 1);
        playSelectedTrack();
    } else if (index == last && replayAll->isChecked()) {
        playList->setItemIndex(0);
        playSelectedTrack();
    }
}
