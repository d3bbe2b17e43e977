/*
 * Builds a fixed-size dialog with an icon and product texts on a bevelled panel, and a close
 * button below. createControls makes the controls in sky blue, then each FormShow recolours
 * window, panel and button from the menu's current colours. placeForShow centres the dialog on a
 * monitor at the first showing only.
 */
#include "windows/Unit4.h"

#include "platform/Application.h"
#include "platform/Guard.h"
#include "platform/Layout.h"

#include <QGuiApplication>
#include <QScreen>

using namespace platform;

TAboutBox *AboutBox = nullptr;

namespace {

const FontSpec kFormFont{"MS Sans Serif", 11};

} // namespace

TAboutBox::TAboutBox(QWidget *owner) : Form(owner)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void TAboutBox::createControls()
{
    setCaption(QStringLiteral("About Program"));
    setWindowIcon(QIcon(QStringLiteral(":/window-icon.png")));
    setColor(clSkyBlue);
    setFont(makeFont(kFormFont));
    // Keeps the user from resizing the box, and gives placeForShow the width and height it centres
    // by.
    setFixedSize(298, 213);

    Panel1 = new BevelPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 281, 161);
    Panel1->setColor(clSkyBlue);

    // A child of the panel, so its place counts from the panel's corner: 8, 8 here is 16, 16 in
    // the window.
    ProgramIcon = new Image(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(8, 8, 65, 57);
    ProgramIcon->setMode(Image::Mode::Stretch);
    ProgramIcon->setPicture(builtInPicture(QStringLiteral(":/about.png")));

    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
    // The labels are opaque and paint the panel's colour, so they follow it. The wrapped ones
    // keep their designed boxes.
    buildLabels<TAboutBox>(this, Panel1, {
        {&TAboutBox::ProductName, "ProductName", {96, 8, 83, 39},
         QStringLiteral("Programme          Mirvane \"Solenne\" "), kFormFont, false, Sizing::Fixed, left, true},
        {&TAboutBox::Version, "Version", {104, 64, 25, 13}, QStringLiteral("V 1.0"), kFormFont, false},
        {&TAboutBox::Copyright, "Copyright", {8, 100, 265, 13}, QStringLiteral("Studio Kordalis, Lake Vellmar"),
         kFormFont, false, Sizing::Fixed, centred},
        // Designed 72, 136; 119 x 13: widened about the same centre, so that the line still fits
        // in the wider fonts that stand in for "MS Sans Serif" here.
        {&TAboutBox::Comments, "Comments", {8, 136, 247, 13}, QStringLiteral("Programme for relaxation."), kFormFont,
         false, Sizing::Fixed, centred, true},
    });

    // A child of the window, not of the panel, so 180 is measured from the top of the client,
    // below the panel's lower edge at 8 + 161 = 169.
    Panel2 = makeCloseButton(this, "Panel2", 105, 180);
    connect(Panel2, &PanelButton::clicked, this, handler(this, &TAboutBox::Panel2Click));
}

void TAboutBox::FormShow()
{
    const MenuColors colors = menuColors();
    setColor(colors.window);
    // The panel gets the window's own colour, so the two still match after the menu's colours
    // change.
    Panel1->setColor(colors.window);
    Panel2->setColor(colors.firstButton);
}

void TAboutBox::Panel2Click() { Close(); }

void TAboutBox::placeForShow()
{
    if (m_placed)
        return;
    m_placed = true;
    // Prefers the main window's monitor and falls back to the primary one. The order of the tests
    // matters: exists() is asked before instance() is used, and mainForm() is tested before its
    // screen is read.
    QScreen *screen = Application::exists() && Application::instance().mainForm()
        ? Application::instance().mainForm()->screen()
        : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // Adding the monitor's left and top keeps this right on a second monitor. On a 1920 x 1080 one
    // starting at 1920, 0, the 298 x 213 box goes to 1920 + 811 = 2731 across and 433 down, the
    // half pixel dropped. The frame is not counted in width() and height().
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}
