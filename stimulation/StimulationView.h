#pragma once
// What a stimulation session drives: the picture window and the flicker overlay over it.
// The program's view is the two windows (PictureAndOverlay); tests may record the calls.

#include "platform/widgets/Colours.h"

#include <QString>

class StimulationView {
public:
    virtual ~StimulationView() = default;

    // Shows the picture window and then the overlay above it, the overlay with the keyboard
    // focus; windows already shown come to the front.
    virtual void showWindows() = 0;
    virtual void setOverlayOpacity(int alpha) = 0;
    virtual void setOverlayColour(platform::Colour colour) = 0;
    // The picture window's text line.
    virtual void showText(const QString &text) = 0;
    // Loads a picture file into the picture window; raises what the loader raises, and the
    // window then keeps the picture it had.
    virtual void loadPicture(const QString &file) = 0;
    // From now on the picture stretches over the whole window.
    virtual void stretchPicture() = 0;
    virtual void hideOverlay() = 0;
    virtual void hidePicture() = 0;
    // Gives the picture window the keyboard focus, if it is shown.
    virtual void focusPicture() = 0;
};
