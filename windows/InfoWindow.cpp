#include "windows/InfoWindow.h"

#include "platform/application/Application.h"
#include "platform/core/Guard.h"
#include "platform/widgets/BuiltInIcon.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/WindowPlacement.h"
#include "program/ProgramWindows.h"

#include <QAbstractScrollArea>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

using namespace platform;

namespace {

const FontSpec kFont{"MS Sans Serif", 11};

// The frame a window about to be shown will have, judged by the title window's, which has
// one by the time anything else opens; none before that.
QMargins expectedFrame()
{
    const QWidget *main = Application::exists() ? Application::instance().mainWindow() : nullptr;
    return main && main->isVisible() ? frameMargins(main) : QMargins();
}

} // namespace

InfoWindow::InfoWindow(QWidget *owner, const ProgramWindows &windows) : AppWindow(owner), m_windows(windows) {}

void InfoWindow::setUp(const QString &caption, Qt::WindowFlags kind, Colour colour)
{
    setWindowFlags(kind | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(caption);
    setWindowIcon(builtInIcon(QStringLiteral(":/window-icon.png")));
    setColour(colour);
    setFont(makeFont(kFont));
}

QRect InfoWindow::closeButtonPlace(QPoint topLeft) { return {topLeft, QSize(97, 25)}; }

void InfoWindow::addCloseButton(QWidget *parent, QPoint place)
{
    closeButton = new PanelButton(parent);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setGeometry(closeButtonPlace(place));
    closeButton->setCaption(QStringLiteral("Close"));
    closeButton->setColour(colours::skyBlue);
    closeButton->setBorder(PanelButton::Border::Single);
    applyFont(closeButton, kFont);
    connect(closeButton, &PanelButton::clicked, this, handler(this, &InfoWindow::onCloseClicked));
}

void InfoWindow::onCloseClicked() { close(); }

void InfoWindow::aboutToShow()
{
    // The menu window's own colour, and its first mode button's for the "Close" button.
    const MenuColours colours = menuColours(m_windows);
    setColour(colours.window);
    closeButton->setColour(colours.firstButton);
}

QWidget *InfoWindow::makeScrollingClient(QRect controls)
{
    auto *area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("area"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(false);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Neither the area nor its viewport paints: the window's colour shows through.
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    auto *client = new QWidget;
    client->setObjectName(QStringLiteral("client"));
    client->setAutoFillBackground(false);
    client->resize(controls.right() + 1, controls.bottom() + 1);
    area->setWidget(client);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    return client;
}

void InfoWindow::setUpTextBox(QAbstractScrollArea *box, const char *name, QRect place)
{
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(place);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, toQColor(colours::skyBlue));
    p.setColor(QPalette::Text, toQColor(colours::windowText));
    box->setPalette(p);
}

void InfoWindow::openCentred() { m_designed = QRect(); }

void InfoWindow::openAt(QPoint designedTopLeft, QSize designedClient)
{
    m_designed = QRect(designedTopLeft, designedClient);
    resize(designedClient);
}

void InfoWindow::placeForShow()
{
    if (m_placed)
        return;
    m_placed = true;
    // Opened from the window in front, the one the user acted in.
    m_monitor = monitorOf(Application::exists() ? Application::instance().frontWindow() : nullptr);
    if (!m_designed.isNull()) {
        placeInsideWorkArea();
        return;
    }
    // The frame is not known before the window manager has put it on: the title window's
    // is the best guess, and the window is centred again by its own as soon as it is on the
    // screen (a box without a resizing handle has a lower frame than the title window, for
    // one).
    centre(expectedFrame());
    m_centreWhenFramed = true;
    winId();
    windowHandle()->installEventFilter(this);
}

void InfoWindow::placeInsideWorkArea()
{
    if (!m_monitor) {
        move(m_designed.topLeft());
        resize(m_designed.size());
        return;
    }
    const QRect area = m_monitor->availableGeometry();
    const QMargins m = expectedFrame();
    const QSize frameExtra(m.left() + m.right(), m.top() + m.bottom());
    const QSize client = m_designed.size().boundedTo(area.size() - frameExtra).expandedTo(QSize(1, 1));
    const QSize outer = client + frameExtra;
    const int maxLeft = std::max(area.left(), area.right() + 1 - outer.width());
    const int maxTop = std::max(area.top(), area.bottom() + 1 - outer.height());
    resize(client);
    move(std::clamp(m_designed.left(), area.left(), maxLeft), std::clamp(m_designed.top(), area.top(), maxTop));
}

void InfoWindow::centre(QMargins frame)
{
    if (!m_monitor)
        return;
    // A position given to a window is that of its frame's corner.
    const QRect area = m_monitor->geometry();
    const QSize outer = size().grownBy(frame);
    move(area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2);
}

bool InfoWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose)
        centreByOwnFrame();
    return AppWindow::eventFilter(watched, event);
}

void InfoWindow::moveEvent(QMoveEvent *event)
{
    AppWindow::moveEvent(event);
    centreByOwnFrame();
}

void InfoWindow::centreByOwnFrame()
{
    // Window managers put the frame on, and tell of its size, at their own pace: the first
    // look that finds a frame decides.
    if (!m_centreWhenFramed || !isVisible())
        return;
    const QMargins own = frameMargins(this);
    if (own.isNull())
        return;
    m_centreWhenFramed = false;
    if (own != expectedFrame())
        centre(own);
}
