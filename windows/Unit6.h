#pragma once
// The Help window.

#include "platform/Form.h"
#include "platform/PanelButton.h"

class TForm6 : public platform::Form {
    Q_OBJECT
public:
    explicit TForm6(QWidget *owner);
    void createControls() override;

    void Panel1Click();

    platform::PanelButton *Panel1 = nullptr;
};

extern TForm6 *Form6;
