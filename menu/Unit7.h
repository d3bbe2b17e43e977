#pragma once
// The menu window, the program's hub: the stimulation modes, the folder music player, the
// colour choosers, the Licence button and the start counter.
//
// Its handlers are split by subject: the layout (Unit7Layout.cpp), the modes and their cycles
// (Unit7Modes.cpp), the player (Unit7Player.cpp), the settings and colours
// (Unit7Settings.cpp).

#include "platform/ColorDialog.h"
#include "platform/FlatButton.h"
#include "platform/FolderTree.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/MediaPlayer.h"
#include "platform/PanelButton.h"
#include "platform/Timer.h"

#include <QByteArray>
#include <QCheckBox>
#include <QLineEdit>
#include <memory>

class TForm7 : public platform::Form {
    Q_OBJECT
public:
    explicit TForm7(QWidget *owner);
    ~TForm7() override;
    void createControls() override;

    void FormCreate() override;
    void FormDestroy() override;

    void Panel1Click();
    void Panel2Click();
    void Panel3Click();
    void Panel4Click();
    void Panel5Click();
    void Panel9Click();
    void Panel10Click();
    void Panel11Click();

    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();
    void Timer6Timer();

    void ShellTreeView1Change();
    void ListBox1Click();
    void SpeedButton1Click();

    void PlayList(const QByteArray &folder);
    void Play();

    platform::PanelButton *Panel1 = nullptr;
    platform::PanelButton *Panel2 = nullptr;
    platform::PanelButton *Panel3 = nullptr;
    platform::PanelButton *Panel4 = nullptr;
    platform::PanelButton *Panel5 = nullptr;
    platform::PanelButton *Panel9 = nullptr;
    platform::PanelButton *Panel10 = nullptr;
    platform::PanelButton *Panel11 = nullptr;
    platform::Image *Image2 = nullptr;
    platform::Image *Image3 = nullptr;
    platform::Label *Label1 = nullptr;
    platform::Label *Label2 = nullptr;
    platform::Label *Label3 = nullptr;
    platform::Label *Label4 = nullptr;
    platform::Label *Label5 = nullptr;
    platform::Label *Label6 = nullptr;
    platform::Label *Label7 = nullptr;
    platform::Label *Label8 = nullptr;
    platform::Label *Label9 = nullptr;
    platform::FolderTree *ShellTreeView1 = nullptr;
    platform::ListBox *ListBox1 = nullptr;
    platform::FlatButton *SpeedButton1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QLineEdit *Edit1 = nullptr;

    std::unique_ptr<platform::MediaPlayer> MediaPlayer2;
    std::unique_ptr<platform::ColorDialog> ColorDialog2;
    std::unique_ptr<platform::ColorDialog> ColorDialog3;
    std::unique_ptr<platform::Timer> Timer1;
    std::unique_ptr<platform::Timer> Timer2;
    std::unique_ptr<platform::Timer> Timer3;
    std::unique_ptr<platform::Timer> Timer4;
    std::unique_ptr<platform::Timer> Timer6;

protected:
    void showEvent(QShowEvent *) override;

private:
    void createComponents();
    bool m_activatedOnce = false;
};

extern TForm7 *Form7;

// Shared by the cycle timers and the mode buttons; they act through the window references.
void FlickerRed();
void FlickerGreen();
void ShowMask();
void ShowSuggestion();

// The digit row the picture window shows between flashes of the suggestion text.
extern const QString MaskDigits;

// Unit state of the player: the listed folder's path ending in "/" (file-system bytes), and
// the elapsed time counted in timer ticks.
extern QByteArray CurrentFolder;
extern int ElapsedMinutes;
extern int ElapsedSeconds;
