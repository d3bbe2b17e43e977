#pragma once
// The picture window of a stimulation mode: a borderless window over the whole screen with
// a picture and one line of text over it.

#include "platform/widgets/Label.h"
#include "platform/widgets/PictureView.h"
#include "stimulation/StimulationWindow.h"

class PictureWindow : public StimulationWindow {
    Q_OBJECT
public:
    PictureWindow(QWidget *owner, const ProgramWindows &windows);
    void createControls() override;

    // A click on the window or its picture hides it; one on the text line does nothing
    // (the label takes it).
    void onClicked() override;
    void onPictureClicked();

    platform::PictureView *picture = nullptr;
    platform::Label *suggestionLine = nullptr;

protected:
    void resizeEvent(QResizeEvent *) override;
};
