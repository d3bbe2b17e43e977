#pragma once
// The picture window of a stimulation mode: a borderless window over the whole screen with
// a picture and one line of text over it.

#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Label.h"

class TForm2 : public platform::Form {
    Q_OBJECT
public:
    explicit TForm2(QWidget *owner);
    void createControls() override;

    // A click on the window or its picture hides it; one on the text line does nothing
    // (the label takes it).
    void FormClick();
    void Image1Click();

    platform::Image *Image1 = nullptr;
    platform::Label *Label1 = nullptr;

protected:
    void placeForShow() override;
    void resizeEvent(QResizeEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
};

extern TForm2 *Form2;
