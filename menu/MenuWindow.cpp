#include "menu/MenuWindow.h"

#include "platform/application/Application.h"
#include "program/MenuParts.h"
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

void MenuWindow::createComponents()
{
    // The suggestion box is made after this; the session reads it only at a flash.
    StimulationParts stimulation = buildStimulation(m_windows, [this] { return suggestionEdit->text(); });
    m_stimulationView = std::move(stimulation.view);
    m_stimulation = std::move(stimulation.session);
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
