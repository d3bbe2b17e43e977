#pragma once
// The folder music player's view in the menu window: the play list, the two labels, the
// Play/Stop button and the "Replay all" box. The window owns the widgets; this only names them.

#include "menu/PlayerView.h"

class QCheckBox;

namespace platform {
class FlatButton;
class Label;
class ListBox;
} // namespace platform

class PlayerWidgets final : public PlayerView {
public:
    PlayerWidgets(platform::ListBox &playList, platform::Label &trackName, platform::Label &elapsedTime,
                  platform::FlatButton &playStopButton, QCheckBox &replayAll);

    int entryCount() const override;
    int selectedEntry() const override;
    void selectEntry(int index) override;
    QString entryText(int index) const override;
    QByteArray entryName(int index) const override;
    void showTrackName(const QString &name) override;
    void showElapsed(const QString &elapsed) override;
    void showButtonCaption(const QString &caption) override;
    bool replayAll() const override;

private:
    platform::ListBox &m_playList;
    platform::Label &m_trackName;
    platform::Label &m_elapsedTime;
    platform::FlatButton &m_playStopButton;
    QCheckBox &m_replayAll;
};
