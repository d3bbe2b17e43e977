#pragma once
// What a stimulation session drives: the picture window and the flicker overlay over it.
// The program's view is the two windows (PictureAndOverlay); tests may record the calls.

#include "platform/widgets/Colours.h"

#include <QString>
#include <functional>

class StimulationView {
public:
    virtual ~StimulationView() = default;

    // Shows the picture window and then the overlay above it, kept above it, with the
    // keyboard focus. Windows already shown come to the front.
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
    virtual bool overlayShown() const = 0;
    virtual bool pictureShown() const = 0;
    // The mode is ending: the keyboard focus goes back to the window it was started from.
    // Asked before the last window goes: a window manager that sees the focused window go
    // hands the focus to a window of its own choice, or to none (KWin, Marco), and xfwm4
    // then ignores a request that comes after.
    virtual void returnFocus() = 0;
    // What to call when the desktop takes a shown window away behind the program's back
    // (iconified by "show desktop" or a minimise key), not when the program hides it itself
    // or the title window's minimise takes it along.
    virtual void setOnTakenAway(std::function<void()> takenAway) = 0;
};
