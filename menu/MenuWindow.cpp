#include "menu/MenuWindow.h"

#include "platform/app/Application.h"
#include "windows/LicenceWindow.h"

#include <QTimer>

using namespace platform;

MenuWindow::MenuWindow(QWidget *owner, const ProgramWindows &windows) : AppWindow(owner), m_windows(windows)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

MenuWindow::~MenuWindow() = default;

void MenuWindow::createComponents()
{
    Clock &clock = Application::instance().clock();
    redPhaseTimer = std::make_unique<Timer>(clock, handler(this, &MenuWindow::onRedPhaseEnd));
    greenPhaseTimer = std::make_unique<Timer>(clock, handler(this, &MenuWindow::onGreenPhaseEnd));
    suggestionTimer = std::make_unique<Timer>(clock, handler(this, &MenuWindow::onSuggestionEnd));
    digitRowTimer = std::make_unique<Timer>(clock, handler(this, &MenuWindow::onDigitRowEnd));
    windowColourDialog = std::make_unique<ColourDialog>(*Application::instance().services().colourChooser);
    buttonColourDialog = std::make_unique<ColourDialog>(*Application::instance().services().colourChooser);
}

void MenuWindow::showLicence() { m_windows.licence->present(); }

void MenuWindow::showEvent(QShowEvent *event)
{
    AppWindow::showEvent(event);
    if (m_activatedOnce)
        return;
    m_activatedOnce = true;
    // The suggestion box has the focus when the window is first activated.
    QTimer::singleShot(0, suggestionEdit, [edit = suggestionEdit] { edit->setFocus(Qt::ActiveWindowFocusReason); });
}
