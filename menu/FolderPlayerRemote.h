#pragma once
// The folder player as the desktop's media controls drive it: each call acts as the
// matching click; Raise shows the menu window as the title window's link does, and Quit
// closes the title window, which ends the program with its settings saved.

#include "platform/desktop/Remote.h"

class FolderPlayer;
struct ProgramWindows;

class FolderPlayerRemote final : public platform::desktop::Remote {
public:
    FolderPlayerRemote(FolderPlayer &player, const ProgramWindows &windows) : m_player(player), m_windows(windows) {}

    bool isPlaying() const override;
    bool isHeld() const override;
    platform::desktop::RemoteTrack track() const override;
    qint64 positionMs() const override;
    bool canPlay() const override;
    bool canGoNext() const override;
    bool canGoPrevious() const override;
    int entryCount() const override;
    bool isOpening() const override;

    void play() override;
    void stop() override;
    void playPause() override;
    void skip(int entries) override;
    void raise() override;
    void quit() override;

private:
    FolderPlayer &m_player;
    const ProgramWindows &m_windows;
};
