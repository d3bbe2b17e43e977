#pragma once
// The desktop services a test must be able to control. The application object owns one
// set; the program installs the real ones, a test its own before any window exists.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform {

class Clock;
class ErrorBox;
class MessageDialog;
class ConfirmDialog;
class ColourChooser;
class SoundPlayer;
class MediaDevice;
namespace desktop {
class MediaControls;
class Inhibitor;
} // namespace desktop
class AudioOutputWatch;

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
    std::unique_ptr<SoundPlayer> soundPlayer;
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
    // The folder the settings file lives in, ending in "/": the executable's own folder for
    // the program (the user's XDG config folder for an installed copy, see Places.h), a
    // temporary one for tests. When makeSettingsFolder is set it is made at the first save.
    // Empty: there is no settings file (the executable's folder is unknown); nothing is read
    // or written.
    QString settingsFolder;
    bool makeSettingsFolder = false;
    // Where the modes' files are looked for after the working directory (Places.h); none
    // for tests unless they say.
    QStringList modeFolders;

    // Qt dialogs, the real clock, SDL sound; the one place that chooses implementations.
    static Services real();
};

} // namespace platform
