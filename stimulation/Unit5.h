#pragma once
// The flicker overlay: a borderless, partly transparent window over the picture window
// that the flicker cycle paints red and green.

#include "platform/Form.h"

class TForm5 : public platform::Form {
    Q_OBJECT
public:
    explicit TForm5(QWidget *owner);
    void createControls() override;

    void FormClick();

protected:
    void placeForShow() override;
    void mouseReleaseEvent(QMouseEvent *) override;
};

extern TForm5 *Form5;
