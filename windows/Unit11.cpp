/*
 * Builds a resizable window with a read-only text box and a close button inside a scrolling
 * client. createControls gives it starting colours, and each FormShow replaces those of the window
 * and button with the menu's current ones. placeForShow positions it once, so a later showing
 * keeps the user's place and size.
 */
#include "windows/Unit11.h"

#include "platform/Fonts.h"
#include "platform/Guard.h"
#include "windows/InfoWindow.h"

#include <QPlainTextEdit>

using namespace platform;

TForm11 *Form11 = nullptr;

namespace {

// Designed on a desktop whose sizeable frame took 16 pixels across and 39 down from the
// window's 559 x 498; the client keeps the designed room.
const QPoint kDesignedTopLeft(190, 30);
const QSize kClient(543, 459);

} // namespace

TForm11::TForm11(QWidget *owner) : Form(owner)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
}

void TForm11::createControls()
{
    setCaption(QStringLiteral("Licence"));
    setWindowIcon(QIcon(QStringLiteral(":/window-icon.png")));
    setColor(clMenuHighlight);
    setFont(makeFont({"MS Sans Serif", 11}));
    resize(kClient);

    // The far edges of the controls: 529 across for the text box, 449 down for the button. Both
    // lie inside the 543 x 459 client, with 14 and 10 pixels to spare.
    QWidget *client = makeScrollingClient(this, QSize(16 + 513, 424 + 25));

    Memo1 = new QPlainTextEdit(client);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(16, 16, 513, 393);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setPlainText(QStringLiteral("Demo"));
    // Edits a copy of the box's palette, so its other colours stay. Being set on the box itself,
    // these two outlast the window's recolouring in FormShow.
    QPalette p = Memo1->palette();
    p.setColor(QPalette::Base, toQColor(clSkyBlue));
    p.setColor(QPalette::Text, toQColor(clWindowText));
    Memo1->setPalette(p);

    Panel1 = makeCloseButton(client, "Panel1", 248, 424);
    connect(Panel1, &PanelButton::clicked, this, handler(this, &TForm11::Panel1Click));
}

void TForm11::FormShow()
{
    const MenuColors colors = menuColors();
    setColor(colors.window);
    Panel1->setColor(colors.firstButton);
}

void TForm11::Panel1Click() { Close(); }

void TForm11::placeForShow()
{
    // Without this test each showing would undo the user's moving and resizing.
    if (m_placed)
        return;
    m_placed = true;
    placeInsideWorkArea(this, kDesignedTopLeft, kClient);
}
