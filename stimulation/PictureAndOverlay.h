#pragma once
// The program's stimulation view: the picture window and the flicker overlay.

#include "stimulation/StimulationView.h"

#include "platform/widgets/AppWindow.h"

#include <QElapsedTimer>

class PictureWindow;
class QScreen;
class FlickerOverlay;

class PictureAndOverlay final : public StimulationView {
public:
    // `origin` is the window modes are started from, which has the focus back when one ends.
    PictureAndOverlay(PictureWindow &picture, FlickerOverlay &overlay, platform::AppWindow &origin);
    ~PictureAndOverlay() override;

    void showWindows() override;
    void setOverlayOpacity(int alpha) override;
    void setOverlayColour(platform::Colour colour) override;
    void showText(const QString &text) override;
    void loadPicture(const QString &file) override;
    void stretchPicture() override;
    void hideOverlay() override;
    void hidePicture() override;
    void focusPicture() override;
    bool overlayShown() const override;
    bool pictureShown() const override;
    void returnFocus() override;
    void setOnTakenAway(std::function<void()> takenAway) override { m_takenAway = std::move(takenAway); }

private:
    class Watch;
    // The one place that chooses the monitor a mode covers: the one of the window the mode
    // was started from.
    QScreen *screenToCover() const;
    // Puts the hidden windows on that monitor before a show.
    void moveToScreenToCover();
    void checkTakenAway();
    // Gives the focus on to the picture window when any window lies above the shown overlay.
    void liftAbovePanels();

    PictureWindow &m_picture;
    FlickerOverlay &m_overlay;
    platform::AppWindow &m_origin;
    std::function<void()> m_takenAway;
    QElapsedTimer m_pictureFocusAsked; // by focusPicture
    Watch *m_watch;
};
