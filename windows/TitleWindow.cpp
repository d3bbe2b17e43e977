#include "windows/TitleWindow.h"

#include "platform/application/Application.h"
#include "platform/core/Timer.h"
#include "platform/media/PresizedPicture.h"
#include "platform/widgets/BuiltInIcon.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/PrepaintedPieces.h"
#include "platform/widgets/WindowAnimation.h"
#include "platform/widgets/WindowPlacement.h"
#include "program/ProgramWindows.h"
#include "resources/FirstFrames.h"
#include "windows/AboutBox.h"
#include "windows/HelpWindow.h"
#include "windows/TitleCaptions.h"

#include <QEvent>
#include <QScreen>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <iterator>
#include <utility>

using namespace platform;

TitleWindow::TitleWindow(QWidget *owner, const ProgramWindows &windows, Texts texts)
    : AppWindow(owner), m_texts(texts), m_windows(windows)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
}

TitleWindow::~TitleWindow() = default;

void TitleWindow::createControls()
{
    setWindowTitle(QStringLiteral("Mirvane "));
    setWindowIcon(programIcon());
    setColour(colours::blue);
    setDesignedGeometry(1, 0, 790, 543);

    background = new PictureView(this);
    background->setObjectName(QStringLiteral("background"));
    background->setMode(PictureView::Mode::Stretch);
    // The first frame at the designed size is drawn from a copy made at that size when the
    // program was built (FirstFrames.h); every other size is scaled on a worker.
    background->setPicture(std::make_shared<PresizedPicture>(QStringLiteral(":/title.jpg"), titleFirstFrame()));
    background->setGeometry(rect());
    background->installEventFilter(this);

    if (m_texts == Texts::PrepaintedUntilFirstFrame)
        m_prepainted = new PrepaintedPieces(this, titleFirstFrameTexts());
    else
        createLabels();
}

void TitleWindow::createLabels()
{
    // Even asking for a font loads the font database, which the prepainted texts spare the
    // first frame.
    setFont(makeFont({"MS Sans Serif", 11}));
    static const struct {
        Label *TitleWindow::*member;
        void (TitleWindow::*onClick)();
    } kMembers[] = {
        {&TitleWindow::programName, nullptr},
        {&TitleWindow::makerName, nullptr},
        {&TitleWindow::tagline, nullptr},
        {&TitleWindow::studioLine, nullptr},
        {&TitleWindow::aboutLink, &TitleWindow::openAbout},
        {&TitleWindow::menuLink, &TitleWindow::openMenu},
        {&TitleWindow::helpLink, &TitleWindow::openHelp},
    };
    static_assert(std::size(kMembers) == std::size(kTitleCaptions));
    for (size_t i = 0; i < std::size(kMembers); ++i) {
        Label *label = makeCaptionLabel(this, kTitleCaptions[i]);
        if (kMembers[i].onClick)
            connect(label, &Label::clicked, this, handler(this, kMembers[i].onClick));
        this->*kMembers[i].member = label;
        if (isVisible())
            label->show(); // made after the window was shown
    }
    for (Label *link : {aboutLink, helpLink, menuLink})
        link->setCursor(Qt::PointingHandCursor);
}

void TitleWindow::takeOverTexts()
{
    if (!m_prepainted)
        return;
    createLabels();
    // Gone in the same paint as the labels come: the texts never flicker.
    delete std::exchange(m_prepainted, nullptr);
    letGoOfTitleFirstFrameTexts();
}

QIcon TitleWindow::programIcon()
{
    // The program's one task-bar entry on X11 is this window, and panels show its icon: the
    // program's, at the small size title bars and most panels ask for and the large one.
    const QPixmap large = builtInIcon(QStringLiteral(":/app-icon.png")).pixmap(32, 32);
    QIcon icon;
    icon.addPixmap(large.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    icon.addPixmap(large);
    return icon;
}

void TitleWindow::aboutToShow()
{
    // The blend shows the window itself at its designed place; filling the work area waits
    // for its end, so the user sees the picture grow once the title is fully there.
    blendIn(this, kBlendMs, Application::instance().clock(), [this] { startFitting(); });
}

bool TitleWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == background && event->type() == QEvent::Paint) {
        background->removeEventFilter(this);
        // The picture for the work area the window grows to at the end of the blend is made
        // on a worker shortly before, and ready when it grows.
        m_prepareTimer = std::make_unique<Timer>(Application::instance().clock(), [this] {
            m_prepareTimer->setEnabled(false);
            prepareFittedPicture();
        });
        m_prepareTimer->setInterval(kPrepareFittedPictureMs);
        m_prepareTimer->setEnabled(true);
    }
    return AppWindow::eventFilter(watched, event);
}

void TitleWindow::prepareFittedPicture()
{
    QScreen *s = screen();
    if (!s || !windowsCanBePlaced())
        return;
    const QSize client = s->availableGeometry().marginsRemoved(frameMargins(this)).size();
    background->picture()->prepare((QSizeF(client) * devicePixelRatioF()).toSize());
}

// The other windows are made after this window's first frame (createProgramWindowsAfterFirstFrame):
// a click before that does nothing.
void TitleWindow::openAbout()
{
    if (m_windows.about)
        m_windows.about->present();
}
void TitleWindow::openHelp()
{
    if (m_windows.help)
        m_windows.help->present();
}
void TitleWindow::openMenu() { presentMenuWindow(m_windows); }

void TitleWindow::startFitting()
{
    // Grown to the work area where it cannot be placed, the window would grow from wherever
    // the compositor put it, half off the screen: it keeps its designed size there.
    if (!windowsCanBePlaced())
        return;
    m_fitting = true;
    followWorkArea(screen());
    // Moved to another screen (by the window manager, or by Qt when a screen goes away): the
    // work area to fill and to follow is that screen's.
    if (QWindow *native = windowHandle())
        connect(native, &QWindow::screenChanged, this, [this](QScreen *s) {
            followWorkArea(s);
            fitToWorkArea();
        });
    fitToWorkArea();
}

void TitleWindow::followWorkArea(QScreen *s)
{
    disconnect(m_workArea);
    if (s)
        m_workArea = connect(s, &QScreen::availableGeometryChanged, this, &TitleWindow::fitToWorkArea);
}

void TitleWindow::fitToWorkArea()
{
    if (m_inFit || isMinimized() || !isVisible())
        return;
    QScreen *s = screen();
    if (!s)
        return;
    const QRect target = s->availableGeometry().marginsRemoved(frameMargins(this));
    if (geometry() == target)
        return;
    m_inFit = true;
    setGeometry(target);
    m_inFit = false;
}

void TitleWindow::resizeEvent(QResizeEvent *event)
{
    AppWindow::resizeEvent(event);
    if (background)
        background->setGeometry(rect());
    if (m_prepainted)
        m_prepainted->setGeometry(rect());
    if (m_fitting)
        fitToWorkArea();
}

void TitleWindow::moveEvent(QMoveEvent *event)
{
    AppWindow::moveEvent(event);
    if (m_fitting)
        fitToWorkArea(); // the title window stays where the work area is
}

void TitleWindow::changeEvent(QEvent *event)
{
    AppWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto *change = static_cast<QWindowStateChangeEvent *>(event);
    const bool wasMinimized = change->oldState() & Qt::WindowMinimized;
    if (isMinimized() && !wasMinimized)
        Application::instance().minimizeOthers();
    else if (!isMinimized() && wasMinimized) {
        Application::instance().restoreOthers();
        if (m_fitting)
            fitToWorkArea();
    }
}
