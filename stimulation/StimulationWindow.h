#pragma once
// What the two windows of a mode have in common: borderless over the whole screen their menu
// window is on (ScreenCover), a left click handed to the window's own onClicked, and Escape
// leaving the mode from whichever of them has the keyboard.

#include "platform/widgets/AppWindow.h"
#include "platform/widgets/ScreenCover.h"

struct ProgramWindows;

class StimulationWindow : public platform::AppWindow {
    Q_OBJECT
public:
    StimulationWindow(QWidget *owner, const ProgramWindows &windows);

    // What a click on the window does (StimulationSession).
    virtual void onClicked() = 0;

protected:
    void placeForShow() override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;

    const ProgramWindows &m_windows;

private:
    platform::ScreenCover *m_cover = nullptr;
};
