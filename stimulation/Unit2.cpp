/*
 * Builds a borderless picture window that fills its screen and closes on a left click or Escape.
 * createControls makes the image and the text line, placeForShow sizes the window, and resizeEvent
 * hands each new size on to the image. A click closes this window alone, while Escape goes through
 * LeaveStimulation, which also closes the overlay and stops the sound.
 */
#include "stimulation/Unit2.h"

#include "platform/Guard.h"
#include "platform/Layout.h"
#include "stimulation/Unit5.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

using namespace platform;

TForm2 *Form2 = nullptr;

TForm2::TForm2(QWidget *owner) : Form(owner)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
}

void TForm2::createControls()
{
    setCaption(QStringLiteral("Form2"));
    setWindowIcon(QIcon(QStringLiteral(":/picture-icon.png")));
    setColor(clBlue);
    setDesignedGeometry(-4, -4, 800, 551);

    Image1 = new Image(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setMode(Image::Mode::Center);
    Image1->setPicture(builtInPicture(QStringLiteral(":/spheres.jpg")));
    Image1->setGeometry(rect());
    connect(Image1, &Image::clicked, this, handler(this, &TForm2::Image1Click));

    // Built after Image1, as Qt stacks later siblings on top and the text must show over the
    // picture.
    buildLabels<TForm2>(this, this, {
        {&TForm2::Label1, "Label1", {88, 32}, QString(), {"MS Sans Serif", 21, true, false, clWindow}},
    });
}

void TForm2::placeForShow()
{
    // Shown over the whole screen every time; a window manager may ignore a full-screen
    // request, but never a geometry.
    if (QScreen *s = screen())
        setGeometry(s->geometry());
}

void TForm2::resizeEvent(QResizeEvent *event)
{
    Form::resizeEvent(event);
    // Image1 is null until createControls has run, and a resize may come earlier.
    if (Image1)
        Image1->setGeometry(rect());
}

void TForm2::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        guarded([this] { FormClick(); });
}

void TForm2::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        guarded(LeaveStimulation);
    else
        Form::keyPressEvent(event);
}

void TForm2::FormClick() { Close(); }
void TForm2::Image1Click() { Close(); }
