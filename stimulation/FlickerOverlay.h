#pragma once
// The flicker overlay: a borderless, partly transparent window over the picture window
// that the flicker cycle paints red and green.

#include "app/ProgramWindows.h"
#include "platform/widgets/AppWindow.h"
#include "platform/widgets/ScreenCover.h"

class FlickerOverlay : public platform::AppWindow {
    Q_OBJECT
public:
    FlickerOverlay(QWidget *owner, const ProgramWindows &windows);
    void createControls() override;

    // A click hides the overlay and silences the sound; Escape leaves the mode
    // (StimulationSession).
    void onClicked();

    // Opacity of the window, 0 (clear) to 255 (opaque), applied at once. Without a
    // compositor the window stays opaque whatever the value.
    int alphaBlend() const { return m_alphaBlend; }
    void setAlphaBlend(int value);

protected:
    void placeForShow() override;
    void applyColour() override;
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;

private:
    platform::ScreenCover *m_cover = nullptr;
    int m_alphaBlend = 255;
    const ProgramWindows &m_windows;
};
