#include "windows/HelpWindow.h"

#include "platform/application/Application.h"
#include "platform/core/Guard.h"
#include "platform/widgets/Fonts.h"
#include "program/ProgramWindows.h"
#include "program/SettingsFormat.h"
#include "windows/InfoWindow.h"

#include <QTextEdit>

using namespace platform;

const char *const kHelpText = R"(
<h3>Welcome to Mirvane "Solenne"</h3>
<p style="background:#ffe8a0"><b>Warning: flashing light.</b> The three modes flash red and green
over the whole screen, 2 to 8 times per second. Flashing at these rates can trigger seizures in
people with photosensitive epilepsy: if you or anyone in your family has epilepsy, do not use the
modes. If you feel dizzy or unwell, stop at once. <b>Escape or a click leaves a mode.</b></p>

<p><b>The three modes.</b> On the menu window (the title window's "Menu"), <b>Trance
relaxation</b> flickers slowest, <b>Meditation and creativ</b> faster and <b>Energy and
cheerfulness</b> fastest. Each fills the screen with a picture under the coloured light, flashes
your suggestion between rows of digits and plays its sound. Type the suggestion first, under
"Text suggestion". <b>Play</b> and <b>Stop</b> beside the modes start and stop the sound alone.</p>

<p><b>The player.</b> Choose a folder in the tree and click a track in the play list. The next
track follows by itself; with <b>Replay all</b> ticked the list starts again at the end. The
button under the tree stops and restarts the music.</p>

<p><b>Your settings.</b> <b>Color form</b> and <b>Color button</b> recolour the menu window and
its buttons. The colours, your suggestion and the start counter %1</p>
)";

namespace {

// The designed window filled a 1366 x 768 desktop above its task bar, frame outside the
// screen; here it starts at the work area's corner, as large as the design and the work
// area allow.
const QPoint kDesignedTopLeft(-8, -8);
const QSize kClient(1366, 705);

} // namespace

HelpWindow::HelpWindow(QWidget *owner, const ProgramWindows &windows) : AppWindow(owner), m_windows(windows)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

void HelpWindow::createControls()
{
    setWindowTitle(QStringLiteral("Help"));
    setWindowIcon(QIcon(QStringLiteral(":/window-icon.png")));
    setColour(colours::menuHighlight);
    setFont(makeFont({"MS Sans Serif", 11}));
    resize(kClient);

    QWidget *client = makeScrollingClient(this, QSize(16 + 593, 344 + 25));

    // The text sits above the "Close" button, centred over it, in the sky blue of the
    // program's boxes so it stays readable whatever colour the window takes.
    helpText = new QTextEdit(client);
    helpText->setObjectName(QStringLiteral("helpText"));
    helpText->setGeometry(16, 16, 593, 313);
    helpText->setReadOnly(true);
    helpText->setFont(makeFont({"MS Sans Serif", 12}));
    QPalette p = helpText->palette();
    p.setColor(QPalette::Base, toQColor(colours::skyBlue));
    p.setColor(QPalette::Text, toQColor(colours::windowText));
    helpText->setPalette(p);
    // Where this copy keeps its settings: beside itself, or in the user's folder when installed;
    // nowhere when it cannot tell its own folder.
    const QString folder = Application::instance().services().settingsFolder;
    const QString kept = folder.isEmpty()
        ? QStringLiteral("are kept for this run only: the program cannot tell its own folder.")
        : QStringLiteral("are kept in the file %1 and come back at the next start.")
              .arg((folder + QString::fromLatin1(settings_format::kFileName)).toHtmlEscaped());
    helpText->setHtml(QString::fromUtf8(kHelpText).arg(kept));

    closeButton = makeCloseButton(client, "closeButton", 264, 344);
    connect(closeButton, &PanelButton::clicked, this, handler(this, &HelpWindow::onCloseClicked));
}

void HelpWindow::aboutToShow()
{
    const MenuColours colours = menuColours(m_windows);
    setColour(colours.window);
    closeButton->setColour(colours.firstButton);
}

void HelpWindow::onCloseClicked() { close(); }

void HelpWindow::placeForShow()
{
    if (m_placed)
        return;
    m_placed = true;
    placeInsideWorkArea(this, kDesignedTopLeft, kClient);
}
