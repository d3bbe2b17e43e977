/*
 * Sets up the menu window's frame and takes over the parts it drives. createControls() must run
 * before takeParts(), which stores the parts, links "Replay all" to the player and then selects
 * the tree's root, so the first listing finds a player in place.
 */
#include "menu/MenuWindow.h"

#include "platform/application/Application.h"
#include "platform/desktop/Remote.h"
#include "program/ProgramWindows.h"
#include "stimulation/StimulationView.h"

#include <QTimer>

using namespace platform;

MenuWindow::MenuWindow(QWidget *owner, const ProgramWindows &windows) : AppWindow(owner), m_windows(windows)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
}

MenuWindow::~MenuWindow() = default;

// These are defined here because destroying a unique_ptr needs the complete type, and the header
// only forward-declares StimulationView and Remote.
MenuWindow::Parts::Parts() = default;
MenuWindow::Parts::Parts(Parts &&) = default;
MenuWindow::Parts &MenuWindow::Parts::operator=(Parts &&) = default;
MenuWindow::Parts::~Parts() = default;

void MenuWindow::takeParts(Parts parts)
{
    m_parts = std::move(parts);
    // "Replay all" decides whether the ends of the list wrap for next and previous.
    connect(replayAll, &QCheckBox::toggled, this, [this] { m_parts.player->listChanged(); });
    folderTree->selectRoot();
}

QString MenuWindow::suggestion() const { return suggestionEdit->text(); }
Colour MenuWindow::firstModeButtonColour() const { return tranceButton->colour(); }

void MenuWindow::createComponents()
{
    windowColourChoice = std::make_unique<ColourChoice>(*Application::instance().services().colourChooser);
    buttonColourChoice = std::make_unique<ColourChoice>(*Application::instance().services().colourChooser);
}

void MenuWindow::showLicence() { presentLicenceWindow(m_windows); }

void MenuWindow::showEvent(QShowEvent *event)
{
    AppWindow::showEvent(event);
    if (m_activatedOnce)
        return;
    // Later shows leave the focus alone. The zero timer waits for the event loop, and with
    // suggestionEdit as its context the call is dropped if the box is destroyed first.
    m_activatedOnce = true;
    // The suggestion box has the focus when the window is first activated.
    QTimer::singleShot(0, suggestionEdit, [edit = suggestionEdit] { edit->setFocus(Qt::ActiveWindowFocusReason); });
}
