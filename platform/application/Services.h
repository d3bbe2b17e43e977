#pragma once
// The desktop services a test must be able to control. The application object owns one
// set; the program installs the real ones, a test its own before any window exists.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

namespace platform {

class Clock;
class ErrorBox;
class MessageDialog;
class ConfirmDialog;
class ColourChooser;
class LoopingSound;
class MediaDevice;
namespace desktop {
class MediaControls;
class Inhibitor;
} // namespace desktop
class AudioOutputWatch;
struct StartOptions;

struct Services {
    Services();
    Services(Services &&) noexcept;
    Services &operator=(Services &&) noexcept;
    ~Services();

    std::unique_ptr<Clock> clock;
    std::unique_ptr<ErrorBox> errorBox;
    std::unique_ptr<MessageDialog> messageDialog;
    std::unique_ptr<ConfirmDialog> confirmDialog;
    std::unique_ptr<ColourChooser> colourChooser;
    std::unique_ptr<LoopingSound> loopingSound;
    std::unique_ptr<MediaDevice> mediaDevice;
    // The desktop's side of the player and the modes (the session bus, at first use): the
    // media keys' and panels' controls, the request that holds off sleep while music plays,
    // and the one that keeps the screen on while a mode runs. Any may be missing (a
    // benchmark's set): then the desktop is not told.
    std::unique_ptr<desktop::MediaControls> mediaControls;
    std::unique_ptr<desktop::Inhibitor> sleepInhibitor;
    std::unique_ptr<desktop::Inhibitor> screenInhibitor;
    // Opens the sound output again after its device was lost, on `clock` (so after it here:
    // it goes first); none for tests unless they say.
    std::unique_ptr<AudioOutputWatch> audioWatch;
    // Where the folder tree is rooted; empty: the user's desktop folder (the XDG desktop
    // directory, the home folder when there is none). Tests point it at a folder of their own.
    QByteArray desktopFolder;
    // The settings file: in the executable's own folder for the program (the user's XDG
    // config folder for an installed copy, see Places.h), in a temporary folder for tests.
    // When makeSettingsFolder is set its folder is made at the first save. Empty: there is no
    // settings file (the executable's folder is unknown); nothing is read or written.
    QString settingsFile;
    bool makeSettingsFolder = false;
    // How long the start waits for the settings file to be read, and the end for it to be
    // saved. Nothing is on the screen while the start waits, and the windows are gone while
    // the end does, so both wait far longer than a call made while the user looks on
    // (kFileSystemWait): long enough for a disk that spins up (a desktop's 3.5-inch disk takes
    // up to about 8 s, a laptop's 2 to 4 s; one may have spun down during a long run) or a
    // network share that reconnects, and for a save that waits its turn behind another copy's;
    // yet under the 10 s and more a desktop gives a program at logout before it is killed.
    // Tests shorten them.
    std::chrono::milliseconds settingsReadWait{8000};
    std::chrono::milliseconds settingsSaveWait{8000};
    // Where the modes' files are looked for after the working directory (Places.h); none
    // for tests unless they say.
    QStringList modeFolders;

    // Qt dialogs, the real clock, SDL sound, and the places the start worked out; the one
    // place that chooses implementations.
    static Services real(const StartOptions &options);
};

} // namespace platform
