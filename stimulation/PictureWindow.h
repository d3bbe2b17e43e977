#pragma once
// The picture window of a stimulation mode: a borderless window over the whole screen with
// a picture and one line of text over it.

#include "platform/widgets/AppWindow.h"
#include "platform/widgets/ScreenCover.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/PictureView.h"

struct ProgramWindows;

class PictureWindow : public platform::AppWindow {
    Q_OBJECT
public:
    PictureWindow(QWidget *owner, const ProgramWindows &windows);
    void createControls() override;

    // A click on the window or its picture hides it; one on the text line does nothing
    // (the label takes it).
    void onClicked();
    void onPictureClicked();

    platform::PictureView *picture = nullptr;
    platform::Label *suggestionLine = nullptr;

protected:
    void placeForShow() override;
    void resizeEvent(QResizeEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;

private:
    platform::ScreenCover *m_cover = nullptr;
    const ProgramWindows &m_windows;
};

