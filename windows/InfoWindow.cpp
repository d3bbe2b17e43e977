#include "windows/InfoWindow.h"

#include "menu/MenuWindow.h"
#include "platform/app/Application.h"
#include "platform/widgets/Fonts.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

using namespace platform;

PanelButton *makeCloseButton(QWidget *parent, const char *name, int left, int top)
{
    auto *button = new PanelButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, top, 97, 25);
    button->setCaption(QStringLiteral("Close"));
    button->setColour(colours::skyBlue);
    button->setBorder(PanelButton::Border::Single);
    applyFont(button, {"MS Sans Serif", 11});
    return button;
}

MenuColours menuColours(const ProgramWindows &windows) { return {windows.menu->colour(), windows.menu->tranceButton->colour()}; }

QWidget *makeScrollingClient(AppWindow *window, QSize extent)
{
    auto *area = new QScrollArea(window);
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
    client->resize(extent);
    area->setWidget(client);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    return client;
}

QMargins windowManagerFrame()
{
    if (!Application::exists() || !Application::instance().mainWindow())
        return {};
    const QWidget *main = Application::instance().mainWindow();
    if (!main->isVisible())
        return {};
    const QRect frame = main->frameGeometry();
    const QRect client = main->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

namespace {

QScreen *workScreen()
{
    QScreen *screen = nullptr;
    if (Application::exists() && Application::instance().mainWindow())
        screen = Application::instance().mainWindow()->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

void placeInsideWorkArea(QWidget *window, QPoint designedTopLeft, QSize designedClient)
{
    QScreen *screen = workScreen();
    if (!screen) {
        window->move(designedTopLeft);
        window->resize(designedClient);
        return;
    }
    const QRect area = screen->availableGeometry();
    const QMargins m = windowManagerFrame();
    const QSize frameExtra(m.left() + m.right(), m.top() + m.bottom());
    const QSize client = designedClient.boundedTo(area.size() - frameExtra).expandedTo(QSize(1, 1));
    const QSize outer = client + frameExtra;
    const int maxLeft = std::max(area.left(), area.right() + 1 - outer.width());
    const int maxTop = std::max(area.top(), area.bottom() + 1 - outer.height());
    const int left = std::clamp(designedTopLeft.x(), area.left(), maxLeft);
    const int top = std::clamp(designedTopLeft.y(), area.top(), maxTop);
    window->resize(client);
    window->move(left, top);
}
