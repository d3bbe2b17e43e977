#pragma once
// The flicker overlay: a borderless, partly transparent window over the picture window
// that the flicker cycle paints red and green.
//
// The overlay blends itself: an opaque window that paints the picture window's pixels
// tinted with its colour at its opacity (platform/widgets/TintedBackdrop). A translucent
// window would need a compositor, which many desktops run without (the mode would be one
// solid colour), which some draw opaque on some starts, and whose opacity Qt cannot set on
// Wayland at all; painted, a mode looks the same everywhere. On X11 the tinted pictures are
// the X server's, and a colour change asks it to show the other one: the window then paints
// nothing itself.

#include "platform/widgets/TintedBackdrop.h"
#include "stimulation/StimulationWindow.h"

class FlickerOverlay : public StimulationWindow {
    Q_OBJECT
public:
    FlickerOverlay(QWidget *owner, const ProgramWindows &windows);
    void createControls() override;

    // A click hides the overlay and silences the sound; Escape leaves the mode
    // (StimulationSession).
    void onClicked() override;

    // Opacity of the overlay's colour over the picture window, 0 (clear) to 255 (opaque),
    // applied at once.
    int alphaBlend() const { return m_alphaBlend; }
    void setAlphaBlend(int value);

    // How the picture window shows through. Painted is the program's way; Window leaves the
    // blending to the window system (a window opacity, which a compositor blends and which
    // is opaque without one), the reference the benchmarks measure the painted way against.
    enum class Translucency { Painted, Window };
    void setTranslucency(Translucency translucency);

protected:
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;
    void applyColour() override;
    void paintEvent(QPaintEvent *) override;

private:
    platform::TintedBackdrop *m_backdrop = nullptr;
    Translucency m_translucency = Translucency::Painted;
    int m_alphaBlend = 255;
};
