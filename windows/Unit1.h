#pragma once
// The title window: the program's main window. It blends in over eight seconds, then fills
// the work area and stays there; its three word-links open the About box, the menu window
// and the Help window. Closing it ends the program.

#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Label.h"

class TForm1 : public platform::Form {
    Q_OBJECT
public:
    explicit TForm1(QWidget *owner);
    void createControls() override;

    void FormShow() override;
    void Label4Click();
    void Label5Click();
    void Label6Click();

    // Outer bounds := the work area of the window's screen, unless minimised.
    void fitToWorkArea();
    bool fitting() const { return m_fitting; }

    platform::Image *Image1 = nullptr;
    platform::Label *Label1 = nullptr;
    platform::Label *Label2 = nullptr;
    platform::Label *Label3 = nullptr;
    platform::Label *Label4 = nullptr;
    platform::Label *Label5 = nullptr;
    platform::Label *Label6 = nullptr;
    platform::Label *Label9 = nullptr;

    static constexpr int kBlendMs = 8000;

protected:
    void resizeEvent(QResizeEvent *) override;
    void moveEvent(QMoveEvent *) override;
    void changeEvent(QEvent *) override;

private:
    void startFitting();

    bool m_fitting = false; // from the end of the blend on
    bool m_inFit = false;
};

extern TForm1 *Form1;
