#include "menu/MenuWindow.h"

#include "platform/application/Application.h"
#include "program/ProgramWindows.h"
#include "stimulation/PictureAndOverlay.h"

#include <QTimer>

using namespace platform;

MenuWindow::MenuWindow(QWidget *owner, const ProgramWindows &windows) : AppWindow(owner), m_windows(windows)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
}

MenuWindow::~MenuWindow() = default;

void MenuWindow::createComponents()
{
    Clock &clock = Application::instance().clock();
    Services &services = Application::instance().services();
    m_stimulationView = std::make_unique<PictureAndOverlay>(*m_windows.picture, *m_windows.overlay, *this);
    // The suggestion box is made after this; the session reads it only at a flash.
    m_stimulation = std::make_unique<StimulationSession>(clock, services.soundPlayer.get(), services.modeFolders,
                                                         *m_stimulationView, [this] { return suggestionEdit->text(); });
    m_stimulation->setScreenInhibitor(services.screenInhibitor.get());
    windowColourChoice = std::make_unique<ColourChoice>(*Application::instance().services().colourChooser);
    buttonColourChoice = std::make_unique<ColourChoice>(*Application::instance().services().colourChooser);
}

void MenuWindow::showLicence() { presentLicenceWindow(m_windows); }

void MenuWindow::showEvent(QShowEvent *event)
{
    AppWindow::showEvent(event);
    if (m_activatedOnce)
        return;
    m_activatedOnce = true;
    // The suggestion box has the focus when the window is first activated.
    QTimer::singleShot(0, suggestionEdit, [edit = suggestionEdit] { edit->setFocus(Qt::ActiveWindowFocusReason); });
}
