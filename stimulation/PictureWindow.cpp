#include "stimulation/PictureWindow.h"

#include "platform/core/Guard.h"
#include "platform/widgets/Layout.h"
#include "program/ProgramWindows.h"
#include "stimulation/StimulationSession.h"

#include <QKeyEvent>
#include <QMouseEvent>

using namespace platform;

PictureWindow::PictureWindow(QWidget *owner, const ProgramWindows &windows) : AppWindow(owner), m_windows(windows)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    m_cover = new ScreenCover(this);
}

void PictureWindow::createControls()
{
    setWindowTitle(QStringLiteral("Form2"));
    setWindowIcon(QIcon(QStringLiteral(":/picture-icon.png")));
    setColour(colours::blue);
    setDesignedGeometry(-4, -4, 800, 551);

    picture = new PictureView(this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setMode(PictureView::Mode::Center);
    picture->setPicture(builtInPicture(QStringLiteral(":/spheres.jpg")));
    picture->setGeometry(rect());
    connect(picture, &PictureView::clicked, this, handler(this, &PictureWindow::onPictureClicked));

    buildLabels<PictureWindow>(this, this, {
        {&PictureWindow::suggestionLine, "suggestionLine", {88, 32}, QString(),
         {"MS Sans Serif", 21, QFont::Bold, QFont::StyleNormal, colours::window}},
    });
}

void PictureWindow::placeForShow() { m_cover->cover(); }

void PictureWindow::resizeEvent(QResizeEvent *event)
{
    AppWindow::resizeEvent(event);
    if (picture)
        picture->setGeometry(rect());
}

void PictureWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        guarded([this] { onClicked(); });
}

void PictureWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        guarded([this] {
            if (m_windows.stimulation)
                m_windows.stimulation->leave();
        });
    else
        AppWindow::keyPressEvent(event);
}

void PictureWindow::onClicked() { onPictureClicked(); }

void PictureWindow::onPictureClicked()
{
    if (m_windows.stimulation)
        m_windows.stimulation->pictureClicked();
    else
        close();
}
