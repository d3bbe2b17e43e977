#include "stimulation/Unit5.h"

#include "platform/Guard.h"

#include <QMouseEvent>
#include <QScreen>

using namespace platform;

TForm5 *Form5 = nullptr;

TForm5::TForm5(QWidget *owner) : Form(owner)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
}

void TForm5::createControls()
{
    setCaption(QStringLiteral("Form5"));
    setWindowIcon(QIcon(QStringLiteral(":/window-icon.png")));
    setColor(clAqua);
    setDesignedGeometry(-4, -4, 800, 551);
}

void TForm5::placeForShow()
{
    if (QScreen *s = screen())
        setGeometry(s->geometry());
}

void TForm5::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        guarded([this] { FormClick(); });
}

void TForm5::FormClick() { Close(); }
