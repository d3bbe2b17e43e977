#include "windows/HelpWindow.h"

#include "platform/application/Application.h"
#include "platform/widgets/Fonts.h"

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

void HelpWindow::createControls()
{
    setUp(QStringLiteral("Help"), Qt::Window | Qt::WindowMinimizeButtonHint, colours::menuHighlight);
    // The designed window filled a 1366 x 768 desktop above its task bar, frame outside the
    // screen; here it starts at the work area's corner, as large as the design and the work
    // area allow.
    openAt({-8, -8}, {1366, 705});
    // The text sits above the "Close" button, centred over it.
    helpText = addTextAndClose<QTextEdit>("helpText", {16, 16, 593, 313}, {264, 344});
    helpText->setFont(makeFont({"MS Sans Serif", 12}));
    // Where this copy keeps its settings: beside itself, or in the user's folder when installed;
    // nowhere when it cannot tell its own folder.
    const QString file = Application::instance().services().settingsFile;
    const QString kept =
        file.isEmpty()
            ? QStringLiteral("are kept for this run only: the program cannot tell its own folder.")
            : QStringLiteral("are kept in the file %1 and come back at the next start.").arg(file.toHtmlEscaped());
    helpText->setHtml(QString::fromUtf8(kHelpText).arg(kept));
}
