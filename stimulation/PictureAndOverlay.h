#pragma once
// The program's stimulation view: the picture window and the flicker overlay.

#include "stimulation/StimulationView.h"

class PictureWindow;
class FlickerOverlay;

class PictureAndOverlay final : public StimulationView {
public:
    PictureAndOverlay(PictureWindow &picture, FlickerOverlay &overlay) : m_picture(picture), m_overlay(overlay) {}

    void showWindows() override;
    void setOverlayOpacity(int alpha) override;
    void setOverlayColour(platform::Colour colour) override;
    void showText(const QString &text) override;
    void loadPicture(const QString &file) override;
    void stretchPicture() override;
    void hideOverlay() override;
    void hidePicture() override;
    void focusPicture() override;

private:
    PictureWindow &m_picture;
    FlickerOverlay &m_overlay;
};
