#include "windows/InfoWindow.h"

#include "platform/Fonts.h"

using namespace platform;

PanelButton *makeCloseButton(Form *window, QWidget *parent, const char *name, int left, int top)
{
    auto *button = new PanelButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, top, 97, 25);
    button->setCaption(QStringLiteral("Close"));
    button->setColor(clSkyBlue);
    button->setBorder(PanelButton::Border::Single);
    button->setBevelWidth(5);
    applyFont(button, {"MS Sans Serif", 11});
    Q_UNUSED(window);
    return button;
}
