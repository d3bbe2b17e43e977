#include "windows/Unit6.h"

#include "platform/Guard.h"
#include "windows/InfoWindow.h"

using namespace platform;

TForm6 *Form6 = nullptr;

TForm6::TForm6(QWidget *owner) : Form(owner)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

void TForm6::createControls()
{
    setCaption(QStringLiteral("Help"));
    setWindowIcon(QIcon(QStringLiteral(":/window-icon.png")));
    setColor(clMenuHighlight);
    setDesignedGeometry(0, 0, 1366, 705);
    Panel1 = makeCloseButton(this, this, "Panel1", 264, 344);
    connect(Panel1, &PanelButton::clicked, this, handler(this, &TForm6::Panel1Click));
}

void TForm6::Panel1Click() { Close(); }
