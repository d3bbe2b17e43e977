#pragma once
// A panel used as a push button: a raised bevel five pixels wide around a centred caption;
// a click anywhere on it is the press. It never takes the keyboard focus.

#include "platform/widgets/ClickableWidget.h"
#include "platform/widgets/Colours.h"

namespace platform {

class PanelButton : public ClickableWidget {
    Q_OBJECT
public:
    enum class Border { None, Single };
    static constexpr int kBevelWidth = 5; // the caption is drawn centred inside it

    explicit PanelButton(QWidget *parent);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    Colour colour() const { return m_colour; }
    void setColour(Colour colour);
    void setBorder(Border border);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_caption;
    Colour m_colour = colours::buttonFace;
    Border m_border = Border::None;
};

} // namespace platform
