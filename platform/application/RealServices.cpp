/*
 * Builds the set of services the program runs with. The clock is made first, because the media
 * controls, both inhibitors and the audio watch are each handed a reference to it; the settings
 * file and mode folders come from the start options. The set is returned by value, and moving it
 * leaves the clock at the same heap address.
 */
#include "platform/application/Services.h"

#include "platform/application/Application.h"
#include "platform/widgets/AppWindow.h"

#include "platform/application/Dialogs.h"
#include "platform/application/QtColourChooser.h"
#include "platform/application/QtDialogs.h"
#include "platform/application/StartOptions.h"
#include "platform/core/Clock.h"
#include "platform/core/Places.h"
#include "platform/core/QtClock.h"
#include "platform/desktop/BusInhibitor.h"
#include "platform/desktop/MprisControls.h"
#include "platform/desktop/ScreenInhibitor.h"
#include "platform/media/AudioOutputWatch.h"
#include "platform/media/LoopingSound.h"
#include "platform/media/MediaDevice.h"
#include "platform/media/SdlLoopingSound.h"
#include "platform/media/SdlMediaDevice.h"
#include "platform/media/TagLibReader.h"
#include "platform/widgets/ColourChooser.h"

namespace platform {

Services Services::real(const StartOptions &options)
{
    Services s;
    s.clock = std::make_unique<QtClock>();
    s.errorBox = std::make_unique<QtErrorBox>();
    s.messageDialog = std::make_unique<QtMessageDialog>();
    s.confirmDialog = std::make_unique<QtConfirmDialog>();
    s.mediaDevice = std::make_unique<SdlMediaDevice>(std::make_shared<TagLibReader>());
    s.loopingSound = std::make_unique<SdlLoopingSound>();
    // None of them touches the bus before it is first used.
    s.mediaControls = std::make_unique<desktop::MprisControls>(*s.clock, cacheFolder(PlaceEnvironment::current()));
    s.sleepInhibitor = std::make_unique<desktop::BusInhibitor>(*s.clock, desktop::sleepWays());
    s.screenInhibitor = std::make_unique<desktop::ScreenInhibitor>(*s.clock);
    s.audioWatch = std::make_unique<AudioOutputWatch>(*s.clock);
    // The window is looked up when the chooser asks, not here, so a main window made later is
    // still found; without an application object the answer is null.
    s.colourChooser = std::make_unique<QtColourChooser>(
        [] { return Application::exists() ? static_cast<QWidget *>(Application::instance().mainWindow()) : nullptr; });
    // The places are copied from the options; desktopFolder and both settings waits keep the
    // defaults given in the header.
    s.settingsFile = options.settingsFile;
    s.makeSettingsFolder = options.places.makeSettingsFolder;
    s.modeFolders = options.places.dataFolders;
    return s;
}

} // namespace platform
