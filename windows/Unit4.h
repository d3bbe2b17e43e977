#pragma once
// The About box: the program's name, version and purpose on a bevelled panel, opened from
// the title window. It takes on the menu window's colours each time it is shown.

#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/PanelButton.h"
#include "windows/InfoWindow.h"

class TAboutBox : public platform::Form {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *owner);
    void createControls() override;

    void FormShow() override;
    void Panel2Click();

    BevelPanel *Panel1 = nullptr;
    platform::Image *ProgramIcon = nullptr;
    platform::Label *ProductName = nullptr;
    platform::Label *Version = nullptr;
    platform::Label *Copyright = nullptr;
    platform::Label *Comments = nullptr;
    platform::PanelButton *Panel2 = nullptr;

protected:
    // Centred on the screen at the first showing; later showings keep where it was left.
    void placeForShow() override;

private:
    bool m_placed = false;
};

extern TAboutBox *AboutBox;
