#pragma once
// The Licence window, opened from the menu window. It takes on the menu window's colours
// each time it is shown; its text box keeps its own.

#include "platform/Form.h"
#include "platform/PanelButton.h"

class QPlainTextEdit;

class TForm11 : public platform::Form {
    Q_OBJECT
public:
    explicit TForm11(QWidget *owner);
    void createControls() override;

    void FormShow() override;
    void Panel1Click();

    QPlainTextEdit *Memo1 = nullptr;
    platform::PanelButton *Panel1 = nullptr;

protected:
    void placeForShow() override;

private:
    bool m_placed = false;
};

extern TForm11 *Form11;
