#include "windows/LicenceWindow.h"

#include <QPlainTextEdit>

using namespace platform;

void LicenceWindow::createControls()
{
    setUp(QStringLiteral("Licence"), Qt::Window | Qt::WindowMinMaxButtonsHint, colours::menuHighlight);
    // Designed on a desktop whose sizeable frame took 16 pixels across and 39 down from the
    // window's 559 x 498; the client keeps the designed room.
    openAt({190, 30}, {543, 459});
    licenceText = addTextAndClose<QPlainTextEdit>("licenceText", {16, 16, 513, 393}, {248, 424});
    licenceText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    licenceText->setPlainText(QStringLiteral("Demo"));
}
