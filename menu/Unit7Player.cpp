// The folder music player: the play list, the Play/Stop button and the one-second timer.

#include "menu/Unit7.h"

#include "platform/Application.h"
#include "platform/ErrorBox.h"
#include "platform/Error.h"
#include "platform/FileSearch.h"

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

void TForm7::ShellTreeView1Change()
{
    CurrentFolder = ShellTreeView1->selectedPath() + '/';
    PlayList(CurrentFolder);
    if (ListBox1->count() > 0) {
        ListBox1->setItemIndex(0);
        Label8->setCaption(ListBox1->itemText(0));
    }
}

void TForm7::PlayList(const QByteArray &folder)
{
    ListBox1->clear();
    // Raises "Unable to insert a line" when the list is full; the names added so far stay and
    // none is selected.
    ListBox1->addItems(findFiles(folder + "*.mp3"));
    if (ListBox1->count() > 0)
        ListBox1->setItemIndex(0);
}

void TForm7::ListBox1Click()
{
    Label8->setCaption(ListBox1->itemText(ListBox1->itemIndex()));
    Play();
}

void TForm7::Play()
{
    const int index = ListBox1->itemIndex();
    Label8->setCaption(ListBox1->itemText(index));
    MediaPlayer2->FileName = CurrentFolder + '/' + ListBox1->itemName(index);
    try {
        MediaPlayer2->Open();
    } catch (const MediaDeviceError &) {
        // The track that played before is closed now. A timer still running from it would
        // ask a closed device for its end on the next tick, so it stops here; the Play/Stop
        // button still reads "Stop" and its next click ends the state.
        Timer6->setEnabled(false);
        Application &app = Application::instance();
        app.services().messageDialog->show(app.title(), kFileAccessError);
        return;
    }
    MediaPlayer2->Play();
    ElapsedMinutes = 0;
    ElapsedSeconds = 0;
    Timer6->setEnabled(true);
    SpeedButton1->setCaption(QStringLiteral("Stop"));
}

void TForm7::SpeedButton1Click()
{
    if (SpeedButton1->Caption() == QLatin1String("Play")) {
        Play();
        SpeedButton1->setCaption(QStringLiteral("Stop"));
    } else {
        SpeedButton1->setCaption(QStringLiteral("Play"));
        MediaPlayer2->Stop();
        Timer6->setEnabled(false);
    }
}

void TForm7::Timer6Timer()
{
    if (ElapsedSeconds >= 59) {
        ElapsedSeconds = 0;
        ++ElapsedMinutes;
    } else {
        ++ElapsedSeconds;
    }
    Label9->setCaption(elapsedText(ElapsedMinutes, ElapsedSeconds));

    // The device reports the position equal to the length once its decoder has finished,
    // so this sees the end of every track, whatever length the file claimed.
    if (MediaPlayer2->Position() < MediaPlayer2->Length())
        return;

    Timer6->setEnabled(false);
    MediaPlayer2->Stop();
    const int index = ListBox1->itemIndex();
    const int last = ListBox1->count() - 1;
    if (index < last) {
        ListBox1->setItemIndex(index + 1);
        Play();
    } else if (index == last && CheckBox1->isChecked()) {
        ListBox1->setItemIndex(0);
        Play();
    }
}
