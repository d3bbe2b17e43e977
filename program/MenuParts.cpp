#include "program/MenuParts.h"

#include "menu/FolderPlayer.h"
#include "menu/MenuWindow.h"
#include "menu/PlayerRemote.h"
#include "platform/application/Application.h"
#include "platform/desktop/Inhibitor.h"
#include "platform/desktop/MediaControls.h"
#include "program/ProgramWindows.h"
#include "stimulation/PictureAndOverlay.h"
#include "stimulation/StimulationSession.h"

using namespace platform;

StimulationParts buildStimulation(const ProgramWindows &windows, std::function<QString()> suggestion)
{
    Application &app = Application::instance();
    Services &services = app.services();
    StimulationParts parts;
    parts.view = std::make_unique<PictureAndOverlay>(*windows.picture, *windows.overlay, *windows.menu);
    parts.session = std::make_unique<StimulationSession>(app.clock(), services.soundPlayer.get(), services.modeFolders,
                                                         *parts.view, std::move(suggestion));
    parts.session->setScreenInhibitor(services.screenInhibitor.get());
    return parts;
}

PlayerParts buildPlayer(const ProgramWindows &windows, PlayerView &view)
{
    Application &app = Application::instance();
    Services &services = app.services();
    PlayerParts parts;
    parts.player = std::make_unique<FolderPlayer>(app.clock(), services.mediaDevice.get(), *services.messageDialog,
                                                  app.title(), view);
    parts.remote = std::make_unique<PlayerRemote>(*parts.player, windows);
    FolderPlayer &player = *parts.player;
    player.setOnChange([&services, &player] {
        if (services.mediaControls)
            services.mediaControls->changed();
        // The machine stays awake while music plays, and only then.
        if (services.sleepInhibitor)
            services.sleepInhibitor->setInhibited(player.state() == FolderPlayer::State::Playing);
    });
    // The media keys and panels find the player once the title window is on the screen.
    if (desktop::MediaControls *controls = services.mediaControls.get())
        app.afterFirstFrame([controls, remote = parts.remote.get()] { controls->serve(*remote); });
    return parts;
}
