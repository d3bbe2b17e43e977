/*
 * Carries out the player's view calls on five widgets of the menu window. Nothing is cached here,
 * so a selection the user changes in the list is what the next selectedEntry() returns.
 */
#include "menu/PlayerWidgets.h"

#include "platform/widgets/FlatButton.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/ListBox.h"

#include <QCheckBox>

// The members are references, so the widgets must exist before this object, must outlive it and
// cannot be swapped later.
PlayerWidgets::PlayerWidgets(platform::ListBox &playList, platform::Label &trackName, platform::Label &elapsedTime,
                             platform::FlatButton &playStopButton, QCheckBox &replayAll)
    : m_playList(playList),
      m_trackName(trackName),
      m_elapsedTime(elapsedTime),
      m_playStopButton(playStopButton),
      m_replayAll(replayAll)
{
}

int PlayerWidgets::entryCount() const { return m_playList.count(); }
int PlayerWidgets::selectedEntry() const { return m_playList.itemIndex(); }
void PlayerWidgets::selectEntry(int index) { m_playList.setItemIndex(index); }
// The index goes through unchecked; the error that PlayerView promises for a bad one has to come
// from the list box.
QString PlayerWidgets::entryText(int index) const { return m_playList.itemText(index); }
QByteArray PlayerWidgets::entryName(int index) const { return m_playList.itemName(index); }
void PlayerWidgets::showTrackName(const QString &name) { m_trackName.setCaption(name); }
void PlayerWidgets::showElapsed(const QString &elapsed) { m_elapsedTime.setCaption(elapsed); }
void PlayerWidgets::showButtonCaption(const QString &caption) { m_playStopButton.setCaption(caption); }
bool PlayerWidgets::replayAll() const { return m_replayAll.isChecked(); }
