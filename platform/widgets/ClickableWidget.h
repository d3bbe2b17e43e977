#pragma once
// Base of the controls that are clicked the way a push button is: the left button pressed
// on the control and released over it. Released elsewhere, the press is no click, so a
// user who pressed by mistake can slide off first. Every press and release on the control
// is its own: none reaches the window behind it. It never takes the keyboard focus.

#include <QWidget>

namespace platform {

class ClickableWidget : public QWidget {
    Q_OBJECT
public:
    explicit ClickableWidget(QWidget *parent);

    // The left button went down on the control and has not come up yet.
    bool isPressed() const { return m_pressed; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    // The press began or ended, with a click or without: a control that shows its press
    // repaints here.
    virtual void pressChanged() {}

private:
    bool m_pressed = false;
};

} // namespace platform
