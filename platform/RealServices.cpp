/*
 * Assembles the services for a normal run: Qt for the clock and dialogs, SDL for media and sound,
 * plus the folders for settings and data.
 */
#include "platform/Services.h"

#include "platform/Clock.h"
#include "platform/ColorChooser.h"
#include "platform/ErrorBox.h"
#include "platform/MediaDevice.h"
#include "platform/Places.h"
#include "platform/ProgramFolder.h"
#include "platform/QtClock.h"
#include "platform/QtColorChooser.h"
#include "platform/QtDialogs.h"
#include "platform/SdlMediaDevice.h"
#include "platform/SdlSoundPlayer.h"
#include "platform/SoundPlayer.h"

namespace platform {

Services Services::real()
{
    Services s;
    s.clock = std::make_unique<QtClock>();
    s.errorBox = std::make_unique<QtErrorBox>();
    s.messageDialog = std::make_unique<QtMessageDialog>();
    s.mediaDevice = std::make_unique<SdlMediaDevice>();
    s.soundPlayer = std::make_unique<SdlSoundPlayer>();
    s.colorChooser = std::make_unique<QtColorChooser>();
    // The folders are looked up once, here. The settings form later reads and saves its file in
    // programFolder, and creates that folder before saving only when makeProgramFolder is set.
    const Places places = findPlaces(executableFolder(), PlaceEnvironment::current());
    s.programFolder = places.settingsFolder;
    s.makeProgramFolder = places.makeSettingsFolder;
    s.modeFolders = places.dataFolders;
    return s;
}

} // namespace platform
