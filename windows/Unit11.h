#pragma once
// The Licence window.

#include "platform/Form.h"
#include "platform/PanelButton.h"

class TForm11 : public platform::Form {
    Q_OBJECT
public:
    explicit TForm11(QWidget *owner);
    void createControls() override;

    void Panel1Click();

    platform::PanelButton *Panel1 = nullptr;
};

extern TForm11 *Form11;
