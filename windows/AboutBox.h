#pragma once
// The About box: the program's name, version and purpose on a bevelled panel, opened from
// the title window. It takes on the menu window's colours each time it is shown.

#include "platform/widgets/BevelPanel.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/PictureView.h"
#include "windows/InfoWindow.h"

class AboutBox : public InfoWindow {
    Q_OBJECT
public:
    using InfoWindow::InfoWindow;
    void createControls() override;

    platform::BevelPanel *panel = nullptr;
    platform::PictureView *programIcon = nullptr;
    platform::Label *productName = nullptr;
    platform::Label *version = nullptr;
    platform::Label *copyright = nullptr;
    platform::Label *comments = nullptr;

protected:
    // The panel shows the window's colour.
    void applyColour() override;
};
