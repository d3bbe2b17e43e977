// The menu window's designed layout, one row per control.

#include "menu/MenuWindow.h"

#include "menu/PlayerWidgets.h"
#include "platform/application/Application.h"
#include "platform/widgets/BuiltInIcon.h"
#include "platform/widgets/Layout.h"

using namespace platform;

namespace {

// Used by the four large headings in the label table; the other labels give their fonts in their
// own rows.
const FontSpec kHeading{"MS Sans Serif", 21, QFont::Bold, QFont::StyleNormal, colours::white};
// Same size and weight as kWhite13, differing only in its colour. Energy and Meditation use it,
// while Trance names Arial in its own row.
const FontSpec kModeFont{"MS Sans Serif", 13, QFont::Normal, QFont::StyleNormal, colours::windowText};
// Both the window's own font and the one named for the small buttons and the suggestion box, so a
// change here reaches all of them.
const FontSpec kFormFont{"MS Sans Serif", 11, QFont::Normal, QFont::StyleNormal, colours::windowText};
const FontSpec kWhite13{"MS Sans Serif", 13, QFont::Normal, QFont::StyleNormal, colours::white};

using Border = PanelButton::Border;

// Takes the text from the mode's own row, decoded as UTF-8, so a mode button and the mode table
// cannot show different names.
QString captionOf(StimulationMode mode) { return QString::fromUtf8(modeRow(mode).caption); }

} // namespace

// Has to run before created() and takeParts(), which use these member pointers without a null
// check. Controls made with this window as parent are deleted by it, so no member pointer is
// deleted by hand.
void MenuWindow::createControls()
{
    setWindowTitle(QStringLiteral("Menu"));
    setWindowIcon(builtInIcon(QStringLiteral(":/window-icon.png")));
    // Also the fallback for the stored setting: created() passes colour() as the default, so a
    // settings file without a window colour leaves this one in place. The panel buttons' colours
    // in the table below work the same way.
    setColour(colours::menuHighlight);
    setFont(makeFont(kFormFont));
    setDesignedGeometry(4, 2, 788, 541);
    // Makes the two colour choosers before the buttons whose handlers dereference them.
    createComponents();

    portrait = new PictureView(this);
    portrait->setObjectName(QStringLiteral("portrait"));
    portrait->setGeometry(48, 40, 177, 201);
    portrait->setPicture(builtInPicture(QStringLiteral(":/portrait.jpg")));
    bullPicture = new PictureView(this);
    bullPicture->setObjectName(QStringLiteral("bullPicture"));
    bullPicture->setGeometry(552, 32, 225, 193);
    bullPicture->setPicture(builtInPicture(QStringLiteral(":/bull.jpg")));

    // clang-format off
    buildPanels<MenuWindow>(this, this, {
        {&MenuWindow::tranceButton, "tranceButton", {296, 40, 193, 41}, captionOf(StimulationMode::Trance), colours::skyBlue,
         Border::Single, {"Arial", 13}, &MenuWindow::startTrance},
        {&MenuWindow::energyButton, "energyButton", {296, 88, 193, 41}, captionOf(StimulationMode::Energy), colours::skyBlue,
         Border::Single, kModeFont, &MenuWindow::startEnergy},
        {&MenuWindow::meditationButton, "meditationButton", {296, 136, 193, 41}, captionOf(StimulationMode::Meditation), colours::skyBlue,
         Border::Single, kModeFont, &MenuWindow::startMeditation},
        {&MenuWindow::playSoundButton, "playSoundButton", {240, 88, 49, 41}, QStringLiteral("Play"), colours::lime, Border::Single, kFormFont,
         &MenuWindow::playModeSound},
        {&MenuWindow::stopSoundButton, "stopSoundButton", {496, 88, 49, 41}, QStringLiteral("Stop"), colours::red, Border::None, kFormFont,
         &MenuWindow::stopModeSound},
        {&MenuWindow::licenceButton, "licenceButton", {296, 472, 81, 33}, QStringLiteral("Licence"), colours::skyBlue, Border::Single,
         kFormFont, &MenuWindow::showLicence},
        {&MenuWindow::windowColourButton, "windowColourButton", {384, 472, 81, 33}, QStringLiteral("Color form"), colours::skyBlue, Border::Single,
         kFormFont, &MenuWindow::chooseWindowColour},
        {&MenuWindow::buttonColourButton, "buttonColourButton", {480, 472, 81, 33}, QStringLiteral("Color button"), colours::skyBlue,
         Border::Single, kFormFont, &MenuWindow::chooseButtonColour},
    });
    // clang-format on

    // clang-format off
    buildLabels<MenuWindow>(this, this, {
        {&MenuWindow::energyHeading, "energyHeading", {88, 8}, QStringLiteral("Energy of life"), kHeading},
        {&MenuWindow::tranceHeading, "tranceHeading", {360, 8}, QStringLiteral("Trance"), kHeading},
        {&MenuWindow::powerHeading, "powerHeading", {632, 0}, QStringLiteral("Power"), kHeading},
        {&MenuWindow::playListHeading, "playListHeading", {344, 216}, QStringLiteral("Play List"), kHeading},
        {&MenuWindow::elapsedTime, "elapsedTime", {344, 384, 45, 24}, QStringLiteral("00:00"),
         {"MS Sans Serif", 19, QFont::Normal, QFont::StyleNormal, colours::white}},
        {&MenuWindow::trackName, "trackName", {416, 384, 369, 19}, QStringLiteral("     "),
         {"MS Sans Serif", 16, QFont::Normal, QFont::StyleNormal, colours::white}, Background::Transparent,
         Sizing::Fixed},
        // The one opaque label: it paints the window's colour itself.
        {&MenuWindow::suggestionHeading, "suggestionHeading", {17, 410}, QStringLiteral("Text suggestion"),
         {"MS Sans Serif", 13, QFont::Bold, QFont::StyleNormal, colours::white}, Background::Opaque},
        {&MenuWindow::counterCaption, "counterCaption", {344, 520}, QStringLiteral("Counter"),
         {"MS Sans Serif", 11, QFont::Normal, QFont::StyleNormal, colours::white}},
        {&MenuWindow::startCount, "startCount", {424, 520}, QStringLiteral("0"),
         {"MS Sans Serif", 11, QFont::Normal, QFont::StyleNormal, colours::white}},
    });
    // clang-format on

    folderTree = makeDesktopTree(this, Application::instance().services().desktopFolder);
    folderTree->setObjectName(QStringLiteral("folderTree"));
    // Shares its top and height with the play list, so both end at 248 + 113 = 361, above the
    // Play/Stop button at 376.
    folderTree->setGeometry(24, 248, 345, 113);
    // Connected before playList exists: a selection change this early goes no further than
    // onFolderChanged()'s check for a player, ahead of any use of the list.
    connect(folderTree, &FolderTree::selectionChanged, this, handler(this, &MenuWindow::onFolderChanged));

    playList = new ListBox(this);
    playList->setObjectName(QStringLiteral("playList"));
    playList->setGeometry(416, 248, 361, 113);
    // At 13 pixels a row, a height of 113 has room for at most eight whole rows (8 x 13 = 104).
    playList->setItemHeight(13);
    connect(playList, &ListBox::userClicked, this, handler(this, &MenuWindow::onTrackClicked));

    playStopButton = new FlatButton(this);
    playStopButton->setObjectName(QStringLiteral("playStopButton"));
    playStopButton->setGeometry(208, 376, 89, 33);
    playStopButton->setCaption(QStringLiteral("Play"));
    applyFont(playStopButton, kWhite13);
    // One button both starts and stops: the handler calls the player's toggle() whatever the
    // caption says at that moment.
    connect(playStopButton, &FlatButton::clicked, this, handler(this, &MenuWindow::onPlayStopClicked));

    // Its toggled signal is not connected here, because the slot dereferences the player;
    // takeParts() connects it once there is one.
    replayAll = new QCheckBox(QStringLiteral("Replay all"), this);
    replayAll->setObjectName(QStringLiteral("replayAll"));
    replayAll->setGeometry(512, 408, 113, 17);
    // A button fills with its Button role by default; this one paints the window's colour.
    replayAll->setBackgroundRole(QPalette::Window);
    // The role alone paints nothing on the widget's background; Qt fills it from that role only
    // with this switched on.
    replayAll->setAutoFillBackground(true);
    applyFont(replayAll, kWhite13);

    // "Text" lasts only until created() replaces it with the stored suggestion, or with an empty
    // text when there is none.
    suggestionEdit = new QLineEdit(QStringLiteral("Text"), this);
    suggestionEdit->setObjectName(QStringLiteral("suggestionEdit"));
    suggestionEdit->setGeometry(17, 434, 761, 21);
    // A QFont carries no colour, so only the family, size and style of kFormFont take effect here.
    suggestionEdit->setFont(makeFont(kFormFont));

    // Keyboard focus: the suggestion box, the play list, the folder tree, "Replay all".
    setTabOrder(suggestionEdit, playList);
    // Each call starts from the widget the call before ended on. Keep that order, since Qt places
    // the second widget after the first and a shuffled sequence can break the chain.
    setTabOrder(playList, folderTree);
    setTabOrder(folderTree, replayAll);

    // Stays last: it dereferences five controls, two of them set through the label table, and all
    // must exist by now.
    m_playerView = std::make_unique<PlayerWidgets>(*playList, *trackName, *elapsedTime, *playStopButton, *replayAll);
}
