#pragma once
// The parts the menu window drives but does not make: the stimulation session over the two
// stimulation windows, and the folder player with what the desktop sees of it (the media
// controls' remote, the sleep request). They are built here, where the services are picked
// and every window is known; the menu window asks for them once its controls exist, since
// their views are made of its widgets, and owns them for as long as those widgets live.

#include <QString>
#include <functional>
#include <memory>

class FolderPlayer;
class PlayerView;
class StimulationSession;
class StimulationView;
struct ProgramWindows;

namespace platform::desktop {
class RemotePlayer;
}

struct StimulationParts {
    std::unique_ptr<StimulationView> view;
    std::unique_ptr<StimulationSession> session; // drives `view`
};
// The session over the picture window and the overlay, the focus going back to the menu
// window; `suggestion` is the text a flash shows, read only at the flash.
StimulationParts buildStimulation(const ProgramWindows &windows, std::function<QString()> suggestion);

struct PlayerParts {
    std::unique_ptr<FolderPlayer> player;
    // The player as the desktop's media keys and panels drive it; served to them once the
    // title window is on the screen.
    std::unique_ptr<platform::desktop::RemotePlayer> remote;
};
// The player over `view`, with the media controls told of every change it makes and the
// sleep request held exactly while it plays.
PlayerParts buildPlayer(const ProgramWindows &windows, PlayerView &view);
