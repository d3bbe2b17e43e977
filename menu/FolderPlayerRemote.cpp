/*
 * Answers a remote control's questions from the folder player's present state and passes its
 * commands on to the player, while raise and quit go to the program's windows instead.
 */
#include "menu/FolderPlayerRemote.h"

#include "menu/FolderPlayer.h"
#include "program/ProgramWindows.h"

bool FolderPlayerRemote::isPlaying() const { return m_player.state() == FolderPlayer::State::Playing; }
// Lost output counts only while a track plays; in Idle or Ended this is false.
bool FolderPlayerRemote::isHeld() const { return isPlaying() && m_player.outputAway(); }
platform::desktop::RemoteTrack FolderPlayerRemote::track() const { return m_player.currentTrack(); }
qint64 FolderPlayerRemote::positionMs() const { return m_player.positionMs(); }
bool FolderPlayerRemote::canPlay() const { return m_player.canPlay(); }
bool FolderPlayerRemote::canGoNext() const { return m_player.canGoNext(); }
bool FolderPlayerRemote::canGoPrevious() const { return m_player.canGoPrevious(); }
int FolderPlayerRemote::entryCount() const { return m_player.entryCount(); }
bool FolderPlayerRemote::isOpening() const { return m_player.isOpening(); }

// Unlike the button's click, this starts the selected entry in Ended too, where a click would only
// return to Idle.
void FolderPlayerRemote::play() { m_player.play(); }
void FolderPlayerRemote::stop() { m_player.stop(); }
// The Play/Stop button's click: media keys and panels send this one.
void FolderPlayerRemote::playPause() { m_player.toggle(); }
// Negative counts go back, and 0 does nothing.
void FolderPlayerRemote::skip(int entries) { m_player.skip(entries); }
void FolderPlayerRemote::raise() { presentMenuWindow(m_windows); }
void FolderPlayerRemote::quit() { closeTitleWindow(m_windows); }
