#include "windows/Unit11.h"

#include "platform/Guard.h"
#include "windows/InfoWindow.h"

using namespace platform;

TForm11 *Form11 = nullptr;

TForm11::TForm11(QWidget *owner) : Form(owner) {}

void TForm11::createControls()
{
    setCaption(QStringLiteral("Licence"));
    setWindowIcon(QIcon(QStringLiteral(":/window-icon.png")));
    setColor(clMenuHighlight);
    setDesignedGeometry(190, 30, 543, 459);
    Panel1 = makeCloseButton(this, this, "Panel1", 248, 424);
    connect(Panel1, &PanelButton::clicked, this, handler(this, &TForm11::Panel1Click));
}

void TForm11::Panel1Click() { Close(); }
