#pragma once
// The About box: the program's name, version and purpose on a bevelled panel, opened from
// the title window. It takes on the menu window's colours each time it is shown.

#include "app/ProgramWindows.h"
#include "platform/widgets/AppWindow.h"
#include "platform/widgets/BevelPanel.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/PanelButton.h"
#include "platform/widgets/PictureView.h"
#include "windows/InfoWindow.h"

class AboutBox : public platform::AppWindow {
    Q_OBJECT
public:
    AboutBox(QWidget *owner, const ProgramWindows &windows);
    void createControls() override;

    void aboutToShow() override;
    void onCloseClicked();

    platform::BevelPanel *panel = nullptr;
    platform::PictureView *programIcon = nullptr;
    platform::Label *productName = nullptr;
    platform::Label *version = nullptr;
    platform::Label *copyright = nullptr;
    platform::Label *comments = nullptr;
    platform::PanelButton *closeButton = nullptr;

protected:
    // Centred on the screen, frame included, at the first showing; later showings keep where
    // it was left.
    void placeForShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    QScreen *placementScreen() const;
    // Centres the window on the screen as if its frame had these margins.
    void centreFrame(QMargins frame);
    void centreByOwnFrame();

    bool m_placed = false;
    bool m_centreWhenFramed = false;
    const ProgramWindows &m_windows;
};

