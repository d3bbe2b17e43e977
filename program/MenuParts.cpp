/*
 * Builds the stimulation session and the folder player from the application's services and the
 * windows already made, then hands them to the menu window in one bundle. The menu, picture and
 * overlay pointers are dereferenced unchecked, so those windows must exist first. Each part refers
 * to one built before it: the session to its view, the remote to the player.
 */
#include "program/MenuParts.h"

#include "menu/FolderPlayer.h"
#include "menu/FolderPlayerRemote.h"
#include "menu/MenuWindow.h"
#include "platform/application/Application.h"
#include "platform/desktop/Inhibitor.h"
#include "platform/desktop/MediaControls.h"
#include "program/ProgramWindows.h"
#include "stimulation/PictureAndOverlay.h"
#include "stimulation/StimulationSession.h"

using namespace platform;

namespace {

void buildStimulation(const ProgramWindows &windows, MenuWindow::Parts &parts)
{
    Application &app = Application::instance();
    Services &services = app.services();
    MenuWindow &menu = *windows.menu;
    parts.stimulationView = std::make_unique<PictureAndOverlay>(*windows.picture, *windows.overlay, menu);
    parts.stimulation =
        std::make_unique<StimulationSession>(app.clock(), services.loopingSound.get(), services.modeFolders,
                                             *parts.stimulationView, [&menu] { return menu.suggestion(); });
    parts.stimulation->setScreenInhibitor(services.screenInhibitor.get());
}

void buildPlayer(const ProgramWindows &windows, PlayerView &view, MenuWindow::Parts &parts)
{
    Application &app = Application::instance();
    Services &services = app.services();
    parts.player = std::make_unique<FolderPlayer>(app.clock(), services.mediaDevice.get(), *services.messageDialog,
                                                  app.title(), view);
    parts.remote = std::make_unique<FolderPlayerRemote>(*parts.player, windows);
    // The callback captures the player object itself, not the smart pointer in `parts`, so it
    // stays valid when ownership later moves to the menu window.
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
}

} // namespace

void createMenuParts(ProgramWindows &windows)
{
    PlayerView *view = windows.menu->playerView();
    // Leaving here builds neither part, so `windows.stimulation` stays as it was.
    if (!view)
        return;
    MenuWindow::Parts parts;
    buildStimulation(windows, parts);
    buildPlayer(windows, *view, parts);
    // Taken before the move: afterwards `parts.stimulation` is empty and would give null, while
    // the session itself stays at the same address.
    windows.stimulation = parts.stimulation.get();
    windows.menu->takeParts(std::move(parts));
}
