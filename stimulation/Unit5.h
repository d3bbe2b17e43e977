#pragma once
// The flicker overlay: a borderless, partly transparent window over the picture window
// that the flicker cycle paints red and green.

#include "platform/Form.h"

class TForm5 : public platform::Form {
    Q_OBJECT
public:
    explicit TForm5(QWidget *owner);
    void createControls() override;

    void FormClick();

    // Opacity of the window, 0 (clear) to 255 (opaque), applied at once. Without a
    // compositor the window stays opaque whatever the value.
    int AlphaBlendValue() const { return m_alphaBlendValue; }
    void setAlphaBlendValue(int value);

protected:
    void placeForShow() override;
    void applyColor() override;
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;

private:
    int m_alphaBlendValue = 255;
};

extern TForm5 *Form5;

// The looping sound of the modes: a name starts that file looping in place of any sound
// before it, an empty name stops it. What the player makes of it is never looked at.
void PlayLoopingSound(const QString &name);

// Leaves a running mode at once: both stimulation windows hidden and the sound silenced.
// A full-screen red/green flicker at 4 to 8 Hz can trigger seizures, so Escape on either
// window does this, for anyone who cannot or will not aim a mouse at it.
void LeaveStimulation();
