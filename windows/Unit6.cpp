#include "windows/Unit6.h"

#include "platform/Application.h"
#include "platform/Fonts.h"
#include "platform/Guard.h"
#include "windows/InfoWindow.h"

#include <QTextEdit>

using namespace platform;

TForm6 *Form6 = nullptr;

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
its buttons. The colours, your suggestion and the start counter are kept in the file %1 and come
back at the next start.</p>
)";

namespace {

// The designed window filled a 1366 x 768 desktop above its task bar, frame outside the
// screen; here it starts at the work area's corner, as large as the design and the work
// area allow.
const QPoint kDesignedTopLeft(-8, -8);
const QSize kClient(1366, 705);

} // namespace

TForm6::TForm6(QWidget *owner) : Form(owner)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

void TForm6::createControls()
{
    setCaption(QStringLiteral("Help"));
    setWindowIcon(QIcon(QStringLiteral(":/window-icon.png")));
    setColor(clMenuHighlight);
    setFont(makeFont({"MS Sans Serif", 11}));
    resize(kClient);

    QWidget *client = makeScrollingClient(this, QSize(16 + 593, 344 + 25));

    // The text sits above the "Close" button, centred over it, in the sky blue of the
    // program's boxes so it stays readable whatever colour the window takes.
    Memo1 = new QTextEdit(client);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(16, 16, 593, 313);
    Memo1->setReadOnly(true);
    Memo1->setFont(makeFont({"MS Sans Serif", 12}));
    QPalette p = Memo1->palette();
    p.setColor(QPalette::Base, toQColor(clSkyBlue));
    p.setColor(QPalette::Text, toQColor(clWindowText));
    Memo1->setPalette(p);
    // Where this copy keeps its settings: beside itself, or in the user's folder when installed.
    const QString settings = Application::instance().services().programFolder + QStringLiteral("trance.ini");
    Memo1->setHtml(QString::fromUtf8(kHelpText).arg(settings.toHtmlEscaped()));

    Panel1 = makeCloseButton(client, "Panel1", 264, 344);
    connect(Panel1, &PanelButton::clicked, this, handler(this, &TForm6::Panel1Click));
}

void TForm6::FormShow()
{
    const MenuColors colors = menuColors();
    setColor(colors.window);
    Panel1->setColor(colors.firstButton);
}

void TForm6::Panel1Click() { Close(); }

void TForm6::placeForShow()
{
    if (m_placed)
        return;
    m_placed = true;
    placeInsideWorkArea(this, kDesignedTopLeft, kClient);
}
