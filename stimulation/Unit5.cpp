#include "stimulation/Unit5.h"

#include "platform/Application.h"
#include "platform/Guard.h"
#include "platform/SoundPlayer.h"
#include "stimulation/Unit2.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

using namespace platform;

TForm5 *Form5 = nullptr;

TForm5::TForm5(QWidget *owner) : Form(owner)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The overlay paints its colour itself (applyColor): a colour change of the flicker is
    // then one fill of the window, with no palette to copy and resolve.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TForm5::createControls()
{
    setCaption(QStringLiteral("Form5"));
    setWindowIcon(QIcon(QStringLiteral(":/window-icon.png")));
    setColor(clAqua);
    setDesignedGeometry(-4, -4, 800, 551);
    // Qt hands the opacity to the window system when the native window is made, at the
    // first showing. The designed colour key (fuchsia) is left out: the overlay only ever
    // paints aqua, red and green, so no pixel of it would turn transparent.
    setAlphaBlendValue(150);
}

void TForm5::setAlphaBlendValue(int value)
{
    m_alphaBlendValue = qBound(0, value, 255);
    setWindowOpacity(m_alphaBlendValue / 255.0);
    // Qt 6.4 sends a new opacity of a visible window to the X server only with its next
    // repaint, which would leave the old value on the screen until the first colour change.
    update();
}

void TForm5::placeForShow()
{
    // Over the whole screen every time; a window manager may ignore a full-screen request,
    // but never a geometry.
    if (QScreen *s = screen())
        setGeometry(s->geometry());
}

void TForm5::applyColor() { update(); }

void TForm5::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), toQColor(Color()));
}

void TForm5::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        guarded([this] { FormClick(); });
}

void TForm5::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        guarded(LeaveStimulation);
    else
        Form::keyPressEvent(event);
}

void TForm5::FormClick()
{
    Close();
    PlayLoopingSound(QString());
}

void PlayLoopingSound(const QString &name)
{
    if (SoundPlayer *player = Application::instance().services().soundPlayer.get())
        player->playLooping(name);
}

void LeaveStimulation()
{
    Form5->Close();
    Form2->Close();
    PlayLoopingSound(QString());
}
