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

// The looping sound of the modes: a name starts that file looping in place of any sound
// before it, an empty name stops it. What the player makes of it is never looked at.
void playLoopingSound(const QString &name);

// Leaves a running mode at once: both stimulation windows hidden and the sound silenced.
// A full-screen red/green flicker at 4 to 8 Hz can trigger seizures, so Escape on either
// window does this, for anyone who cannot or will not aim a mouse at it.
void leaveStimulation(const ProgramWindows &windows);
