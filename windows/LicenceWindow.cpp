#include "windows/LicenceWindow.h"

#include "platform/core/Guard.h"
#include "platform/widgets/Fonts.h"
#include "program/ProgramWindows.h"
#include "windows/InfoWindow.h"

#include <QPlainTextEdit>

using namespace platform;

namespace {

// Designed on a desktop whose sizeable frame took 16 pixels across and 39 down from the
// window's 559 x 498; the client keeps the designed room.
const QPoint kDesignedTopLeft(190, 30);
const QSize kClient(543, 459);

} // namespace

LicenceWindow::LicenceWindow(QWidget *owner, const ProgramWindows &windows) : AppWindow(owner), m_windows(windows)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
}

void LicenceWindow::createControls()
{
    setWindowTitle(QStringLiteral("Licence"));
    setWindowIcon(QIcon(QStringLiteral(":/window-icon.png")));
    setColour(colours::menuHighlight);
    setFont(makeFont({"MS Sans Serif", 11}));
    resize(kClient);

    QWidget *client = makeScrollingClient(this, QSize(16 + 513, 424 + 25));

    licenceText = new QPlainTextEdit(client);
    licenceText->setObjectName(QStringLiteral("licenceText"));
    licenceText->setGeometry(16, 16, 513, 393);
    licenceText->setReadOnly(true);
    licenceText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    licenceText->setPlainText(QStringLiteral("Demo"));
    QPalette p = licenceText->palette();
    p.setColor(QPalette::Base, toQColor(colours::skyBlue));
    p.setColor(QPalette::Text, toQColor(colours::windowText));
    licenceText->setPalette(p);

    closeButton = makeCloseButton(client, "closeButton", 248, 424);
    connect(closeButton, &PanelButton::clicked, this, handler(this, &LicenceWindow::onCloseClicked));
}

void LicenceWindow::aboutToShow()
{
    const MenuColours colours = menuColours(m_windows);
    setColour(colours.window);
    closeButton->setColour(colours.firstButton);
}

void LicenceWindow::onCloseClicked() { close(); }

void LicenceWindow::placeForShow()
{
    if (m_placed)
        return;
    m_placed = true;
    placeInsideWorkArea(this, kDesignedTopLeft, kClient);
}
