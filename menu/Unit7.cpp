/*
 * Sets up the menu window apart from its visible controls: the player's counters, the timers, the
 * media player and the colour dialogs. The constructor only sets flags and state;
 * createComponents() runs later, from createControls().
 */
#include "menu/Unit7.h"

#include "platform/Application.h"
#include "windows/Unit11.h"

#include <QTimer>

using namespace platform;

// The mode cycles reach their timers and the suggestion box through this pointer, so it must be
// set before a mode starts.
TForm7 *Form7 = nullptr;

QByteArray CurrentFolder;
int ElapsedMinutes = 0;
int ElapsedSeconds = 0;

TForm7::TForm7(QWidget *owner) : Form(owner)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The unit's state belongs to this one window; a fresh window starts it afresh.
    CurrentFolder.clear();
    ElapsedMinutes = 0;
    ElapsedSeconds = 0;
}

TForm7::~TForm7() = default;

void TForm7::createComponents()
{
    Clock &clock = Application::instance().clock();
    Timer1 = std::make_unique<Timer>(clock, handler(this, &TForm7::Timer1Timer));
    Timer2 = std::make_unique<Timer>(clock, handler(this, &TForm7::Timer2Timer));
    Timer3 = std::make_unique<Timer>(clock, handler(this, &TForm7::Timer3Timer));
    Timer4 = std::make_unique<Timer>(clock, handler(this, &TForm7::Timer4Timer));
    Timer6 = std::make_unique<Timer>(clock, handler(this, &TForm7::Timer6Timer));
    MediaPlayer2 = std::make_unique<MediaPlayer>(Application::instance().services().mediaDevice.get());
    // The chooser is dereferenced here, so that service must exist before the controls are
    // created.
    ColorDialog2 = std::make_unique<ColorDialog>(*Application::instance().services().colorChooser);
    ColorDialog3 = std::make_unique<ColorDialog>(*Application::instance().services().colorChooser);
}

void TForm7::Panel9Click() { Form11->Show(); }

void TForm7::showEvent(QShowEvent *event)
{
    Form::showEvent(event);
    // A window gets a show event each time it is shown again; only the first one may move the
    // focus.
    if (m_activatedOnce)
        return;
    m_activatedOnce = true;
    // The suggestion box has the focus when the window is first activated.
    QTimer::singleShot(0, Edit1, [edit = Edit1] { edit->setFocus(Qt::ActiveWindowFocusReason); });
}
