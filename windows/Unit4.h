#pragma once
// The About box.

#include "platform/Form.h"
#include "platform/PanelButton.h"

class TAboutBox : public platform::Form {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *owner);
    void createControls() override;

    void Panel2Click();

    platform::PanelButton *Panel2 = nullptr;
};

extern TAboutBox *AboutBox;
