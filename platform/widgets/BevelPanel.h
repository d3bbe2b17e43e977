#pragma once
// A panel with a lowered outer and a raised inner bevel, painted in its own colour; the
// labels on it show that colour.

#include "platform/widgets/Colours.h"

#include <QWidget>

namespace platform {

class BevelPanel : public QWidget {
    Q_OBJECT
public:
    explicit BevelPanel(QWidget *parent);
    Colour colour() const { return m_colour; }
    void setColour(Colour colour);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Colour m_colour = colours::buttonFace;
};

} // namespace platform
