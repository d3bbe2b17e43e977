/*
 * Fills the window with one picture view, kept at the window's size, and lays a text line over it.
 * Clicks on the window or the picture take one path, to the session if there is one.
 */
#include "stimulation/PictureWindow.h"

#include "platform/widgets/BuiltInIcon.h"
#include "platform/widgets/Layout.h"
#include "program/ProgramWindows.h"
#include "stimulation/StimulationSession.h"

using namespace platform;

PictureWindow::PictureWindow(QWidget *owner, const ProgramWindows &windows) : StimulationWindow(owner, windows) {}

void PictureWindow::createControls()
{
    setWindowTitle(QStringLiteral("Form2"));
    setWindowIcon(builtInIcon(QStringLiteral(":/picture-icon.png")));
    setColour(colours::blue);
    setDesignedGeometry(-4, -4, 800, 551);

    // Made before the text line because Qt stacks later siblings on top; the other way round, the
    // picture would cover the text.
    picture = new PictureView(this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setMode(PictureView::Mode::Center);
    // Stays until a mode loads its own picture, so a mode whose file is missing still has one to
    // show.
    picture->setPicture(builtInPicture(QStringLiteral(":/spheres.jpg")));
    picture->setGeometry(rect());
    connect(picture, &PictureView::clicked, this, handler(this, &PictureWindow::onPictureClicked));

    // clang-format off
    buildLabels<PictureWindow>(this, this, {
        {&PictureWindow::suggestionLine, "suggestionLine", {88, 32}, QString(),
         {"MS Sans Serif", 21, QFont::Bold, QFont::StyleNormal, colours::window}},
    });
    // clang-format on
}

void PictureWindow::resizeEvent(QResizeEvent *event)
{
    StimulationWindow::resizeEvent(event);
    // Null until createControls() has run, and a resize can come before that.
    if (picture)
        picture->setGeometry(rect());
}

void PictureWindow::onClicked() { onPictureClicked(); }

void PictureWindow::onPictureClicked()
{
    // The session also hands back the focus and lets the screen blank again, which a bare close()
    // does not.
    if (m_windows.stimulation)
        m_windows.stimulation->pictureClicked();
    else
        close();
}
