/*
 * Builds a picture window with captions, blends it in, then keeps its frame fitted to the screen's
 * work area. Showing starts the blend, and the blend's end calls startFitting, which sets
 * m_fitting. From then on a resize, a move, a return from minimised or a change of work area leads
 * back to fitToWorkArea. Minimising and restoring are passed on to the other windows through
 * Application.
 */
#include "windows/Unit1.h"

#include "menu/Unit7.h"
#include "platform/Application.h"
#include "platform/Layout.h"
#include "platform/WindowAnimation.h"
#include "windows/Unit4.h"
#include "windows/Unit6.h"

#include <QEvent>
#include <QScreen>
#include <QWindow>
#include <QWindowStateChangeEvent>

using namespace platform;

// Starts null and is not set by the constructor, so the code that creates the window has to assign
// it.
TForm1 *Form1 = nullptr;

TForm1::TForm1(QWidget *owner) : Form(owner)
{
    // This replaces the whole set of flags, so a button not named here, such as maximise, is not
    // asked for.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

void TForm1::createControls()
{
    setCaption(QStringLiteral("Mirvane "));
    setWindowIcon(QIcon(QStringLiteral(":/window-icon.png")));
    setColor(clBlue);
    setFont(makeFont({"MS Sans Serif", 11}));
    setDesignedGeometry(1, 0, 790, 543);

    Image1 = new Image(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setMode(Image::Mode::Stretch);
    Image1->setPicture(builtInPicture(QStringLiteral(":/title.jpg")));
    // Takes the client size, so it has to come after setDesignedGeometry; later sizes reach the
    // picture through resizeEvent.
    Image1->setGeometry(rect());
    // Shown as soon as the windows exist: its picture decodes meanwhile, on another core.
    Image1->prepareFirstDrawing();

    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    buildLabels<TForm1>(this, this, {
        {&TForm1::Label1, "Label1", {64, 40, 704, 137}, QStringLiteral("Mirvane"),
         {"Times New Roman", 96, true, true, clAqua}, true, Sizing::Fixed, centred, true},
        {&TForm1::Label3, "Label3", {32, 152, 729, 84}, QStringLiteral("Kordalis"),
         {"Times New Roman", 75, true, true, clWhite}, true, Sizing::Fixed, centred},
        {&TForm1::Label2, "Label2", {134, 462, 528, 41}, QStringLiteral("Manager energy, trance, maditation"),
         {"Times New Roman", 35, true, true, clLime}},
        {&TForm1::Label9, "Label9", {192, 264, 469, 37}, QStringLiteral("Studio Kordalis, Lake Vellmar"),
         {"MS Sans Serif", 35, true, true, clWhite}},
        {&TForm1::Label4, "Label4", {32, 512, 55, 24}, QStringLiteral("About"),
         {"Times New Roman", 21, true, false, clLime}, true, Sizing::Fixed, Qt::AlignCenter, false,
         &TForm1::Label4Click},
        {&TForm1::Label6, "Label6", {352, 512, 51, 24}, QStringLiteral("Menu"),
         {"Times New Roman", 21, true, false, clLime}, true, Sizing::Auto, Qt::AlignLeft | Qt::AlignTop, false,
         &TForm1::Label6Click},
        {&TForm1::Label5, "Label5", {632, 512, 42, 24}, QStringLiteral("Help"),
         {"Times New Roman", 21, true, false, clLime}, true, Sizing::Auto, Qt::AlignLeft | Qt::AlignTop, false,
         &TForm1::Label5Click},
    });
    // The three pointers are null until buildLabels has filled them in, so this loop must follow
    // it.
    for (Label *link : {Label4, Label5, Label6})
        link->setCursor(Qt::PointingHandCursor);
}

void TForm1::FormShow()
{
    // The blend shows the window itself at its designed place; filling the work area waits
    // for its end, so the user sees the picture grow once the title is fully there.
    blendIn(this, kBlendMs, Application::instance().clock(), [this] { startFitting(); });
}

void TForm1::Label4Click() { AboutBox->Show(); }
void TForm1::Label5Click() { Form6->Show(); }
void TForm1::Label6Click() { Form7->Show(); }

void TForm1::startFitting()
{
    // Set before the first fit. While it is false, during the blend, the move and resize handlers
    // leave the window where it is.
    m_fitting = true;
    // A unique connection keeps a second run, after another showing, from connecting the same slot
    // twice.
    if (QScreen *s = screen())
        connect(s, &QScreen::availableGeometryChanged, this, &TForm1::fitToWorkArea, Qt::UniqueConnection);
    fitToWorkArea();
}

void TForm1::fitToWorkArea()
{
    // The first test stops re-entry. A minimised or hidden window is left alone; changeEvent fits
    // it again on its return from minimised.
    if (m_inFit || isMinimized() || !isVisible())
        return;
    QScreen *s = screen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    // setGeometry takes the client area, so the frame's thickness is measured and taken off the
    // work area. QRect's right and bottom are inclusive, but that cancels out in the differences.
    // With margins of 8 left, right and below and 31 above, a 1920 x 1040 area at 0, 0 gives a
    // client of 1904 x 1001 at 8, 31.
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    const QRect target = area.marginsRemoved(margins);
    if (client == target)
        return;
    // setGeometry can deliver move and resize events before it returns, and their handlers call
    // this method again; the flag turns those nested calls away.
    m_inFit = true;
    setGeometry(target);
    m_inFit = false;
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    Form::resizeEvent(event);
    // Null until createControls has made the picture, and a resize may come earlier.
    if (Image1)
        Image1->setGeometry(rect());
    if (m_fitting)
        fitToWorkArea();
}

void TForm1::moveEvent(QMoveEvent *event)
{
    Form::moveEvent(event);
    if (m_fitting)
        fitToWorkArea(); // the title window stays where the work area is
}

void TForm1::changeEvent(QEvent *event)
{
    Form::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto *change = static_cast<QWindowStateChangeEvent *>(event);
    // The old state is compared with the present one because this event also reports other
    // changes, such as maximising, which must not minimise or restore the other windows.
    const bool wasMinimized = change->oldState() & Qt::WindowMinimized;
    if (isMinimized() && !wasMinimized)
        Application::instance().minimizeOthers();
    else if (!isMinimized() && wasMinimized) {
        Application::instance().restoreOthers();
        // Catches up with a work area that changed while fitToWorkArea was turning calls away.
        if (m_fitting)
            fitToWorkArea();
    }
}
