/*
 * Passes a remote control's questions and commands on to the folder player. It keeps no playback
 * state of its own, so an answer is the player's at the moment of the call. Raising and quitting
 * concern the windows instead and go to the window helpers with m_windows.
 */
#include "menu/PlayerRemote.h"

#include "menu/FolderPlayer.h"
#include "program/ProgramWindows.h"

bool PlayerRemote::isPlaying() const { return m_player.state() == FolderPlayer::State::Playing; }
// Both conditions count: output that is away while the player is not in the Playing state answers
// false.
bool PlayerRemote::isHeld() const { return isPlaying() && m_player.outputAway(); }
platform::desktop::RemoteTrack PlayerRemote::track() const { return m_player.currentTrack(); }
qint64 PlayerRemote::positionMs() const { return m_player.positionMs(); }
bool PlayerRemote::canPlay() const { return m_player.canPlay(); }
bool PlayerRemote::canGoNext() const { return m_player.canGoNext(); }
bool PlayerRemote::canGoPrevious() const { return m_player.canGoPrevious(); }
int PlayerRemote::entryCount() const { return m_player.entryCount(); }
bool PlayerRemote::isOpening() const { return m_player.isOpening(); }

void PlayerRemote::play() { m_player.play(); }
void PlayerRemote::stop() { m_player.stop(); }
// The Play/Stop button's click: media keys and panels send this one.
void PlayerRemote::playPause() { m_player.toggle(); }
void PlayerRemote::skip(int entries) { m_player.skip(entries); }
void PlayerRemote::raise() { presentMenuWindow(m_windows); }
void PlayerRemote::quit() { closeTitleWindow(m_windows); }
