#include "windows/Unit4.h"

#include "platform/Guard.h"
#include "windows/InfoWindow.h"

using namespace platform;

TAboutBox *AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget *owner) : Form(owner)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void TAboutBox::createControls()
{
    setCaption(QStringLiteral("About Program"));
    setWindowIcon(QIcon(QStringLiteral(":/window-icon.png")));
    setColor(clSkyBlue);
    setFixedSize(298, 213);
    Panel2 = makeCloseButton(this, this, "Panel2", 105, 180);
    connect(Panel2, &PanelButton::clicked, this, handler(this, &TAboutBox::Panel2Click));
}

void TAboutBox::Panel2Click() { Close(); }
