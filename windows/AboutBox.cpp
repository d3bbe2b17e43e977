#include "windows/AboutBox.h"

#include "platform/app/Application.h"
#include "platform/core/Guard.h"
#include "platform/widgets/Layout.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

using namespace platform;

namespace {

const FontSpec kFormFont{"MS Sans Serif", 11};

} // namespace

AboutBox::AboutBox(QWidget *owner, const ProgramWindows &windows) : AppWindow(owner), m_windows(windows)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void AboutBox::createControls()
{
    setCaption(QStringLiteral("About Program"));
    setWindowIcon(QIcon(QStringLiteral(":/window-icon.png")));
    setColour(colours::skyBlue);
    setFont(makeFont(kFormFont));
    setFixedSize(298, 213);

    panel = new BevelPanel(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setGeometry(8, 8, 281, 161);
    panel->setColour(colours::skyBlue);

    programIcon = new PictureView(panel);
    programIcon->setObjectName(QStringLiteral("programIcon"));
    programIcon->setGeometry(8, 8, 65, 57);
    programIcon->setMode(PictureView::Mode::Stretch);
    programIcon->setPicture(builtInPicture(QStringLiteral(":/about.png")));

    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
    // The labels are opaque and paint the panel's colour, so they follow it. The wrapped ones
    // keep their designed boxes.
    buildLabels<AboutBox>(this, panel, {
        {&AboutBox::productName, "productName", {96, 8, 83, 39},
         QStringLiteral("Programme          Mirvane \"Solenne\" "), kFormFont,
         Background::Opaque, Sizing::Fixed, left, Wrap::Yes},
        {&AboutBox::version, "version", {104, 64, 25, 13}, QStringLiteral("V 1.0"), kFormFont, Background::Opaque},
        {&AboutBox::copyright, "copyright", {8, 100, 265, 13}, QStringLiteral("Studio Kordalis, Lake Vellmar"),
         kFormFont, Background::Opaque, Sizing::Fixed, centred},
        // Designed 72, 136; 119 x 13: widened about the same centre, so that the line still fits
        // in the wider fonts that stand in for "MS Sans Serif" here.
        {&AboutBox::comments, "comments", {8, 136, 247, 13}, QStringLiteral("Programme for relaxation."), kFormFont,
         Background::Opaque, Sizing::Fixed, centred, Wrap::Yes},
    });

    closeButton = makeCloseButton(this, "closeButton", 105, 180);
    connect(closeButton, &PanelButton::clicked, this, handler(this, &AboutBox::onCloseClicked));
}

void AboutBox::aboutToShow()
{
    const MenuColours colours = menuColours(m_windows);
    setColour(colours.window);
    panel->setColour(colours.window);
    closeButton->setColour(colours.firstButton);
}

void AboutBox::onCloseClicked() { dismiss(); }

QScreen *AboutBox::placementScreen() const
{
    QScreen *screen = Application::exists() && Application::instance().mainWindow()
        ? Application::instance().mainWindow()->screen()
        : QGuiApplication::primaryScreen();
    return screen;
}

void AboutBox::centreFrame(QMargins frame)
{
    QScreen *screen = placementScreen();
    if (!screen)
        return;
    // A position given to a window is that of its frame's corner.
    const QRect area = screen->geometry();
    const QSize outer = size().grownBy(frame);
    move(area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2);
}

void AboutBox::placeForShow()
{
    if (m_placed)
        return;
    m_placed = true;
    // Centred by its frame, as a user sees the box. The frame is not known before the window
    // manager has put it on: the title window's is the best guess, and the box is centred
    // again by its own as soon as it is on the screen (a box without a resizing handle has a
    // lower frame than the title window, for one).
    centreFrame(windowManagerFrame());
    m_centreWhenFramed = true;
    winId();
    windowHandle()->installEventFilter(this);
}

bool AboutBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose)
        centreByOwnFrame();
    return AppWindow::eventFilter(watched, event);
}

void AboutBox::moveEvent(QMoveEvent *event)
{
    AppWindow::moveEvent(event);
    centreByOwnFrame();
}

void AboutBox::centreByOwnFrame()
{
    // Window managers put the frame on, and tell of its size, at their own pace: the first
    // look that finds a frame decides.
    if (!m_centreWhenFramed || !isVisible())
        return;
    const QRect frame = frameGeometry(), client = geometry();
    const QMargins own(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                       frame.bottom() - client.bottom());
    if (own.isNull())
        return;
    m_centreWhenFramed = false;
    if (own != windowManagerFrame())
        centreFrame(own);
}
