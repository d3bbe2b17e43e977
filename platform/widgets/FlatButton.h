#pragma once
// A flat push button with no background or border of its own: a thin raised edge while the
// mouse is over it, a sunken edge while it is pressed. It never takes the keyboard focus.

#include "platform/widgets/ClickableWidget.h"

namespace platform {

class FlatButton : public ClickableWidget {
    Q_OBJECT
public:
    explicit FlatButton(QWidget *parent);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void pressChanged() override;

private:
    QString m_caption;
    bool m_hover = false;
};

} // namespace platform
