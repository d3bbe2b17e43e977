#pragma once
// The Help window: how to use the program, and the warning about the flicker. It takes on
// the menu window's colours each time it is shown.

#include "platform/Form.h"
#include "platform/PanelButton.h"

class QTextEdit;

class TForm6 : public platform::Form {
    Q_OBJECT
public:
    explicit TForm6(QWidget *owner);
    void createControls() override;

    void FormShow() override;
    void Panel1Click();

    QTextEdit *Memo1 = nullptr;
    platform::PanelButton *Panel1 = nullptr;

protected:
    void placeForShow() override;

private:
    bool m_placed = false;
};

extern TForm6 *Form6;

// The help text, as rich text.
extern const char *const kHelpText;
