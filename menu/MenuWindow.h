#pragma once
// The menu window, the program's hub: the stimulation modes, the folder music player, the
// colour choosers, the Licence button and the start counter.
//
// Its handlers are split by subject: the layout (MenuLayout.cpp), the mode buttons
// (MenuModeButtons.cpp, which hand the modes to the StimulationSession it is given), the play
// list and the player's controls (MenuPlayList.cpp, which hands them to the FolderPlayer it is
// given), the settings and colours (MenuSettings.cpp). Its controls are its own; each has its
// member's name as its object name.

#include "menu/FolderPlayer.h"
#include "platform/core/Timer.h"
#include "platform/widgets/AppWindow.h"
#include "platform/widgets/ColourChoice.h"
#include "platform/widgets/FlatButton.h"
#include "platform/widgets/FolderTree.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PanelButton.h"
#include "platform/widgets/PictureView.h"
#include "stimulation/StimulationSession.h"

#include <QByteArray>
#include <QCheckBox>
#include <QLineEdit>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class PlayerView;
class StimulationView;
struct ProgramWindows;

namespace platform::desktop {
class Remote;
}

class MenuWindow : public platform::AppWindow {
    Q_OBJECT
public:
    MenuWindow(QWidget *owner, const ProgramWindows &windows);
    ~MenuWindow() override;
    void createControls() override;

    void created() override;
    void aboutToDestroy() override;

    // What the window drives but does not make (program/MenuParts), handed to it once it is
    // made; it owns them for as long as the widgets they drive live.
    struct Parts {
        Parts();
        Parts(Parts &&);
        Parts &operator=(Parts &&);
        ~Parts();
        std::unique_ptr<StimulationView> stimulationView;
        std::unique_ptr<StimulationSession> stimulation; // drives `stimulationView`
        std::unique_ptr<FolderPlayer> player;            // drives playerView()
        // The player as the desktop's media keys and panels drive it.
        std::unique_ptr<platform::desktop::Remote> remote;
    };
    // The player's view of the play list's widgets; null when the controls could not be made.
    PlayerView *playerView() const { return m_playerView.get(); }
    // Takes the parts and fills the play list with the desktop's listing: selecting the tree's
    // root needs the player. A desktop folder that answers late is selected when it answers,
    // unless the user chose a folder meanwhile.
    void takeParts(Parts parts);

    // The mode buttons, and "Play" / "Stop" for the middle mode's sound alone.
    void startTrance();
    void startEnergy();
    void startMeditation();
    void playModeSound();
    void stopModeSound();
    void showLicence();
    void chooseWindowColour();
    void chooseButtonColour();

    // Whether this settings file's user has answered the flashing-light notice with "Start"
    // (read at creation, saved at the end once true).
    bool flickerAcknowledged() const { return m_flickerAcknowledged; }
    // The suggestion box's text, which a flash shows.
    QString suggestion() const;
    // What an information window takes on as its buttons' colour.
    platform::Colour firstModeButtonColour() const;

    // The play list and the player's controls; the player itself is FolderPlayer.
    void onFolderChanged();
    void onTrackClicked();
    void onPlayStopClicked();

    void listTracks(const QByteArray &folder);
    void playSelectedTrack();
    // The listed folder's path ending in "/" (file-system bytes).
    const QByteArray &currentFolder() const { return m_parts.player->folder(); }
    // Null until the parts are handed over.
    FolderPlayer *player() const { return m_parts.player.get(); }

protected:
    void showEvent(QShowEvent *) override;

private:
    void createComponents();
    void startMode(StimulationSession::Mode mode);
    // The play list filled with a folder's listing, its first entry selected and shown.
    void showTracks(const std::vector<QByteArray> &names);
    void fillList(const std::vector<QByteArray> &names);
    // The buttons whose colours are settings, in the order they are read and written.
    using ColourSettingButtons = std::array<platform::PanelButton *, 6>;
    ColourSettingButtons colourSettingButtons() const;

    // The controls, each named (QObject::objectName) as its member is. Headings and static
    // captions are members only so that the layout table can name them.
    platform::PanelButton *tranceButton = nullptr;
    platform::PanelButton *energyButton = nullptr;
    platform::PanelButton *meditationButton = nullptr;
    platform::PanelButton *playSoundButton = nullptr;
    platform::PanelButton *stopSoundButton = nullptr;
    platform::PanelButton *licenceButton = nullptr;
    platform::PanelButton *windowColourButton = nullptr;
    platform::PanelButton *buttonColourButton = nullptr;
    platform::PictureView *bullPicture = nullptr;
    platform::PictureView *portrait = nullptr;
    platform::Label *powerHeading = nullptr;
    platform::Label *energyHeading = nullptr;
    platform::Label *playListHeading = nullptr;
    platform::Label *suggestionHeading = nullptr;
    platform::Label *tranceHeading = nullptr;
    platform::Label *counterCaption = nullptr;
    platform::Label *startCount = nullptr;
    platform::Label *trackName = nullptr;
    platform::Label *elapsedTime = nullptr;
    platform::FolderTree *folderTree = nullptr;
    platform::ListBox *playList = nullptr;
    platform::FlatButton *playStopButton = nullptr;
    QCheckBox *replayAll = nullptr;
    QLineEdit *suggestionEdit = nullptr;

    std::unique_ptr<platform::ColourChoice> windowColourChoice;
    std::unique_ptr<platform::ColourChoice> buttonColourChoice;

    const ProgramWindows &m_windows;
    // The player's view of the widgets above; the player never touches it as it is destroyed.
    std::unique_ptr<PlayerView> m_playerView;
    Parts m_parts;
    bool m_activatedOnce = false;
    // Counts the folder changes: a late listing fills the list only if it is the last asked for.
    quint64 m_listing = 0;
    bool m_flickerAcknowledged = false;
    // The settings file did not answer at start: it is never saved over at the end.
    bool m_settingsUnanswered = false;
    // The texts as the settings file held them at start (nothing: no such key), so that the
    // end writes only what the run changed.
    std::optional<QString> m_storedSuggestion;
    std::optional<QString> m_storedStartCount;
};
